#include "platform/qt/QtPrinter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QThread>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/qt/PageTarget.h"

namespace trevona {

namespace fs = std::filesystem;

namespace {

// Line width of drawings, printer units: as fine as a 600 dpi printer's
// thinnest line, without vanishing on coarser devices.
constexpr double kPenWidth = 2.0;

// A value that is no number, or lies far off any page, must not reach an
// int conversion: it is drawn at the edge of what a page could hold.
int ToUnits(double inches) {
  const double units = std::floor(inches * kPrinterUnitsPerInch + 1e-6);
  if (std::isnan(units)) return 0;
  return static_cast<int>(std::clamp(units, -1e9, 1e9));
}

// The note of Print Setup while the print system is asked, and when it did
// not answer.
constexpr const char* kAsking = "Asking the print system for its printers...";
std::string NoListNote(TPrintSystemState state) {
  return std::string("No printer can be chosen: ") + kNoAnswer +
         (state == TPrintSystemState::NotRunning ? " (it is not running)." : ".") +
         " The printer chosen before stays chosen.";
}

bool Listed(const TPrintQueues& queues) {
  return queues.State != TPrintSystemState::NoAnswer && queues.State != TPrintSystemState::NotRunning;
}

// A queue chosen in Print Setup was listed by a print system then running:
// where no print system is found now (its server stopped and its socket
// went with it), that system is not running; the queue is not gone.
TPrintQueues SeenWith(TPrintQueues queues, bool queueChosen) {
  if (queueChosen && queues.State == TPrintSystemState::None) queues.State = TPrintSystemState::NotRunning;
  return queues;
}

}  // namespace

// The answer to one question of a Print Setup dialog: kept until the dialog
// wants it, dropped when the dialog has gone first. Touched by the asking
// thread only under the lock.
struct TQtPrinter::TQueuesBox {
  std::mutex Lock;
  std::optional<TOfferedQueues> Answer;
  // The dialog's, on the window's thread only.
  std::function<void(const TOfferedQueues&)> Told;
  void Deliver() {
    std::optional<TOfferedQueues> answer;
    {
      std::lock_guard<std::mutex> hold(Lock);
      answer = Answer;
    }
    if (!answer || !Told) return;
    auto told = std::move(Told);
    Told = nullptr;
    told(*answer);
  }
};

struct TQtPrinter::TAsker {
  std::thread Thread;
  std::shared_ptr<std::atomic<bool>> Done = std::make_shared<std::atomic<bool>>(false);
  ~TAsker() {
    // Bounded by the print system's time limit.
    if (Thread.joinable()) Thread.join();
  }
};

TQtPrinter::TQtPrinter(fs::path pdfFolder, bool forcePdf) : ForcePdf_(forcePdf) {
  // Files are named whole on the status bar, wherever the program runs.
  std::error_code ec;
  Folder_ = fs::absolute(pdfFolder, ec);
  if (ec) Folder_ = std::move(pdfFolder);
  // The print system is asked at the first print, not here: one that hangs
  // must not hold up the program's start.
  TakePage(PdfFileLayout());
}

TQtPrinter::~TQtPrinter() {
  // An answer still to come finds the printer gone.
  Alive_.reset();
  // A command left open still completes what it printed; whoever listened
  // may be gone already.
  OnWritten = nullptr;
  OnStopped = nullptr;
  OnWaiting = nullptr;
  // No event of the window's is handled while the printer goes.
  Ending_ = true;
  // What is asked beside the window ends first (each question within its
  // time limit): a hand-over under way works on the command's pages.
  Askers_.clear();
  if (Depth_ > 0) {
    Depth_ = 1;
    EndJob();
  }
}

void TQtPrinter::SetPrintSystem(IPrintSystem* system) {
  // A question still asked of the system in use finishes with it.
  Askers_.clear();
  System_ = system;
}

bool TQtPrinter::Beside() const {
  QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread() && !Ending_;
}

void TQtPrinter::RunThen(std::function<void()> work, std::function<void()> then) {
  std::erase_if(Askers_, [](const std::unique_ptr<TAsker>& a) { return a->Done->load(); });
  if (++Waiting_ == 1 && OnWaiting) OnWaiting(true);
  auto asker = std::make_unique<TAsker>();
  std::weak_ptr<int> alive = Alive_;
  asker->Thread = std::thread([this, alive, work = std::move(work), then = std::move(then), done = asker->Done] {
    std::exception_ptr thrown;
    try {
      work();
    } catch (...) {
      thrown = std::current_exception();
    }
    // The rest is the window's, from whatever event loop it runs then: no
    // loop of the printer's own stands in its way.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive, then, thrown] {
          if (!alive.lock()) return;
          if (--Waiting_ == 0 && OnWaiting) OnWaiting(false);
          if (thrown) std::rethrow_exception(thrown);
          then();
        },
        Qt::QueuedConnection);
    *done = true;
  });
  Askers_.push_back(std::move(asker));
}

void TQtPrinter::RunOff(const std::function<void()>& work) {
  if (!Beside()) {
    work();
    return;
  }
  QEventLoop loop;
  std::atomic<bool> done = false;
  std::exception_ptr thrown;
  if (++Waiting_ == 1 && OnWaiting) OnWaiting(true);
  std::thread asking([&] {
    try {
      work();
    } catch (...) {
      thrown = std::current_exception();
    }
    done = true;
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  });
  // A program on its way out ends every event loop: the answer is then
  // waited for here, within its time limit.
  if (!done) loop.exec();
  asking.join();
  if (--Waiting_ == 0 && OnWaiting) OnWaiting(false);
  if (thrown) std::rethrow_exception(thrown);
}

std::shared_ptr<TQtPrinter::TQueuesBox> TQtPrinter::AskQueues() {
  std::erase_if(Askers_, [](const std::unique_ptr<TAsker>& a) { return a->Done->load(); });
  auto box = std::make_shared<TQueuesBox>();
  auto asker = std::make_unique<TAsker>();
  IPrintSystem* system = &System();
  asker->Thread = std::thread([box, system, done = asker->Done] {
    TOfferedQueues answer = QueuesAndPapers(*system);
    {
      std::lock_guard<std::mutex> hold(box->Lock);
      box->Answer = std::move(answer);
    }
    std::weak_ptr<TQueuesBox> weak = box;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [weak] {
          if (auto b = weak.lock()) b->Deliver();
        },
        Qt::QueuedConnection);
    *done = true;
  });
  Askers_.push_back(std::move(asker));
  return box;
}

IPrintSystem& TQtPrinter::System() {
  if (System_) return *System_;
  if (!Machine_) Machine_ = std::make_unique<TMachinePrintSystem>();
  return *Machine_;
}

TQtPrinter::TDestination TQtPrinter::Destine(const TDestinationInputs& in, IPrintSystem& system) {
  TDestination t;
  t.Layout = PdfFileLayout();
  t.Resolution = in.PdfResolution;
  auto inFolder = [&](const fs::path& name) {
    // A bare or relative name is a file of the "Prints" folder.
    return name.empty() || name.is_absolute() ? name : in.Folder / name;
  };
  if (in.Setup && (in.Setup->File || in.ForcePdf)) {
    t.Layout = WithPdfMargin(in.Setup->Layout);
    if (in.Setup->File) t.FileName = inFolder(in.Setup->FileName);
    return t;
  }
  if (in.ForcePdf) return t;
  const std::string cannot = "Cannot print \"" + in.Title + "\": ";
  const bool chosen = in.Setup && !in.Setup->Printer.isEmpty();
  auto noAnswer = [&](TPrintSystemState state) {
    t.Printer = chosen ? in.Setup->Printer : QStringLiteral("?");
    t.Error = cannot + kNoAnswer + (state == TPrintSystemState::NotRunning ? " (it is not running)" : "") +
              ". Nothing was printed.";
    return t;
  };
  const TPrintQueues queues = SeenWith(system.Queues(), chosen);
  if (!Listed(queues)) return noAnswer(queues.State);
  QString name;
  if (chosen) {
    name = in.Setup->Printer;
    if (!queues.Printers.contains(name)) {
      t.Printer = name;
      t.Error = "The printer \"" + name.toStdString() +
                "\" chosen in Print Setup is no longer installed. Nothing was printed. Choose another printer in "
                "Print Setup.";
      return t;
    }
  } else {
    // Only a machine without any queue prints to the PDF file; a default
    // that is gone is said, not guessed at.
    if (queues.Printers.isEmpty()) {
      // The file's own paper is the locale's, whatever a printer's would be.
      if (in.Setup)
        t.Layout = WithPdfMargin(in.Setup->PrinterPaper
                                     ? QPageLayout(PdfFileLayout().pageSize(), in.Setup->Layout.orientation(), {})
                                     : in.Setup->Layout);
      return t;
    }
    name = queues.Default;
    if (name.isEmpty() && queues.Printers.size() == 1) name = queues.Printers.front();
    if (name.isEmpty()) {
      t.Printer = QStringLiteral("?");
      t.Error = cannot + "the print system names no default printer. Choose one in Print Setup.";
      return t;
    }
    if (!queues.Printers.contains(name)) {
      t.Printer = name;
      t.Error = cannot + "the print system's default printer \"" + name.toStdString() +
                "\" is not installed. Choose a printer in Print Setup.";
      return t;
    }
  }
  t.Printer = name;
  const TQueuePage page = system.Page(name);
  if (page.State != TPrintSystemState::Answered) return noAnswer(page.State);
  if (in.Setup && !in.Setup->PrinterPaper) {
    t.Layout = in.Setup->Layout;
    t.PaperPicked = true;
  } else {
    // The queue's own paper, as it is now (the system's where the queue
    // does not name it): a setup that picked no paper never puts another
    // in its place, nor sends one.
    t.Layout = page.Layout;
    if (in.Setup) t.Layout.setOrientation(in.Setup->Layout.orientation());
  }
  t.Resolution = page.Resolution > 0 ? page.Resolution : kPrinterUnitsPerInch;
  return t;
}

TQtPrinter::TDestinationInputs TQtPrinter::Inputs() const {
  TDestinationInputs in;
  in.Setup = Setup_;
  in.ForcePdf = ForcePdf_;
  in.Title = Title_;
  in.Folder = Folder_;
  in.PdfResolution = PdfResolution_;
  return in;
}

bool TQtPrinter::Asks(const TDestinationInputs& in) { return !in.ForcePdf && !(in.Setup && in.Setup->File); }

TQtPrinter::TDestination TQtPrinter::FindDestination() {
  const TDestinationInputs in = Inputs();
  IPrintSystem& system = System();
  if (!Asks(in)) return Destine(in, system);
  TDestination t;
  RunOff([&] { t = Destine(in, system); });
  return t;
}

void TQtPrinter::TakePage(const QPageLayout& layout) {
  const QRectF area = layout.paintRect(QPageLayout::Inch);
  PageWidth_ = ToUnits(area.width());
  PageHeight_ = ToUnits(area.height());
}

bool TQtPrinter::PrintsToPdf() { return Destination().isEmpty(); }

QString TQtPrinter::Destination() { return Depth_ > 0 ? Destination_.Printer : FindDestination().Printer; }

TQtPrinter::TOfferedQueues TQtPrinter::QueuesAndPapers(IPrintSystem& system) {
  TOfferedQueues queues;
  static_cast<TPrintQueues&>(queues) = system.Queues();
  if (!Listed(queues)) return queues;
  for (const QString& queue : queues.Printers) {
    const TQueuePage page = system.Page(queue);
    // One that does not answer would hold up the rest as long: they are
    // offered without their papers.
    if (page.State != TPrintSystemState::Answered) break;
    if (page.PaperKnown) queues.Papers.insert(queue, page.Layout.pageSize());
  }
  return queues;
}

std::optional<QPageSize> TQtPrinter::OwnPaper(const TSetupChoice& choice) {
  if (choice.File) return PdfFileLayout().pageSize();
  const auto it = choice.Papers.find(choice.Printer);
  if (it == choice.Papers.end()) return std::nullopt;
  return it.value();
}

void TQtPrinter::Offer(TSetupChoice& choice, const TOfferedQueues& answer, bool fresh) {
  const TPrintQueues queues = SeenWith(answer, !fresh && !choice.File && !choice.Printer.isEmpty());
  if (!Listed(queues)) {
    choice.Printers.clear();
    choice.Papers.clear();
    choice.Note = NoListNote(queues.State);
    return;
  }
  choice.Printers = queues.Printers;
  choice.Papers = answer.Papers;
  choice.Note.clear();
  if (!fresh) {
    // A queue chosen before and deleted since is not replaced by another
    // without a word.
    if (!choice.File && !choice.Printer.isEmpty() && !queues.Printers.contains(choice.Printer))
      choice.Note = "The printer \"" + choice.Printer.toStdString() +
                    "\" chosen before is no longer installed. Choose another printer.";
  } else {
    choice.Printer = queues.Printers.contains(queues.Default) ? queues.Default
                     : queues.Printers.isEmpty()              ? QString()
                                                              : queues.Printers.front();
    choice.File = choice.Printer.isEmpty();
  }
  if (choice.PrinterPaper) choice.Layout.setPageSize(OwnPaper(choice).value_or(SystemPaper()));
}

bool TQtPrinter::PrintSetup(QWidget* parent) {
  TSetupChoice choice = Setup_.value_or(TSetupChoice{});
  if (!Setup_) {
    choice.Layout = PdfFileLayout();
    choice.PrinterPaper = true;  // nothing picked yet
  }
  // No earlier choice of a queue or a file: the default queue, once known.
  const bool fresh = !Setup_ || (Setup_->Printer.isEmpty() && !Setup_->File);
  choice.Printers.clear();
  choice.Note.clear();
  if (ForcePdf_) {
    choice.File = true;
    choice.Printer.clear();
  }
  bool taken = false;
  if (SetupDialog) {
    if (!ForcePdf_) {
      TOfferedQueues queues;
      RunOff([&] { queues = QueuesAndPapers(System()); });
      Offer(choice, queues, fresh);
    }
    taken = SetupDialog(choice, parent);
  } else if (ForcePdf_) {
    taken = PrintSetupDialog(choice, parent);
  } else {
    std::shared_ptr<TQueuesBox> box = AskQueues();
    taken = PrintSetupDialog(choice, parent, [box](std::function<void(const TOfferedQueues&)> told) {
      box->Told = std::move(told);
      box->Deliver();
    });
    box->Told = nullptr;
  }
  if (!taken) return false;
  if (choice.File) choice.Printer.clear();
  choice.Copies = std::max(1, choice.Copies);
  Setup_ = choice;
  if (Depth_ == 0) TakePage(choice.File ? WithPdfMargin(choice.Layout) : choice.Layout);
  return true;
}

bool TQtPrinter::PrintSetupDialog(TSetupChoice& choice, QWidget* parent, const TQueuesWanted& queues) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("PrintSetupDialog"));
  // Above the windows that stay on top (the nesting window): a modal form
  // hidden behind one would hold the program where nothing can be seen.
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  auto* form = new QFormLayout;
  auto* printer = new QComboBox(&dialog);
  printer->setObjectName(QStringLiteral("SetupPrinter"));
  // An entry's data is its queue; the file's is empty; the entry that
  // follows the system's default queue is marked.
  constexpr int kFollowsDefault = Qt::UserRole + 1;
  const QString defaultCaption = QStringLiteral("The print system's default printer");
  // The queues offered, the choice made before kept where the list has none.
  auto fill = [=](const QStringList& offered, const QString& chosen, bool file, bool followDefault) {
    printer->clear();
    for (const QString& queue : offered) printer->addItem(queue, queue);
    if (offered.isEmpty() && !file && !chosen.isEmpty()) printer->addItem(chosen, chosen);
    if (followDefault) {
      printer->addItem(defaultCaption, QString());
      printer->setItemData(printer->count() - 1, true, kFollowsDefault);
    }
    printer->addItem(QStringLiteral("Print to File (PDF)"), QString());
    if (file) {
      printer->setCurrentIndex(printer->count() - 1);
    } else if (followDefault) {
      printer->setCurrentIndex(printer->count() - 2);
    } else {
      printer->setCurrentIndex(std::max(0, printer->findData(chosen)));
    }
  };
  const bool unlisted = choice.Printers.isEmpty() && !choice.Note.empty();
  const bool asking = static_cast<bool>(queues);
  // With no list yet (or none to be had), no earlier choice is the default.
  const bool followsDefault = (asking || unlisted) && !choice.File && choice.Printer.isEmpty();
  fill(choice.Printers, choice.Printer, choice.File, followsDefault);
  form->addRow(QStringLiteral("Printer:"), printer);
  auto* file = new QLineEdit(&dialog);
  file->setObjectName(QStringLiteral("SetupFileName"));
  file->setPlaceholderText(QStringLiteral("Numbered files in the Prints folder"));
  // The name as the system's bytes: one that is no UTF-8 text is kept as it
  // was unless the user changes it.
  const QString shownName = QFile::decodeName(QByteArray::fromStdString(choice.FileName.native()));
  file->setText(shownName);
  file->setMinimumWidth(file->fontMetrics().averageCharWidth() * 40);
  form->addRow(QStringLiteral("File name:"), file);
  auto* paper = new QComboBox(&dialog);
  paper->setObjectName(QStringLiteral("SetupPaper"));
  // The first entry leaves the paper to the printer: it stands where the
  // printer's own paper is not known (a queue that does not name it, the
  // system's default printer, any printer before the list has come), and
  // picked, it gives the paper back to the printer.
  constexpr int kOwnPaper = -1;
  paper->addItem(QStringLiteral("The printer's own paper"), kOwnPaper);
  for (QPageSize::PageSizeId id : {QPageSize::Letter, QPageSize::Legal, QPageSize::Tabloid, QPageSize::A5,
                                   QPageSize::A4, QPageSize::A3})
    paper->addItem(QPageSize::name(id), int(id));
  // A printer's paper that Qt has no name for has one entry of its own,
  // which holds the paper last shown in it.
  auto custom = std::make_shared<QPageSize>();
  auto showPaper = [=](const std::optional<QPageSize>& size) {
    const int id = size ? int(size->id()) : kOwnPaper;
    if (paper->findData(id) < 0) paper->addItem(size->name(), id);
    if (id == int(QPageSize::Custom)) {
      *custom = *size;
      paper->setItemText(paper->findData(id), size->name());
    }
    paper->setCurrentIndex(paper->findData(id));
  };
  form->addRow(QStringLiteral("Paper:"), paper);
  // Until the person picks a paper, the paper shown is the own paper of the
  // printer shown, and the prints keep to whatever that printer's is. The
  // papers named in an earlier list are not shown while the list is asked
  // for again: a queue's paper may have changed since.
  auto own = std::make_shared<bool>(choice.PrinterPaper);
  auto papers = std::make_shared<QMap<QString, QPageSize>>(asking ? QMap<QString, QPageSize>() : choice.Papers);
  auto followPrinter = [=] {
    if (!*own || printer->currentIndex() < 0) return;
    TSetupChoice shown;
    shown.File = printer->currentIndex() == printer->count() - 1;
    shown.Printer = printer->currentData().toString();
    shown.Papers = *papers;
    // Which queue the system's default is, is not known while it is offered.
    const bool followsDefault = printer->currentData(kFollowsDefault).toBool();
    showPaper(followsDefault ? std::nullopt : OwnPaper(shown));
  };
  QObject::connect(paper, &QComboBox::activated, &dialog, [=] {
    *own = paper->currentData().toInt() == kOwnPaper;
    followPrinter();
  });
  if (*own) {
    followPrinter();
  } else {
    showPaper(choice.Layout.pageSize());
  }
  auto* orientation = new QComboBox(&dialog);
  orientation->setObjectName(QStringLiteral("SetupOrientation"));
  orientation->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
  orientation->setCurrentIndex(choice.Layout.orientation() == QPageLayout::Landscape ? 1 : 0);
  form->addRow(QStringLiteral("Orientation:"), orientation);
  auto* copies = new QSpinBox(&dialog);
  copies->setObjectName(QStringLiteral("SetupCopies"));
  copies->setRange(1, 99);
  copies->setValue(std::max(1, choice.Copies));
  form->addRow(QStringLiteral("Copies:"), copies);
  auto* twoSided = new QCheckBox(QStringLiteral("Print on both sides"), &dialog);
  twoSided->setObjectName(QStringLiteral("SetupTwoSided"));
  twoSided->setChecked(choice.TwoSided);
  form->addRow(QString(), twoSided);
  // A file takes one copy on one side; a queue has no file name.
  auto follow = [=] {
    const bool toFile = printer->currentIndex() == printer->count() - 1;
    file->setEnabled(toFile);
    copies->setEnabled(!toFile);
    twoSided->setEnabled(!toFile);
  };
  follow();
  QObject::connect(printer, &QComboBox::currentIndexChanged, &dialog, follow);
  QObject::connect(printer, &QComboBox::currentIndexChanged, &dialog, followPrinter);
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* use = buttons->addButton(QStringLiteral("Use This Setup"), QDialogButtonBox::AcceptRole);
  use->setObjectName(QStringLiteral("SetupAccept"));
  use->setDefault(true);
  buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("SetupCancel"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  auto* note = new QLabel(QString::fromStdString(asking ? std::string(kAsking) : choice.Note), &dialog);
  note->setObjectName(QStringLiteral("SetupNote"));
  note->setWordWrap(true);
  note->setVisible(!note->text().isEmpty());
  layout->addWidget(note);
  layout->addLayout(form);
  layout->addWidget(buttons);
  if (asking) {
    queues([=](const TOfferedQueues& answer) {
      // What was picked while the dialog waited stays picked.
      TSetupChoice now;
      now.File = printer->currentIndex() == printer->count() - 1;
      const bool followed = printer->currentData(kFollowsDefault).toBool();
      now.Printer = now.File || followed ? QString() : printer->currentData().toString();
      Offer(now, answer, followed);
      *papers = now.Papers;
      note->setText(QString::fromStdString(now.Note));
      note->setVisible(!now.Note.empty());
      fill(now.Printers, now.Printer, now.File, followed && !Listed(answer));
      follow();
      followPrinter();
    });
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  const bool followed = printer->currentData(kFollowsDefault).toBool();
  choice.Printer = followed ? QString() : printer->currentData().toString();
  choice.File = !followed && choice.Printer.isEmpty();
  const QString typed = file->text().trimmed();
  choice.FileName = !choice.File           ? fs::path()
                    : typed == shownName.trimmed() ? choice.FileName
                                                   : fs::path(QFile::encodeName(typed).toStdString());
  if (!choice.FileName.empty() && choice.FileName.extension().empty()) choice.FileName += ".pdf";
  // The printer's own paper, not known here, is laid out as the system's.
  const int shownPaper = paper->currentData().toInt();
  choice.Layout = QPageLayout(shownPaper == kOwnPaper                 ? SystemPaper()
                              : shownPaper == int(QPageSize::Custom) ? *custom
                                                                      : QPageSize(QPageSize::PageSizeId(shownPaper)),
                              orientation->currentIndex() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                              PdfFileLayout().margins(QPageLayout::Inch), QPageLayout::Inch);
  choice.PrinterPaper = *own;
  choice.Papers = *papers;
  choice.Copies = choice.File ? 1 : copies->value();
  choice.TwoSided = !choice.File && twoSided->isChecked();
  return true;
}

namespace {

// The first family the font database calls fixed-pitch and that is a family
// of its own (not an alias such as "Monospace" that names another); empty
// when there is none.
QString FixedPitchFamily() {
  for (const QString& family : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(family) || !QFontDatabase::isFixedPitch(family)) continue;
    if (QFontInfo(QFont(family)).family() == family) return family;
  }
  return {};
}

}  // namespace

QFont TQtPrinter::ToQFont(const TTextFont& font) {
  const QString name = QString::fromStdString(font.Name);
  QFont f(name, font.Size, font.Bold ? QFont::Bold : QFont::Normal, font.Italic);
  // Reports line their columns up: where the family is missing, another
  // fixed-pitch family stands in.
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  // The system's matching may land on a family the font database does not
  // call fixed-pitch (a monospaced face fontconfig leaves unmarked). The
  // font dialogs offer fixed-pitch families only: they could not show it,
  // would open on another and, with OK, switch the prints to that one. The
  // stand-in is then a family they offer; the name stays first.
  const QString landed = QFontInfo(f).family();
  if (landed.compare(name, Qt::CaseInsensitive) != 0 && !QFontDatabase::isFixedPitch(landed)) {
    if (const QString standIn = FixedPitchFamily(); !standIn.isEmpty()) f.setFamilies({name, standIn});
  }
  return f;
}

std::unique_ptr<IPageTarget> TQtPrinter::MakeTarget(const TDestination& destination) {
  const TPageFormat format{Title_, destination.Layout, destination.Resolution};
  if (destination.Printer.isEmpty()) return std::make_unique<TPdfFileTarget>(format, Folder_, destination.FileName);
  TSubmitOptions options;
  options.Layout = destination.Layout;
  options.PaperPicked = destination.PaperPicked;
  if (Setup_ && !Setup_->File && !OneCopy_) {
    options.Copies = Setup_->Copies;
    options.TwoSided = Setup_->TwoSided;
  }
  return std::make_unique<TQueueTarget>(format, System(), destination.Printer, options,
                                        [this](const std::function<void()>& work) { RunOff(work); });
}

void TQtPrinter::Fail(const std::string& why) {
  if (Failed_) return;
  Failed_ = true;
  LastError_ = why;
}

std::string TQtPrinter::Busy() const {
  if (Depth_ == 0) return {};
  return "The print \"" + Title_ + "\" is being made: nothing else can be printed until it is done. Print this "
         "again then.";
}

void TQtPrinter::Started() {
  TakePage(Destination_.Layout);
  if (Destination_.Error.empty()) {
    Pages_ = MakeTarget(Destination_);
  } else {
    Fail(Destination_.Error);
  }
}

void TQtPrinter::BeginJob(const std::string& title) {
  if (Depth_++ > 0) return;
  OneCopy_ = std::exchange(OneCopyNext_, false);
  LastError_.clear();
  Failed_ = false;
  Documents_ = 0;
  Title_ = title.empty() ? std::string("Print") : title;
  Destination_ = FindDestination();
  Started();
}

void TQtPrinter::Retitle(const std::string& title) {
  if (Depth_ == 0 || title.empty()) return;
  Title_ = title;
  if (Pages_) Pages_->Retitle(title);
}

void TQtPrinter::Open(const std::string& title, std::function<void()> opened) {
  if (Depth_ > 0 || !Beside()) {
    BeginJob(title);
    if (opened) opened();
    return;
  }
  // Open from now: another print begun while the answer is awaited is
  // refused (Busy), and its words name this one.
  Depth_ = 1;
  OneCopy_ = std::exchange(OneCopyNext_, false);
  LastError_.clear();
  Failed_ = false;
  Documents_ = 0;
  Title_ = title.empty() ? std::string("Print") : title;
  const TDestinationInputs in = Inputs();
  IPrintSystem* system = &System();
  if (!Asks(in)) {
    Destination_ = Destine(in, *system);
    Started();
    if (opened) opened();
    return;
  }
  auto found = std::make_shared<TDestination>();
  RunThen([found, in, system] { *found = Destine(in, *system); },
          [this, found, opened = std::move(opened)] {
            if (Depth_ == 0) return;  // ended while the answer was awaited
            Destination_ = *found;
            Started();
            if (opened) opened();
          });
}

void TQtPrinter::Close(std::function<void()> done) {
  if (Depth_ != 1 || Handing_ || !Beside()) {
    EndJob();
    if (done) done();
    return;
  }
  CloseDoc();
  std::function<void()> handOver = Pages_ ? Pages_->Close(Failed_) : std::function<void()>();
  if (!handOver) {
    EndJob();
    if (done) done();
    return;
  }
  // The command stays open (Busy) until the print system has its pages.
  Handing_ = true;
  RunThen(std::move(handOver), [this, done = std::move(done)] {
    Handing_ = false;
    EndJob();
    if (done) done();
  });
}

void TQtPrinter::EndJob() {
  if (Depth_ == 0) return;
  if (Depth_ > 1) {
    --Depth_;
    return;
  }
  CloseDoc();
  // The command stays open while its pages are handed over: a print begun
  // meanwhile is a part of it that prints nothing.
  TPagesDone done;
  if (Pages_) done = Pages_->Finish(Failed_);
  Pages_.reset();
  Depth_ = 0;
  Lone_ = false;
  if (!done.Error.empty()) Fail(done.Error);
  if (!done.File.empty()) Written_.push_back(done.File);
  if (Failed_) {
    if (OnFailed) OnFailed();
  } else if (!done.File.empty()) {
    if (OnWritten) OnWritten(done.File);
  } else if (!done.Queue.isEmpty()) {
    if (done.QueueStopped && OnStopped) {
      OnStopped(done.Queue, Title_);
    } else if (OnQueued) {
      OnQueued(done.Queue);
    }
  }
}

void TQtPrinter::BeginDoc() {
  if (Depth_ == 0) {
    BeginJob(std::string());
    Lone_ = true;
  }
  // A document left open is ended first; the command goes on.
  CloseDoc();
  ++Documents_;
  if (Failed_ || !Pages_ || Waiting_ > 0) return;
  std::string why;
  Painter_ = Pages_->BeginPage(Documents_, why);
  if (!Painter_) {
    Fail(why);
    return;
  }
  // A new page starts from the device's own state: 600 units to the inch.
  const QPaintDevice& device = *Painter_->device();
  Painter_->resetTransform();
  Painter_->scale(device.logicalDpiX() / double(kPrinterUnitsPerInch),
                  device.logicalDpiY() / double(kPrinterUnitsPerInch));
  Painter_->translate(Destination_.Layout.paintRect(QPageLayout::Inch).topLeft() * kPrinterUnitsPerInch);
  Painter_->setRenderHint(QPainter::SmoothPixmapTransform);
  QPen pen(Qt::black);
  pen.setWidthF(kPenWidth);
  Painter_->setPen(pen);
  Painter_->setBrush(Qt::NoBrush);
  ApplyFont();
}

void TQtPrinter::CloseDoc() {
  if (!Painter_) return;
  Painter_ = nullptr;
  if (const std::string why = Pages_->EndPage(); !why.empty()) Fail(why);
}

void TQtPrinter::EndDoc() {
  CloseDoc();
  if (Lone_) EndJob();
}

void TQtPrinter::SetFont(const TTextFont& font) {
  Font_ = font;
  FontScale_ = 1;
  ApplyFont();
}

void TQtPrinter::SetFontScale(double scale) { FontScale_ = scale > 0 && scale < 1 ? scale : 1; }

void TQtPrinter::ApplyFont() {
  if (!Painter_) return;
  // The painter's scale would grow a font sized for the device: sized for
  // 600 dots per inch instead, it prints at its size in points.
  QFont f = ToQFont(Font_);
  f.setPointSizeF(std::max(1, Font_.Size) * double(kPrinterUnitsPerInch) / Painter_->device()->logicalDpiY());
  Painter_->setFont(f);
}

double TQtPrinter::TextWidth(const std::string& text) const {
  // Measured on the page's own device, in the painter's units (1/600 in.);
  // with no page open (a failed print) nothing is printed to measure.
  if (!Painter_) return 0;
  const QFontMetricsF metrics(Painter_->font(), Painter_->device());
  return metrics.horizontalAdvance(QString::fromStdString(text)) * FontScale_;
}

void TQtPrinter::TextOut(int x, int y, const std::string& text) {
  if (!Painter_) return;
  const QFontMetricsF metrics(Painter_->font(), Painter_->device());
  if (FontScale_ == 1) {
    Painter_->drawText(QPointF(x, y + metrics.ascent()), QString::fromStdString(text));
    return;
  }
  // A shrunken font is the font drawn smaller, not a smaller size of it:
  // font engines round sizes to whole pixels, and the line would come out
  // up to a pixel's worth wider or narrower than measured.
  Painter_->save();
  Painter_->translate(x, y);
  Painter_->scale(FontScale_, FontScale_);
  Painter_->drawText(QPointF(0, metrics.ascent()), QString::fromStdString(text));
  Painter_->restore();
}

void TQtPrinter::StretchDraw(const TPrintRect& rect, const TImage& picture) {
  if (!Painter_ || picture.Width <= 0 || picture.Height <= 0) return;
  const QImage::Format format = picture.Channels == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
  const QImage image(picture.Pixels.data(), picture.Width, picture.Height, picture.Width * picture.Channels, format);
  Painter_->drawImage(QRectF(rect.Left, rect.Top, rect.Width(), rect.Height()), image);
}

void TQtPrinter::Line(int x1, int y1, int x2, int y2) {
  if (Painter_) Painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void TQtPrinter::Ellipse(const TPrintRect& bounds) {
  if (!Painter_) return;
  Painter_->drawEllipse(QRectF(QPointF(std::min(bounds.Left, bounds.Right), std::min(bounds.Top, bounds.Bottom)),
                               QPointF(std::max(bounds.Left, bounds.Right), std::max(bounds.Top, bounds.Bottom))));
}

}  // namespace trevona

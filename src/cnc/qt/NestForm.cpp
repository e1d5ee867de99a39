#include "cnc/qt/NestForm.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPolygon>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "platform/Files.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace trevona {

namespace {

// What the window manager adds round the client area, at most.
constexpr int kFrameWidth = 16, kFrameHeight = 48;

// The sheet drawing on the window's canvas.
class TPainterCanvas : public IPrinter {
 public:
  explicit TPainterCanvas(QPainter& p) : P_(p) {}
  void BeginDoc() override {}
  void EndDoc() override {}
  int PageWidth() const override { return 0; }
  int PageHeight() const override { return 0; }
  void SetFont(const TTextFont&) override {}
  void TextOut(int x, int y, const std::string& text) override {
    const QFontMetrics m(P_.font());
    P_.setPen(Qt::blue);
    P_.drawText(x, y + m.ascent(), QString::fromStdString(text));
    P_.setPen(Qt::gray);
  }
  void StretchDraw(const TPrintRect&, const TImage&) override {}
  void Line(int x1, int y1, int x2, int y2) override { P_.drawLine(x1, y1, x2, y2); }
  void Ellipse(const TPrintRect& b) override {
    P_.drawEllipse(QRect(QPoint(std::min(b.Left, b.Right), std::min(b.Top, b.Bottom)),
                         QPoint(std::max(b.Left, b.Right), std::max(b.Top, b.Bottom))));
  }

 private:
  QPainter& P_;
};

QLabel* Caption(QHBoxLayout* row, const QString& text, bool bold) {
  auto* label = new QLabel(text);
  QFont f("Tahoma");
  f.setPixelSize(11);
  f.setBold(bold);
  label->setFont(f);
  row->addWidget(label);
  return label;
}

}  // namespace

TNestForm::TNestForm(TDXF& dxf, IPrinter& printer, std::filesystem::path dataFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      Dxf_(dxf),
      Printer_(&printer),
      Data_(std::move(dataFolder)) {
  setWindowTitle("Trevona Nesting Output");
  setObjectName("NestForm");
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  QFont f("Kartika");
  f.setPixelSize(15);
  setFont(f);
  move(15, 145);
  setFixedSize(790, 443);

  auto* bar = new QFrame(this);
  bar->setObjectName("XiPanel1");
  bar->setGeometry(0, 0, 790, 31);
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(8, 3, 8, 3);
  row->setSpacing(0);
  struct B {
    const char* name;
    QStyle::StandardPixmap icon;
    void (TNestForm::*slot)();
    const char* hint;
  };
  for (const B& b : {B{"GoBack", QStyle::SP_ArrowBack, &TNestForm::GoBack, ""},
                     B{"GoForward", QStyle::SP_ArrowForward, &TNestForm::GoForward, ""},
                     B{"SaveNest", QStyle::SP_DialogSaveButton, &TNestForm::SaveNestClicked, "Save nest to folder."},
                     B{"PrintSheet", QStyle::SP_FileIcon, &TNestForm::PrintSheetClicked, ""}}) {
    auto* button = new QToolButton(bar);
    button->setObjectName(b.name);
    button->setFixedSize(25, 25);
    button->setIcon(style()->standardIcon(b.icon));
    if (*b.hint) button->setToolTip(b.hint);
    connect(button, &QToolButton::clicked, this, b.slot);
    row->addWidget(button);
  }
  row->addSpacing(12);
  Caption(row, "Material:", false);
  StockType_ = Caption(row, "", true);
  row->addSpacing(8);
  Caption(row, "Sheet:", false);
  SheetNumber_ = Caption(row, "", true);
  row->addSpacing(8);
  WidthValue_ = Caption(row, "", true);
  Caption(row, "x", false);
  LengthValue_ = Caption(row, "", true);
  row->addSpacing(8);
  Caption(row, "Nest Yield:", false);
  NestYield_ = Caption(row, "", true);
  row->addStretch();

  NotWritten_ = new QLabel("Not written: this sheet's file could not be saved.", this);
  NotWritten_->setObjectName("NotWritten");
  QPalette warn = NotWritten_->palette();
  warn.setColor(QPalette::WindowText, QColor(160, 0, 0));
  NotWritten_->setPalette(warn);
  NotWritten_->setWordWrap(true);
  NotWritten_->hide();

  NotCurrent_ = new QLabel(this);
  NotCurrent_->setObjectName("NotCurrent");
  QFont bold("Tahoma");
  bold.setPixelSize(12);
  bold.setBold(true);
  NotCurrent_->setFont(bold);
  NotCurrent_->setPalette(warn);
  NotCurrent_->hide();

  Watch_ = new QTimer(this);
  Watch_->setInterval(500);
  connect(Watch_, &QTimer::timeout, this, &TNestForm::LookAgain);
}

QToolButton* TNestForm::Button(const char* name) const { return findChild<QToolButton*>(name); }

bool TNestForm::ReadLabelFormat() {
  const TNestMessage m = trevona::ReadLabelFormat(Data_, Format);
  Say(m);
  return !m;
}

void TNestForm::ShowNest() {
  if (const TNestMessage m = ShowNestMessage(Dxf_)) {
    Say(m);
    return;
  }
  Page_ = 0;
  ShowPage();
  show();
}

void TNestForm::TakeUnitsNow() {
  if (!UnitsNow) return;
  const auto [mode, highResolve] = UnitsNow();
  Dxf_.ShownUnits = mode;
  Dxf_.ShownHighResolve = highResolve;
}

void TNestForm::LookAgain() {
  if (!isVisible() || Dxf_.NestedFiles.empty()) return;
  const TUnitMode mode = Dxf_.ShownUnits;
  const bool highResolve = Dxf_.ShownHighResolve;
  TakeUnitsNow();
  if (NotCurrentNow().Notice != ShownNotice_ || Dxf_.ShownUnits != mode || Dxf_.ShownHighResolve != highResolve)
    ShowPage();
}

void TNestForm::ShowPage() {
  if (Dxf_.NestedFiles.empty()) return;
  Page_ = NextPage(Page_, 0, static_cast<int>(Dxf_.NestedFiles.size()));
  TakeUnitsNow();
  // A nest made before its parts changed says so on one line above the
  // sheet, the window widened for it where the sheet is narrower.
  ShownNotice_ = NotCurrentNow().Notice;
  int noticeRoom = 0, noticeWidth = 0;
  if (!ShownNotice_.empty()) {
    NotCurrent_->setText(QString::fromStdString(ShownNotice_));
    const QFontMetrics m(NotCurrent_->font());
    noticeRoom = m.height() + 6;
    noticeWidth = m.horizontalAdvance(NotCurrent_->text()) + 20;
  }
  // The label format's scale sizes the drawing and the window; only a
  // window that would not fit on the screen is made smaller, the sheet kept
  // whole and room left for the window's frame. One scale and one window size for every sheet of the nest, those of its
  // longest and widest: paging never moves the arrow buttons from under the
  // mouse, and sheets of different sizes are seen at their true proportion.
  double longest = 0, widest = 0;
  for (const std::string& each : Dxf_.NestedFiles) {
    const TSheetPage atFileScale = SheetPage(each, Format.DrawScale);
    if (atFileScale.LengthInches > longest) longest = atFileScale.LengthInches;
    if (atFileScale.WidthInches > widest) widest = atFileScale.WidthInches;
  }
  QRect area;
  if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) area = s->availableGeometry();
  Scale_ = std::max(Format.DrawScale, FitDrawScale(longest, widest, area.width() - kFrameWidth,
                                                   area.height() - kFrameHeight - noticeRoom, Format.DrawScale));
  int clientWidth = noticeWidth, clientHeight = 0;
  for (const std::string& each : Dxf_.NestedFiles) {
    const TSheetPage page = SheetPage(each, Scale_);
    clientWidth = std::max(clientWidth, page.ClientWidth);
    clientHeight = std::max(clientHeight, page.ClientHeight + noticeRoom);
  }
  const std::string& line = Dxf_.NestedFiles[Page_];
  Shown_ = SheetPage(line, Scale_, Dxf_.ShownUnits, Dxf_.ShownHighResolve);
  // The sheet is drawn up from the bottom of its page: the line's room
  // goes under the tool bar.
  Shown_.ClientHeight += noticeRoom;
  if (noticeRoom > 0) {
    NotCurrent_->setGeometry(5, 33, clientWidth - 10, noticeRoom - 4);
    NotCurrent_->show();
  } else {
    NotCurrent_->hide();
  }
  // Only the sheet the run wrote is drawn (and printed): where its write
  // failed, an older file at its name is not this nest's. A sheet with
  // nothing to draw says so, not a blank sheet that reads as an empty one.
  TWrittenState state = TWrittenState::NotWritten;
  ShownBytes_ = Dxf_.Files.ReadAsWritten(Shown_.Path, &state).value_or(std::string());
  if (ShownBytes_.empty()) {
    NotWritten_->setText(state == TWrittenState::NotWritten
                             ? QStringLiteral("Not written: this sheet's file could not be saved.")
                             : QStringLiteral("Not shown: this sheet's file was changed or taken out of the DXF "
                                              "folder since the run wrote it."));
    ShownNotWritten_ = true;
    ShownChanged_ = state != TWrittenState::NotWritten;
    NotWritten_->setGeometry(15, 41 + noticeRoom, clientWidth - 30, NotWritten_->heightForWidth(clientWidth - 30));
    NotWritten_->show();
  } else {
    ShownNotWritten_ = false;
    NotWritten_->hide();
  }
  StockType_->setText(QString::fromStdString(Shown_.MaterialShown));
  SheetNumber_->setText(QString::fromStdString(Shown_.Number));
  WidthValue_->setText(QString::fromStdString(Shown_.WidthShown));
  LengthValue_->setText(QString::fromStdString(Shown_.LengthShown));
  NestYield_->setText(QString::fromStdString(Shown_.Yield));
  // The sheet below the tool bar, never narrower than the tool bar needs.
  // A smaller sheet stands under the tool bar, the rest of the window blank.
  setFixedSize(clientWidth, clientHeight);
  if (auto* bar = findChild<QFrame*>("XiPanel1")) bar->setFixedWidth(clientWidth);
  // At its place when that leaves it all on the screen, else moved in.
  if (!area.isEmpty()) {
    const int left = std::max(area.left(), std::min(x(), area.right() + 1 - clientWidth - kFrameWidth));
    const int top = std::max(area.top(), std::min(y(), area.bottom() + 1 - clientHeight - kFrameHeight));
    if (left != x() || top != y()) move(left, top);
  }
  update();
}

void TNestForm::GoForward() {
  Page_ = NextPage(Page_, 1, static_cast<int>(Dxf_.NestedFiles.size()));
  ShowPage();
}

namespace {
// A sheet as the window names it: each stock's sheets are numbered from 1,
// so its number alone names as many sheets as there are stocks.
std::string SheetName(const TSheetPage& sheet) {
  return sheet.MaterialShown.empty() ? "Sheet " + sheet.Number : sheet.MaterialShown + " Sheet " + sheet.Number;
}
}  // namespace

std::string TNestForm::JobName() const { return Dxf_.DXFProject.empty() ? Dxf_.DXFName : Dxf_.DXFProject; }

void TNestForm::GoBack() {
  Page_ = NextPage(Page_, -1, static_cast<int>(Dxf_.NestedFiles.size()));
  ShowPage();
}

bool TNestForm::KeptForTheSettings(const std::string& act) {
  TakeUnitsNow();
  const std::string question = NestAgainQuestion(Dxf_, act);
  if (question.empty()) return true;
  const TBoxButton answer = AskOrCancel ? AskOrCancel(question) : TBoxButton::No;
  if (answer == TBoxButton::No) return true;
  if (answer != TBoxButton::Yes) return false;
  const bool nested = Dxf_.NestAgain();
  if (!nested) ShowNestStop();
  // A nest that could not be made again leaves no sheet of the old one on
  // the screen to be saved or printed.
  if (ShowNestMessage(Dxf_)) close();
  ShowNest();
  if (nested && !Dxf_.NestedFiles.empty()) Say({TNestMessageKind::Information, NestedAgainText(Dxf_, act)});
  return false;
}

void TNestForm::SaveNestClicked() {
  // The machine's folder takes no nest of parts changed since: nothing in
  // it is written or taken out, and the window says why as it shows it.
  if (const TNestNotCurrent stale = NotCurrentNow(); !stale.NotSaved.empty()) {
    LookAgain();
    Say({TNestMessageKind::Information, stale.NotSaved});
    return;
  }
  if (!KeptForTheSettings("saves")) return;
  // No folder chosen yet: the person chooses one now and the save goes on
  // into it; one not chosen is told by the choosing.
  if (Dxf_.NestSavePath.empty() && ChooseSaveFolder) {
    ChooseSaveFolder();
    if (Dxf_.NestSavePath.empty()) return;
  }
  Say(SaveNest(Dxf_, AskOrCancel));
}

void TNestForm::PrintSheetClicked() {
  if (Dxf_.NestedFiles.empty()) return;
  LookAgain();
  // A blank sheet under its captions would read as a sheet with no parts.
  if (ShownNotWritten_) {
    if (PrintStopped) PrintStopped();
    Say({TNestMessageKind::Error,
         SheetName(Shown_) + " was not printed: " +
             (ShownChanged_ ? "its file was changed or taken out of the DXF folder since the run wrote it."
                            : "its file could not be saved.")});
    return;
  }
  // Each print is a job of its own: none begins inside one under way.
  if (const std::string busy = Printer_->Busy(); !busy.empty()) {
    Say({TNestMessageKind::Error, busy});
    return;
  }
  if (!KeptForTheSettings("prints")) return;
  // The sheet shown now is the one printed: the job may wait on the print
  // system while the window goes on, and a run may change the sheets.
  const TSheetPage sheet = Shown_;
  const std::string bytes = ShownBytes_, project = Dxf_.DXFProject;
  const TTextFont nestFont = TextFontOf(Dxf_.FontNest), printFont = TextFontOf(Dxf_.FontPrint);
  const QPointer<TNestForm> self(this);
  IPrinter* const printer = Printer_;
  // Where the sheet goes is known once its print is open: the question fits
  // a printer or a file.
  printer->Print(
      SheetName(sheet) + " - " + JobName(),
      [self, printer, sheet, bytes, project, nestFont, printFont] {
        if (!self || !printer->LastError().empty()) return;
        const std::string question =
            printer->PrintsToFile()
                ? "The printing is about to begin: the sheet goes into a PDF file, not to a printer.\r\rAre you "
                  "ready to print?"
                : "The printing is about to begin, please make sure it is turned on and loaded with paper.\r\rAre "
                  "you ready to print?";
        if (!self->Ask || !self->Ask(question) || !self) return;
        // Every sheet print takes "LableFormat.txt" as it is now, as the
        // labels do, whatever was printed before; its caption names the
        // scale it took. A layout that cannot be read wholly prints
        // nothing, and the words say so before they say why.
        TLabelFormat format = self->Format;
        if (const TNestMessage m = trevona::ReadLabelFormat(self->Data_, format)) {
          if (self->PrintStopped) self->PrintStopped();
          self->Say({TNestMessageKind::Error, "The sheet was not printed.\r\r" + m.Text});
          return;
        }
        self->Printing_ = true;
        // The sheet says under it what the window says above it, as it is
        // when the paper is printed.
        PrintSheet(*printer, sheet, bytes, project, nestFont, printFont, format, self->NotCurrentNow().Notice);
      },
      [self, printer] {
        if (!self) return;
        self->Printing_ = false;
        if (const std::string e = printer->LastError(); !e.empty()) self->Say({TNestMessageKind::Error, e});
        self->update();
      });
}

void TNestForm::PrintLabels() {
  if (const std::string busy = Printer_->Busy(); !busy.empty()) {
    Say({TNestMessageKind::Error, busy});
    return;
  }
  // A label has four lines of its stock's size and no room for a fifth:
  // the person is told before any label stock is used, and may still print
  // the labels of the parts already cut from that nest.
  if (const TNestNotCurrent stale = NotCurrentNow(); !stale.NotSaved.empty()) {
    if (!Ask || !Ask(stale.Notice + "\r\rThe labels name the parts of that nest as it was made. Print them anyway?")) {
      if (PrintStopped) PrintStopped();
      return;
    }
  }
  // A half-read layout would waste label stock: nothing is printed, and the
  // words say so before they say why.
  if (const TNestMessage m = trevona::ReadLabelFormat(Data_, Format)) {
    if (PrintStopped) PrintStopped();
    Say({TNestMessageKind::Error, "The labels were not printed.\r\r" + m.Text});
    return;
  }
  // The labels as they are now, whatever a run makes while the job waits.
  const std::vector<std::string> labels = Dxf_.DXFLable;
  const TTextFont font = TextFontOf(Dxf_.FontPrint);
  const auto format = Format;
  const QPointer<TNestForm> self(this);
  IPrinter& printer = *Printer_;
  // Label stock takes one copy on one side, whatever the lists print with.
  printer.OneCopyOneSidedNext();
  printer.Print(
      "Labels - " + JobName(), [&printer, labels, font, format] { trevona::PrintLabels(printer, labels, font, format); },
      [self, &printer] {
        if (!self) return;
        if (const std::string e = printer.LastError(); !e.empty()) self->Say({TNestMessageKind::Error, e});
      });
}

void TNestForm::keyPressEvent(QKeyEvent* event) {
  // Escape closes the window, as it closes the cut-list viewer.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TNestForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Watch_->start();
}

void TNestForm::hideEvent(QHideEvent* event) {
  Watch_->stop();
  QWidget::hideEvent(event);
}

void TNestForm::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (Printing_ || ShownBytes_.empty()) return;
  QPainter p(this);
  p.setPen(Qt::gray);
  TPainterCanvas canvas(p);
  DrawSheet(ShownBytes_, Shown_, Scale_, true, 0, canvas);
  // The sheet's own edge, so the parts are seen on the stock they are cut
  // from: 5 pixels in from the left and the bottom, as the drawing.
  p.setPen(QPen(Qt::black, 1));
  const QRect edge = SheetOutline();
  p.drawPolygon(QPolygon({edge.topLeft(), edge.topRight(), edge.bottomRight(), edge.bottomLeft()}));
}

QRect TNestForm::SheetOutline() const {
  return QRect(QPoint(5, Shown_.ClientHeight - 5 - Shown_.WidthPixels),
               QPoint(5 + Shown_.LengthPixels, Shown_.ClientHeight - 5));
}

void TNestForm::ShowNestStop() {
  if (Dxf_.NestStopped && !Dxf_.NestMessage.empty()) Say({TNestMessageKind::Information, Dxf_.NestMessage});
}

}  // namespace trevona

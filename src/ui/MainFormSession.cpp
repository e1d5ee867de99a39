// The main window's part in start-up and shut-down, the cabinet files, the
// library and the dimension editor. The work is done by TCabinetSession; the
// handlers here copy the user's choice in, call it, and show what it left.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include "skin/qt/ShadeLists.h"
#include "skin/qt/WqStatusBar.h"
#include "skin/qt/XiWidgets.h"
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "cnc/DXF.h"
#include "cabinet/CabinetSession.h"
#include "cabinet/WoodForm.h"
#include "cutlist/Cut.h"
#include "model/Control3DForm.h"
#include "platform/qt/GLViewer.h"
#include "room/CabForm.h"
#include "room/ViewRoomDressing.h"
#include "ui/FormTools.h"
#include "projects/ProjectSession.h"
#include "ui/CutListMenu.h"
#include "ui/MainForm.h"
#include "ui/ProjectPage.h"
#include "dialogs/qt/FileForms.h"

namespace trevona {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QMenu* FindOrAddMenu(QMenuBar* bar, const char* name, const char* title) {
  if (auto* menu = bar->findChild<QMenu*>(QString::fromUtf8(name))) return menu;
  QMenu* menu = bar->addMenu(QString::fromUtf8(title));
  menu->setObjectName(QString::fromUtf8(name));
  return menu;
}

QTimer* OneShot(QObject* owner, const char* name, int ms) {
  auto* timer = new QTimer(owner);
  timer->setObjectName(QString::fromUtf8(name));
  timer->setSingleShot(true);  // the handler runs once per arming
  timer->setInterval(ms);
  return timer;
}

constexpr const char* kPresetActions[] = {"BuildUpper2Dr",     "Build45Upper2DoorMPGlass", "Upper2Dr3Po2DwMPGlass",
                                          "BuildBase2Dr2Dw",   "BuildBase3Dw3DrMPGlass",   "BaseIsland3Dw2Dr",
                                          "BuildSink4Dr3Dw",   "Build45Base"};

}  // namespace

void TMainForm::CreateSession() {
  Session_ = std::make_unique<TCabinetSession>(Fraction1_, XiDialog1_, Desktop_, UnitActions_, *WoodForm_);
  FileDialogs_ = std::make_unique<TFileDialogForms>();
  SetDefaultFileDialogPresenter(FileDialogs_.get());

  // FormCreate: the data folder is the current directory.
  // Taken as the bytes the system gives: a folder name that is not UTF-8
  // would not survive a trip through text.
  std::error_code cwd;
  Session_->FormCreate(fs::current_path(cwd));
  SetDXF1Values(*DXF1_, Session_->DataFolder);
  // No file list may delete or rename the data folder or a folder above it.
  TShellListModel::ProtectedDataFolder = Session_->DataFolder.string();
  OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };

  TSessionServices& s = Session_->Services;
  // The last DXF run's output goes when the program closes, whatever the
  // last command left the switch at.
  s.ClearCncOutput = [this] {
    DXF1_->Enable = true;
    DXF1_->ClearOutput();
  };
  // The cabinet model is built on Session().CurrentCabinet and
  // Session().State() and attached to Control3DForm by the 3D view.
  s.RebuildCabinetModel = [this] {
    Control3DForm_->RebuildCabinetModel();
    // The option rules and Add Shelf read the section flags of the last rebuild.
    if (const TCabinetModel* model = Control3DForm_->Model()) {
      const auto& flags = model->Layout().SectionFlags;
      std::copy(std::begin(flags), std::end(flags), Session_->State().SectionFlags.begin());
    }
  };
  s.ShowDimensionPage = [this] {
    if (auto* pages = findChild<QTabWidget*>(QStringLiteral("AdvPageControl1"))) pages->setCurrentIndex(0);
    // Only on the Cabinet tab: a pick on another page must not send that
    // page's keys to the dimension list behind it.
    if (DimsSort_->isVisible()) DimsSort_->setFocus();
  };

  CreateSessionControls();
  CreateInteriorControls();
  CreateMaterialControls();
  Projects_ = std::make_unique<TProjectSession>(*Session_, XiDialog1_, *WoodForm_, ShopRecord_);
  ProjectPage_ = std::make_unique<TProjectPage>(*this);

  connect(this, &TMainForm::UnitModeChanged, this, [this](double divideSquare) {
    Session_->DivideSquare = divideSquare;
    Session_->ShowOptionCaptions();
    Session_->ShowStatusTexts();
    Session_->RebuildCabinetModel();
    ShowSessionControls();
  });
}

void TMainForm::CreateSessionControls() {
  // ---- Setup tab: the library ----
  auto* setup = PageControl_->findChild<QWidget*>(QStringLiteral("ToolBarA"));
  auto* setupBox = new QVBoxLayout(setup);
  auto* libraryRow = new QHBoxLayout;
  Label11_ = new QLabel(QStringLiteral("Library:"), setup);
  Label11_->setObjectName(QStringLiteral("Label11"));
  LibraryListing_ = new TShadeComboBox(setup);
  LibraryListing_->setObjectName(QStringLiteral("LibraryListing"));
  LibraryListing_->setMaxVisibleItems(35);
  OpenFile2_ = new TXiGroupButton(setup);
  OpenFile2_->setObjectName(QStringLiteral("OpenFile2"));
  OpenFile2_->setText(QStringLiteral("Open"));
  OpenFile2_->setToolTip(QStringLiteral("Open Cabinet File"));
  QuickSave_ = new TXiGroupButton(setup);
  QuickSave_->setObjectName(QStringLiteral("QuickSave"));
  QuickSave_->setText(QStringLiteral("Save"));
  QuickSave_->setToolTip(QStringLiteral("Save To Library (Quick Save)"));
  libraryRow->addWidget(Label11_);
  libraryRow->addWidget(LibraryListing_, 1);
  setupBox->addLayout(libraryRow);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(OpenFile2_);
  buttons->addWidget(QuickSave_);
  buttons->addStretch(1);
  setupBox->addLayout(buttons);
  setupBox->addStretch(1);

  // ---- Cabinet tab: dimensions and the two check lists ----
  auto* cabinet = PageControl_->findChild<QWidget*>(QStringLiteral("ToolBarB"));
  auto* cabinetBox = new QVBoxLayout(cabinet);
  auto* pages1 = new QTabWidget(cabinet);
  pages1->setObjectName(QStringLiteral("AdvPageControl1"));
  auto* settings = new QWidget(pages1);
  settings->setObjectName(QStringLiteral("Settings"));
  pages1->addTab(settings, QStringLiteral("Dimension"));
  auto* settingsBox = new QVBoxLayout(settings);
  DimsSort_ = new TShadeComboBox(settings);
  DimsSort_->setObjectName(QStringLiteral("DimsSort"));
  DimsSort_->setMaxVisibleItems(35);
  for (const std::string& name : SortedDimensionNames()) DimsSort_->addItem(Q(name));
  DimsSort_->installEventFilter(this);
  NumberPanels_ = new TShadeComboBox(settings);
  NumberPanels_->setObjectName(QStringLiteral("NumberPanels"));
  for (const char* item : {"1 Panel", "2 Panel", "3 Panel", "4 Panel"}) NumberPanels_->addItem(QString::fromUtf8(item));
  NumberPanels_->setCurrentIndex(1);
  // The dimension and the door panels side by side: the Cabinet tab's
  // stacked pages share the window's height.
  settingsBox->setContentsMargins(4, 4, 4, 4);
  auto* dimensionRow = new QHBoxLayout;
  dimensionRow->addWidget(DimsSort_, 2);
  dimensionRow->addWidget(NumberPanels_, 1);
  settingsBox->addLayout(dimensionRow);
  settingsBox->addStretch(1);
  cabinetBox->addWidget(pages1);

  auto* pages2 = new QTabWidget(cabinet);
  pages2->setObjectName(QStringLiteral("MillingPartsSet"));
  auto makeChecks = [&](const char* name, const char* caption, auto const& items) {
    auto* list = new TShadeCheckBox(pages2);
    list->setObjectName(QString::fromUtf8(name));
    for (std::string_view text : items) {
      auto* item = new QListWidgetItem(QString::fromUtf8(text.data(), static_cast<int>(text.size())), list);
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Unchecked);
    }
    list->setCurrentRow(0);
    pages2->addTab(list, QString::fromUtf8(caption));
    return list;
  };
  Milling_ = makeChecks("Milling", "Milling", kMillingItemNames);
  Parts_ = makeChecks("Parts", "Parts", kPartsItemNames);
  auto* setPage = new QWidget(pages2);
  setPage->setObjectName(QStringLiteral("SetSettings"));
  pages2->addTab(setPage, QStringLiteral("Set"));
  cabinetBox->addWidget(pages2, 1);

  // ---- status bars: small read-outs of the working cabinet ----
  auto addBar = [this](const char* name, std::initializer_list<std::pair<const char*, int>> panels) {
    auto* bar = new TWqStatusBar(statusBar());
    bar->setObjectName(QString::fromUtf8(name));
    // A panel is never narrower than its text with the bevel, the gap to the
    // next panel and the text borders around it; the bar asks for them all.
    const QFontMetrics metrics(bar->font());
    int total = bar->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (auto [text, width] : panels) {
      width = std::max(width, metrics.horizontalAdvance(QString::fromUtf8(text)) + 8 + 2 * bar->TextBorder);
      total += width;
      TWqStatusPanel& panel = bar->AddPanel(QString::fromUtf8(text), width);
      panel.SetBevel(TVxPanelBevelStyle::Raised);
      panel.Colors = {13624553, 12114140, 0xFFFFFF, 27035, 11753728};
    }
    bar->setMinimumWidth(std::max(170, total));
    statusBar()->addPermanentWidget(bar);
  };
  addBar("StatusSettings", {{"Dims:", 57}, {"48", 50}});
  addBar("StatusBar1", {{"48", 57}, {"36", 66}, {"24", 50}});
  addBar("StatusBar2", {{"Doors:", 57}, {"2 Panel", 66}, {"Multi: Off", 50}});
  addBar("StatusBar3", {{"Cabinet:", 57}, {"Untitled.k3D", 50}});

  // ---- menus and actions ----
  QMenu* file = FindOrAddMenu(menuBar(), "FileMenu", "File");
  QAction* open = NamedMenuAction(this, file, "OpenFile", "Open Cabinet File");
  QAction* save = NamedMenuAction(this, file, "SaveFile", "Save Cabinet File As...");
  QAction* faceFrame = NamedMenuAction(this, file, "LoadFaceFrame", "Default Frame Cabinet");
  QAction* frameless = NamedMenuAction(this, file, "LoadFrameLess", "Default FrameLess Cabinet");
  file->addSeparator();
  QAction* exitProgram = NamedMenuAction(this, file, "ExitProgram", "Exit");
  QMenu* help = FindOrAddMenu(menuBar(), "HelpMenu", "Help");
  QAction* mail = NamedMenuAction(this, help, "EmailSend", "Send Mail: To Tech Support");
  NamedMenuAction(this, help, "About", "About");
  for (auto [name, caption] : {std::pair{"NailerCut1", "One Nailer"}, {"NailerCut2", "Two Nailers"},
                               {"CarcassCut1", "One Carcass Rail"}, {"CarcassCut2", "Two Carcass Rails"},
                               {"LineBoreEnable", "Line Bore Enable (Shelves Adjustable)"},
                               {"FiftyPercentDado", "Bottom %50 Dado"},
                               {"SpaceBalls", "Raised Panels (Use Space Balls)"}})
    NamedMenuAction(this, nullptr, name, caption, true);
  for (const char* name : {"GlassThick", "HoleRadius", "HoleToFront", "HoleToBack", "HoleDepth", "HoleSpace",
                           "EdgeBanding", "DadoRabbetOverCut", "RouterBitSize", "KerfSetting", "TextSizeUp",
                           "PrintCutListFontUp", "TextSpacingUp", "PrintZoomUp", "ViewCutListFont"})
    NamedMenuAction(this, nullptr, name, name);

  // ---- timers ----
  QTimer* openClock = OneShot(this, "OpenCabinetClock", 10);
  QTimer* libraryClock = OneShot(this, "LibraryLoadClock", 10);
  QTimer* captionClock = OneShot(this, "RenderMessageWaitClock", 100);
  QTimer* reEnable = OneShot(this, "ReEnableGL", 750);
  QTimer* calculate = OneShot(this, "CalculateCabinetClock", 10);
  // The tab pages' deferred steps; their owners connect to them.
  for (const char* name : {"ToolBarBClock", "SelectCabinetClock", "ProjectListChangeClock", "ToolBarDClock",
                           "ToolBarEClock", "ToolBarFClock"})
    OneShot(this, name, 10);
  connect(openClock, &QTimer::timeout, this, [this] {
    Session_->OpenCabinetClockTimer();
    ShowSessionControls();
  });
  connect(libraryClock, &QTimer::timeout, this, [this] {
    Session_->LibraryLoadClockTimer();
    ShowSessionControls();
  });
  connect(captionClock, &QTimer::timeout, this, [this] {
    Session_->Controls.Caption = NormalCaption();
    setWindowTitle(Q(NormalCaption()));
  });
  connect(reEnable, &QTimer::timeout, this, [this] { ViewArea_->setEnabled(true); });
  connect(calculate, &QTimer::timeout, this, [this] {
    Session_->RebuildCabinetModel();
    ShowSessionControls();
  });

  // ---- handlers ----
  connect(DimsSort_, &QComboBox::activated, this, [this](int) {
    if (Showing_) return;
    Session_->Controls.DimsSortText = DimsSort_->currentText().toStdString();
    Session_->DimsSortChange();
    ShowSessionControls();
  });
  connect(NumberPanels_, &QComboBox::activated, this, [this](int index) {
    if (Showing_) return;
    NumberPanelsChange(index);
  });
  auto checkHandler = [this](QListWidget* list, bool parts) {
    connect(list, &QListWidget::itemChanged, this, [this, list, parts](QListWidgetItem* item) {
      if (Showing_) return;
      const int row = list->row(item);
      const bool checked = item->checkState() == Qt::Checked;
      list->setCurrentRow(row);
      PartsClickCheck(row, checked, parts);
    });
  };
  checkHandler(Parts_, true);
  checkHandler(Milling_, false);
  connect(LibraryListing_, &QComboBox::activated, this, &TMainForm::LibraryListingActivated);
  connect(open, &QAction::triggered, this, &TMainForm::OpenFileExecute);
  connect(OpenFile2_, &QToolButton::clicked, this, &TMainForm::OpenFileExecute);
  connect(save, &QAction::triggered, this, [this] {
    Session_->SaveFileExecute();
    ShowSessionControls();
  });
  connect(QuickSave_, &QToolButton::clicked, this, [this] {
    Session_->QuickSaveClick();
    ShowSessionControls();
  });
  connect(faceFrame, &QAction::triggered, this, [this] {
    Session_->LoadTemplateExecute(false);
    ShowSessionControls();
  });
  connect(frameless, &QAction::triggered, this, [this] {
    Session_->LoadTemplateExecute(true);
    ShowSessionControls();
  });
  connect(exitProgram, &QAction::triggered, this, &QWidget::close);
  connect(mail, &QAction::triggered, this, &TMainForm::EmailSendExecute);
  connect(PageControl_, &QTabWidget::currentChanged, this, &TMainForm::AdvPageControl2Change);
  qApp->installEventFilter(new THiddenKeyGuard(this));
}

bool TMainForm::StartUp() {
  const bool started = Session_->FormShow();
  ShowUnitActions();
  if (!started) {
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    return false;
  }
  CutListMenu_->ApplyReportSettings();
  ShowSessionControls();
  return true;
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (Closed_) {
    event->accept();
    return;
  }
  const bool close = Session_->CloseQuery();
  ShowSessionControls();
  if (!close) {
    event->ignore();
    return;
  }
  Session_->FormClose();
  event->accept();
  ShutDown();
}

void TMainForm::ShutDown() {
  // Once the close is accepted the program is on its way out: a command
  // still queued behind the close (a menu choice, a press, a clock armed a
  // moment before) must not open a window that would keep it alive.
  Closed_ = true;
  for (QTimer* timer : findChildren<QTimer*>()) timer->stop();
  OffAtClose_.clear();
  for (QAction* action : findChildren<QAction*>())
    if (action->isEnabled()) {
      OffAtClose_.emplace_back(action);
      action->setEnabled(false);
    }
  if (centralWidget()) centralWidget()->setEnabled(false);
  if (menuBar()) menuBar()->setEnabled(false);
  QCoreApplication::exit(0);
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!Closed_) return;
  Closed_ = false;
  for (const QPointer<QAction>& action : OffAtClose_)
    if (action) action->setEnabled(true);
  OffAtClose_.clear();
  if (centralWidget()) centralWidget()->setEnabled(true);
  if (menuBar()) menuBar()->setEnabled(true);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DimsSort_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      // The selection change that follows only shows the value.
      Session_->DimsSortKeyDown(key == Qt::Key_Up ? TDimsKey::Up : TDimsKey::Down);
      return false;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Session_->Controls.DimsSortText = DimsSort_->currentText().toStdString();
      Session_->DimsSortKeyDown(TDimsKey::Enter);
      ShowSessionControls();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void TMainForm::ArmDeferred(QTimer* loadClock, bool withReEnable) {
  setWindowTitle(Q(BusyCaption()));
  SessionTimer("RenderMessageWaitClock")->start();
  loadClock->start();
  if (withReEnable) SessionTimer("ReEnableGL")->start();
}

void TMainForm::OpenFileExecute() {
  if (!Session_->Controls.LibraryEnabled)
    PageControl_->setCurrentWidget(PageControl_->findChild<QWidget*>(QStringLiteral("ToolBarA")));
  ViewArea_->setEnabled(false);
  const TDeferred result = Session_->OpenFileExecute();
  ShowSessionControls();
  if (result == TDeferred::Armed)
    ArmDeferred(SessionTimer("OpenCabinetClock"), true);
  else
    ViewArea_->setEnabled(true);
}

void TMainForm::LibraryListingActivated(int index) {
  if (Showing_) return;
  const TDeferred result = Session_->LibraryListingChange(index);
  ShowSessionControls();
  if (result == TDeferred::Armed) ArmDeferred(SessionTimer("LibraryLoadClock"), false);
}

void TMainForm::AdvPageControl2Change(int index) {
  // Every page change sizes the room again from the room size in force.
  if (TRoomPage* room = RoomPage()) room->Dressing().SizeRoom(CabForm_->RoomSize);
  QWidget* const page = PageControl_->widget(index);
  // The keys go to the page now shown, not to a control of the one left.
  if (page && !page->isAncestorOf(focusWidget())) page->setFocus(Qt::OtherFocusReason);
  const QString name = page ? page->objectName() : QString();
  if (View_) View_->PageChangeView(name);
  if (name == QLatin1String("ToolBarA") && Session_->ProjectCabinetCount == 0) {
    Session_->Controls.LibraryEnabled = true;
  } else if (name == QLatin1String("ToolBarB")) {
    if (QAction* light = SessionAction("OverHeadLight")) light->setChecked(true);
    SessionTimer("ToolBarBClock")->start();
  } else if (name == QLatin1String("ToolBarC")) {
    if (Session_->PendingProjectIndex == -1) {
      SessionTimer("SelectCabinetClock")->start();
    } else {
      Session_->Controls.ProjectIndex = Session_->PendingProjectIndex;
      Session_->PendingProjectIndex = -1;
      SessionTimer("ProjectListChangeClock")->start();
    }
  } else if (name == QLatin1String("ToolBarD") || name == QLatin1String("ToolBarG")) {
    SessionTimer("ToolBarDClock")->start();
  } else if (name == QLatin1String("ToolBarE")) {
    SessionTimer("ToolBarEClock")->start();
  } else if (name == QLatin1String("ToolBarF")) {
    SessionTimer("ToolBarFClock")->start();
  }
  if (Session_->Services.SizeRoom) Session_->Services.SizeRoom();
  ShowSessionControls();
  // The room was sized again and the page's views changed: draw them.
  if (GLSceneViewer1()) GLSceneViewer1()->update();
}

void TMainForm::EnableBuildActions() {
  for (const char* name : kPresetActions)
    if (QAction* action = SessionAction(name)) action->setEnabled(OpenFile2_->isEnabled());
}

void TMainForm::EmailSendExecute() {
  if (OpenUrl) OpenUrl(QUrl(Q(SupportMailLink())));
}

TWqStatusPanel* TMainForm::StatusPanel(const char* bar, int panel) const {
  auto* b = findChild<TWqStatusBar*>(QString::fromUtf8(bar));
  return b && panel >= 0 && panel < b->PanelCount() ? &b->GetItem(panel) : nullptr;
}

QAction* TMainForm::SessionAction(const char* name) const { return findChild<QAction*>(QString::fromUtf8(name)); }

QTimer* TMainForm::SessionTimer(const char* name) const { return findChild<QTimer*>(QString::fromUtf8(name)); }

void TMainForm::ShowSessionControls() {
  Showing_ = true;
  const TSessionControls& c = Session_->Controls;
  if (!c.Caption.empty()) setWindowTitle(Q(c.Caption));
  if (!c.AboutCaption.empty()) SessionAction("About")->setText(Q(c.AboutCaption));

  const int dim = DimsSort_->findText(Q(c.DimsSortText));
  if (dim >= 0) DimsSort_->setCurrentIndex(dim);
  NumberPanels_->setCurrentIndex(c.NumberPanelsIndex);

  auto setPanel = [this](const char* bar, int panel, const std::string& text) {
    StatusPanel(bar, panel)->setText(Q(text));  // repaints only a changed text
  };
  setPanel("StatusSettings", 1, c.StatusSettings1);
  for (int p = 0; p < 3; ++p) setPanel("StatusBar1", p, c.StatusBar1[p]);
  setPanel("StatusBar2", 1, c.StatusBar2Panel1);
  setPanel("StatusBar2", 2, c.StatusBar2Panel2);
  setPanel("StatusBar3", 1, c.StatusBar3Panel1);
  if (Cut1_) Cut1_->FileName = Session_->CabinetName;  // the loaders and the save name it

  auto setChecks = [](QListWidget* list, const auto& checked) {
    for (int i = 0; i < list->count() && i < static_cast<int>(checked.size()); ++i)
      list->item(i)->setCheckState(checked[i] ? Qt::Checked : Qt::Unchecked);
  };
  setChecks(Parts_, c.PartsChecked);
  setChecks(Milling_, c.MillingChecked);

  // The library combo: file name, icon by note, the note with the entry.
  bool same = LibraryListing_->count() == static_cast<int>(c.LibraryListing.size());
  for (int i = 0; same && i < LibraryListing_->count(); ++i)
    same = LibraryListing_->itemText(i) == Q(c.LibraryListing[i].FileName) &&
           LibraryListing_->itemData(i, Qt::ToolTipRole).toString() == Q(c.LibraryListing[i].Note);
  if (!same) {
    LibraryListing_->clear();
    for (const auto& item : c.LibraryListing) {
      static_cast<TShadeComboBox*>(LibraryListing_)->AddItemWithNote(Q(item.FileName), Glyph(item.Image), Q(item.Note));
      LibraryListing_->setItemData(LibraryListing_->count() - 1, Q(item.Note), Qt::ToolTipRole);
    }
  }
  LibraryListing_->setCurrentIndex(c.LibraryIndex);
  if (!c.LibraryHint.empty()) LibraryListing_->setToolTip(Q(c.LibraryHint));
  if (!c.QuickSaveHint.empty()) QuickSave_->setToolTip(Q(c.QuickSaveHint));
  for (QWidget* w : {static_cast<QWidget*>(OpenFile2_), static_cast<QWidget*>(QuickSave_),
                     static_cast<QWidget*>(LibraryListing_), static_cast<QWidget*>(Label11_)})
    w->setEnabled(c.LibraryEnabled);

  auto check = [this](const char* name, bool on) { SessionAction(name)->setChecked(on); };
  check("NailerCut1", c.NailerCut1);
  check("NailerCut2", c.NailerCut2);
  check("CarcassCut1", c.CarcassCut1);
  check("CarcassCut2", c.CarcassCut2);
  check("LineBoreEnable", c.LineBoreEnable);
  check("FiftyPercentDado", c.FiftyPercentDado);
  check("SpaceBalls", c.SpaceBalls);
  auto caption = [this](const char* name, const std::string& text) {
    if (!text.empty()) SessionAction(name)->setText(Q(text));
  };
  caption("GlassThick", c.GlassThick);
  caption("HoleRadius", c.HoleRadius);
  caption("HoleToFront", c.HoleToFront);
  caption("HoleToBack", c.HoleToBack);
  caption("HoleDepth", c.HoleDepth);
  caption("HoleSpace", c.HoleSpace);
  caption("EdgeBanding", c.EdgeBanding);
  caption("DadoRabbetOverCut", c.DadoRabbetOverCut);
  caption("RouterBitSize", c.RouterBitSize);
  caption("KerfSetting", c.KerfSetting);
  caption("TextSizeUp", c.TextSizeUp);
  caption("PrintCutListFontUp", c.PrintCutListFontUp);
  caption("TextSpacingUp", c.TextSpacingUp);
  caption("PrintZoomUp", c.PrintZoomUp);
  caption("ViewCutListFont", c.ViewCutListFont);
  ShowInteriorButtons();
  ShowMaterialControls();
  if (ProjectPage_) ProjectPage_->ShowControls();
  Showing_ = false;
}

}  // namespace trevona

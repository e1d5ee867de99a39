/*
 * A modal designer window that edits the skin's current scheme record in place and shows the
 * result on sample controls. Six sheets (Face to Border) each hold three colour bars for one array
 * of the record, and the assignment list picks which kind's entry the bars edit, so a moved bar
 * writes straight into SkinScheme and then repaints the preview. The tab-colour and scheme lists
 * mirror the skin's lists and selections, and the Files menu hands opening and saving to the skin
 * before the lists are shown again. Filling_ is raised around every change the code makes to a
 * list, so their change handlers act only on the user's picks. FormShow prepares each opening, and
 * done resets the kind on every close.
 */
#include "skin/qt/GradForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "dialogs/FileDialogs.h"
#include "skin/SkinScheme.h"
#include "dialogs/XiDialog.h"
#include "skin/qt/SkinApply.h"
#include "skin/qt/XiWidgets.h"
#include "platform/qt/FileBytes.h"

namespace trevona {

namespace {

// One letter per sheet, added to the bar and value-label names, so the green bar of the third
// sheet is "GreenBarC".
constexpr const char* kLetters = "ABCDEF";
constexpr const char* kSwatchNames[6] = {"FaceCL", "ShadeCL", "LightCL", "DarkCL", "TextCL", "BorderCL"};
constexpr const char* kSpinNames[6] = {"ColorBright", "ColorShade", "ColorLight", "ColorDark", "SpinButton1", "SpinButton2"};
constexpr const char* kChannels[3] = {"Red", "Green", "Blue"};

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Sets one palette role and turns on background filling, without which a Window colour would not
// be painted.
void SetColour(QWidget* w, QPalette::ColorRole role, TColour colour) {
  QPalette palette = w->palette();
  palette.setColor(role, SkinQColor(colour));
  w->setPalette(palette);
  w->setAutoFillBackground(true);
}

// The swatch holds its colour in a style sheet of its own: a palette would
// be reset by the tab pictures' style sheet set on the sheets after it.
void ShowSwatch(QLineEdit* swatch, TColour colour) {
  // The rule is limited to the swatch's own name, for example "#FaceCL { background: ... }", so it
  // reaches no other widget on the page.
  swatch->setStyleSheet(
      QStringLiteral("#%1 { background: %2; }").arg(swatch->objectName(), SkinQColor(colour).name()));
}

}  // namespace

TGradientForm::TGradientForm(TXiGradient& skin, QWidget* parent) : QDialog(parent), Skin_(skin) {
  setObjectName(QStringLiteral("GradientForm"));
  // Only the system menu: no minimise, maximise or help buttons.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
  setFixedSize(366, 368);
  setModal(true);
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(4, 0, 4, 4);
  box->setSpacing(3);

  Menu_ = new QMenuBar(this);
  Menu_->setObjectName(QStringLiteral("ActionMainMenuBar1"));
  QMenu* files = Menu_->addMenu(QStringLiteral("&Files"));
  auto action = [this](const char* name, const char* caption) {
    // Each action is also added to the dialog itself, so its shortcut works in this window.
    auto* a = new QAction(QString::fromUtf8(caption), this);
    a->setObjectName(QString::fromUtf8(name));
    addAction(a);
    return a;
  };
  QAction* open = action("OpenScheme", "&Open Scheme");
  QAction* saveAs = action("SaveColors", "&Save Scheme As...");
  QAction* save = action("Save", "S&ave");
  QAction* exit = action("Action1", "&Exit");
  files->addAction(open);
  files->addSeparator();
  files->addAction(saveAs);
  files->addAction(save);
  files->addSeparator();
  files->addAction(exit);
  // Besides the Files menu, the bar carries its own Save and Exit items, which run the same
  // handlers as the menu's Save and Exit.
  Menu_->addAction(QStringLiteral("&Save"), this, &TGradientForm::SaveExecute);
  Menu_->addAction(QStringLiteral("&Exit"), this, &QDialog::accept);
  connect(open, &QAction::triggered, this, &TGradientForm::OpenSchemeExecute);
  connect(saveAs, &QAction::triggered, this, &TGradientForm::SaveColorsExecute);
  connect(save, &QAction::triggered, this, &TGradientForm::SaveExecute);
  connect(exit, &QAction::triggered, this, &QDialog::accept);
  box->setMenuBar(Menu_);

  Sheets_ = new QTabWidget(this);
  Sheets_->setObjectName(QStringLiteral("AdvPageControl1"));
  for (int sheet = 0; sheet < 6; ++sheet) {
    auto* page = new QWidget(Sheets_);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 4, 4, 4);
    for (int c = 0; c < 3; ++c) {
      auto* bar = new QScrollBar(Qt::Horizontal, page);
      bar->setObjectName(QStringLiteral("%1Bar%2").arg(QString::fromUtf8(kChannels[c])).arg(QChar(kLetters[sheet])));
      bar->setRange(0, 255);
      auto* value = new QLabel(QStringLiteral("0"), page);
      value->setObjectName(QStringLiteral("%1%2").arg(QString::fromUtf8(kChannels[c])).arg(QChar(kLetters[sheet])));
      value->setMinimumWidth(24);
      grid->addWidget(new QLabel(QString::fromUtf8(kChannels[c]) + QStringLiteral(":"), page), c, 0);
      grid->addWidget(bar, c, 1);
      grid->addWidget(value, c, 2);
      // Bars and value labels are stored sheet by sheet, three per sheet: the Green bar of sheet 2
      // (Light) is at 2 * 3 + 1 = 7.
      Bars_[static_cast<std::size_t>(sheet * 3 + c)] = bar;
      Values_[static_cast<std::size_t>(sheet * 3 + c)] = value;
      // Each bar carries its own sheet and channel, so one handler serves all eighteen.
      connect(bar, &QScrollBar::valueChanged, this, [this, sheet, c] { BarChange(sheet, c); });
    }
    // The bars take the width the page leaves: in a narrow one the thumb
    // fills most of the groove, and the groove left beside it passes for the
    // thumb, at the wrong end.
    grid->setColumnStretch(1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Color:"), page), 0, 3);
    auto* swatch = new QLineEdit(page);
    swatch->setObjectName(QString::fromUtf8(kSwatchNames[sheet]));
    swatch->setReadOnly(true);
    swatch->setFocusPolicy(Qt::NoFocus);
    swatch->setMaximumWidth(50);
    grid->addWidget(swatch, 1, 3);
    Swatches_[static_cast<std::size_t>(sheet)] = swatch;
    grid->addWidget(new QLabel(QStringLiteral("Bright:"), page), 0, 4);
    auto* spin = new QWidget(page);
    spin->setObjectName(QString::fromUtf8(kSpinNames[sheet]));
    auto* spinBox = new QVBoxLayout(spin);
    spinBox->setContentsMargins(0, 0, 0, 0);
    spinBox->setSpacing(0);
    // Two stacked buttons, "+" and "-", step the brightness of this sheet's colour.
    for (bool up : {true, false}) {
      auto* b = new TXiGroupButton(spin);
      b->setObjectName(QString::fromUtf8(kSpinNames[sheet]) + (up ? QStringLiteral("Up") : QStringLiteral("Down")));
      b->setText(up ? QStringLiteral("+") : QStringLiteral("-"));
      b->setFixedSize(22, 14);
      connect(b, &QAbstractButton::clicked, this, [this, sheet, up] { BrightnessStep(sheet, up); });
      spinBox->addWidget(b);
    }
    // The buttons span rows 1 and 2 beside the swatch.
    grid->addWidget(spin, 1, 4, 2, 1);
    Sheets_->addTab(page, QString::fromUtf8(kSchemeSheets[static_cast<std::size_t>(sheet)]));
  }
  box->addWidget(Sheets_);

  auto* lists = new QGridLayout;
  auto list = [&](const char* name, const char* caption, int row) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::fromUtf8(name));
    combo->setEditable(false);  // no typed text: the kind stays one of the nine
    lists->addWidget(new QLabel(QString::fromUtf8(caption), this), row, 0);
    lists->addWidget(combo, row, 1);
    // The filter is installed on all three lists, but eventFilter acts only on the scheme and
    // tab-colour lists.
    combo->installEventFilter(this);
    return combo;
  };
  AssignPT_ = list("AssignPT", "Color Assignments:", 0);
  for (const char* kind : kAssignmentKinds) AssignPT_->addItem(QString::fromUtf8(kind));
  AssignPT_->setMaxVisibleItems(10);
  TabColors_ = list("TabColors", "Tab Colors:", 1);
  Scheme_ = list("Scheme", "Scheme:", 2);
  connect(AssignPT_, &QComboBox::currentIndexChanged, this, [this] {
    if (Filling_) return;
    // Only kind 0 ("Tool Bars") may change the scheme. The bars are reloaded because they always
    // show the chosen kind's entries.
    Scheme_->setEnabled(Kind() == 0);
    LoadBars();
  });
  connect(TabColors_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // Clearing the list during filling reports index -1, which is ignored like any other filling
    // change.
    if (Filling_ || index < 0) return;
    Skin_.TabColorsChange(index);
    RefreshPreview();
  });
  connect(Scheme_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!Filling_) SchemeChange(index);
  });
  box->addLayout(lists);

  PanelMonitor_ = new TXiPanel(this);
  PanelMonitor_->setObjectName(QStringLiteral("PanelMonitor"));
  PanelMonitor_->SetFillDirection(TFillDirection::fdVertical);
  auto* preview = new QGridLayout(PanelMonitor_);
  const char* sampleNames[3] = {"NormalButton", "DownButton", "DisabledButton"};
  const char* sampleCaptions[3] = {"Normal:", "Down:", "Disabled:"};
  for (int i = 0; i < 3; ++i) {
    auto* label = new QLabel(QString::fromUtf8(sampleCaptions[i]), PanelMonitor_);
    auto* b = new TXiGroupButton(PanelMonitor_);
    b->setObjectName(QString::fromUtf8(sampleNames[i]));
    b->setText(QStringLiteral("Sample"));
    b->setFixedSize(60, 22);
    preview->addWidget(label, 0, i);
    preview->addWidget(b, 1, i);
    Samples_[static_cast<std::size_t>(i)] = b;
    SampleLabels_[static_cast<std::size_t>(i)] = label;
  }
  // The middle sample is held down and the last one disabled, so the three samples show the
  // normal, down and disabled colours.
  Samples_[1]->SetGrouped(true);
  Samples_[1]->WriteDown(true);
  Samples_[2]->setEnabled(false);
  PageMonitor_ = new QTabWidget(PanelMonitor_);
  PageMonitor_->setObjectName(QStringLiteral("PageMonitor"));
  for (auto [name, caption] : {std::pair{"ToolFiles", "Files"}, {"BasicTools", "Tools"}}) {
    auto* page = new QWidget(PageMonitor_);
    page->setObjectName(QString::fromUtf8(name));
    PageMonitor_->addTab(page, QString::fromUtf8(caption));
  }
  PageMonitor_->setMaximumHeight(50);
  preview->addWidget(PageMonitor_, 2, 0, 1, 3);
  StatusBar1_ = new QStatusBar(PanelMonitor_);
  StatusBar1_->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1_->addWidget(new QLabel(QStringLiteral("Status:"), StatusBar1_));
  StatusBar1_->addWidget(new QLabel(QStringLiteral("Files:"), StatusBar1_));
  StatusBar1_->setSizeGripEnabled(false);
  preview->addWidget(StatusBar1_, 3, 0, 1, 3);
  box->addWidget(PanelMonitor_, 1);
}

// An empty list (index -1) counts as kind 0, and no index past 8 reaches SchemeEntry.
int TGradientForm::Kind() const { return std::clamp(AssignPT_->currentIndex(), 0, 8); }

void TGradientForm::ShowLists() {
  // clear, addItem and setCurrentIndex each fire the change handlers. Filling_ keeps those calls
  // from changing the skin's selection or loading a scheme. A selection of -1 leaves the list with
  // no choice.
  Filling_ = true;
  TabColors_->clear();
  for (const std::string& name : Skin_.TabColors) TabColors_->addItem(Q(name));
  TabColors_->setCurrentIndex(Skin_.TabColorsIndex);
  Scheme_->clear();
  for (const std::string& name : Skin_.SchemeNames) Scheme_->addItem(Q(name));
  Scheme_->setCurrentIndex(Skin_.SchemeIndex);
  Filling_ = false;
}

void TGradientForm::LoadLists() {
  Skin_.LoadLists();
  ShowLists();
}

void TGradientForm::LoadTabPictures(QTabWidget* pages) {
  // The same test and message as the main window's page controls.
  const fs::path tab = Skin_.SkinFolder / Skin_.SharedTabBMP;
  const fs::path active = Skin_.SkinFolder / Skin_.SharedTabActiveBMP;
  QString sheet;
  std::error_code ec;
  // One rule for the normal tab picture and one for the selected tab. A picture is used only when
  // its name is a plain file name and a regular file exists at that path.
  for (auto [path, selector] : {std::pair{tab, "QTabBar::tab"}, {active, "QTabBar::tab:selected"}}) {
    if (IsPlainFileName(path.filename().string()) && fs::is_regular_file(path, ec)) {
      if (const auto name = QtFileName(path))
        sheet += QStringLiteral("%1 { border-image: url(\"%2\"); padding: 3px 6px; }\n")
                     .arg(QString::fromUtf8(selector), *name);
    } else if (Skin_.BitmapMessages) {
      IMessagePresenter* p = Skin_.Standard ? Skin_.Standard : DefaultMessagePresenter();
      if (p) p->ShowStandardMessage("This file is not at the path shown: " + path.string());
    }
  }
  // With neither picture found, the widget keeps the style sheet it had.
  if (!sheet.isEmpty()) pages->setStyleSheet(sheet);
}

void TGradientForm::FormShow() {
  setWindowTitle(Q(Skin_.Title));
  Filling_ = true;
  // Done under Filling_ so the kind handler does not load bars before the lists are filled.
  AssignPT_->setCurrentIndex(0);
  Filling_ = false;
  Scheme_->setEnabled(true);
  LoadLists();
  LoadBars();
  // Each sheet's brightness counter starts at 100, which allows 100 steps up (to 200) and 100
  // steps down (to 0) from this opening.
  Counters_.fill(100);
  SetColour(this, QPalette::Window, Skin_.SharedDialogColor);
  SetColour(Menu_, QPalette::Window, Skin_.SharedDialogColor);
  for (int i = 0; i < Sheets_->count(); ++i) SetColour(Sheets_->widget(i), QPalette::Window, Skin_.SharedDialogColor);
  // The tab pictures come after the palette colours. Their style sheet overrides palettes on the
  // sheets, which is why the swatches carry their own style sheets.
  LoadTabPictures(Sheets_);
  RefreshPreview();
}

void TGradientForm::LoadBars() {
  const int kind = Kind();
  for (int sheet = 0; sheet < 6; ++sheet) {
    const QColor v = SkinQColor(SchemeEntry(Skin_.SkinScheme, sheet, kind));
    // Each moved bar writes the entry back as a plain colour.
    Bar(sheet, 0)->setValue(v.red());
    Bar(sheet, 1)->setValue(v.green());
    Bar(sheet, 2)->setValue(v.blue());
    // The swatch is built from what the bars now hold, not from the entry read, so it always
    // matches the bars.
    const TColour now = MakeColour(Bar(sheet, 0)->value(), Bar(sheet, 1)->value(), Bar(sheet, 2)->value());
    ShowSwatch(Swatch(sheet), now);
  }
}

void TGradientForm::BarChange(int sheet, int channel) {
  const TColour colour = MakeColour(Bar(sheet, 0)->value(), Bar(sheet, 1)->value(), Bar(sheet, 2)->value());
  // Writes the current kind's entry of this sheet's array. With kind 1 and bars 255, 128, 0 on the
  // Face sheet, Face[1] becomes MakeColour(255, 128, 0).
  SchemeEntry(Skin_.SkinScheme, sheet, Kind()) = colour;
  ValueLabel(sheet, channel)->setText(QString::number(Bar(sheet, channel)->value()));
  ShowSwatch(Swatch(sheet), colour);
  RefreshPreview();
}

void TGradientForm::BrightnessStep(int sheet, bool up) {
  int& counter = Counters_[static_cast<std::size_t>(sheet)];
  auto all = [&](auto test) { return test(Bar(sheet, 0)->value()) && test(Bar(sheet, 1)->value()) && test(Bar(sheet, 2)->value()); };
  // Up is refused when the counter has reached 200 or any channel is already 255, and down when
  // the counter is 0 or any channel is 0. From bars 10, 254, 30, one step up gives 11, 255, 31,
  // and the next step up is refused.
  if (up ? !(counter < 200 && all([](int v) { return v < 255; })) : !(counter > 0 && all([](int v) { return v > 0; })))
    return;
  // Each setValue fires BarChange, so one step writes the entry and repaints the preview three
  // times.
  for (int c = 0; c < 3; ++c) Bar(sheet, c)->setValue(Bar(sheet, c)->value() + (up ? 1 : -1));
  counter += up ? 1 : -1;
}

void TGradientForm::RefreshPreview() {
  const TSchemeRecord& s = Skin_.SkinScheme;
  // The panel, page gradients, status bar and labels follow kind 0's colours and are repainted
  // only while kind 0 is being edited. The button samples below are repainted for every kind.
  if (Kind() == 0) {
    PanelMonitor_->SetIndexedColor(0, s.Face[0]);
    PanelMonitor_->SetIndexedColor(1, s.Shade[0]);
    PanelMonitor_->SetIndexedColor(2, s.Light[0]);
    PanelMonitor_->SetIndexedColor(3, s.Dark[0]);
    for (int i = 0; i < PageMonitor_->count(); ++i) {
      QLinearGradient gradient(0, 0, 0, 1);
      gradient.setCoordinateMode(QGradient::ObjectMode);
      gradient.setColorAt(0, SkinQColor(s.Shade[0]));
      // The first page shades from Shade to Face, and the other pages show flat Shade.
      gradient.setColorAt(1, SkinQColor(i == 0 ? s.Face[0] : s.Shade[0]));
      QWidget* page = PageMonitor_->widget(i);
      QPalette palette = page->palette();
      palette.setBrush(QPalette::Window, QBrush(gradient));
      page->setPalette(palette);
      page->setAutoFillBackground(true);
    }
    SetColour(StatusBar1_, QPalette::Window, s.Border[0]);
    for (QLabel* label : SampleLabels_) {
      QPalette palette = label->palette();
      palette.setColor(QPalette::WindowText, SkinQColor(s.Text[0]));
      label->setPalette(palette);
    }
    LoadTabPictures(PageMonitor_);
  }
  const auto colours = ButtonColoursOfScheme(s);
  for (const TIndexedColour& c : colours) {
    // The colours are routed by index: below 18 to the normal sample, 12 to 17 also to the down
    // sample, and 18 and above to the disabled sample.
    if (c.Index < 18) Samples_[0]->SetIndexedColor(c.Index, c.Colour);
    if (c.Index >= 12 && c.Index < 18) Samples_[1]->SetIndexedColor(c.Index, c.Colour);
    if (c.Index >= 18) Samples_[2]->SetIndexedColor(c.Index, c.Colour);
  }
  PaintMenuBar(Menu_, Skin_);
  // With the theme flag "1", the dialog colour is painted over what PaintMenuBar set.
  if (Skin_.ThemeActive == "1") SetColour(Menu_, QPalette::Window, Skin_.SharedDialogColor);
}

void TGradientForm::SchemeChange(int index) {
  if (index < 0) return;
  const int before = Skin_.SchemeIndex;
  Skin_.SchemeIndex = index;
  // Skin_.SchemeChange reads the file named by SchemeIndex, so the index must be set first.
  if (!Skin_.SchemeChange()) {
    // A refused file: the list goes back to the scheme still in use.
    Skin_.SchemeIndex = before;
    // The list is reset under Filling_ so that resetting it does not call SchemeChange again.
    Filling_ = true;
    Scheme_->setCurrentIndex(before);
    Filling_ = false;
    return;
  }
  AfterSchemeLoaded();
}

void TGradientForm::AfterSchemeLoaded() {
  Filling_ = true;
  // Under Filling_ so TabColorsChange is not called, because it would rewrite the TabIndex of the
  // record just loaded.
  TabColors_->setCurrentIndex(Skin_.TabColorsIndex);
  Filling_ = false;
  LoadBars();
  RefreshPreview();
}

void TGradientForm::OpenSchemeExecute() {
  TXiOpenDialog dialog;
  dialog.Title = "Open Color Scheme";
  dialog.InitialDir = Skin_.SkinFolder;
  dialog.Mask = "*.tbf";
  dialog.DefaultExt = "tbf";
  // It opens on the scheme chosen in the list.
  if (Skin_.SchemeIndex >= 0 && Skin_.SchemeIndex < static_cast<int>(Skin_.SchemeNames.size()))
    dialog.FileName = Skin_.SchemeNames[static_cast<std::size_t>(Skin_.SchemeIndex)];
  if (!dialog.Execute()) return;
  // A refused file leaves the record, the lists and the bars as they were.
  if (!Skin_.OpenScheme(dialog.FilePath)) return;
  ShowLists();  // the scheme list names the file opened
  AfterSchemeLoaded();
}

void TGradientForm::SaveExecute() {
  // A No or a failed write returns false and leaves the lists as they are. After a save, the
  // skin's list names the file written.
  if (Skin_.Save()) ShowLists();
}

void TGradientForm::SaveColorsExecute() {
  TXiSaveDialog dialog;
  dialog.Title = "Save Color Scheme";
  dialog.InitialDir = Skin_.SkinFolder;
  dialog.Mask = "*.tbf";
  dialog.DefaultExt = "tbf";
  dialog.FileName = "Untitled.tbf";
  dialog.OverwritePrompt = false;  // the skin asks before it replaces a scheme, as Save does
  if (!dialog.Execute()) return;
  if (Skin_.SaveAs(dialog.FilePath)) ShowLists();
}

void TGradientForm::done(int result) {
  // However the window closes, the next opening starts on "Tool Bars".
  Filling_ = true;
  AssignPT_->setCurrentIndex(0);
  Filling_ = false;
  Scheme_->setEnabled(true);
  QDialog::done(result);
}

bool TGradientForm::eventFilter(QObject* watched, QEvent* event) {
  // Return in the scheme or tab-colour list closes the window.
  if ((watched == Scheme_ || watched == TabColors_) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Return is consumed here and never reaches the list. Keys in the assignment list go to the
      // base filter.
      accept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace trevona

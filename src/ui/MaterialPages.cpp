/*
 * Builds the Cabinet tab's material notebook (Material, Size and Build tabs) and fills the Set
 * page of the milling parts set, then hooks the wood form's services to the host's fraction
 * dialog, message boxes and session. Every user action goes through one command wrapper: it copies
 * all widget states into the wood form's Controls, runs the wood form method, and asks the host to
 * show everything again. Show writes Controls back into the widgets with signals blocked,
 * refilling a combo only when its items changed. The destructor unhooks each service keyed by this
 * object, since the wood form lives longer than the pages.
 */
#include "ui/MaterialPages.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

#include "cabinet/CabinetSession.h"
#include "cabinet/Fraction.h"
#include "cabinet/WoodForm.h"
#include "dialogs/XiDialog.h"
#include "skin/qt/ShadeLists.h"
#include "skin/qt/XiWidgets.h"
#include "ui/CabinetPage.h"
#include "ui/FormTools.h"
#include "ui/MainFormPages.h"
#include "ui/PageHost.h"

namespace trevona {

namespace {

// The item's image code picks a standard style icon. Any code other than sheet goods or glass gets
// the file icon.
QIcon MaterialIcon(const QStyle* style, int image) {
  switch (image) {
    case MaterialImage::SheetGoods: return style->standardIcon(QStyle::SP_FileDialogListView);
    case MaterialImage::Glass: return style->standardIcon(QStyle::SP_TitleBarNormalButton);
    default: return style->standardIcon(QStyle::SP_FileIcon);
  }
}

// Refills a combo only when its items differ, so the user's open list and
// the current item survive a show that changed nothing.
void ShowCombo(QComboBox* box, const std::vector<TComboItem>& items, int index, const QStyle* style) {
  const QSignalBlocker block(box);
  // Items count as the same only when their text and their image code, stored as item data, both
  // match in order.
  bool same = box->count() == static_cast<int>(items.size());
  for (int i = 0; same && i < box->count(); ++i)
    same = box->itemText(i) == Q(items[static_cast<std::size_t>(i)].Text) &&
           box->itemData(i).toInt() == items[static_cast<std::size_t>(i)].Image;
  if (!same) {
    box->clear();
    for (const TComboItem& item : items) box->addItem(MaterialIcon(style, item.Image), Q(item.Text), item.Image);
  }
  // An index outside the list clears the selection. For example, index 5 with 3 items, or index
  // -1, gives -1.
  box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// Plain-text lists compare by text only and carry no icons.
void ShowCombo(QComboBox* box, const std::vector<std::string>& items, int index) {
  const QSignalBlocker block(box);
  bool same = box->count() == static_cast<int>(items.size());
  for (int i = 0; same && i < box->count(); ++i) same = box->itemText(i) == Q(items[static_cast<std::size_t>(i)]);
  if (!same) {
    box->clear();
    for (const std::string& item : items) box->addItem(Q(item));
  }
  box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

// Setting only on a change avoids relayouts when the text is unchanged.
void ShowLabel(QLabel* label, const std::string& text) {
  if (label->text() != Q(text)) label->setText(Q(text));
}

// The wheel over a list of a scrolled page scrolls the page; only a list
// the user has put the focus on (by a click or the Tab key) turns with it.
class TPageWheel : public QObject {
 public:
  using QObject::QObject;
  // Returning true keeps an unfocused list from changing its item. A list that has the focus gets
  // the wheel as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Wheel) {
      auto* list = static_cast<QWidget*>(watched);
      if (!list->hasFocus()) {
        event->ignore();  // on to the page under it
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

// One filter per page, owned by owner. Only combos present at the call are guarded, so the page
// must already be filled; the constructor calls this after building every page.
void GuardPageWheel(QWidget* contents, QObject* owner) {
  auto* guard = new TPageWheel(owner);
  for (QComboBox* list : contents->findChildren<QComboBox*>()) {
    list->setFocusPolicy(Qt::StrongFocus);  // a wheel alone never takes the focus
    list->installEventFilter(guard);
  }
}

// The new widget is created with parent as its Qt parent, which deletes it.
template <typename T>
T* Named(QWidget* parent, const char* name) {
  auto* w = new T(parent);
  w->setObjectName(QString::fromUtf8(name));
  return w;
}

QToolButton* HintButton(QWidget* parent, const char* name, const char* caption, const char* hint) {
  auto* b = Named<TXiGroupButton>(parent, name);
  b->setText(QString::fromUtf8(caption));
  b->setToolTip(QString::fromUtf8(hint));
  // Expanding width lets the two buttons of a grid row share its width.
  b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return b;
}

}  // namespace

// Hooks come first, then the tabs and their connections. Show runs last because it dereferences
// every widget stored in W_.
TMaterialPages::TMaterialPages(IPageHost& host) : Host_(host) {
  QMainWindow& window = Host_.Window();
  TMaterialWidgets& m = W_;
  TWoodForm& wood = Host_.WoodForm();
  TFraction& fraction = Host_.Fraction1();

  // ---- what the material commands need of the rest of the program ----
  TWoodServices& w = wood.Services;
  // Each hook is registered with this as its key, and the destructor removes it with the same key.
  Hook(w.FormatLength, this, [&fraction](double inches) { return fraction.LengthText(inches); });
  Hook(w.LongestLength, this, [&fraction] { return LongestLengthText(fraction.UnitMode()); });
  Hook(w.AskLength, this, [&fraction](const std::string& title, double start) -> std::optional<double> {
    fraction.Title = title;
    // The start splits into whole and fraction: 12.375 gives 12 and 0.375. trunc goes toward zero,
    // so -1.5 gives -1 and -0.5.
    fraction.DataWhole = std::trunc(start);
    fraction.DataFraction = start - fraction.DataWhole;
    if (!fraction.Execute()) return std::nullopt;  // unreadable text: the value stays
    return fraction.RealValue;
  });
  Hook(w.ShowInformation, this, [this](const std::string& text) { Host_.XiDialog1().ShowOkBox(text); });
  Hook(w.ShowError, this, [this](const std::string& text) { Host_.XiDialog1().ShowErrorBox(text); });
  Hook(w.ApplyWoodTextures, this, [this] {
    // The session's service may be empty, so it is checked before the call.
    if (Host_.Session().Services.ApplyWoodTextures) Host_.Session().Services.ApplyWoodTextures();
  });
  Hook(w.RebuildCabinetModel, this, [this] { Host_.Session().RebuildCabinetModel(); });
  Hook(w.ShortOpenings, this, [this](const TCabinetRecord& record) { return Host_.Session().ShortOpenings(record); });
  Hook(w.ShowBuildSettingsPage, this, [this] {
    // The page change commits an open price edit, as a click on the tab would.
    const QSignalBlocker block(W_.AdvPageControl4);
    W_.AdvPageControl4->setCurrentWidget(W_.BuildSettings);
    Host_.WoodForm().AdvPageControl4Change();
  });

  // A command: the user's choices in, the command, everything shown again.
  auto command = [this](std::function<void(TWoodForm&)> run) {
    return [this, run = std::move(run)] {
      if (Host_.Showing()) return;
      ReadControls();
      run(Host_.WoodForm());
      Host_.ShowSessionControls();
    };
  };

  // ---- AdvPageControl4: Material, Size, Build ----
  QWidget* cabinet = Host_.CabinetTab();
  m.AdvPageControl4 = Named<QTabWidget>(cabinet, "AdvPageControl4");
  auto* materialPage = Named<QWidget>(m.AdvPageControl4, "MaterialSettings");
  auto* sizePage = m.SizeSettings = Named<QWidget>(m.AdvPageControl4, "SizeSettings");
  m.BuildSettings = Named<QWidget>(m.AdvPageControl4, "BuildSettings");
  m.AdvPageControl4->addTab(materialPage, QStringLiteral("Material"));
  m.AdvPageControl4->addTab(sizePage, QStringLiteral("Size"));
  m.AdvPageControl4->addTab(m.BuildSettings, QStringLiteral("Build"));
  // The notebook goes just below the dimension pages in the Cabinet tab's vertical layout, or at
  // its end when they are not in it.
  if (auto* box = qobject_cast<QVBoxLayout*>(cabinet->layout())) {
    const int dims = box->indexOf(Host_.Cabinet().DimensionPages());
    box->insertWidget(dims >= 0 ? dims + 1 : box->count(), m.AdvPageControl4);
  }

  // "Material"
  materialPage = ScrolledPage(materialPage);
  auto* mg = new QGridLayout(materialPage);
  m.WoodTexture = Named<TShadeComboBox>(materialPage, "WoodTexture");
  m.WoodTexture->setToolTip(QStringLiteral("Grain Selection"));
  m.SelectionEditor = Named<TShadeComboBox>(materialPage, "SelectionEditor");
  m.SelectionEditor->setMaxVisibleItems(35);
  m.SubString = HintButton(materialPage, "SubString", "Show All", "Show All Material");
  m.SubString->setCheckable(true);
  m.Label5 = Named<QLabel>(materialPage, "Label5");
  m.Label5->setText(QStringLiteral("Price:"));
  m.PriceType = Named<QLabel>(materialPage, "PriceType");
  m.EnterPrice = Named<QLineEdit>(materialPage, "EnterPrice");
  m.EnterPrice->setToolTip(QStringLiteral("Price:"));
  m.EnterPrice->hide();
  m.WoodKind = Named<QLabel>(materialPage, "WoodKind");
  m.Thickness = Named<QLabel>(materialPage, "Thickness");
  QToolButton* add = HintButton(materialPage, "XiButton7", "Add", "Add New Material Size");
  QToolButton* remove = HintButton(materialPage, "XiButton8", "Remove", "Remove Selected Material");
  QToolButton* thick = HintButton(materialPage, "XiButton11", "Thickness", "Change Material Thickness");
  QToolButton* price = HintButton(materialPage, "XiButton12", "Price", "Change Material Price");
  mg->addWidget(m.WoodTexture, 0, 0, 1, 2);
  mg->addWidget(m.SelectionEditor, 1, 0, 1, 2);
  mg->addWidget(m.SubString, 2, 0, 1, 2);
  mg->addWidget(m.WoodKind, 3, 0, 1, 2);
  mg->addWidget(m.Label5, 4, 0);
  mg->addWidget(m.PriceType, 4, 1);
  // The edit shares PriceType's cell. Show shows only one of them at a time.
  mg->addWidget(m.EnterPrice, 4, 1);
  mg->addWidget(m.Thickness, 5, 0, 1, 2);
  mg->addWidget(add, 6, 0);
  mg->addWidget(remove, 6, 1);
  mg->addWidget(thick, 7, 0);
  mg->addWidget(price, 7, 1);
  // Owned by the window. The 10 ms single shot runs ChangeGrainClockTimer on a later turn of the
  // event loop, after WoodTextureChange has run.
  m.ChangeGrainClock = new QTimer(&window);
  m.ChangeGrainClock->setObjectName(QStringLiteral("ChangeGrainClock"));
  m.ChangeGrainClock->setSingleShot(true);
  m.ChangeGrainClock->setInterval(10);

  connect(m.SelectionEditor, &QComboBox::activated, this, command([](TWoodForm& f) { f.ListBox1Change(); }));
  connect(m.SubString, &QToolButton::clicked, this, command([](TWoodForm& f) { f.RefillSelectionEditor(); }));
  connect(add, &QToolButton::clicked, this, command([](TWoodForm& f) { f.AddMaterialClick(); }));
  connect(remove, &QToolButton::clicked, this, command([](TWoodForm& f) { f.DeleteMaterialClick(); }));
  connect(thick, &QToolButton::clicked, this, command([](TWoodForm& f) { f.ThicknessClick(); }));
  // The edit is focused only when the command made Show open it.
  connect(price, &QToolButton::clicked, this, [this, command] {
    command([](TWoodForm& f) { f.OpenPriceEdit(); })();
    if (!W_.EnterPrice->isHidden()) {
      W_.EnterPrice->setFocus();
      W_.EnterPrice->selectAll();
    }
  });
  // The Return key goes to the wood form as key code 13.
  connect(m.EnterPrice, &QLineEdit::returnPressed, this, command([](TWoodForm& f) { f.EnterPriceKeyDown(13); }));
  connect(m.AdvPageControl4, &QTabWidget::currentChanged, this,
          command([](TWoodForm& f) { f.AdvPageControl4Change(); }));
  // The grain combo bypasses command: the full show waits for ChangeGrainClock instead of
  // following at once.
  connect(m.WoodTexture, &QComboBox::activated, this, [this] {
    if (Host_.Showing()) return;
    ReadControls();
    Host_.WoodForm().WoodTextureChange();
    W_.ChangeGrainClock->start();
  });
  // This slot does not check Showing, since only the grain combo's own slot starts the clock.
  connect(m.ChangeGrainClock, &QTimer::timeout, this, [this] {
    ReadControls();
    Host_.WoodForm().ChangeGrainClockTimer();
    Host_.ShowSessionControls();
  });

  // "Size"
  sizePage = ScrolledPage(sizePage);
  auto* sg = new QGridLayout(sizePage);
  m.SelectedSort = Named<TShadeComboBox>(sizePage, "SelectedSort");
  m.SelectedWidth = Named<QLabel>(sizePage, "SelectedWidth");
  m.SelectedLength = Named<QLabel>(sizePage, "SelectedLength");
  m.WidthPanel = Named<QLabel>(sizePage, "WidthPanel");
  m.LengthPanel = Named<QLabel>(sizePage, "LengthPanel");
  QToolButton* addSpecial = HintButton(sizePage, "XiButton10", "Add Special", "Add Material To Special List");
  QToolButton* removeSpecial = HintButton(sizePage, "XiButton9", "Remove Special", "Remove Material From Special List");
  QToolButton* specialWidth = HintButton(sizePage, "XiButton15", "Special Width", "Change Selected Special Width");
  QToolButton* specialLength = HintButton(sizePage, "XiButton16", "Special Length", "Change Selected Special Length");
  QToolButton* sheetWidth = HintButton(sizePage, "XiButton13", "Sheet Width", "Change Sheet Width");
  QToolButton* sheetLength = HintButton(sizePage, "XiButton14", "Sheet Length", "Change Sheet Length");
  sg->addWidget(m.SelectedSort, 0, 0, 1, 2);
  sg->addWidget(addSpecial, 1, 0);
  sg->addWidget(removeSpecial, 1, 1);
  sg->addWidget(m.SelectedWidth, 2, 0);
  sg->addWidget(m.SelectedLength, 2, 1);
  sg->addWidget(specialWidth, 3, 0);
  sg->addWidget(specialLength, 3, 1);
  sg->addWidget(m.WidthPanel, 4, 0);
  sg->addWidget(m.LengthPanel, 4, 1);
  sg->addWidget(sheetWidth, 5, 0);
  sg->addWidget(sheetLength, 5, 1);
  connect(m.SelectedSort, &QComboBox::activated, this, command([](TWoodForm& f) { f.SelectedSortClick(); }));
  connect(addSpecial, &QToolButton::clicked, this, command([](TWoodForm& f) { f.AddSelectClick(); }));
  connect(removeSpecial, &QToolButton::clicked, this, command([](TWoodForm& f) { f.DeleteSelectClick(); }));
  connect(specialWidth, &QToolButton::clicked, this, command([](TWoodForm& f) { f.SelectedWidthClick(); }));
  connect(specialLength, &QToolButton::clicked, this, command([](TWoodForm& f) { f.SelectedLengthClick(); }));
  connect(sheetWidth, &QToolButton::clicked, this, command([](TWoodForm& f) { f.WidthPanelClick(); }));
  connect(sheetLength, &QToolButton::clicked, this, command([](TWoodForm& f) { f.LengthPanelClick(); }));

  // "Build"
  QWidget* buildPage = ScrolledPage(m.BuildSettings);
  auto* bg = new QGridLayout(buildPage);
  m.DrawerBuild = Named<TShadeComboBox>(buildPage, "DrawerBuild");
  m.DoorBuild = Named<TShadeComboBox>(buildPage, "DoorBuild");
  m.DrawerBuild->setToolTip(QStringLiteral("Boxes:"));
  m.DoorBuild->setToolTip(QStringLiteral("Faces:"));
  m.BuildBox = Named<QLabel>(buildPage, "BuildBox");
  m.BuildFace = Named<QLabel>(buildPage, "BuildFace");
  QToolButton* drawerSlot = HintButton(buildPage, "AddDrawerBox", "Change Box", "Change Selected To New Material");
  QToolButton* doorSlot = HintButton(buildPage, "AddDoorBox", "Change Face", "Change Selected To New Material");
  bg->addWidget(new QLabel(QStringLiteral("Boxes:"), buildPage), 0, 0);
  bg->addWidget(m.DrawerBuild, 0, 1);
  bg->addWidget(m.BuildBox, 1, 1);
  bg->addWidget(drawerSlot, 2, 1);
  bg->addWidget(new QLabel(QStringLiteral("Faces:"), buildPage), 3, 0);
  bg->addWidget(m.DoorBuild, 3, 1);
  bg->addWidget(m.BuildFace, 4, 1);
  bg->addWidget(doorSlot, 5, 1);
  // The activated index is captured by value into the command, so the wood form gets the row the
  // user picked.
  connect(m.DrawerBuild, &QComboBox::activated, this, [this, command](int index) {
    command([index](TWoodForm& f) { f.DrawerBuildChange(index); })();
  });
  connect(m.DoorBuild, &QComboBox::activated, this, [this, command](int index) {
    command([index](TWoodForm& f) { f.DoorBuildChange(index); })();
  });
  connect(drawerSlot, &QToolButton::clicked, this, command([](TWoodForm& f) { f.AddDrawerBoxClick(); }));
  connect(doorSlot, &QToolButton::clicked, this, command([](TWoodForm& f) { f.AddDoorBoxClick(); }));

  // "Set" tab of MillingPartsSet.
  m.MillingPartsSet = Host_.Cabinet().MillingPartsSet();
  // The Set page's contents are renamed SetContents, and the parts controls are built on them.
  QWidget* setPage = ScrolledPage(m.MillingPartsSet->findChild<QWidget*>(QStringLiteral("SetSettings")));
  setPage->setObjectName(QStringLiteral("SetContents"));
  auto* tg = new QGridLayout(setPage);
  m.CabinetPartsSort = Named<TShadeComboBox>(setPage, "CabinetPartsSort");
  m.CabinetPartsSort->setMaxVisibleItems(22);
  m.CabinetPartWood = Named<QLabel>(setPage, "CabinetPartWood");
  m.CabinetPartThick = Named<QLabel>(setPage, "CabinetPartThick");
  m.Waste = Named<TShadeComboBox>(setPage, "Waste");
  m.Waste->setToolTip(QStringLiteral("Waste:"));
  QToolButton* setPart = HintButton(setPage, "XiButton17", "Set Part", "Change Material/Thickness");
  QToolButton* partThick = HintButton(setPage, "XiButton18", "Part Thickness", "Change Material Thickness");
  QToolButton* faces = HintButton(setPage, "XiButton19", "Set Faces", "Set All Faces To Selection Editor");
  QToolButton* body = HintButton(setPage, "XiButton20", "Set Internal", "Set All Internal Parts To Selection Editor");
  QToolButton* back = HintButton(setPage, "XiButton22", "Set Back", "Set Cabinet Back To Selection Editor");
  tg->addWidget(m.CabinetPartsSort, 0, 0, 1, 2);
  tg->addWidget(m.CabinetPartWood, 1, 0);
  tg->addWidget(m.CabinetPartThick, 1, 1);
  tg->addWidget(setPart, 2, 0);
  tg->addWidget(partThick, 2, 1);
  // Two controls a row: the page shows them all, with the project's part
  // change below, in the room the Cabinet tab leaves it.
  tg->addWidget(faces, 3, 0);
  tg->addWidget(body, 3, 1);
  tg->addWidget(back, 4, 0);
  auto* wasteRow = new QHBoxLayout;
  wasteRow->addWidget(new QLabel(QStringLiteral("Waste:"), setPage));
  wasteRow->addWidget(m.Waste, 1);
  tg->addLayout(wasteRow, 4, 1);
  // The stretch row takes the spare height, which keeps the rows above it close together.
  tg->setRowStretch(kSetStretchRow, 1);
  connect(m.CabinetPartsSort, &QComboBox::activated, this,
          command([](TWoodForm& f) { f.CabinetPartsSortChange(); }));
  // Changing the milling tab re-runs ShowPartThickness through the full command.
  connect(m.MillingPartsSet, &QTabWidget::currentChanged, this, command([](TWoodForm& f) { f.ShowPartThickness(); }));
  connect(setPart, &QToolButton::clicked, this, command([](TWoodForm& f) { f.SetPartToWoodClick(); }));
  connect(partThick, &QToolButton::clicked, this, command([](TWoodForm& f) { f.CabinetPartThickClick(); }));
  connect(faces, &QToolButton::clicked, this, command([](TWoodForm& f) { f.SetFacesClick(); }));
  connect(body, &QToolButton::clicked, this, command([](TWoodForm& f) { f.SetBodyClick(); }));
  connect(back, &QToolButton::clicked, this, command([](TWoodForm& f) { f.SetBackBottomClick(); }));
  connect(m.Waste, &QComboBox::activated, this, [this, command](int index) {
    command([index](TWoodForm& f) { f.WasteChange(index); })();
  });

  // Runs once every page is filled, so the wheel guard reaches each combo.
  for (QWidget* contents : {materialPage, sizePage, buildPage, setPage}) {
    GuardPageWheel(contents, &window);
    // Close rows, so the stacked pages of the Cabinet tab fit the window.
    contents->layout()->setContentsMargins(4, 4, 4, 4);
    if (auto* grid = qobject_cast<QGridLayout*>(contents->layout())) grid->setVerticalSpacing(3);
  }
  Show();
}

// Unhooks the same nine services hooked in the constructor, so the wood form never calls into a
// destroyed page.
TMaterialPages::~TMaterialPages() {
  // The material editor outlives the pages.
  TWoodServices& w = Host_.WoodForm().Services;
  Unhook(w.FormatLength, this);
  Unhook(w.LongestLength, this);
  Unhook(w.AskLength, this);
  Unhook(w.ShowInformation, this);
  Unhook(w.ShowError, this);
  Unhook(w.ApplyWoodTextures, this);
  Unhook(w.RebuildCabinetModel, this);
  Unhook(w.ShortOpenings, this);
  Unhook(w.ShowBuildSettingsPage, this);
}

// Every shown length is made again in the new unit mode; the thickness of
// the next added material takes the new mode's text too.
void TMaterialPages::UnitModeChanged() {
  TWoodForm& f = Host_.WoodForm();
  TFraction& fraction = Host_.Fraction1();
  f.Controls.WidthPanel = "Width: " + fraction.LengthText(f.DefaultSheetWidth);
  f.Controls.LengthPanel = "Length: " + fraction.LengthText(f.DefaultSheetLength);
  f.CurrentThicknessText = fraction.LengthText(f.CurrentThickness);
  f.Controls.Thickness = "Thick: " + f.CurrentThicknessText;
  f.ShowPartThickness();
  f.ShowSpecialSize();
  Show();
}

// Must run before each wood form call, since the form reads only Controls. The price text is
// copied only while its edit is open, and RoomOpen becomes true only for the value 1.
void TMaterialPages::ReadControls() {
  const TMaterialWidgets& m = W_;
  TMaterialControls& c = Host_.WoodForm().Controls;
  c.SelectionEditorIndex = m.SelectionEditor->currentIndex();
  c.SubStringDown = m.SubString->isChecked();
  if (c.PriceEditOpen) c.EnterPrice = m.EnterPrice->text().toStdString();
  c.SelectedSortIndex = m.SelectedSort->currentIndex();
  c.MillingPartsSetPage = m.MillingPartsSet->currentIndex();
  c.CabinetPartsSortIndex = m.CabinetPartsSort->currentIndex();
  c.WasteIndex = m.Waste->currentIndex();
  c.DrawerBuildIndex = m.DrawerBuild->currentIndex();
  c.DoorBuildIndex = m.DoorBuild->currentIndex();
  c.WoodTextureIndex = m.WoodTexture->currentIndex();
  c.RoomOpen = Host_.Session().RoomOpen == 1;
  c.RoomGrainChecked = Host_.SessionAction("RoomGrain")->isChecked();
}

// The inverse of ReadControls: each widget is written only where its text, items or index differ,
// and the signals of the widgets changed here stay blocked.
void TMaterialPages::Show() {
  const TMaterialWidgets& m = W_;
  const TMaterialControls& c = Host_.WoodForm().Controls;
  const QStyle* st = Host_.Window().style();

  ShowCombo(m.WoodTexture, c.WoodTexture, c.WoodTextureIndex);
  ShowCombo(m.SelectionEditor, c.SelectionEditor, c.SelectionEditorIndex, st);
  {
    const QSignalBlocker block(m.SubString);
    m.SubString->setChecked(c.SubStringDown);
  }
  ShowLabel(m.PriceType, c.PriceType);
  ShowLabel(m.WoodKind, c.WoodKind);
  ShowLabel(m.Thickness, c.Thickness);
  // The edit opens holding the price; while it is open the user's typing stays.
  if (c.PriceEditOpen && m.EnterPrice->isHidden()) m.EnterPrice->setText(Q(c.EnterPrice));
  m.EnterPrice->setVisible(c.PriceEditOpen);
  // While the price edit is open, the price and thickness labels are hidden and the edit takes
  // their place.
  for (QLabel* l : {m.Label5, m.PriceType, m.Thickness}) l->setVisible(!c.PriceEditOpen);

  ShowCombo(m.SelectedSort, c.SelectedSort, c.SelectedSortIndex, st);
  ShowLabel(m.SelectedWidth, c.SelectedWidth);
  ShowLabel(m.SelectedLength, c.SelectedLength);
  ShowLabel(m.WidthPanel, c.WidthPanel);
  ShowLabel(m.LengthPanel, c.LengthPanel);

  ShowCombo(m.DrawerBuild, c.DrawerBuild, c.DrawerBuildIndex, st);
  ShowCombo(m.DoorBuild, c.DoorBuild, c.DoorBuildIndex, st);
  ShowLabel(m.BuildBox, c.BuildBox);
  ShowLabel(m.BuildFace, c.BuildFace);

  ShowCombo(m.CabinetPartsSort, c.CabinetPartsSort, c.CabinetPartsSortIndex);
  ShowLabel(m.CabinetPartWood, c.CabinetPartWood);
  ShowLabel(m.CabinetPartThick, c.CabinetPartThick);
  ShowCombo(m.Waste, c.Waste, c.WasteIndex);
  // The milling tab changes only to a valid, different page. It is blocked so that its
  // currentChanged command does not run from inside Show.
  if (c.MillingPartsSetPage >= 0 && c.MillingPartsSetPage < m.MillingPartsSet->count() &&
      m.MillingPartsSet->currentIndex() != c.MillingPartsSetPage) {
    const QSignalBlocker block(m.MillingPartsSet);
    m.MillingPartsSet->setCurrentIndex(c.MillingPartsSetPage);
  }
}

}  // namespace trevona

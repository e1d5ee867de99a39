// The Furnish tab: kinds, sizes, placing furnishings and the two model
// options. Handlers hand their controls to the room designer and show what
// it left.
#include <QMainWindow>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "cabinet/CabinetSession.h"
#include "model/CabinetModel.h"
#include "platform/Files.h"
#include "platform/qt/GLViewer.h"
#include "platform/render/MaterialImage.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "room/CabForm.h"
#include "room/RoomScene.h"
#include "ui/FlowLayout.h"
#include "ui/FormTools.h"
#include "ui/MaterialPages.h"
#include "skin/qt/ShadeLists.h"
#include "ui/FurnishPage.h"
#include "ui/PageHost.h"
#include "ui/PositionPage.h"
#include "ui/RoomPage.h"
#include "ui/ViewArea.h"
#include "ui/WindowParts.h"
#include "view3d/View3D.h"

namespace trevona {

// Links the room designer's form to the 3D view, builds the scrolled controls page, and hooks two
// callbacks that the destructor unhooks. The form draws with the view's arrow text, section
// swatches and room camera, so these are handed to it before anything is shown.
TFurnishPage::TFurnishPage(IPageHost& host) : Host_(host) {
  TCabForm& cab = Host_.CabForm();
  cab.ArrowText = Host_.View3D().Cab.WDText;
  cab.RedSwatch = Host_.View3D().View.RedSection;
  cab.WhiteSwatch = Host_.View3D().View.WhiteSection;
  cab.Camera().RoomCamera = Host_.View3D().View.RoomCamera;
  Hook(cab.LoadWoodPicture, this, [this](scene::TNode& part, const std::string& wood) {
    // IsPlainFileName decides which wood names are loaded. A rejected name loads nothing and the
    // part keeps its current material.
    if (!IsPlainFileName(wood + ".jpg")) return;
    try {
      // For a wood named Oak, the picture is read from DataFolder/Wood/Oak.jpg into the part's
      // material, through the view's image store.
      LoadMaterialImage(part.Material, Host_.Session().DataFolder / "Wood" / (wood + ".jpg"), *Host_.View3D().Images);
    } catch (const TImageError&) {
      // The counter keeps its picture; the wood's own textures reported it.
    }
  });
  // With the small view below them the controls are taller than a small
  // window's page: the page scrolls rather than cut the view off.
  QWidget* page = Page_ = ScrolledPage(Host_.PageTab("ToolBarF"), true);
  auto* box = new QVBoxLayout(page);
  auto* item = new TShadeComboBox(page);
  item->setObjectName(QStringLiteral("FurnishItem"));
  item->setToolTip(QStringLiteral("Furnishing Selection"));
  // Kinds are listed in the form's order. Chair is chosen only if the list holds it; otherwise the
  // first kind stays current.
  for (const std::string& k : cab.Furnishing().FurnishTab.Items) item->addItem(QString::fromStdString(k));
  item->setCurrentText(QStringLiteral("Chair"));
  auto* choice = new QFormLayout;
  AddCaptionedRow(choice, page, "Furnishing:", item);
  auto* elevation = new TShadeComboBox(page);
  elevation->setObjectName(QStringLiteral("FurnElevation"));
  elevation->setToolTip(QStringLiteral("Furnishings that elevate do so to this height."));
  // There are 121 entries, with index i standing for i inches. ShowFurnishControls later rewrites
  // only their text, so the index is still the inch count the handler below stores.
  for (int i = 0; i <= 120; ++i) elevation->addItem(QString::number(i));
  // Index 80 starts the elevation at 80 inches.
  elevation->setCurrentIndex(80);
  AddCaptionedRow(choice, page, "Elevation:", elevation);
  box->addLayout(choice);
  // An index of -1 (no entry current) is stored as an elevation of 0.
  connect(elevation, &QComboBox::currentIndexChanged, this,
          [this](int index) { Host_.CabForm().Furnishing().FurnishTab.Elevation = index < 0 ? 0 : index; });

  auto* sizes = new QFormLayout;
  // A click on a size caption or field does nothing while sizes are disabled. The object name
  // picks the dimension: FurnHeight and FurnHeightCap both start with FurnHeight and mean height,
  // and everything else means width. The controls are then refreshed from the form and the main
  // view is redrawn.
  auto* clicks = new TClickFilter(page, [this](QObject* w) {
    if (!Host_.CabForm().Furnishing().FurnishTab.SizeEnabled) return;
    const QString name = w->objectName();
    Host_.CabForm().Furnishing().FurnSizeClick(name.startsWith(QLatin1String("FurnHeight")));
    ShowFurnishControls();
    Host_.GLSceneViewer1()->update();
  });
  // Each size gets a caption named after its field plus Cap and a read-only field. Both share the
  // click filter, so a click on either edits that size. ShowFurnishControls finds them by these
  // names.
  for (auto [name, cap, hint] : {std::tuple{"FurnWidth", "Width:", "Selected Furnishing Width"},
                                 std::tuple{"FurnHeight", "Height:", "Selected Furnishing Height"}}) {
    auto* label = new QLabel(QString::fromUtf8(cap), page);
    label->setObjectName(QString::fromUtf8(name) + QStringLiteral("Cap"));
    label->installEventFilter(clicks);
    auto* e = new QLineEdit(page);
    e->setObjectName(QString::fromUtf8(name));
    e->setToolTip(QString::fromUtf8(hint));
    e->setReadOnly(true);
    e->installEventFilter(clicks);
    sizes->addRow(label, e);
  }
  box->addLayout(sizes);

  // Left and right share one flag, FromLeftF. ShowFurnishControls checks the right button as its
  // opposite, so exactly one of the two is ever shown down.
  auto* sides = new TFlowLayout;
  QToolButton* fromLeft =
      MakeToolButton(page, sides, "FromLeftF", "Measure From Left To Furnishing Left Side", true, true);
  QToolButton* fromRight =
      MakeToolButton(page, sides, "FromRightF", "Measure From Right To Furnishing Right Side", true, false);
  QToolButton* fromFront =
      MakeToolButton(page, sides, "FromFrontF", "Measure From Front To Furnishing Back", true, false);
  QToolButton* fromRear =
      MakeToolButton(page, sides, "FromRearF", "Measure From Rear To Furnishing Front", true, false);
  box->addLayout(sides);
  auto side = [this](bool left) {
    Host_.CabForm().Placement.FromLeftF = left;
    ShowFurnishControls();
  };
  // Front and rear are written as opposites, so choosing one always clears the other.
  auto front = [this](bool front) {
    Host_.CabForm().Placement.FromFrontF = front;
    Host_.CabForm().Placement.FromRearF = !front;
    ShowFurnishControls();
  };
  connect(fromLeft, &QToolButton::clicked, this, [side] { side(true); });
  connect(fromRight, &QToolButton::clicked, this, [side] { side(false); });
  connect(fromFront, &QToolButton::clicked, this, [front] { front(true); });
  connect(fromRear, &QToolButton::clicked, this, [front] { front(false); });

  auto* distances = new QFormLayout;
  // The clicked field's name picks the edit: FPositionA is the side distance, and anything else is
  // the front/back one. The designer also gets the current cabinet index, the project's cabinet,
  // and whether the Position tab (ToolBarE) is the page in front.
  auto* distanceClicks = new TClickFilter(page, [this](QObject* w) {
    using E = TRoomPlacing::TPlacementEdit;
    const bool positionTab =
        Host_.PageControl()->currentWidget() && Host_.PageControl()->currentWidget()->objectName() == "ToolBarE";
    Host_.CabForm().Placing().PlacementEditClick(w->objectName() == "FPositionA" ? E::PositionA : E::PositionB,
                                       Host_.Projects().Controls.CabinetIndex, Host_.Session().CabinetFromProject(),
                                       positionTab);
    // The distance is the one the Position tab shares: both fields show it.
    ShowFurnishControls();
    // The Position page is refreshed too, so its copy of the distance matches.
    Host_.PositionPage().ShowPositionControls();
    Host_.GLSceneViewer1()->update();
  });
  for (auto [name, hint, caption] :
       {std::tuple{"FPositionA", "The position where the furnishing starts (Left Right)", "From side:"},
        {"FPositionB", "The measurement to the furnishing (Front or Back)", "From front/back:"}}) {
    auto* e = new QLineEdit(page);
    e->setObjectName(QString::fromUtf8(name));
    e->setToolTip(QString::fromUtf8(hint));
    e->setReadOnly(true);
    e->installEventFilter(distanceClicks);
    AddCaptionedRow(distances, page, caption, e);
  }
  box->addLayout(distances);

  auto* commands = new TFlowLayout;
  QToolButton* set = MakeToolButton(page, commands, "SetItem", "Set Furnishing In Room", false, false);
  // Set starts disabled. The room page's ConnectPlaceCommands wires set, undo and clear for the
  // Furnish family, with SetItemClick as the set action and a refresh of this page after it.
  set->setEnabled(false);
  QToolButton* island = MakeToolButton(page, commands, "IslandFurnish", "Press for island position", true, false);
  QToolButton* undo = MakeToolButton(page, commands, "UnDoSetItem", "Remove Last Furnishing From Room", false, false);
  QToolButton* clear =
      MakeToolButton(page, commands, "DeleteFurnish", "Remove All Furnishings From This Room", false, false);
  box->addLayout(commands);
  box->addStretch(1);

  connect(item, &QComboBox::activated, this, [this](int) { FurnishItemChange(); });
  connect(island, &QToolButton::clicked, this, [this, island] {
    // The button's checked state is stored first, because ApplyIslandFurnishButton reads the
    // placement with the chosen kind's width and depth.
    Host_.CabForm().Placement.IslandFurnish = island->isChecked();
    Host_.CabForm().Placing().ApplyIslandFurnishButton(Host_.CabForm().Furnishing().FurnishChoiceWidth, Host_.CabForm().Furnishing().FurnishChoiceDepth);
    ShowFurnishControls();
  });
  Host_.RoomPage()->ConnectPlaceCommands(
      this, TSlotFamily::Furnish, set, undo, clear, [this] { Host_.CabForm().Furnishing().SetItemClick(); },
      [this] { ShowFurnishControls(); });

  // The two model options: every room's furnishings are built again.
  QMenu* views = Host_.Window().menuBar()->findChild<QMenu*>(QStringLiteral("Views"));
  // RoundTable starts checked and FridgeByFreezer starts unchecked. When no menu named Views
  // exists, the actions are still made but appear in no menu.
  for (auto [name, caption, on] : {std::tuple{"RoundTable", "Round Table", true},
                                   std::tuple{"FridgeByFreezer", "Fridge Next To Freezer", false}}) {
    auto* a = new QAction(QString::fromUtf8(caption), &Host_.Window());
    a->setObjectName(QString::fromUtf8(name));
    a->setCheckable(true);
    a->setChecked(on);
    if (views) views->addAction(a);
    // Each toggle writes only the option its action was made for.
    const bool round = std::string(name) == "RoundTable";
    connect(a, &QAction::toggled, this, [this, round](bool checked) {
      (round ? Host_.CabForm().Furnishing().FurnishOptions.RoundTable : Host_.CabForm().Furnishing().FurnishOptions.FridgeByFreezer) = checked;
      // The busy caption and the wait clock start only when FurnishOptionChanged reports true.
      // Otherwise the toggle just stores the option.
      if (Host_.CabForm().Furnishing().FurnishOptionChanged()) {
        Host_.Window().setWindowTitle(QString::fromStdString(BusyCaption()));
        Host_.SessionTimer("RenderMessageWaitClock")->start();
      }
    });
  }

  // The start-up call comes after the furnishing wood is set.
  Hook(Host_.Session().Services.FurnishItemChange, this, [this] {
    // The wood name is copied before the change, so the kind is built in the session's furnishing
    // wood.
    Host_.CabForm().Furnishing().FurnishWoodName = Host_.Session().FurnishWoodName;
    FurnishItemChange();
  });
  // Fills every control from the form's current state.
  ShowFurnishControls();
}

TFurnishPage::~TFurnishPage() {
  // The furnishing editor and the session outlive the page.
  Unhook(Host_.CabForm().LoadWoodPicture, this);
  // Unhooking removes this page's handlers, so later calls from the form or the session no longer
  // reach the destroyed page.
  Unhook(Host_.Session().Services.FurnishItemChange, this);
}

void TFurnishPage::FurnishItemChange() {
  auto* item = static_cast<QComboBox*>(PageControlOn(Host_, "ToolBarF", "FurnishItem"));
  // Returns early if the combo box cannot be found on the page or nothing in it is selected.
  if (!item || item->currentIndex() < 0) return;
  const bool sizePage = Host_.CabForm().Furnishing().FurnishItemChange(item->currentText().toStdString(),
                                                          Host_.Session().Cabinet().WoodName.Get());
  if (sizePage) Host_.Materials().SidePages()->setCurrentWidget(Host_.Materials().SizePage());
  ShowFurnishControls();
  // The preview shows the kind just chosen.
  if (TGLViewer* small = Host_.MainView().GLSceneViewer2()) small->update();
}

// Copies the form's state into the controls by their object names, one way only. A control missing
// from ToolBarF is skipped.
void TFurnishPage::ShowFurnishControls() {
  const TCabForm& cab = Host_.CabForm();
  const TPlacementState& p = cab.Placement;
  auto edit = [this](const char* name, const std::string& text, bool enabled) {
    if (auto* e = static_cast<QLineEdit*>(PageControlOn(Host_, "ToolBarF", name))) {
      e->setText(QString::fromStdString(text));
      e->setEnabled(enabled);
    }
  };
  edit("FurnWidth", cab.Furnishing().FurnishTab.FurnWidth, cab.Furnishing().FurnishTab.SizeEnabled);
  edit("FurnHeight", cab.Furnishing().FurnishTab.FurnHeight, cab.Furnishing().FurnishTab.SizeEnabled);
  for (const char* name : {"FurnWidthCap", "FurnHeightCap"})
    if (QWidget* w = PageControlOn(Host_, "ToolBarF", name)) w->setEnabled(cab.Furnishing().FurnishTab.SizeEnabled);
  edit("FPositionA", p.FPositionA, true);
  // FPositionB and the front and rear buttons are enabled only when the island look allows them.
  edit("FPositionB", p.FPositionB, p.IslandFurnishLook.ControlsEnabled);
  auto button = [this](const char* name, bool down) {
    if (auto* b = static_cast<QToolButton*>(PageControlOn(Host_, "ToolBarF", name))) b->setChecked(down);
  };
  button("IslandFurnish", p.IslandFurnish);
  button("FromLeftF", p.FromLeftF);
  button("FromRightF", !p.FromLeftF);
  button("FromFrontF", p.FromFrontF);
  button("FromRearF", p.FromRearF);
  for (const char* name : {"FromFrontF", "FromRearF"})
    if (QWidget* w = PageControlOn(Host_, "ToolBarF", name)) w->setEnabled(p.IslandFurnishLook.ControlsEnabled);
  // The switch's caption is its hint: it says what the next press does.
  if (auto* b = static_cast<QToolButton*>(PageControlOn(Host_, "ToolBarF", "IslandFurnish"))) {
    b->setToolTip(QString::fromStdString(p.IslandFurnishLook.Hint));
    // The text is taken from the tooltip just set, so caption and hint always match.
    b->setText(b->toolTip());
  }
  // The elevations are whole inches, 0 to 120, each shown as a length in
  // the unit mode (a whole inch's trailing blank left off).
  if (auto* elevation = static_cast<QComboBox*>(PageControlOn(Host_, "ToolBarF", "FurnElevation")))
    for (int i = 0; i < elevation->count(); ++i)
      elevation->setItemText(i, QString::fromStdString(Host_.Fraction1().LengthText(i)).trimmed());
  if (auto* item = static_cast<QComboBox*>(PageControlOn(Host_, "ToolBarF", "FurnishItem"))) {
    // Signals are blocked while the selection is set back from the form, so a refresh does not
    // reach listeners of index changes.
    const QSignalBlocker quiet(item);
    item->setCurrentText(QString::fromStdString(cab.Furnishing().FurnishTab.Selected));
  }
}

}  // namespace trevona

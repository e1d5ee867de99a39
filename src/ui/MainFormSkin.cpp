// The main window's skin: XiGradient1 with its scheme list, the next and
// previous skin buttons, the designer, what a scheme change recolours, and
// the item pictures of the lists.
#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>

#include "cabinet/CabinetSession.h"
#include "skin/SkinScheme.h"
#include "skin/qt/GradForm.h"
#include "skin/qt/ShadeLists.h"
#include "skin/qt/SkinApply.h"
#include "skin/qt/WqStatusBar.h"
#include "skin/qt/XiWidgets.h"
#include "platform/qt/GLViewer.h"
#include "ui/MainForm.h"

namespace trevona {

namespace {

// Builds the main window's skin. The list pictures are drawn once into Glyphs_, and XiGradient1_
// gets its tab bitmaps and colours. The next, previous and designer buttons go on the first page,
// and the designer is also added to the Views menu. The session gets the hooks that load a scheme
// at start-up and report the chosen one at close. XiGradient1Locate is hooked as the skin's
// OnLocate and recolours the views, edits, dialogs, lists, status bars and menu bar. The two
// KeepDown flags carry a click's outcome into that next recolour.
constexpr int kGlyphImages[8] = {126, 115, 127, 117, 112, 113, 114, 116};

// The list pictures, drawn here: a library cabinet with or without a note
// (126, 115), a project with or without one (127, 117), a project's cabinet
// without a note (116) and the three material kinds (112 sheet goods, 113
// solid wood, 114 other).
QImage DrawGlyph(int image) {
  QImage g(16, 16, QImage::Format_RGB32);
  g.fill(QColor(255, 0, 255));  // the corner colour is see-through
  QPainter p(&g);
  p.setRenderHint(QPainter::Antialiasing, false);
  // box leaves its outline pen set, so the lines and points drawn after it in the same case come
  // out in that dark outline colour.
  auto box = [&](QColor fill, QRect r) {
    p.setPen(QColor(60, 40, 20));
    p.setBrush(fill);
    p.drawRect(r);
  };
  switch (image) {
    case 126:
    case 115:
      box(QColor(205, 160, 100), QRect(2, 2, 11, 12));
      p.drawLine(2, 8, 13, 8);
      p.drawPoint(9, 5);
      p.drawPoint(9, 11);
      // Only 126 gets the yellow note square over the top right corner; 115 is the same cabinet
      // without it.
      if (image == 126) {
        p.setBrush(QColor(255, 255, 160));
        p.setPen(QColor(120, 100, 0));
        p.drawRect(QRect(9, 0, 6, 6));
      }
      break;
    case 127:
    case 117:
      box(QColor(110, 150, 210), QRect(1, 4, 14, 10));
      box(QColor(150, 185, 230), QRect(1, 2, 6, 2));
      if (image == 127) {
        p.setPen(Qt::white);
        p.drawLine(4, 8, 12, 8);
        p.drawLine(4, 11, 10, 11);
      }
      break;
    // 116 repeats the library cabinet's drawing in a green fill and never gets a note.
    case 116:
      box(QColor(175, 190, 150), QRect(2, 2, 11, 12));
      p.drawLine(2, 8, 13, 8);
      p.drawPoint(9, 5);
      p.drawPoint(9, 11);
      break;
    case 112:
      box(QColor(225, 200, 150), QRect(1, 6, 14, 4));
      break;
    case 113:
      box(QColor(170, 110, 60), QRect(1, 4, 14, 8));
      p.setPen(QColor(120, 70, 30));
      p.drawLine(2, 7, 14, 6);
      p.drawLine(2, 10, 14, 9);
      break;
    // 114, and any number not in the table, gets the plain grey square.
    default:
      box(QColor(190, 190, 190), QRect(3, 3, 10, 10));
      break;
  }
  return g;
}

}  // namespace

const QImage& TMainForm::Glyph(int image) const {
  // This is a linear match against kGlyphImages. A number outside the table gets Glyphs_[1], the
  // 115 picture. Before CreateSkin runs, every entry is an empty image.
  for (std::size_t i = 0; i < 8; ++i)
    if (kGlyphImages[i] == image) return Glyphs_[i];
  return Glyphs_[1];
}

void TMainForm::CreateSkin() {
  // The pictures are drawn in table order, so Glyph's index i finds the picture of
  // kGlyphImages[i].
  for (std::size_t i = 0; i < 8; ++i) Glyphs_[i] = DrawGlyph(kGlyphImages[i]);

  XiGradient1_ = std::make_unique<TXiGradient>();
  TXiGradient& skin = *XiGradient1_;
  skin.Title = "Custom Skin Colors";
  skin.Tab = {"Tan.bpx", "Blue.bpx", "Cyan.bpx", "Red.bpx", "Silver.bpx"};
  skin.TabActive = {"TanActive.bpx", "BlueActive.bpx", "CyanActive.bpx", "RedActive.bpx", "SilverActive.bpx"};
  skin.TabBMP = "Tan.bpx";
  skin.TabActiveBMP = "TanActive.bpx";
  skin.BMPMessage = true;
  skin.DialogColor = 0xB8D8DC;
  skin.Dialog = &XiDialog1_;
  skin.ApplyToForm = [this] { ApplyToForm(this, *XiGradient1_); };
  skin.OnLocate = [this] { XiGradient1Locate(); };
  DialogSkin_ = std::make_unique<TSkinColours>();
  GradientForm_ = std::make_unique<TGradientForm>(skin, this);
  ShowSkinDesigner = [](TGradientForm& form) { form.exec(); };

  // The shaded lists and status bars read the skin at every paint.
  for (auto* combo : findChildren<TShadeComboBox*>()) combo->SetGradient(&skin);
  for (auto* list : findChildren<TShadeCheckBox*>()) list->SetGradient(&skin);
  for (auto* bar : findChildren<TWqStatusBar*>()) bar->Gradient = &skin;

  // "Select Last Skin", "Select Next Skin" and the designer, on the Setup tab.
  auto* row = new QHBoxLayout;
  auto button = [&](const char* name, const char* caption, const char* hint) {
    // All three buttons belong to the first page of the tab control.
    auto* b = new TXiGroupButton(PageControl_->widget(0));
    b->setObjectName(QString::fromUtf8(name));
    b->setText(QString::fromUtf8(caption));
    b->setToolTip(QString::fromUtf8(hint));
    row->addWidget(b);
    return b;
  };
  DeskDown_ = button("DeskDown", "<", "Select Last Skin");
  DeskUp_ = button("DeskUp", ">", "Select Next Skin");
  TXiGroupButton* designer = button("SkinDialog", "Skin...", "Custom Skin Color Designer");
  row->addStretch(1);
  // The row goes in just before the layout's last item, e.g. at index 4 of five items.
  if (auto* box = qobject_cast<QBoxLayout*>(PageControl_->widget(0)->layout())) box->insertLayout(box->count() - 1, row);
  connect(DeskUp_, &QAbstractButton::clicked, this, &TMainForm::DeskUpClick);
  connect(DeskDown_, &QAbstractButton::clicked, this, &TMainForm::DeskDownClick);
  connect(designer, &QAbstractButton::clicked, this, &TMainForm::SkinDialogClick);
  auto* custom = new QAction(QStringLiteral("Custom Skin Color Designer"), this);
  custom->setObjectName(QStringLiteral("CustomColors"));
  addAction(custom);
  if (QMenu* views = menuBar()->findChild<QMenu*>(QStringLiteral("Views"))) {
    views->addSeparator();
    views->addAction(custom);
  }
  connect(custom, &QAction::triggered, this, &TMainForm::SkinDialogClick);

  // Start-up loads the schemes and selects the desktop's; closing keeps the
  // scheme chosen now.
  Session().Services.LoadSchemes = [this](int index) {
    XiGradient1_->LoadSchemes();
    XiGradient1_->SelectScheme(index);
  };
  Session().Services.SelectedScheme = [this] {
    // A negative SchemeIndex means no scheme was picked. Otherwise the index is recorded as
    // SchemeOn and handed back for the desktop to keep.
    const int index = XiGradient1_->SchemeIndex;
    if (index < 0) return Desktop().SkinIndex;  // nothing chosen: keep the stored one
    XiGradient1_->SchemeOn = index;
    return index;
  };
}

void TMainForm::DeskUpClick() {
  // The button shows pressed at once; XiGradient1Locate releases it unless the keep flag is set.
  DeskUp_->WriteDown(true);
  TXiGradient& skin = *XiGradient1_;
  const int index = skin.SchemeIndex;
  // With SchemeMax 5 and index 3, scheme 4 is selected; it is the last, so DeskUpKeepDown_ is set
  // and the button stays down.
  if (index < skin.SchemeMax - 1) {
    // Reaching the last scheme leaves the button down: there is no next one.
    DeskUpKeepDown_ = index + 1 == skin.SchemeMax - 1;
    skin.SelectScheme(index + 1);
  }
}

void TMainForm::DeskDownClick() {
  DeskDown_->WriteDown(true);
  TXiGradient& skin = *XiGradient1_;
  const int index = skin.SchemeIndex;
  if (index > 0) {
    // The mirror of DeskUpClick: from index 1, scheme 0 is selected and the down button stays
    // pressed.
    DeskDownKeepDown_ = index - 1 == 0;
    skin.SelectScheme(index - 1);
  }
}

void TMainForm::SkinDialogClick() {
  // This method turns the view area off and never turns it back on itself. That is left to
  // whatever the ReEnableGL timer drives.
  ViewArea_->setEnabled(false);
  TXiGradient& skin = *XiGradient1_;
  // What the component hands its designer each time it opens it.
  skin.SharedTabBMP = skin.TabBMP;
  skin.SharedTabActiveBMP = skin.TabActiveBMP;
  skin.SharedDialogColor = skin.DialogColor;
  skin.BitmapMessages = skin.BMPMessage;
  skin.SchemesLoaded = true;
  GradientForm_->FormShow();
  // The default hook runs the designer modally, so the lines after it see the designer's changes.
  if (ShowSkinDesigner) ShowSkinDesigner(*GradientForm_);
  // The bound is recounted from SchemeNames after the designer, so the next and previous buttons
  // stop at the list as it now stands.
  skin.SchemeMax = static_cast<int>(skin.SchemeNames.size());
  skin.ApplyScheme();
  if (QTimer* reEnable = SessionTimer("ReEnableGL")) reEnable->start();
}

void TMainForm::XiGradient1Locate() {
  TXiGradient& skin = *XiGradient1_;
  auto* plan = findChild<QAbstractButton*>(QStringLiteral("FloorPlanCreator"));
  // While FloorPlanCreator is checked, the main view keeps its screen colour.
  if (!(plan && plan->isChecked())) {
    MainView().ScreenColor = SkinQColor(skin.ColorScreen);
    if (GLSceneViewer1()) GLSceneViewer1()->SetBackground(MainView().ScreenColor);
  }
  ViewCommands().LabelsFollowScreenColour();
  if (GLSceneViewer2()) {
    QWidget* build = findChild<QWidget*>(QStringLiteral("BuildSettings"));
    const QVariant sheet = build ? build->property("SheetColor") : QVariant();
    // A valid SheetColor property on BuildSettings wins over the skin's first shade.
    GLSceneViewer2()->SetBackground(sheet.isValid() ? sheet.value<QColor>() : SkinQColor(skin.SkinScheme.Shade[0]));
  }
  for (const char* name : {"RoomWidthEdit", "RoomDepthEdit", "RoomHeightEdit", "PositionA", "PositionB", "FPositionA",
                           "FPositionB", "RotateValue", "FurnWidth", "FurnHeight", "EnterPrice"})
    if (auto* edit = findChild<QLineEdit*>(QString::fromUtf8(name))) {
      QPalette palette = edit->palette();
      palette.setColor(QPalette::Base, SkinQColor(skin.SkinScheme.Face[7]));
      edit->setPalette(palette);
    }
  // The message boxes and the number formatter follow the skin.
  *DialogSkin_ = DialogSkinColours(skin);
  XiDialog1_.Gradient = DialogSkin_.get();
  Fraction1_.Gradient = DialogSkin_.get();
  for (auto* combo : findChildren<TShadeComboBox*>()) combo->SetGradient(&skin);
  for (auto* list : findChildren<TShadeCheckBox*>()) list->SetGradient(&skin);
  for (auto* bar : findChildren<TWqStatusBar*>()) bar->SetGradient(&skin);
  PaintMenuBar(menuBar(), skin);
  for (auto [button, keep] : {std::pair{DeskDown_, &DeskDownKeepDown_}, {DeskUp_, &DeskUpKeepDown_}}) {
    // A keep flag spares its button from release for one recolour only, and is cleared there. Any
    // later recolour releases the button.
    if (*keep) *keep = false;
    else if (button) button->WriteDown(false);
  }
}

}  // namespace trevona

#include "ui/SkinControls.h"

#include <QAction>
#include <QBoxLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>

#include "cabinet/CabinetSession.h"
#include "cabinet/DesktopRecord.h"
#include "cabinet/Fraction.h"
#include "dialogs/XiDialog.h"
#include "skin/SkinScheme.h"
#include "skin/qt/GradForm.h"
#include "skin/qt/ShadeLists.h"
#include "skin/qt/SkinApply.h"
#include "skin/qt/WqStatusBar.h"
#include "skin/qt/XiWidgets.h"
#include "ui/FormTools.h"
#include "ui/PageHost.h"
#include "ui/ViewArea.h"

namespace trevona {

namespace {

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
    default:
      box(QColor(190, 190, 190), QRect(3, 3, 10, 10));
      break;
  }
  return g;
}

// Calls `f` with each shaded list, status bar and status line of `window`:
// they read the skin they are pointed at at every paint.
template <class F>
void ForEachSkinned(QMainWindow& window, F&& f) {
  for (auto* combo : window.findChildren<TShadeComboBox*>()) f(combo);
  for (auto* list : window.findChildren<TShadeCheckBox*>()) f(list);
  for (auto* bar : window.findChildren<TWqStatusBar*>()) f(bar);
  for (auto* line : window.findChildren<TWqStatusLine*>()) f(line);
}

}  // namespace

const QImage& TSkinControls::Glyph(int image) const {
  for (std::size_t i = 0; i < 8; ++i)
    if (kGlyphImages[i] == image) return Glyphs_[i];
  return Glyphs_[1];
}

TSkinControls::TSkinControls(IPageHost& host) : Host_(host) {
  QMainWindow& window = Host_.Window();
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
  skin.Dialog = &Host_.XiDialog1();
  skin.ApplyToForm = [this] { ApplyToForm(&Host_.Window(), *XiGradient1_); };
  skin.OnLocate = [this] { Locate(); };
  DialogSkin_ = std::make_unique<TSkinColours>();
  GradientForm_ = std::make_unique<TGradientForm>(skin, &window);
  ShowSkinDesigner = [](TGradientForm& form) { form.exec(); };

  // The shaded lists and status bars take this skin over the one they held,
  // and get that one back when this skin goes; their colours follow once a
  // scheme is applied.
  const TXiGradientColours* colours = &skin;
  ForEachSkinned(window, [this, colours](auto* w) { HookPointer(w, w->Gradient, this, colours); });

  // "Select Last Skin", "Select Next Skin" and the designer, on the Setup tab.
  auto* row = new QHBoxLayout;
  auto button = [&](const char* name, const char* caption, const char* hint) {
    auto* b = new TXiGroupButton(Host_.PageControl()->widget(0));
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
  if (auto* box = qobject_cast<QBoxLayout*>(Host_.PageControl()->widget(0)->layout())) box->insertLayout(box->count() - 1, row);
  connect(DeskUp_, &QAbstractButton::clicked, this, &TSkinControls::DeskUpClick);
  connect(DeskDown_, &QAbstractButton::clicked, this, &TSkinControls::DeskDownClick);
  connect(designer, &QAbstractButton::clicked, this, &TSkinControls::SkinDialogClick);
  auto* custom = new QAction(QStringLiteral("Custom Skin Color Designer"), &window);
  custom->setObjectName(QStringLiteral("CustomColors"));
  window.addAction(custom);
  if (QMenu* views = window.menuBar()->findChild<QMenu*>(QStringLiteral("Views"))) {
    views->addSeparator();
    views->addAction(custom);
  }
  connect(custom, &QAction::triggered, this, &TSkinControls::SkinDialogClick);

  // Start-up loads the schemes and selects the desktop's; closing keeps the
  // scheme chosen now.
  Hook(Host_.Session().Services.LoadSchemes, this, [this](int index) {
    XiGradient1_->LoadSchemes();
    XiGradient1_->SelectScheme(index);
  });
  Hook(Host_.Session().Services.SelectedScheme, this, [this] {
    const int index = XiGradient1_->SchemeIndex;
    if (index < 0) return Host_.Desktop().SkinIndex;  // nothing chosen: keep the stored one
    XiGradient1_->SchemeOn = index;
    return index;
  });
}

TSkinControls::~TSkinControls() {
  // The session, the dialogs and the window's lists and bars outlive the
  // skin they were pointed at: each gets back the one it held before, and
  // a list or bar is painted with it.
  Unhook(Host_.Session().Services.LoadSchemes, this);
  Unhook(Host_.Session().Services.SelectedScheme, this);
  UnhookPointer(Host_.XiDialog1().Gradient, this);
  UnhookPointer(Host_.Fraction1().Gradient, this);
  ForEachSkinned(Host_.Window(), [this](auto* w) {
    UnhookPointer(w->Gradient, this);
    w->SetGradient(w->Gradient);
  });
}

void TSkinControls::DeskUpClick() {
  DeskUp_->WriteDown(true);
  TXiGradient& skin = *XiGradient1_;
  const int index = skin.SchemeIndex;
  if (index < skin.SchemeMax - 1) {
    // Reaching the last scheme leaves the button down: there is no next one.
    DeskUpKeepDown_ = index + 1 == skin.SchemeMax - 1;
    skin.SelectScheme(index + 1);
  }
}

void TSkinControls::DeskDownClick() {
  DeskDown_->WriteDown(true);
  TXiGradient& skin = *XiGradient1_;
  const int index = skin.SchemeIndex;
  if (index > 0) {
    DeskDownKeepDown_ = index - 1 == 0;
    skin.SelectScheme(index - 1);
  }
}

void TSkinControls::SkinDialogClick() {
  Host_.MainView().TakeInput(false);
  TXiGradient& skin = *XiGradient1_;
  // What the component hands its designer each time it opens it.
  skin.SharedTabBMP = skin.TabBMP;
  skin.SharedTabActiveBMP = skin.TabActiveBMP;
  skin.SharedDialogColor = skin.DialogColor;
  skin.BitmapMessages = skin.BMPMessage;
  skin.SchemesLoaded = true;
  GradientForm_->FormShow();
  if (ShowSkinDesigner) ShowSkinDesigner(*GradientForm_);
  skin.SchemeMax = static_cast<int>(skin.SchemeNames.size());
  skin.ApplyScheme();
  Host_.SessionTimer("ReEnableGL")->start();
}

void TSkinControls::Locate() {
  QMainWindow& window = Host_.Window();
  TXiGradient& skin = *XiGradient1_;
  Host_.ShowSkinOnViews();
  for (const char* name : {"RoomWidthEdit", "RoomDepthEdit", "RoomHeightEdit", "PositionA", "PositionB", "FPositionA",
                           "FPositionB", "RotateValue", "FurnWidth", "FurnHeight", "EnterPrice"})
    if (auto* edit = window.findChild<QLineEdit*>(QString::fromUtf8(name))) {
      QPalette palette = edit->palette();
      palette.setColor(QPalette::Base, SkinQColor(skin.SkinScheme.Face[7]));
      edit->setPalette(palette);
    }
  // The message boxes and the number formatter follow the skin.
  *DialogSkin_ = DialogSkinColours(skin);
  const TSkinColours* dialogs = DialogSkin_.get();
  HookPointer(Host_.XiDialog1().Gradient, this, dialogs);
  HookPointer(Host_.Fraction1().Gradient, this, dialogs);
  const TXiGradientColours* colours = &skin;
  ForEachSkinned(window, [this, colours](auto* w) {
    HookPointer(w, w->Gradient, this, colours);
    w->SetGradient(colours);
  });
  PaintMenuBar(window.menuBar(), skin);
  for (auto [button, keep] : {std::pair{DeskDown_, &DeskDownKeepDown_}, {DeskUp_, &DeskUpKeepDown_}}) {
    if (*keep) *keep = false;
    else if (button) button->WriteDown(false);
  }
}

}  // namespace trevona

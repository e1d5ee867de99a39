// The cabinet view as a person reads it, on an Xvfb screen: the dimension
// labels on every shipped colour scheme and after "3D Text White/Black", the
// wood after the shop drawing, the section labels and a click into an empty
// section, the labels on the cabinet's ends and backs seen from each side,
// the corner-45 presets, the furnishing previews and the small view's
// drawings. Every step is a mouse press on the window or a menu
// choice with the mouse; the X screen is read once the window has settled.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "GlApp.h"
#include "GlWindow.h"
#include "ScreenLook.h"
#include "cabinet/CabinetSession.h"
#include "cabinet/PresetBuilder.h"
#include "cabinet/RecordIndex.h"
#include "skin/SkinScheme.h"
#include "model/CabinetScene.h"
#include "platform/qt/GLViewer.h"
#include "room/RoomScene.h"
#include "support/ByHand.h"
#include "ui/BuilderMenu.h"
#include "ui/CabinetPage.h"
#include "ui/MainForm.h"
#include "ui/UnitMenu.h"
#include "ui/ViewArea.h"
#include "ui/ViewCommands.h"
#include "view3d/View3D.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;
using namespace test;

bool Grey(QRgb p) {
  const int r = qRed(p), g = qGreen(p), b = qBlue(p);
  return std::max({r, g, b}) - std::min({r, g, b}) < 24;
}

// The relative luminance of a screen colour, and the contrast ratio of two
// colours by it, 1 to 21.
double Luminance(QRgb p) {
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(p)) + 0.7152 * linear(qGreen(p)) + 0.0722 * linear(qBlue(p));
}
double Contrast(QRgb a, QRgb b) {
  const double x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

struct TLabelInk {
  int Readable = 0;         // grey pixels at least 4.5:1 from the background
  int Light = 0, Dark = 0;  // grey pixels at least 1.5:1 lighter or darker than it
  TScreenBox LightBox, DarkBox;  // where they lie
};

// The grey strokes of a label in its box on the screen.
TLabelInk InkIn(const QImage& image, const TScreenBox& box, QRgb background) {
  TLabelInk ink;
  for (int y = std::max(0, int(box.Top)); y <= std::min(image.height() - 1, int(box.Bottom)); ++y)
    for (int x = std::max(0, int(box.Left)); x <= std::min(image.width() - 1, int(box.Right)); ++x) {
      const QRgb p = image.pixel(x, y);
      const double contrast = Contrast(p, background);
      if (!Grey(p) || contrast < 1.5) continue;
      ink.Readable += contrast >= 4.5;
      const bool light = Luminance(p) > Luminance(background);
      (light ? ink.Light : ink.Dark) += 1;
      (light ? ink.LightBox : ink.DarkBox).Add(x, y);
    }
  return ink;
}

// The letters of a label as the screen shows them: the pixels of its fill
// colour (light or dark grey) in `box`, as a mask cropped to where they lie.
QImage LettersIn(const QImage& image, const TScreenBox& box, bool light, QRect* where = nullptr) {
  QRect ink;
  auto isInk = [light](QRgb p) { return Grey(p) && (light ? qGray(p) >= 200 : qGray(p) <= 55); };
  for (int y = std::max(0, int(box.Top)); y <= std::min(image.height() - 1, int(box.Bottom)); ++y)
    for (int x = std::max(0, int(box.Left)); x <= std::min(image.width() - 1, int(box.Right)); ++x)
      if (isInk(image.pixel(x, y))) ink |= QRect(x, y, 1, 1);
  if (where) *where = ink;
  if (ink.isEmpty()) return {};
  QImage mask(ink.size(), QImage::Format_Grayscale8);
  for (int y = 0; y < ink.height(); ++y)
    for (int x = 0; x < ink.width(); ++x)
      mask.setPixel(x, y, isInk(image.pixel(ink.x() + x, ink.y() + y)) ? 0xFFFFFFFF : 0xFF000000);
  return mask;
}

// How much of their ink two masks of one size share (0 to 1).
double Overlap(const QImage& a, const QImage& b) {
  int both = 0, either = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const bool p = qGray(a.pixel(x, y)) > 127, q = qGray(b.pixel(x, y)) > 127;
      both += p && q;
      either += p || q;
    }
  return either ? double(both) / either : 0;
}

// How the drawn letters match the label's words written in its font, read
// the right way and as in a mirror: the words are written large, cropped to
// their ink and brought to the size of the drawn letters.
struct TLikeness {
  double Read = 0, Mirrored = 0;
};
TLikeness Likeness(const QImage& letters, const scene::TSpaceText& label) {
  if (letters.isNull()) return {};
  QFont font(QString::fromStdString(label.FontName));
  font.setPixelSize(120);
  font.setBold(label.Bold);
  const QString words = QString::fromStdString(label.Text);
  QImage big(QFontMetrics(font).horizontalAdvance(words) + 40, 200, QImage::Format_Grayscale8);
  big.fill(0);
  {
    QPainter painter(&big);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(20, 150, words);
  }
  const QImage written = LettersIn(big.convertToFormat(QImage::Format_RGB32),
                                   TScreenBox{0, 0, double(big.width() - 1), double(big.height() - 1)}, true)
                             .scaled(letters.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return {Overlap(letters, written), Overlap(letters, written.mirrored(true, false))};
}

class CabinetLook : public GlWindow {
 protected:
  CabinetLook() : GlWindow("trevona-cabinet-look-") { SkipShownTab = true; }
  void SetUp() override {
    MakeWindow();
    Form->move(0, 0);
    const TViewMark start{};
    ASSERT_NO_FATAL_FAILURE(ShowAndStart());
    Main = Form->GLSceneViewer1();
    Small = Form->GLSceneViewer2();
    ASSERT_TRUE(Settle(start, false));
  }
  bool Settle(TViewMark since, bool smallRedraws) {
    return SettleLikeAPerson(*Form, *Main, *Small, since, smallRedraws);
  }
  TViewMark Marks() const { return MarkViews(*Main, *Small); }
  void AfterTab(const char* name, TViewMark before) override {
    const std::string page = name;
    const bool sameView = page == "ToolBarA" || page == "ToolBarC";
    ASSERT_TRUE(Settle({sameView ? before.Main - 1 : before.Main, before.Small},
                       page == "ToolBarE" || page == "ToolBarF"))
        << name;
  }
  void AfterClick(TViewMark before) override { ASSERT_TRUE(Settle({before.Main - 1, 0}, false)); }
  // An action of the menus chosen with the mouse; the view draws again
  // unless it changes nothing on it.
  void Menu(const char* name, bool redraws = true) {
    QAction* action = Form->findChild<QAction*>(QString::fromUtf8(name));
    ASSERT_NE(action, nullptr) << name;
    const TViewMark before = Marks();
    ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), action)) << name;
    ASSERT_TRUE(Settle({redraws ? before.Main : before.Main - 1, before.Small}, false)) << name;
  }
  // A button pressed with the mouse; the view draws again.
  void Press(const char* name) {
    auto* w = Form->findChild<QWidget*>(QString::fromUtf8(name));
    ASSERT_NE(w, nullptr) << name;
    ASSERT_TRUE(w->isVisible() && w->isEnabled()) << name;
    const TViewMark before = Marks();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    ASSERT_TRUE(Settle(before, false)) << name;
  }
  // A preset chosen from the Builder menu and run to its end, its closing
  // box answered, the view settled on the cabinet it built. The builder's
  // timer steps every few milliseconds instead of the menu's three
  // quarters of a second: only the finished cabinet is looked at here.
  void RunPreset(const char* preset) {
    QAction* action = Form->findChild<QAction*>(QString::fromUtf8(preset));
    ASSERT_NE(action, nullptr) << preset;
    Boxes.Answers.push_back(TBoxButton::Ok);  // "I have finished building this cabinet for you."
    Form->PresetBuilder().BuilderInterval = 5;
    ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), action)) << preset;
    ASSERT_TRUE(WaitUntil([&] { return !Form->BuilderMenu().Builder()->isActive() && !Form->PresetBuilder().Stepping(); }))
        << preset;
    ASSERT_TRUE(Settle({Marks().Main - 1, 0}, false)) << preset;
  }
  TScreenBox OnScreen(const scene::TNode& node, bool texts = false) const {
    return Project(Main->ViewCamera(), ShownBox(node, texts), Main->width(), Main->height());
  }
  QImage Look(const std::string& name) const {
    const QImage screen = ScreenOf(*Main);
    screen.save(QString::fromStdString((fs::path(TREVONA_TEST_OUTPUT) / ("cabinet_look_" + name + ".png")).string()));
    return screen;
  }
  const TCabinetScene& Cab() const { return Form->View3D().Cab; }
  // The largest text size from the Views menu, the view zoomed in with
  // the bar.
  void LargeLettersCloseUp() {
    for (int i = 0; i < 7; ++i) {
      ASSERT_NO_FATAL_FAILURE(Menu("TextSizeUp"));
    }
    ASSERT_EQ(Form->Session().DimTextHeight, 1.5);
    const TViewMark before = Marks();
    byhand::SlideTo(Form->MainView().Zoom(), kCloseUp);
    ASSERT_TRUE(Settle(before, false));
  }
  static constexpr int kCloseUp = 200;
  // The cabinet view turned round its middle, as a person turns it: a
  // press on the background, then the mouse moved sideways with Ctrl held
  // (a degree for each pixel).
  void Turn(int degrees = 90) {
    const QPoint from(8, Main->height() / 2);
    const TViewMark before = Marks();
    QTest::mousePress(Main, Qt::LeftButton, Qt::ControlModifier, from);
    QTest::mouseEvent(QTest::MouseMove, Main, Qt::NoButton, Qt::ControlModifier, from + QPoint(degrees, 0));
    QTest::mouseRelease(Main, Qt::LeftButton, Qt::ControlModifier, from + QPoint(degrees, 0));
    ASSERT_TRUE(Settle(before, false));
  }
  // Where the eye stands, in the cabinet's own frame (+X its front, +Z its
  // left end).
  scene::TVec3d EyeInCabinet() const {
    return Cab().Cabinet->WorldMatrix().Inverse()->Apply(Main->ViewCamera().Position);
  }
  // The label drawn, readable and the right way round on the screen: its
  // letters where it stands, in its own colour, shaped as its words and
  // not as their mirror. The line of light letters through the label's
  // middle is taken, apart from any line above or below it (rows without
  // ink part two lines; a gap of a few rows is the dot of an i). Where the
  // letters lie on the screen.
  QRect ExpectReads(const QImage& screen, const scene::TSpaceText& label, const std::string& seenFrom) {
    const std::string name = label.Name() + " \"" + label.Text + "\" from " + seenFrom;
    double cx = 0, cy = 0;
    if (!Main->ViewCamera().ProjectToPixel(label.WorldMatrix().T, screen.width(), screen.height(), cx, cy)) {
      ADD_FAILURE() << name << " is behind the eye";
      return {};
    }
    const TScreenBox box = OnScreen(label, true);
    QRect around;
    LettersIn(screen, box, true, &around);
    auto inkRow = [&](int y) {
      for (int x = around.left(); x <= around.right(); ++x)
        if (Grey(screen.pixel(x, y)) && qGray(screen.pixel(x, y)) >= 200) return true;
      return false;
    };
    // Rows with ink from the middle outwards; four empty rows end the line.
    auto edge = [&](int step) {
      int last = int(cy), empty = 0;
      for (int y = int(cy) + step; y >= around.top() && y <= around.bottom() && empty < 4; y += step) {
        if (inkRow(y)) {
          last = y;
          empty = 0;
        } else {
          ++empty;
        }
      }
      return last;
    };
    const int top = edge(-1), bottom = edge(1);
    TScreenBox line;
    line.Add(around.left(), top);
    line.Add(around.right(), bottom);
    QRect where;
    const QImage letters = LettersIn(screen, line, true, &where);
    EXPECT_GE(where.height(), 10) << name;
    EXPECT_GT(where.width(), 2 * where.height()) << name;
    const TLikeness like = Likeness(letters, label);
    EXPECT_GT(like.Read, 0.5) << name;
    EXPECT_GT(like.Read, like.Mirrored + 0.15) << name << ": reads " << like.Read << ", mirrored " << like.Mirrored;
    return where;
  }

  TGLViewer* Main = nullptr;
  TGLViewer* Small = nullptr;
};

// On each of the five shipped schemes the cabinet's dimension labels read
// against the view's background, at least 4.5:1; "3D Text White/Black" then
// switches them by hand, its mark following.
TEST_F(CabinetLook, LabelsReadOnEveryScheme) {
  TXiGradient& skin = Form->XiGradient1();
  ASSERT_EQ(skin.SchemeNames.size(), 5u);
  while (skin.SchemeIndex > 0) {
    ASSERT_NO_FATAL_FAILURE(Press("DeskDown"));
  }
  std::set<QRgb> screens;
  const scene::TSpaceText* const labels[] = {Cab().HTText, Cab().DPText, Cab().WDText};
  for (int scheme = 0; scheme < 5; ++scheme) {
    if (scheme > 0) {
      ASSERT_NO_FATAL_FAILURE(Press("DeskUp"));
    }
    ASSERT_EQ(skin.SchemeIndex, scheme);
    const QRgb background = Main->Background().rgb();
    screens.insert(background);
    const QImage screen = Look(skin.SchemeNames[std::size_t(scheme)]);
    for (const scene::TSpaceText* label : labels) {
      ASSERT_TRUE(label->IsShown()) << label->Name();
      const TLabelInk ink = InkIn(screen, OnScreen(*label, true), background);
      EXPECT_GE(ink.Readable, 20) << skin.SchemeNames[std::size_t(scheme)] << " " << label->Name() << " \""
                                  << label->Text << "\"";
    }
    EXPECT_EQ(Form->findChild<QAction*>("Text3DColor")->isChecked(), qGray(background) < 128)
        << skin.SchemeNames[std::size_t(scheme)];
  }
  // Grass, Rose and Sky share the white screen.
  EXPECT_EQ(screens, (std::set<QRgb>{qRgb(0x23, 0x39, 0x5A), qRgb(255, 255, 255), qRgb(0xF4, 0xF4, 0xF4)}));

  // By hand on the dark scheme: black, then white again.
  while (skin.SchemeIndex > 0) {
    ASSERT_NO_FATAL_FAILURE(Press("DeskDown"));
  }
  QAction* mark = Form->findChild<QAction*>("Text3DColor");
  ASSERT_TRUE(mark->isChecked());
  for (const bool white : {false, true}) {
    ASSERT_NO_FATAL_FAILURE(Menu("Text3DColor"));
    EXPECT_EQ(mark->isChecked(), white);
    const QImage screen = Look(white ? "by_hand_white" : "by_hand_black");
    const TLabelInk ink = InkIn(screen, OnScreen(*Cab().HTText, true), Main->Background().rgb());
    EXPECT_GE(white ? ink.Light : ink.Dark, 20) << (white ? "white" : "black");
    // The letters in the chosen colour, the thin ring of the other all
    // around them.
    const TScreenBox& letters = white ? ink.LightBox : ink.DarkBox;
    const TScreenBox& ring = white ? ink.DarkBox : ink.LightBox;
    EXPECT_TRUE(!letters.Empty() && ring.Left < letters.Left && ring.Right > letters.Right && ring.Top < letters.Top &&
                ring.Bottom > letters.Bottom)
        << (white ? "white" : "black") << " letters " << letters.Left << "," << letters.Top << " " << letters.Right
        << "," << letters.Bottom << " ring " << ring.Left << "," << ring.Top << " " << ring.Right << "," << ring.Bottom;
  }
}

// On a white screen, "Shop Drawing" on and off again from the menu: every
// face-frame member shows its wood at once, as before the shop drawing, and
// the labels come back in the colour that reads there.
TEST_F(CabinetLook, ShopDrawingOffBringsTheWoodBackAtOnce) {
  TXiGradient& skin = Form->XiGradient1();
  while (skin.SchemeIndex < 1) {
    ASSERT_NO_FATAL_FAILURE(Press("DeskUp"));
  }
  ASSERT_EQ(Main->Background().rgb(), qRgb(255, 255, 255));
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  const scene::TCube* const frame[] = {Cab().TRail, Cab().BRail, Cab().LStile, Cab().RStile};
  auto woodShare = [&](const QImage& screen, const scene::TNode& part) {
    const TScreenBox box = OnScreen(part);
    int wood = 0, all = 0;
    for (int y = int(box.Top) + 1; y < int(box.Bottom); ++y)
      for (int x = int(box.Left) + 1; x < int(box.Right); ++x, ++all) wood += IsWood(screen.pixel(x, y));
    return all ? double(wood) / all : 0.0;
  };
  for (const char* step : {"before", "on", "off"}) {
    if (std::string(step) != "before") {
      ASSERT_NO_FATAL_FAILURE(Menu("ShopDrawing"));
    }
    const QImage screen = Look(std::string("shop_drawing_") + step);
    for (const scene::TCube* part : frame) {
      const double share = woodShare(screen, *part);
      if (std::string(step) == "on")
        EXPECT_LT(share, 0.2) << step << " " << part->Name();
      else
        EXPECT_GT(share, 0.6) << step << " " << part->Name();
    }
    if (std::string(step) != "on") {
      EXPECT_GE(InkIn(screen, OnScreen(*Cab().HTText, true), Main->Background().rgb()).Readable, 20) << step;
    }
  }
}

// Leaving a view mode gives back the look the view had before it: the wood
// as bright and lit from the same side, the whole view drawn as it was,
// whichever mode was left, and after two modes one after the other.
TEST_F(CabinetLook, LeavingAViewModeGivesBackTheLookItFound) {
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));  // the page the shop drawing shows
  const TScreenBox box = OnScreen(*Cab().Cabinet);
  // The mean grey of the cabinet's part of the screen.
  const auto woodBrightness = [&](const QImage& screen) {
    double sum = 0;
    int count = 0;
    for (int y = std::max(0, int(box.Top)); y < std::min(screen.height(), int(box.Bottom)); ++y)
      for (int x = std::max(0, int(box.Left)); x < std::min(screen.width(), int(box.Right)); ++x, ++count)
        sum += qGray(screen.pixel(x, y));
    return count ? sum / count : 0.0;
  };
  const QImage start = Look("modes_start");
  const double startWood = woodBrightness(start);
  ASSERT_GT(startWood, 40);
  const std::vector<std::vector<const char*>> walks = {
      {"WireFrameMode"}, {"ShopDrawing"}, {"ShopDrawing", "WireFrameMode"}};
  for (const auto& walk : walks) {
    std::string name;
    for (const char* mode : walk) {
      name += std::string(name.empty() ? "" : "_") + mode;
      ASSERT_NO_FATAL_FAILURE(Menu(mode));  // on
      ASSERT_NO_FATAL_FAILURE(Menu(mode));  // off
    }
    SCOPED_TRACE(name);
    const QImage after = Look("modes_after_" + name);
    ASSERT_EQ(after.size(), start.size());
    EXPECT_NEAR(woodBrightness(after), startWood, 1.0);
    int changed = 0;
    for (int y = 0; y < after.height(); ++y)
      for (int x = 0; x < after.width(); ++x) changed += std::abs(qGray(after.pixel(x, y)) - qGray(start.pixel(x, y))) > 24;
    EXPECT_LT(changed, after.width() * after.height() / 200) << "pixels drawn otherwise than before";
  }
}

// The view turned by the person, then "Shop Drawing" on and off: the
// drawing looks straight at the cabinet's front, and left, the view is
// given back as the person had turned it, the eye where it stood and the
// screen drawn as before; turned back to the front, the same again.
TEST_F(CabinetLook, LeavingTheShopDrawingGivesBackTheViewAsThePersonTurnedIt) {
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  for (const int degrees : {60, -60}) {
    SCOPED_TRACE(degrees);
    ASSERT_NO_FATAL_FAILURE(Turn(degrees));
    const scene::TVec3d eye = EyeInCabinet();
    const std::string name = degrees > 0 ? "turned" : "turned_back";
    const QImage before = Look("shop_drawing_" + name + "_before");
    ASSERT_NO_FATAL_FAILURE(Menu("ShopDrawing"));
    const scene::TVec3d drawing = EyeInCabinet();
    EXPECT_GT(drawing.x, 0) << "the drawing looks at the front";
    EXPECT_NEAR(drawing.z, 0, 1e-3) << "the drawing looks straight at the front";
    ASSERT_NO_FATAL_FAILURE(Menu("ShopDrawing"));
    const scene::TVec3d after = EyeInCabinet();
    EXPECT_NEAR(after.x, eye.x, 1e-3);
    EXPECT_NEAR(after.y, eye.y, 1e-3);
    EXPECT_NEAR(after.z, eye.z, 1e-3);
    const QImage screen = Look("shop_drawing_" + name + "_after");
    ASSERT_EQ(screen.size(), before.size());
    int changed = 0;
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x)
        changed += std::abs(qGray(screen.pixel(x, y)) - qGray(before.pixel(x, y))) > 24;
    EXPECT_LT(changed, screen.width() * screen.height() / 200) << "pixels drawn otherwise than before";
  }
}

// A section added with "Mullion": its name stands above the cabinet's
// front, large enough to read and click, in front of everything there; a
// click into the empty section picks that section as its name does.
TEST_F(CabinetLook, ANewSectionReadsAndAClickInItPicksIt) {
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  ASSERT_NO_FATAL_FAILURE(Press("AddMullion"));
  const TCabinetRecord& cabinet = Form->Session().Cabinet();
  ASSERT_EQ(cabinet.SectionCount, 2);
  Look("new_section");
  const scene::TSpaceText* const names[] = {Cab().SectTextA, Cab().SectTextB};
  TScreenBox boxes[2];
  for (int s = 0; s < 2; ++s) {
    ASSERT_TRUE(names[s]->IsShown());
    boxes[s] = OnScreen(*names[s], true);
    EXPECT_GE(boxes[s].Height(), 10) << names[s]->Text;
    // Nothing lies over it: a press in its middle finds the name itself.
    const auto hit = Main->PickAt(int((boxes[s].Left + boxes[s].Right) / 2), int((boxes[s].Top + boxes[s].Bottom) / 2));
    ASSERT_TRUE(hit.has_value()) << names[s]->Text;
    EXPECT_EQ(hit->Node, names[s]) << names[s]->Text << ": " << hit->Node->Name();
  }
  EXPECT_TRUE(boxes[0].Right <= boxes[1].Left || boxes[1].Right <= boxes[0].Left) << "the names overlap";

  // The middle of section B's opening, between the mullion and the right
  // stile, halfway down the face: the carcass behind it is what the ray meets.
  const TScreenBox mullion = OnScreen(*Cab().Mullion[0]), stile = OnScreen(*Cab().RStile);
  const TScreenBox top = OnScreen(*Cab().TRail), bottom = OnScreen(*Cab().BRail);
  const QPoint body(int((mullion.Right + stile.Left) / 2), int((top.Bottom + bottom.Top) / 2));
  const auto behind = Main->PickAt(body.x(), body.y());
  ASSERT_TRUE(behind.has_value());
  TEditorState& editor = Form->Session().State();
  ASSERT_EQ(editor.SelectedSection, 1);
  const TViewMark before = Marks();
  QTest::mouseClick(Main, Qt::LeftButton, {}, body);
  ASSERT_TRUE(Settle({before.Main - 1, 0}, false));
  EXPECT_EQ(editor.SelectedSection, 2) << "the press met " << behind->Node->Name();
  EXPECT_EQ(editor.CurrentDimension, 66);  // "Opening Section B"
  EXPECT_EQ(Cab().SectTextB->Material.Texture.Image, Form->View3D().View.RedSection->Material.Texture.Image);
}

// The dimension labels black on the dark screen ("3D Text White/Black"),
// on a cabinet of two sections: the section names are no dimension labels
// and keep their marks, the chosen one red, the other white in its dark
// ring, while the height reads black in a light ring.
TEST_F(CabinetLook, SectionNamesKeepTheirMarksWhenTheLabelsTurnBlack) {
  TXiGradient& skin = Form->XiGradient1();
  while (skin.SchemeIndex > 0) {
    ASSERT_NO_FATAL_FAILURE(Press("DeskDown"));
  }
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  ASSERT_NO_FATAL_FAILURE(Press("AddMullion"));
  ASSERT_EQ(Form->Session().State().SelectedSection, 1);
  ASSERT_TRUE(Form->findChild<QAction*>("Text3DColor")->isChecked());
  ASSERT_NO_FATAL_FAILURE(Menu("Text3DColor"));
  const QImage screen = Look("black_labels_two_sections");
  const QRgb background = Main->Background().rgb();
  // Letters of one colour standing inside a ring of the other.
  auto ringed = [&](const scene::TSpaceText& label, bool white) {
    const TLabelInk ink = InkIn(screen, OnScreen(label, true), background);
    const TScreenBox& letters = white ? ink.LightBox : ink.DarkBox;
    const TScreenBox& ring = white ? ink.DarkBox : ink.LightBox;
    return (white ? ink.Light : ink.Dark) >= 20 && !letters.Empty() && ring.Left < letters.Left &&
           ring.Right > letters.Right && ring.Top < letters.Top && ring.Bottom > letters.Bottom;
  };
  EXPECT_TRUE(ringed(*Cab().HTText, false)) << "the height \"" << Cab().HTText->Text << "\" in black";
  ASSERT_TRUE(Cab().SectTextB->IsShown());
  EXPECT_TRUE(ringed(*Cab().SectTextB, true)) << "\"Section B\" in white";
  EXPECT_FALSE(ringed(*Cab().SectTextB, false)) << "\"Section B\" in black";
  const TScreenBox chosen = OnScreen(*Cab().SectTextA, true);
  int red = 0;
  for (int y = std::max(0, int(chosen.Top)); y <= std::min(screen.height() - 1, int(chosen.Bottom)); ++y)
    for (int x = std::max(0, int(chosen.Left)); x <= std::min(screen.width() - 1, int(chosen.Right)); ++x) {
      const QRgb p = screen.pixel(x, y);
      red += qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110;
    }
  EXPECT_GE(red, 20) << "\"Section A\" in red";
}

// "Openings" pressed (doors and drawers hidden), then Views > Shop Drawing
// on and off: the view shows the open cabinet again, its doors and drawers
// still hidden, and the button stays down. (The shop drawing puts the
// camera back where it stands for the drawing's end: a round of it first,
// so that every picture is taken from there.)
TEST_F(CabinetLook, OpeningsStayThroughTheShopDrawing) {
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarB"));
  ASSERT_NO_FATAL_FAILURE(Menu("ShopDrawing"));
  ASSERT_NO_FATAL_FAILURE(Menu("ShopDrawing"));
  const QImage closed = Look("openings_closed");
  // The face's doors and drawers where the view shows them.
  std::vector<TScreenBox> fronts;
  for (const scene::TGroup* door : Cab().Door)
    if (door->IsShown()) fronts.push_back(OnScreen(*door));
  for (const scene::TGroup* drawer : Cab().Drawer)
    if (drawer->IsShown()) fronts.push_back(OnScreen(*drawer));
  ASSERT_FALSE(fronts.empty());
  ASSERT_NO_FATAL_FAILURE(Press("Openings"));
  const QImage open = Look("openings_open");
  // How many pixels of the fronts differ between two pictures.
  auto changed = [&](const QImage& a, const QImage& b) {
    int n = 0;
    for (const TScreenBox& box : fronts)
      for (int y = std::max(0, int(box.Top) + 2); y < std::min(a.height(), int(box.Bottom) - 2); ++y)
        for (int x = std::max(0, int(box.Left) + 2); x < std::min(a.width(), int(box.Right) - 2); ++x) {
          const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
          n += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 60;
        }
    return n;
  };
  const int opened = changed(closed, open);
  ASSERT_GT(opened, 400) << "the Openings button hid no front";

  ASSERT_NO_FATAL_FAILURE(Menu("ShopDrawing"));
  const QImage drawing = Look("openings_shop_drawing");
  ASSERT_TRUE(Form->View3D().ShopDrawing);
  // The drawing shows the fronts' openings as outlines on white: no wood of
  // a door or drawer.
  int wood = 0;
  for (const TScreenBox& box : fronts)
    for (int y = std::max(0, int(box.Top)); y < std::min(drawing.height(), int(box.Bottom)); ++y)
      for (int x = std::max(0, int(box.Left)); x < std::min(drawing.width(), int(box.Right)); ++x)
        wood += IsWood(drawing.pixel(x, y));
  EXPECT_LT(wood, 20) << "wood of the fronts in the shop drawing";

  ASSERT_NO_FATAL_FAILURE(Menu("ShopDrawing"));
  const QImage after = Look("openings_after");
  ASSERT_FALSE(Form->View3D().ShopDrawing);
  EXPECT_LT(changed(open, after), opened / 10) << "the fronts came back";
  EXPECT_TRUE(Form->ViewCommands().ViewButton("Openings")->isChecked());
  EXPECT_TRUE(Form->ViewCommands().ViewAction("OpeningsView")->isChecked());
  EXPECT_FALSE(Form->ViewCommands().ViewButton("DrawerOpen")->isEnabled()) << "the hidden drawers can be opened";
}

// The default cabinet with its dimensions on, turned a quarter at a time
// with the mouse: each end and the back show their "Finished" or
// "UnFinished" standing off the wood, read the right way round from where
// the eye stands.
TEST_F(CabinetLook, EndLabelsReadFromOutsideEachEnd) {
  TXiGradient& skin = Form->XiGradient1();
  while (skin.SchemeIndex > 0) {
    ASSERT_NO_FATAL_FAILURE(Press("DeskDown"));
  }
  ASSERT_TRUE(Form->findChild<QAction*>("Text3DColor")->isChecked());  // white labels on the dark screen
  ASSERT_TRUE(Form->ViewCommands().ViewButton("DimsButton")->isChecked());
  ASSERT_NO_FATAL_FAILURE(LargeLettersCloseUp());
  std::set<std::string> read;
  for (int turn = 1; turn <= 3; ++turn) {
    ASSERT_NO_FATAL_FAILURE(Turn());
    const scene::TVec3d eye = EyeInCabinet();
    const scene::TSpaceText* label = std::abs(eye.z) > std::abs(eye.x) ? (eye.z > 0 ? Cab().FinshedL : Cab().FinshedR)
                                     : eye.x < 0                       ? Cab().FinshedBA
                                                                       : nullptr;
    ASSERT_NE(label, nullptr) << "the eye in front again after " << turn << " quarter turns";
    ExpectReads(Look("end_label_" + label->Name()), *label, "turn " + std::to_string(turn));
    read.insert(label->Name());
  }
  EXPECT_EQ(read, (std::set<std::string>{"FinshedBA", "FinshedL", "FinshedR"}));
}

// A corner-45 base cabinet from the Builder menu with "Scribe Back" ticked
// and the lengths in decimals: seen from behind each of its two backs, the
// back's label and its scribe read, each the right way round, one beside
// the other and not over it.
TEST_F(CabinetLook, Corner45BackLabelsAndTheirScribesReadApart) {
  TXiGradient& skin = Form->XiGradient1();
  while (skin.SchemeIndex > 0) {
    ASSERT_NO_FATAL_FAILURE(Press("DeskDown"));
  }
  ASSERT_NO_FATAL_FAILURE(Menu("BuilderMessage", false));
  ASSERT_NO_FATAL_FAILURE(Menu("SpeedFast", false));
  ASSERT_NO_FATAL_FAILURE(RunPreset("Build45Base"));
  ASSERT_EQ(Form->Session().Cabinet().Milling[MillingItem::Corner45], 1);
  ASSERT_TRUE(byhand::ChooseMenu(Form->menuBar(), Form->Units().DecimalOn()));
  ASSERT_TRUE(Settle({Marks().Main - 1, 0}, false));
  // "Scribe Back" reached with the arrow keys from the list's first row and
  // ticked with the space bar.
  QListWidget* milling = Form->Cabinet().MillingList();
  byhand::Reveal(milling);
  ASSERT_TRUE(byhand::ClickRow(milling, milling->model()->index(0, 0)));
  for (int row = 0; row < MillingItem::ScribeBack; ++row) QTest::keyClick(milling, Qt::Key_Down);
  ASSERT_EQ(milling->currentRow(), MillingItem::ScribeBack);
  ASSERT_EQ(milling->currentItem()->text(), QStringLiteral("Scribe Back"));
  const TViewMark before = Marks();
  QTest::keyClick(milling, Qt::Key_Space);
  ASSERT_TRUE(Settle(before, false));
  ASSERT_EQ(Form->Session().Cabinet().Milling[MillingItem::ScribeBack], 1);
  ASSERT_NO_FATAL_FAILURE(LargeLettersCloseUp());

  // The view starts square to the angled front: an eighth of a turn, then
  // quarters, brings the eye square to each side in turn.
  std::set<std::string> read;
  for (int turn = 1; turn <= 4; ++turn) {
    ASSERT_NO_FATAL_FAILURE(Turn(turn == 1 ? 45 : 90));
    const scene::TVec3d eye = EyeInCabinet();
    const bool backA = eye.x < 0 && std::abs(eye.z) < 0.3 * -eye.x, backB = eye.z > 0 && std::abs(eye.x) < 0.3 * eye.z;
    if (!backA && !backB) continue;
    const scene::TSpaceText& finished = backA ? *Cab().FinshedBA : *Cab().FinshedBB;
    const scene::TSpaceText& scribe = backA ? *Cab().ScribeBkA : *Cab().ScribeBkB;
    ASSERT_EQ(scribe.Text, "Scribe: " + Form->Session().LengthText(Form->Session().Cabinet().dims[Dim::ScribeBack]));
    const QImage screen = Look("corner45_" + finished.Name());
    const QRect a = ExpectReads(screen, finished, "turn " + std::to_string(turn));
    const QRect b = ExpectReads(screen, scribe, "turn " + std::to_string(turn));
    EXPECT_FALSE(a.intersects(b)) << finished.Text << " and " << scribe.Text << " drawn over each other";
    read.insert(finished.Name());
  }
  EXPECT_EQ(read, (std::set<std::string>{"FinshedBA", "FinshedBB"}));
}

// The corner-45 presets, chosen from the Builder menu and run to their end:
// no line of the corner panels runs across the doors or below the cabinet.
TEST_F(CabinetLook, Corner45PresetsDrawNoStrayLines) {
  ASSERT_NO_FATAL_FAILURE(Menu("BuilderMessage", false));
  ASSERT_NO_FATAL_FAILURE(Menu("SpeedFast", false));
  for (const char* preset : {"Build45Base", "Build45Upper2DoorMPGlass"}) {
    ASSERT_NO_FATAL_FAILURE(RunPreset(preset));
    ASSERT_TRUE(Boxes.Answers.empty()) << preset;
    ASSERT_EQ(Form->Session().Cabinet().Milling[MillingItem::Corner45], 1) << preset;
    const QImage screen = Look(preset);
    // Grey pixels that no label accounts for, over the door panels and in the
    // band below the face.
    std::vector<TScreenBox> texts;
    std::function<void(const scene::TNode&)> gather = [&](const scene::TNode& n) {
      if (!n.IsShown()) return;
      if (n.Kind() == scene::TNodeKind::SpaceText) texts.push_back(OnScreen(n, true));
      for (const auto& child : n.Children()) gather(*child);
    };
    gather(*Cab().Cabinet);
    auto strayIn = [&](const TScreenBox& box) {
      int n = 0;
      for (int y = std::max(0, int(box.Top)); y < std::min(screen.height(), int(box.Bottom)); ++y)
        for (int x = std::max(0, int(box.Left)); x < std::min(screen.width(), int(box.Right)); ++x) {
          const QRgb p = screen.pixel(x, y);
          if (!Grey(p) || qGray(p) < 60 || qGray(p) > 230 || p == Main->Background().rgb()) continue;
          const bool label = std::any_of(texts.begin(), texts.end(), [&](const TScreenBox& t) {
            return x >= t.Left - 2 && x <= t.Right + 2 && y >= t.Top - 2 && y <= t.Bottom + 2;
          });
          n += !label;
        }
      return n;
    };
    // The base cabinet's solid doors; the upper one's glass shows the white
    // corner shelves behind it.
    if (std::string(preset) == "Build45Base") {
      int doors = 0;
      for (const scene::TGroup* door : Cab().Door) {
        const TScreenBox box = OnScreen(*door);
        if (!door->IsShown() || box.Empty()) continue;
        ++doors;
        EXPECT_LE(strayIn(box), 4) << preset << " " << door->Name();
      }
      EXPECT_GT(doors, 0) << preset;
      // The angled toe kick below them shows its wood.
      const TScreenBox kick = OnScreen(*Cab().TKickA);
      int wood = 0, all = 0;
      for (int y = int(kick.Top) + 1; y < int(kick.Bottom); ++y)
        for (int x = int(kick.Left) + 1; x < int(kick.Right); ++x, ++all) wood += IsWood(screen.pixel(x, y));
      EXPECT_GT(wood, all / 2) << preset << " toe kick";
    }
    const TScreenBox face = OnScreen(*Cab().Face), cabinet = OnScreen(*Cab().Cabinet);
    TScreenBox below;
    below.Add(face.Left, face.Bottom + 2);
    below.Add(face.Right, std::max(cabinet.Bottom, face.Bottom + 40));
    EXPECT_LE(strayIn(below), 4) << preset << " below the face";
  }
}

// Each preview on the Furnish page shows its furnishing alone: nothing of
// the room lies in the small view around the table or the chair.
TEST_F(CabinetLook, FurnishingPreviewsShowOnlyTheFurnishing) {
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarF"));
  auto* kinds = Form->findChild<QComboBox*>("FurnishItem");
  ASSERT_NE(kinds, nullptr);
  for (const char* kind : {"Table", "Chair"}) {
    kinds->setFocus();
    const TViewMark before = Marks();
    for (int i = 0; i < kinds->count() && kinds->currentText() != kind; ++i)
      QTest::keyClick(kinds, kinds->currentIndex() < kinds->findText(kind) ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(kinds->currentText(), QString::fromUtf8(kind));
    ASSERT_TRUE(Settle({before.Main - 1, before.Small}, true)) << kind;
    const QImage small = ScreenOf(*Small);
    small.save(QString::fromStdString((fs::path(TREVONA_TEST_OUTPUT) / (std::string("cabinet_look_preview_") + kind + ".png")).string()));
    const TScreenBox model = Project(Small->ViewCamera(), ShownBox(*Form->RoomScene().FurnishMonitor), small.width(),
                                     small.height());
    const QRgb background = Small->Background().rgb();
    int outside = 0;
    for (int y = 0; y < small.height(); ++y)
      for (int x = 0; x < small.width(); ++x)
        if (small.pixel(x, y) != background &&
            !(x >= model.Left - 2 && x <= model.Right + 2 && y >= model.Top - 2 && y <= model.Bottom + 2))
          ++outside;
    EXPECT_EQ(outside, 0) << kind;
    // Nothing grey anywhere: the furnishing is wood, and the room behind
    // the preview is not drawn.
    int specks = 0;
    for (int y = 0; y < small.height(); ++y)
      for (int x = 0; x < small.width(); ++x) {
        const QRgb p = small.pixel(x, y);
        specks += Grey(p) && qGray(p) > 90 && qGray(p) < 230 && p != background;
      }
    EXPECT_EQ(specks, 0) << kind;
  }
}

// With the cabinet in the Position page's small view, the zoom bar moved
// with the mouse draws the main view again each time and leaves the small
// view, whose picture none of it changed, as it was. (Choosing a cabinet
// draws it again: PageWalk.TheSmallViewFollowsItsList.)
TEST_F(CabinetLook, TheSmallViewDrawsOnlyWhenItsPictureChanges) {
  ASSERT_NO_FATAL_FAILURE(ClickTab("ToolBarE"));
  ASSERT_TRUE(Small->isVisible());
  auto* zoom = Form->findChild<QScrollBar*>("Zoom");
  ASSERT_NE(zoom, nullptr);
  const TViewMark start = Marks();
  for (const int value : {100, 120, 70}) {
    const TViewMark before = Marks();
    byhand::SlideTo(zoom, value);
    ASSERT_EQ(zoom->value(), value);
    ASSERT_TRUE(Settle(before, false)) << value;
  }
  EXPECT_GE(Main->FrameCount(), start.Main + 3);
  EXPECT_EQ(Small->FrameCount(), start.Small);
}

}  // namespace
}  // namespace trevona

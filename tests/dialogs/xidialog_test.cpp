#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogs/XiDialog.h"

namespace trevona {
namespace {

struct BoxCase {
  const char* name;
  std::function<bool(TXiDialog&)> show;
  TBoxButton pressed;
  bool result, yes, cancel;
  const char* caption;
  std::vector<std::string> buttons;  // captions left to right
};

TEST(XiDialog, OutcomesCaptionsAndTheCaptionReset) {
  const BoxCase cases[] = {
      {"information", [](TXiDialog& d) { return d.ShowOkBox("Saved."); }, TBoxButton::Ok, true, false, true,
       "User Information.", {"Ok"}},
      {"question answered yes", [](TXiDialog& d) { return d.ShowYesNoBox("Save?"); }, TBoxButton::Yes, true, true,
       false, "Please Make A Selection", {"Yes", "No"}},
      {"question answered no", [](TXiDialog& d) { return d.ShowYesNoBox("Save?"); }, TBoxButton::No, false, false,
       false, "Please Make A Selection", {"Yes", "No"}},
      {"three-way yes", [](TXiDialog& d) { return d.ShowYesNoCancelBox("Which?"); }, TBoxButton::Yes, true, true,
       false, "Please Make A Selection", {"Yes", "Cancel", "No"}},
      {"three-way middle", [](TXiDialog& d) { return d.ShowYesNoCancelBox("Which?"); }, TBoxButton::Ok, false,
       false, true, "Please Make A Selection", {"Yes", "Cancel", "No"}},
      {"three-way no", [](TXiDialog& d) { return d.ShowYesNoCancelBox("Which?"); }, TBoxButton::No, false, false,
       false, "Please Make A Selection", {"Yes", "Cancel", "No"}},
      {"three-way renamed for one box",
       [](TXiDialog& d) {
         d.ButtonYes = "Move";
         d.ButtonCancel = "Measure";
         d.ButtonNo = "Delete";
         return d.ShowYesNoCancelBox("What now?");
       },
       TBoxButton::Ok, false, false, true, "Please Make A Selection", {"Move", "Measure", "Delete"}},
      {"error", [](TXiDialog& d) { return d.ShowErrorBox("Cannot."); }, TBoxButton::Ok, true, false, true,
       "Please Stop!", {"Ok"}},
      {"warning", [](TXiDialog& d) { return d.ShowWarningBox("Careful."); }, TBoxButton::Ok, true, false, true,
       "User Warning!", {"Ok"}},
  };

  // Set up as the main window's XiDialog1.
  TScriptedMessages script;
  TXiDialog dialog(&script);
  dialog.TitleYesNo = "Please Make A Selection";
  dialog.TitleError = "Please Stop!";
  dialog.DialogWidth = 430;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialog.Yes = !c.yes;  // the last box's outcome must be overwritten
    dialog.Cancel = !c.cancel;
    script.Answers = {c.pressed};
    EXPECT_EQ(c.show(dialog), c.result);
    EXPECT_EQ(dialog.Yes, c.yes);
    EXPECT_EQ(dialog.Cancel, c.cancel);
    const TMessageBoxLayout& box = script.Shown.back();
    EXPECT_EQ(box.Caption, c.caption);
    std::vector<std::string> captions;
    for (const auto& b : box.Buttons) captions.push_back(b.Caption);
    EXPECT_EQ(captions, c.buttons);
    // After every box the captions are the plain ones again.
    EXPECT_EQ(dialog.ButtonOk, "Ok");
    EXPECT_EQ(dialog.ButtonYes, "Yes");
    EXPECT_EQ(dialog.ButtonNo, "No");
    EXPECT_EQ(dialog.ButtonCancel, "Cancel");
  }

  // The next three-way box after a renamed one shows the plain captions.
  script.Answers = {TBoxButton::No};
  dialog.ShowYesNoCancelBox("Again?");
  std::vector<std::string> captions;
  for (const auto& b : script.Shown.back().Buttons) captions.push_back(b.Caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Yes", "Cancel", "No"}));
}

TEST(XiDialog, CaptionsAreResetWhenTheBoxEndsByAnError) {
  TScriptedMessages script;  // no answers: showing a box throws
  TXiDialog dialog(&script);
  dialog.ButtonYes = "Move";
  dialog.ButtonOk = "Go";
  EXPECT_THROW(dialog.ShowYesNoCancelBox("What now?"), std::runtime_error);
  EXPECT_EQ(dialog.ButtonYes, "Yes");
  EXPECT_EQ(dialog.ButtonOk, "Ok");

  TXiDialog unattached;  // no presenter at all
  unattached.ButtonNo = "Keep";
  EXPECT_THROW(unattached.ShowYesNoBox("Save?"), std::logic_error);
  EXPECT_EQ(unattached.ButtonNo, "No");
}

// A message quoting a damaged file shows a person readable words: each
// control character and each byte of no UTF-8 character is a "?", and so is
// each byte of a symbol no font draws as a letter (private use, in the
// basic plane and in the two planes of its own; a noncharacter) or one that
// turns the words around (a direction control); the line ends, letters of
// any language, the symbols beside those and the quoted words stay.
TEST(XiDialog, AMessageShowsStrayBytesAsQuestionMarks) {
  const struct {
    std::string message, shown;
  } cases[] = {
      {"Plain words, \"Red Oak\".", "Plain words, \"Red Oak\"."},
      {"Two lines:\r\rthe second.\n", "Two lines:\r\rthe second.\n"},
      {"Caf\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d \xf0\x9f\x94\xa8", "Caf\xc3\xa9 \xe2\x80\x9cq\xe2\x80\x9d \xf0\x9f\x94\xa8"},
      {std::string("Oak\0Ash\x01\x7f\t.", 11), "Oak?Ash???."},
      {"line \"\x9c\xff\xc3\", end", "line \"???\", end"},
      {"C1 \xc2\x85 overlong \xc0\xaf surrogate \xed\xa0\x80", "C1 ?? overlong ?? surrogate ???"},
      // U+E000 and U+F8FF, the first and last of the basic plane's private use.
      {"Oak \xee\x80\x80-3/4 \xef\xa3\xbf.", "Oak ???" "-3/4 ???."},
      // U+F0000 and U+10FFFD, the planes of private use.
      {"\"\xf3\xb0\x80\x80\xf4\x8f\xbf\xbd\"", "\"????????\""},
      // U+FDD0, U+FDEF, U+FFFE, U+FFFF, U+1FFFE, U+10FFFF: noncharacters.
      {"\xef\xb7\x90 \xef\xb7\xaf \xef\xbf\xbe \xef\xbf\xbf \xf0\x9f\xbf\xbe \xf4\x8f\xbf\xbf",
       "??? ??? ??? ??? ???? ????"},
      // U+202E and U+2067 would show the words after them backwards.
      {"line \"\xe2\x80\xae" "evaS\xe2\x81\xa7\"", "line \"???evaS???\""},
      // Their neighbours are letters and signs: U+D7FB, U+F900, U+FDCF, U+FDF0,
      // U+FFFD, and U+202F beside U+202E.
      {"\xed\x9f\xbb \xef\xa4\x80 \xef\xb7\x8f \xef\xb7\xb0 \xef\xbf\xbd \xe2\x80\xaf",
       "\xed\x9f\xbb \xef\xa4\x80 \xef\xb7\x8f \xef\xb7\xb0 \xef\xbf\xbd \xe2\x80\xaf"},
  };
  TScriptedMessages script;
  TXiDialog dialog(&script);
  for (const auto& c : cases) {
    script.Answers = {TBoxButton::Ok};
    dialog.ShowErrorBox(c.message);
    EXPECT_EQ(script.Shown.back().Message, c.shown);
  }
}

TEST(XiDialog, GeometryAndColoursAsData) {
  TXiDialog dialog;
  dialog.DialogWidth = 430;
  TMessageBoxLayout yesNo = dialog.MakeLayout(TBoxKind::Question, "A long message that wraps inside the label.");
  EXPECT_EQ(yesNo.Width, 430);
  EXPECT_EQ(yesNo.Height, 165);
  EXPECT_EQ(yesNo.ClientWidth, 424);
  EXPECT_EQ(yesNo.ClientHeight, 140);
  EXPECT_EQ(yesNo.Icon, (TRect{15, 15, 32, 32}));
  EXPECT_EQ(yesNo.Text, (TRect{60, 15, 430 - 25 - 60, 165 - 75 - 15}));
  ASSERT_EQ(yesNo.Buttons.size(), 2u);
  const int top = 140 - 25 - 17;
  EXPECT_EQ(yesNo.Buttons[0].Bounds, (TRect{212 - 74 - 7, top, 75, 25}));
  EXPECT_EQ(yesNo.Buttons[1].Bounds, (TRect{212 + 7, top, 75, 25}));

  TMessageBoxLayout three = dialog.MakeLayout(TBoxKind::ThreeWay, "?");
  ASSERT_EQ(three.Buttons.size(), 3u);
  EXPECT_EQ(three.Buttons[0].Bounds.Left, 212 - 74 - 50);
  EXPECT_EQ(three.Buttons[1].Bounds.Left, 212 - 37 - 1);
  EXPECT_EQ(three.Buttons[2].Bounds.Left, 212 + 50);
  for (std::size_t i = 1; i < three.Buttons.size(); ++i)
    EXPECT_LT(three.Buttons[i - 1].Bounds.Right(), three.Buttons[i].Bounds.Left);

  // Without a skin: the panel scheme's row and black text; with one: the skin's.
  dialog.Schemes.SetDialogScheme(TDialogScheme::dsSky);
  TMessageBoxLayout plain = dialog.MakeLayout(TBoxKind::Information, "x");
  EXPECT_EQ(plain.Panel, (TPanelColours{16777215, 16769217, 15767117, 11753728}));
  EXPECT_EQ(plain.TextColour, 0u);
  dialog.Schemes.SetDialogScheme(TDialogScheme::dsCustom);  // keeps the current colours
  EXPECT_EQ(dialog.Schemes.PanelColours(), plain.Panel);

  TSkinColours skin;
  skin.Panel = {1, 2, 3, 4};
  skin.Text = 0x00FF00;
  dialog.Gradient = &skin;
  TMessageBoxLayout skinned = dialog.MakeLayout(TBoxKind::Error, "x");
  EXPECT_EQ(skinned.Panel, skin.Panel);
  EXPECT_EQ(skinned.TextColour, 0x00FF00u);
}

}  // namespace
}  // namespace trevona

/*
 * Builds and shows the program's message boxes. TXiDialog turns its public fields (titles, icons,
 * captions, size, position, font, colours) into a TMessageBoxLayout. It hands the layout to a
 * presenter, its own or else the process-wide default, and records which button ended the box in
 * Yes, Cancel and No. Caption overrides and FocusNo are reset after every box. MayDropUnsavedWork
 * builds the save-or-drop question on ShowYesNoBox, and TScriptedMessages answers boxes from a
 * queue so tests run without a person.
 */
#include "dialogs/XiDialog.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Files.h"

namespace trevona {

namespace {
// Not owned; it starts null, so a TXiDialog without its own presenter throws until one is set.
IMessagePresenter* gDefaultPresenter = nullptr;

// Used only to name the box in the exception ShowBox throws; a value outside the enum gives an
// empty name.
const char* KindName(TBoxKind kind) {
  switch (kind) {
    case TBoxKind::Information: return "information";
    case TBoxKind::Question: return "yes/no";
    case TBoxKind::ThreeWay: return "yes/no/cancel";
    case TBoxKind::Error: return "error";
    case TBoxKind::Warning: return "warning";
  }
  return "";
}
}  // namespace

// Returns the presenter it replaces, so a caller can put it back afterwards.
IMessagePresenter* SetDefaultMessagePresenter(IMessagePresenter* presenter) {
  IMessagePresenter* old = gDefaultPresenter;
  gDefaultPresenter = presenter;
  return old;
}
IMessagePresenter* DefaultMessagePresenter() { return gDefaultPresenter; }

// ShowBox calls this after every box, so a caption changed by a caller applies to one box only.
void TXiDialog::ResetButtonCaptions() {
  ButtonOk = "Ok";
  ButtonYes = "Yes";
  ButtonNo = "No";
  ButtonCancel = "Cancel";
}

TMessageBoxLayout TXiDialog::MakeLayout(TBoxKind kind, const std::string& message) const {
  TMessageBoxLayout box;
  box.Kind = kind;
  box.IconKind = kind == TBoxKind::Information                                ? IconOkKind
                 : kind == TBoxKind::Question || kind == TBoxKind::ThreeWay ? IconYesNoKind
                                                                            : kind;
  // A message may quote a damaged file: what it shows is readable whatever
  // bytes the file held.
  box.Message = PrintableText(message);
  switch (kind) {
    case TBoxKind::Information: box.Caption = TitleOk; box.IconFile = IconOk; break;
    case TBoxKind::Question:
    case TBoxKind::ThreeWay: box.Caption = TitleYesNo; box.IconFile = IconYesNo; break;
    case TBoxKind::Error: box.Caption = TitleError; box.IconFile = IconError; break;
    case TBoxKind::Warning: box.Caption = TitleWarning; box.IconFile = IconWarning; break;
  }
  box.Width = DialogWidth;
  box.Height = DialogHeight;
  box.Centred = DialogCenter;
  box.Left = DialogLeft;
  box.Top = DialogTop;
  // With the default size, the client area is 400 - 6 = 394 by 165 - 19 - 6 = 140. The max(0, …)
  // calls keep every size non-negative for a very small dialog.
  box.ClientWidth = std::max(0, DialogWidth - 2 * FrameBorder);
  box.ClientHeight = std::max(0, DialogHeight - CaptionHeight - 2 * FrameBorder);
  box.Icon = {15, 15, IconSize, IconSize};
  // The text starts at x 60, to the right of the 32-pixel icon placed at 15. With the defaults it
  // is 400 - 85 = 315 wide and 165 - 90 = 75 high.
  box.Text = {60, 15, std::max(0, DialogWidth - 25 - 60), std::max(0, DialogHeight - 75 - 15)};
  box.Font = DialogFont;

  const TDialogColours colours = Schemes.Resolve(Gradient);
  box.TextColour = Gradient ? Gradient->Text : 0;
  box.Panel = colours.Panel;
  box.ButtonColours = colours.Buttons;

  // Buttons sit 17 pixels above the client bottom: 140 - 25 - 17 = 98 with the defaults.
  const int top = box.ClientHeight - ButtonHeight - 17;
  const int middle = box.ClientWidth / 2;
  auto button = [&](TBoxButton which, const std::string& caption, int left) {
    box.Buttons.push_back({which, caption, {left, top, ButtonWidth, ButtonHeight}});
  };
  // With the defaults, middle is 197 and okLeft is 197 - 37 - 1 = 159, since ButtonWidth / 2 is 37
  // in integer division.
  const int okLeft = middle - ButtonWidth / 2 - 1;
  if (kind == TBoxKind::Question || kind == TBoxKind::ThreeWay) {
    // A question box puts Yes at 197 - 74 - 7 = 116 and No at 204. A three-way box puts Yes at 73,
    // the middle button at 159 and No at 247, so the middle button fits between them.
    const int gap = kind == TBoxKind::Question ? 7 : 50;
    button(TBoxButton::Yes, ButtonYes, middle - 2 * (ButtonWidth / 2) - gap);
    // The middle button is TBoxButton::Ok under the ButtonCancel caption, so pressing it sets
    // Cancel.
    if (kind == TBoxKind::ThreeWay) button(TBoxButton::Ok, ButtonCancel, okLeft);
    button(TBoxButton::No, ButtonNo, middle + gap);
  } else {
    button(TBoxButton::Ok, ButtonOk, okLeft);
  }
  // Every kind adds at least one button, so front() is valid: Yes for the question kinds, Ok for
  // the others.
  box.Focused = box.Buttons.front().Button;
  if (FocusNo && (kind == TBoxKind::Question || kind == TBoxKind::ThreeWay)) box.Focused = TBoxButton::No;
  return box;
}

void TXiDialog::ShowBox(TBoxKind kind, const std::string& message) {
  // Captions and the focus set by a caller last for exactly one box, however
  // the box ends.
  struct ResetCaptions {
    TXiDialog& dialog;
    ~ResetCaptions() {
      dialog.ResetButtonCaptions();
      dialog.FocusNo = false;
    }
  } reset{*this};

  // The dialog's own presenter is used first, then the process-wide default.
  IMessagePresenter* presenter = Presenter_ ? Presenter_ : DefaultMessagePresenter();
  if (!presenter)
    throw std::logic_error(std::string("No window can show the ") + KindName(kind) + " box \"" + message + "\".");
  const TMessageBoxLayout box = MakeLayout(kind, message);
  const TBoxButton pressed = presenter->ShowBox(box);
  // A box closed without a button returns None and leaves all three flags false. Cancel means the
  // Ok-kind button closed the box, whatever its caption. If the presenter throws, the flags keep
  // the previous box's values.
  Yes = pressed == TBoxButton::Yes;
  Cancel = pressed == TBoxButton::Ok;
  No = pressed == TBoxButton::No;
}

bool TXiDialog::ShowOkBox(const std::string& message) {
  ShowBox(TBoxKind::Information, message);
  return Cancel;
}

bool TXiDialog::ShowYesNoBox(const std::string& message) {
  ShowBox(TBoxKind::Question, message);
  return Yes;
}

// FocusNo comes from KeptOut, and ShowBox clears it after this one box. On Yes, an empty Save
// counts as not saved. The command goes on only when AfterSave is GoesOnWhenSaved and the save
// returned true; StopsTheCommand returns false even after a good save.
bool MayDropUnsavedWork(TXiDialog& dialog, const TUnsavedWork& work) {
  dialog.FocusNo = work.KeptOut;
  if (dialog.ShowYesNoBox(work.Question)) {
    const bool saved = work.Save && work.Save();
    return work.AfterSave == TAfterSave::GoesOnWhenSaved && saved;
  }
  // dialog.No, not the false from ShowYesNoBox, tells a No apart from a box closed without an
  // answer, which stops the command and leaves the work untouched.
  if (!dialog.No) return false;
  if (work.Drop) work.Drop();
  return true;
}

bool TXiDialog::ShowYesNoCancelBox(const std::string& message) {
  ShowBox(TBoxKind::ThreeWay, message);
  return Yes;
}

bool TXiDialog::ShowErrorBox(const std::string& message) {
  ShowBox(TBoxKind::Error, message);
  return Cancel;
}

bool TXiDialog::ShowWarningBox(const std::string& message) {
  ShowBox(TBoxKind::Warning, message);
  return Cancel;
}

// The box is recorded before the answer is checked, so Shown also holds a box whose missing or
// wrong answer threw.
TBoxButton TScriptedMessages::ShowBox(const TMessageBoxLayout& box) {
  Shown.push_back(box);
  if (Answers.empty())
    throw std::runtime_error("A message box was shown but the script has no answer for it: \"" + box.Message + "\"");
  const TBoxButton answer = Answers.front();
  Answers.pop_front();
  // Any answer other than None must match a button of this box. In the three-way box, Ok is the
  // answer that presses the middle Cancel button.
  if (answer == TBoxButton::None) return answer;  // closed by its frame
  const bool onBox = std::any_of(box.Buttons.begin(), box.Buttons.end(),
                                 [&](const TBoxButtonLayout& b) { return b.Button == answer; });
  if (!onBox) throw std::logic_error("The scripted answer names a button the box does not have: \"" + box.Message + "\"");
  return answer;
}

}  // namespace trevona

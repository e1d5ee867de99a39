#pragma once
// The program's message boxes: information, yes/no, yes/no/cancel, error and
// warning. TXiDialog decides captions, buttons, geometry, colours and the
// outcome; a presenter shows the box. The program's presenter is a Qt
// window; tests use TScriptedMessages, which answers from a script.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/MessageBoxes.h"
#include "dialogs/SkinColours.h"

namespace trevona {

enum class TBoxKind { Information, Question, ThreeWay, Error, Warning };

// The three buttons a box can have. OkButton is captioned ButtonCancel in
// the three-way box. None: the box was closed without a button.
enum class TBoxButton { Ok, Yes, No, None };

struct TRect {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  int Right() const { return Left + Width; }
  int Bottom() const { return Top + Height; }
  bool operator==(const TRect&) const = default;
};

struct TFontChoice {
  std::string Name = "MS Sans Serif";
  int PointSize = 8;
};

struct TBoxButtonLayout {
  TBoxButton Button = TBoxButton::Ok;
  std::string Caption;
  TRect Bounds;
};

// Everything a presenter needs to draw one box. Coordinates are in the
// box's client area.
struct TMessageBoxLayout {
  TBoxKind Kind = TBoxKind::Information;
  std::string Caption;
  std::string Message;
  std::string IconFile;  // empty: the standard icon of IconKind
  TBoxKind IconKind = TBoxKind::Information;  // whose standard icon is shown
  int Width = 400, Height = 165;  // outer size
  // Centred on the screen, or with its frame's top-left at (Left, Top) in
  // screen coordinates, kept on the screen.
  bool Centred = true;
  int Left = 0, Top = 0;
  int ClientWidth = 0, ClientHeight = 0;
  TRect Icon;
  TRect Text;  // the message wraps inside it; the box does not grow
  std::vector<TBoxButtonLayout> Buttons;  // left to right
  // The button that has the focus as the box opens, which Enter answers.
  TBoxButton Focused = TBoxButton::Ok;
  TFontChoice Font;
  TColour TextColour = 0;
  TPanelColours Panel;
  TButtonColours ButtonColours;
};

// Shows boxes. ShowBox returns the button that closed the box.
// ShowStandardMessage is the plain platform information message.
class IMessagePresenter {
 public:
  virtual ~IMessagePresenter() = default;
  virtual TBoxButton ShowBox(const TMessageBoxLayout& box) = 0;
  virtual void ShowStandardMessage(const std::string& text) = 0;
};

// The presenter used by every TXiDialog without its own. Returns the old one.
IMessagePresenter* SetDefaultMessagePresenter(IMessagePresenter* presenter);
IMessagePresenter* DefaultMessagePresenter();

class TXiDialog : public IMessageBoxes {
 public:
  // Frame of a single-border window with a caption, for the client size.
  static constexpr int FrameBorder = 3;
  static constexpr int CaptionHeight = 19;
  static constexpr int ButtonWidth = 75;
  static constexpr int ButtonHeight = 25;
  static constexpr int IconSize = 32;

  explicit TXiDialog(IMessagePresenter* presenter = nullptr) : Presenter_(presenter) {}

  std::string IconOk, IconYesNo, IconError, IconWarning;  // picture files; empty: standard icons
  // The standard icons of the Ok and yes/no boxes: a box that warns (a file
  // name refused, a file about to be replaced) shows the warning picture.
  TBoxKind IconOkKind = TBoxKind::Information, IconYesNoKind = TBoxKind::Question;
  std::string TitleOk = "User Information.";
  std::string TitleYesNo = "Please Make A Selection.";
  std::string TitleError = "User Error!";
  std::string TitleWarning = "User Warning!";
  std::string TitleProgress = "Download Progress";
  // Where the boxes open: centred on the screen, or, with DialogCenter off,
  // with their top-left at (DialogLeft, DialogTop).
  int DialogTop = 200, DialogLeft = 200;
  int DialogHeight = 165, DialogWidth = 400;
  bool DialogCenter = true;
  std::string ButtonOk = "Ok", ButtonYes = "Yes", ButtonNo = "No", ButtonCancel = "Cancel";
  bool Yes = false;
  bool Cancel = false;
  bool No = false;  // the No button closed the last box (not merely "not Yes")
  // The next yes/no box opens with No, not Yes, under the focus; for that
  // one box only, however it ends.
  bool FocusNo = false;
  TFontChoice DialogFont;
  const TSkinColours* Gradient = nullptr;
  TDialogSchemes Schemes{TDialogScheme::dsMine, TButtonScheme::bsFlatBlue};

  bool ShowOkBox(const std::string& message) override;     // true when the button was pressed
  bool ShowYesNoBox(const std::string& message) override;  // Yes
  bool ShowYesNoCancelBox(const std::string& message);  // Yes; the middle button sets Cancel
  bool ShowErrorBox(const std::string& message) override;    // Cancel
  bool ShowWarningBox(const std::string& message) override;  // Cancel
  void ResetButtonCaptions();

  // The box of a kind as it would be shown now.
  TMessageBoxLayout MakeLayout(TBoxKind kind, const std::string& message) const;

  void SetPresenter(IMessagePresenter* presenter) { Presenter_ = presenter; }

 private:
  void ShowBox(TBoxKind kind, const std::string& message);
  IMessagePresenter* Presenter_;
};

// What a Yes to the question before unsaved work is dropped does to the
// command that asked, once the save has run: some commands stop there (the
// person sees what was saved before going on), others go on when the save
// held (the project is left, the program ends).
enum class TAfterSave { StopsTheCommand, GoesOnWhenSaved };

// Unsaved work a command is about to drop (the cabinet in the editor, the
// open project), the question that names it and what each answer does.
struct TUnsavedWork {
  std::string Question;
  std::function<bool()> Save;  // true when the work is safe
  TAfterSave AfterSave = TAfterSave::StopsTheCommand;
  // On No: the work goes back to what its files hold, so nothing asks
  // about it again. Empty where the command replaces it anyway.
  std::function<void()> Drop;
  // The person kept this work out once already (No to the same question):
  // the question opens with No under the focus, so that a stray Enter
  // keeps it out again rather than saving it.
  bool KeptOut = false;
};

// Asks before `work` is dropped. Yes saves, then the command stops or goes
// on as `AfterSave` says; No drops the work and the command goes on; a box
// closed without an answer (Escape, its close box) stops the command and
// keeps the work as it is. True: the command goes on.
bool MayDropUnsavedWork(TXiDialog& dialog, const TUnsavedWork& work);

// Answers boxes from a list of buttons, in order, and records every box.
// A box with no answer left throws, so a test never waits for a person.
class TScriptedMessages : public IMessagePresenter {
 public:
  std::deque<TBoxButton> Answers;
  std::vector<TMessageBoxLayout> Shown;
  std::vector<std::string> StandardMessages;

  TBoxButton ShowBox(const TMessageBoxLayout& box) override;
  void ShowStandardMessage(const std::string& text) override { StandardMessages.push_back(text); }
};

}  // namespace trevona

#pragma once
// The one way a command borrows the editor. Every output that shows the
// project's cabinets in the editor one by one (the project lists and DXF
// runs, the quote, the job print, the room build, the saved cabinet Set
// Cabinet In Room takes) holds a loan while it does: the loan keeps the
// editor whole as the person left it (the record and its wood, where it came
// from, the edit kept out by No, the undo steps, the editor state with the
// chosen dimension, the saved copy, the cabinet's name, the status texts and
// check lists, the view) and gives all of it back however the command ends.
// While a loan is held the editor takes no input: what the person types or
// clicks there would go into a cabinet that is not theirs.
#include <functional>
#include <memory>

namespace trevona {

class TCabinetSession;

class TEditorLoan {
 public:
  explicit TEditorLoan(TCabinetSession& session);
  // The editor given back, unless it was already.
  ~TEditorLoan();
  TEditorLoan(const TEditorLoan&) = delete;
  TEditorLoan& operator=(const TEditorLoan&) = delete;

  // The editor given back now: the person's cabinet is shown again as it
  // was when the loan began. Later calls, and the loan's end, do nothing.
  void Return();
  // False once the editor is given back, by Return or because the person
  // took it back for a command of their own (TCabinetSession::TakeBackEditor):
  // a command that goes on in steps stops there.
  bool Held() const { return Held_; }
  // Told once the person took the editor back for a command of their own
  // (TCabinetSession::TakeBackEditor), after every loan is given back: the
  // holder stops there and says so.
  std::function<void()> TakenBack;

 private:
  struct TSnapshot;
  TCabinetSession& Session_;
  std::unique_ptr<TSnapshot> Snapshot_;
  bool Held_ = true;
};

}  // namespace trevona

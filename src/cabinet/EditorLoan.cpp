#include "cabinet/EditorLoan.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "cabinet/CabinetSession.h"
#include "cabinet/PresetBuilder.h"
#include "cabinet/WoodForm.h"

namespace trevona {

struct TEditorLoan::TSnapshot {
  TCabinetRecord Record{}, SavedCopy{}, PresetCopy{};
  std::string Wood;
  TCabinetOrigin Origin;
  std::unique_ptr<TCabinetSession::TKeptEdit> Kept;
  TUndoStore Undo;
  TEditorState State;
  std::string CabinetName;
  std::uint8_t CabinetSaved = 1, FirstEditDone = 0, SelectOnlyMode = 0;
  int ProjectSlot = 0;
  TXiSaveDialog SaveCabinet;
  TSessionControls Controls;
  std::vector<std::function<void()>> Parts;
};

TEditorLoan::TEditorLoan(TCabinetSession& session) : Session_(session), Snapshot_(std::make_unique<TSnapshot>()) {
  // A preset builds only on the cabinet it started on: not on the ones the
  // command shows, nor, after, on the person's as it comes back.
  StopPresetsOn(session);
  TSnapshot& s = *Snapshot_;
  s.Record = session.CurrentCabinet;
  s.SavedCopy = session.SavedCopy_;
  s.PresetCopy = session.PresetCopy_;
  s.Wood = session.Wood_.CurrentWood;
  s.Origin = session.Origin_;
  if (session.Kept_) s.Kept = std::make_unique<TCabinetSession::TKeptEdit>(*session.Kept_);
  s.Undo = session.Interior.UndoStore;
  s.State = session.State();
  s.CabinetName = session.CabinetName;
  s.CabinetSaved = session.CabinetSaved;
  s.FirstEditDone = session.FirstEditDone;
  s.SelectOnlyMode = session.SelectOnlyMode;
  s.ProjectSlot = session.ProjectSlot;
  s.SaveCabinet = session.SaveCabinet;
  s.Controls = session.Controls;
  for (const auto& part : session.EditorParts_) s.Parts.push_back(part.second());
  session.Loans_.push_back(this);
}

TEditorLoan::~TEditorLoan() { Return(); }

void TEditorLoan::Return() {
  if (!Held_) return;
  Held_ = false;
  TCabinetSession& e = Session_;
  // A loan taken after this one ends first: what it would give back is the
  // command's, not the person's.
  while (!e.Loans_.empty() && e.Loans_.back() != this) e.Loans_.back()->Return();
  std::erase(e.Loans_, this);
  TSnapshot& s = *Snapshot_;
  StopPresetsOn(e);
  if (e.Services.CloseDrawers) e.Services.CloseDrawers();
  e.CurrentCabinet = s.Record;
  e.SavedCopy_ = s.SavedCopy;
  e.PresetCopy_ = s.PresetCopy;
  e.Wood_.CurrentWood = s.Wood;
  e.Origin_ = s.Origin;
  e.Kept_ = std::move(s.Kept);
  e.Interior.UndoStore = s.Undo;
  // The view is turned for what it shows now; the person's cabinet turns it
  // back where it differs.
  const std::uint8_t shownCorner = e.State().LoadedCorner45;
  e.State() = s.State;
  e.State().LoadedCorner45 = shownCorner;
  e.ShowViewAndWood(false);
  e.RebuildCabinetModel();
  e.State().CurrentDimension = s.State.CurrentDimension;
  e.State().DimensionItem = s.State.DimensionItem;
  e.CabinetName = s.CabinetName;
  e.CabinetSaved = s.CabinetSaved;
  e.FirstEditDone = s.FirstEditDone;
  e.SelectOnlyMode = s.SelectOnlyMode;
  e.ProjectSlot = s.ProjectSlot;
  e.SaveCabinet = s.SaveCabinet;
  // The texts and lists of the editor as the person left them; the lists
  // of files and projects are the program's and stay as they now are.
  TSessionControls now = std::move(e.Controls);
  e.Controls = std::move(s.Controls);
  e.Controls.Caption = std::move(now.Caption);
  e.Controls.LibraryListing = std::move(now.LibraryListing);
  e.Controls.LibraryIndex = now.LibraryIndex;
  e.Controls.LibraryEnabled = now.LibraryEnabled;
  e.Controls.LibraryHint = std::move(now.LibraryHint);
  e.Controls.QuickSaveHint = std::move(now.QuickSaveHint);
  e.Controls.ProjectListing = std::move(now.ProjectListing);
  e.Controls.ProjectIndex = now.ProjectIndex;
  for (const auto& part : s.Parts) part();
}

void TCabinetSession::TakeBackEditor() {
  // The holders are told once the person's cabinet is back whole: one may
  // end its loan, or say so in a box, as it is told.
  std::vector<std::function<void()>> told;
  for (TEditorLoan* loan : Loans_)
    if (loan->TakenBack) told.push_back(loan->TakenBack);
  while (!Loans_.empty()) Loans_.front()->Return();
  for (const auto& tell : told) tell();
}

}  // namespace trevona

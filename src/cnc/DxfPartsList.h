#pragma once
// The parts list of a DXF run: one line per part file, held in memory and
// appended to the list file in large writes (a write per line cost as much
// as a part file).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "cnc/DxfRunFiles.h"

namespace trevona {

struct TWoodDims;

// A parts-list field: "," becomes ";", a line break a blank.
std::string ListField(std::string_view text);

class TDxfPartsList {
 public:
  TDxfPartsList() = default;
  ~TDxfPartsList() { CloseFile(); }
  TDxfPartsList(const TDxfPartsList&) = delete;
  TDxfPartsList& operator=(const TDxfPartsList&) = delete;

  // The line of a part file: its name, the part's width, length and
  // thickness, its stock, its cabinet number ("A" and 1-based) and the
  // cabinet's and project's names. The stock is the material folder's name
  // ("Oak-0.75"), the same in every unit mode, so the nesting finds the
  // folder whatever mode the list was written in. The sizes are written
  // as they were stored, as the cut list writes them (22.622, not the
  // float's binary tail 22.6219997406006); the nesting takes them as the
  // part's rectangle, and the part file's outline keeps its own numbers.
  static std::string Line(std::string_view fileName, const TWoodDims& part, std::string_view stock,
                          std::string_view cabinet, std::string_view project);
  // The same into `line`, its room kept for the next: a run makes one a
  // part. The fields after the sizes are those of the part before but
  // where one of them changed (a cabinet's parts come one after another),
  // and are made again only then.
  void LineInto(std::string& line, std::string_view fileName, const TWoodDims& part, std::string_view stock,
                std::string_view cabinet, std::string_view project);

  // The list file the lines held belong to.
  const std::string& Path() const { return Path_; }
  // Lines from now on belong to the list at `path`; call Flush first, as
  // the lines held for the previous list are no longer written.
  void SwitchTo(const std::string& path);
  // Holds a line for the list; true when so much waits that it is time to
  // Flush.
  bool Add(std::string_view line);
  // `folder` below is the list's folder as the run opened it: the list is
  // opened, made and renamed by its name in that folder only, so a link at
  // the folder's name put elsewhere meanwhile is never followed. -1 when
  // the run has no such folder open: nothing is written then.
  // Appends the lines not yet written to the list file. False when the
  // write failed: a list that cannot take its lines whole (a full disk, a
  // limit on file size) is removed, so no list cut in the middle of a line,
  // or lacking lines, stays under its name, and no line goes to it for the
  // rest of the run (false from then on).
  bool Flush(int folder);
  // Writes the list whole again when its file is gone (its folder went
  // during the run); false when that write failed, and the list is lost.
  bool RewriteIfGone(int folder);
  // The list is not to be written this run (the run's record could not
  // name it): as after a failed write, a file of it this run made is
  // removed from `folder`, and its lines are only here (Lost).
  void Abandon(int folder);
  // True while lines wait to be written.
  bool Waiting() const { return Written_ < Text_.size(); }
  // True once the list was lost this run (Flush, RewriteIfGone): it is not
  // on disk, and its lines are only here.
  bool Lost() const { return Lost_; }
  // The list's lines since the last clearing, as the file holds them when
  // it is whole.
  const std::string& Text() const { return Text_; }
  // Drops every line held and closes the list file.
  void Clear();
  // Why the last write of the list that failed failed.
  const TWriteFailure& Failure() const { return Failure_; }
  // Called with the identity of the list's file (IdentityField) each time
  // the run makes it, before a line goes in.
  std::function<void(std::string_view)> Made;

 private:
  void CloseFile();
  // The list's file name in its folder.
  std::string Name() const;
  // After a write of the list failed: the file this run made is removed
  // from `folder` (only while its name is still that file), and the list is
  // lost for the run.
  void Lose(int folder);

  int Fd_ = -1;                 // the list file, appended to
  std::string Path_;            // the list the lines below belong to
  std::string Text_;            // the list's lines since the last clearing
  std::size_t Written_ = 0;     // how much of Text_ is on disk
  bool Lost_ = false;           // a write failed this run: the list is not on disk
  bool OnDisk_ = false;         // lines of the list went to its file this run
  TWriteFailure Failure_;
  // The fields after the sizes of the line LineInto made last, and what
  // they were made from.
  struct TTail {
    std::string Stock, Cabinet, Project;
    long long Count = -1;
    std::string Text;
  } Tail_;
};

}  // namespace trevona

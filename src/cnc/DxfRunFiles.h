#pragma once
// The files a DXF run writes: each written whole, the list of what the run
// wrote (so the next run or a clearing can delete it), the previous run's
// output still due to go, and the stamps of the sheet part files the nesting
// reads back.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Files.h"

namespace trevona {

// What a written file looked like on disk right after its write.
struct TFileStamp {
  std::uint64_t Inode = 0;
  std::int64_t Size = -1;
  std::int64_t ModifiedSeconds = 0;
  std::int64_t ModifiedNanoseconds = 0;
  bool operator==(const TFileStamp&) const = default;
};
// The stamp of the file at `path` now; the default stamp when there is none.
TFileStamp FileStampOf(const std::string& path);


// How a file is written (WriteWholeFile). Each goes through a new temporary
// file and a rename.
enum class TWriteMode {
  Safe,     // whatever is at the name stays until the new file takes its place
  Fresh,    // new in a folder this run cleared
  Replace,  // the previous run's file of this name, due to go: removed first
};
// Writes a file whole, so a failed write never leaves half a drawing; the
// file's state after the write goes to `stamp` when asked for.
bool WriteWholeFile(const std::string& path, std::string_view bytes, TWriteMode mode, TFileStamp* stamp = nullptr);
// The same for the file `name` in the open folder `folder`.
bool WriteWholeFileIn(int folder, const std::string& name, std::string_view bytes, TWriteMode mode,
                      TFileStamp* stamp = nullptr);

// Why a file of a run was not written: the system's error, and whether it
// came as the file was made in its folder (a folder that may not be written
// in) or as it was written and put in place (a full disk, a file the system
// holds).
struct TWriteFailure {
  TWriteFailure() = default;
  TWriteFailure(int error, bool making, std::string in = {}) : Error(error), Making(making), In(std::move(in)) {}
  int Error = 0;
  bool Making = false;
  // The folder the refusal names where it is not the file's own (the
  // output folder, where the run's record could not be made); empty: the
  // file's.
  std::string In;
  // The sentence that closes a refusal (FolderWriteReason, FileWriteReason);
  // empty when no error is known.
  std::string Reason(const std::string& path) const;
};

// The temporary `tmp` of the open folder `folder`, just made and open at
// `fd` (OpenTemporaryIn), written whole with `bytes`, closed and put in
// place as the file `name`; taken out again where that fails, and what
// stopped it goes to `failure` and errno. The file's state after the write
// goes to `stamp` when asked for.
bool PutTemporaryInPlace(int folder, int fd, const std::string& tmp, const std::string& name, std::string_view bytes,
                         TFileStamp* stamp = nullptr, TWriteFailure* failure = nullptr);

// What a run keeps of a file it wrote (TDxfRunFiles::WritePartFile).
enum class TKeep {
  Nothing,
  // Its bytes and its identity: a sheet, a reverse-side part file, which a
  // nest's save copies while the file at its name is still that file and
  // holds them.
  Copy,
  // Its bytes and its stamp: a sheet part, which the nesting reads while the
  // file on disk is still that write.
  Bytes,
};

// A file as a run asked for it again (TDxfRunFiles::ReadAsWritten).
enum class TWrittenState {
  AsWritten,   // the file at its name is the one the run wrote
  NotWritten,  // the run did not write it (its write failed, or it is none of the run's)
  Changed,     // another file stands at its name now, or the file was changed
  Gone,        // nothing stands at its name now
};

// What EnsureMaterialFolder found.
enum class TFolderState {
  Ready,    // there, or made
  Failed,   // cannot be made
  Outside,  // resolves outside the output folder (a link): refused
  Unnamed,  // not there, and not made: the run's record could not name it
};

// What the output folder is taken for (TDxfRunFiles::Claim).
enum class TClaimFor {
  Clearing,  // the previous run's files removed: a missing folder stays missing
  Run,       // a run's files written: a missing folder is made
};

// The moments of a claim of the output folder (TDxfRunFiles::Claim) at
// which tests stand two copies side by side.
enum class TClaimMoment {
  FolderFoundFree,  // the first look found no other copy holding it
  RecordMade,       // this copy's record is there, the second look next
  LookedAgain,      // the second look taken, nothing done on it yet
};
// `step` runs at each moment of every claim; an empty function takes it away.
void SetAtClaimMoment(std::function<void(TClaimMoment)> step);

class TDxfRunFiles {
 public:
  TDxfRunFiles() = default;
  ~TDxfRunFiles();
  TDxfRunFiles(const TDxfRunFiles&) = delete;
  TDxfRunFiles& operator=(const TDxfRunFiles&) = delete;

  std::vector<std::string> FileList;     // every file written since the last clearing
  std::vector<std::string> FolderList;   // folder of every part file written
  std::vector<std::string> ReverseList;  // reverse-side part files
  std::int32_t PartFileCount = 0;        // part files since the last clearing
  std::int32_t WrittenPartFiles = 0;     // of them, the ones written

  // Makes the output folder `out` unless this run has found or made it
  // already; with `once` false it is looked at every time and not taken as
  // known. False when it cannot be made. The folder, which may be a link,
  // is opened when it is first met, and the run's material folders are
  // found in the folder opened then.
  bool EnsureOutputFolder(const std::string& out, bool once);
  // The output folder `out` as this run opened it (EnsureOutputFolder,
  // ReopenFolderOf); -1 when the run has no output folder of that name open.
  int OutputFolderFd(std::string_view out) const {
    return !OpenedOutput_.empty() && out == OpenedOutput_ ? OutputFd_ : -1;
  }
  // Opens (and makes) a material folder of the output folder once a run,
  // `folder` being the output folder's path, "/" and the material folder's
  // name. The part files of the run go into the folder opened here, whatever
  // stands at its name later. Nothing is made or written where the folder
  // resolves outside the output folder.
  TFolderState EnsureMaterialFolder(const std::string& folder);
  // Writes the part file `path` (WriteWholeFile) into its material folder
  // as EnsureMaterialFolder opened it, or a sheet file into the output
  // folder as EnsureOutputFolder opened it. False when it was not written
  // (LastFailure says why). Every file is named in the run's record before
  // it is written, and its identity written there as soon as it stands at
  // its name (RemoveUnfinishedRun clears it after a program that did not
  // end, and nothing else); one the record cannot name is not written
  // (StoppedWriting). A part file new in a cleared folder, or in place of
  // the previous run's (Fresh, Replace), is made under its own name once the
  // record names it; where the name is taken after all, it goes through a
  // temporary file as Safe. What `keep` asks is kept of the file written
  // (ReadAsWritten, KeptBytes); a file not written keeps nothing.
  bool WritePartFile(const std::string& path, std::string_view bytes, TWriteMode mode, TKeep keep = TKeep::Nothing);
  // Why the last write of WritePartFile that failed failed.
  const TWriteFailure& LastFailure() const { return Failure_; }
  // The bytes of the file `path` as this run wrote it and kept it
  // (TKeep::Copy or Bytes), looked at in its folder as the run opened it,
  // never through a link at its name, and only while the file there is
  // still the one this run wrote (its identity, and the bytes it holds; or
  // its stamp). Nothing otherwise, and `state` says why. A nest's save and its window take a
  // sheet from here alone, so a file the run did not write (an old sheet
  // left at the name by a write that failed) is never taken for the run's.
  std::optional<std::string> ReadAsWritten(const std::string& path, TWrittenState* state = nullptr) const;
  // The bytes this run wrote as the file `path` and kept (TKeep::Copy),
  // whatever stands at its name now; nothing for a file it did not keep so.
  std::optional<std::string> WrittenBytes(const std::string& path) const;
  // Reads the part file `path` in its folder as the run opened it, never
  // through a link at its name; by its path where the run has not opened
  // its folder.
  std::optional<std::string> ReadPartFile(const std::string& path) const;
  // After a part file's write failed: where the material folder of `path`
  // (the output folder perhaps with it) went during the run, it is made and
  // opened again, as EnsureMaterialFolder would (Ready). Failed when the
  // folder opened is still at its name, or cannot be made; Outside when a
  // link leading outside stands there now.
  TFolderState ReopenFolderOf(const std::string& path);

  // True once after the output folder was made again during the run
  // (EnsureMaterialFolder, ReopenFolderOf): what the run keeps in it, the
  // parts list, must be written there again.
  bool TakeOutputRemade() { return std::exchange(OutputRemade_, false); }

  // True when a part file in `out` is new there: this run cleared it.
  bool IsFreshIn(const std::string& out) const { return out == ClearedFolder_; }
  // How the file at `path` is written: through a temporary file unless it
  // is `fresh`; the previous run's file of its name is written over. It is
  // this run's once WritePartFile wrote it; till then it goes at the end
  // (RemoveRetired).
  TWriteMode ModeFor(const std::string& path, bool fresh) const;

  // Removes the files of `paths` that this run wrote and that lie inside
  // the output folder `out` (one written through the folder the run opened
  // is removed there; a link at a name goes as a link), and takes them out
  // of FileList: a nest laid out again leaves no sheet of the layout it
  // replaced. Anything else is left where it is.
  void RemoveWritten(const std::string& out, const std::vector<std::string>& paths);

  // The file `path` is not this run's as last kept: its write failed.
  void Forget(const std::string& path);
  // The bytes kept for `path` while the file on disk, in its folder as the
  // run opened it, is still that write.
  std::optional<std::string_view> KeptBytes(const std::string& path) const;

  // Names the file `path` (the parts list) in the run's record before it
  // is first written, so that a clearing of the run takes it too. False
  // when the record cannot name it: it is not to be written.
  bool NoteFile(const std::string& path);
  // Writes `field`, the identity of the file `path` NoteFile named (made
  // now, before a byte goes in), over its field in the run's record, so a
  // clearing after a program that did not end takes that file and no other.
  void SettleNoted(const std::string& path, std::string_view field);

  // True once the run's record could not name a file or folder (it cannot
  // grow: a full disk, a limit on file size): the
  // run writes nothing more until the next run or clearing starts, so a
  // program killed after it leaves no file the next start does not clear.
  bool StoppedWriting() const { return Stopped_; }

  // Deletes the files and the emptied folders of the previous run (and
  // what is left of the one before) that lie inside `out`, and the record
  // that named them.
  void DeleteInside(const std::string& out);
  // Marks the previous run's files and folders inside `out` to go once
  // this run ends, unless it writes them again. A new record names them
  // from the start, so a program killed at any point leaves every file of
  // the last run and of this one named.
  void Retire(const std::string& out);
  // Deletes what Retire marked and this run did not write again; false
  // when one of them could not be removed.
  bool RemoveRetired();
  // Starts the record of a run that writes into `out`, cleared.
  void Reset(const std::string& out);
  // Takes the output folder `out` for a run or a clearing of this program:
  // false, with nothing made or changed there, while another copy of the
  // program holds it (OtherCopiesHolding). Else this program's record in
  // `out` is held from here on (made now where there is none, and the
  // folder with it for a run). Of two copies that take the folder at the
  // same moment, one goes on and the other is turned away; a copy waits a
  // fraction of a second at most for that.
  bool Claim(const std::string& out, TClaimFor purpose);
  // Lets the output folder go after a run that made nothing there: the
  // record Claim made, naming no file, is removed.
  void ReleaseIfUnused();

 private:
  // `made` is set when the folder was made here; one not there is named in
  // the run's record before it is made (Unnamed when it cannot be).
  TFolderState OpenMaterialFolder(const std::string& folder, int& fd, bool& made);
  // WritePartFile's write, in the folder of `path` as the run opened it.
  bool WriteInFolder(const std::string& path, std::string_view bytes, TWriteMode mode, TFileStamp* stamp);
  // The same through a temporary file and a rename (Safe).
  bool WriteSafeIn(int folder, const std::string& name, std::string_view bytes, TFileStamp* stamp);
  // Removes each folder of `folders` the program made that `keep` does not
  // hold back, where it is empty; one holding other files stays.
  template <class Hold>
  void RemoveMadeFolders(const std::vector<std::string>& folders, Hold keep);
  // Makes and opens the output folder again where the one the run opened
  // has been removed; false when it was not removed or cannot be made.
  bool RemakeOutputIfRemoved();
  // The folder of the file `path` as the run opened it; -1 when it has not.
  int FolderOf(const std::string& path) const;
  bool OpenOutputFolder(const std::string& out);
  // Names the file `path` in the run's record (kUnfinishedRunRecord) in
  // the output folder, made at the run's first file, with the time before
  // it is made; false when it cannot be, and the file is not written: the
  // run stops writing there.
  bool Record(const std::string& path);
  // Writes `field` (the identity of the file just made, or kNoneMadeField)
  // over the field of the file Record named last.
  void Settle(std::string_view field);
  // The record of the run: a file of a name of its own, locked while this
  // program lives, that names every file the program made in its folder
  // since that folder was last cleared. It stays when the run ends: a
  // program killed after it still leaves its files named.
  struct TRecord {
    int Fd = -1;       // open to write, locked
    int In = -1;       // the folder it lies in
    std::string Name;  // its name there
    // The record mapped, where the file system lets it be: a line goes in
    // by a copy, not by a call. Its file is given room ahead (Room), and
    // Used bytes of it hold lines; the rest reads as zero bytes. Written by
    // plain writes, it holds Used bytes too.
    char* Map = nullptr;
    std::size_t Room = 0, Used = 0;
    bool Named = false;  // it names a file
    // Where the field of the file named last lies in it.
    std::size_t FieldAt = 0;
    // The time it was made, before any file it names: the field of each
    // file until its identity goes there.
    std::string Time;
  };
  // The lines of a record after its first line, as written so far.
  static std::string RecordText(const TRecord& record);
  // Makes a record in the open folder `folder`; false when it cannot.
  bool StartRecord(int folder);
  // Appends `line` to the run's record; false when it is not there, or
  // when it cannot grow: then the record ends on its last whole line.
  bool AppendToRecord(std::string_view line);
  // The record's files are cleared: the record is removed, only where its
  // name is still the file it made.
  static void DropRecord(TRecord& record);
  void DropRecord();
  // Lets go of the record without removing it: files it names are left.
  void LetGoOfRecord();
  // True when the record lies in the open folder `folder`.
  bool RecordIsIn(int folder) const;
  void CloseFolders();

  // Material folders (full paths) made or found this run, each open.
  std::map<std::string, int, std::less<>> KnownFolders_;
  // The one FolderOf found last; end() when none.
  mutable std::map<std::string, int, std::less<>>::const_iterator LastFolder_ = KnownFolders_.cend();
  std::set<std::string> OutsideFolders_;  // material folders refused this run: they lead outside
  std::string OutputChecked_;             // output folder found or made this run
  int OutputFd_ = -1;                     // the output folder OpenedOutput_, opened once a run
  std::string OpenedOutput_;
  TRecord Record_;
  bool RecordRefused_ = false;   // one could not be made this run
  int RecordError_ = 0;          // why
  bool Stopped_ = false;         // the record could not name a file: nothing more is written (StoppedWriting)
  std::string Noted_;            // the file NoteFile named in the record last
  std::size_t NotedAt_ = 0;      // where its field lies in the record
  std::string Name_, RecordLine_;  // the part file's name and its record line, as last written
  bool OutputRemade_ = false;  // the output folder was made again since TakeOutputRemade
  // The previous run's files and folders a run started by Retire has not
  // yet written again (inside the output folder, checked when retired).
  std::unordered_set<std::string> Retired_;
  std::vector<std::string> RetiredFolders_;
  // Material folders (full paths) the program made and has not removed
  // since: a clearing removes only these, and a run's record names them, so
  // a folder of the user's stays whatever was written in it.
  std::set<std::string, std::less<>> MadeFolders_;
  std::string ClearedFolder_;  // output folder the last clearing emptied of its run's files
  // This run's files it keeps (TKeep) as written, by path: each used while
  // the file on disk still has the stamp of that write.
  struct TKeptFile {
    TFileStamp Stamp;       // TKeep::Bytes
    std::string Identity;   // TKeep::Copy
    std::string Bytes;
    bool Stamped = false;   // kept with its stamp (TKeep::Bytes)
  };
  std::string Identity_;  // the identity of the file WriteInFolder wrote last, where it knew it
  std::unordered_map<std::string, TKeptFile> Kept_;
  TWriteFailure Failure_;  // why the last write that failed failed
};

}  // namespace trevona

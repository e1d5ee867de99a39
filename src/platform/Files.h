#pragma once
// File helpers shared by every record and list: whole-file reads, writes that
// go through a temporary file and a rename (a failed write never leaves half a
// file), text lists with CRLF line ends, and fixed-size binary records.
// Which writes are flushed: WriteFileAtomic, WriteTextList and WriteRecordFile
// flush the new file to the disk before the rename and its folder after it,
// so a power loss too leaves the old file or the new one; the records a user
// makes are written so. Output the program makes again (the cut-list CSV,
// saved nests, the screen shot, the cabinet index cache) asks not to be
// flushed (FileDurability.h), and the DXF run's files and the printed PDFs,
// written through OpenTemporaryBeside/In and MoveIntoPlace/In, are not flushed.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/FileDurability.h"

struct stat;

namespace trevona {

namespace fs = std::filesystem;

// Result of a file operation: empty Error means success.
struct FileResult {
  std::string Error;
  explicit operator bool() const { return Error.empty(); }
};

// Reads a regular file whole; nothing for a missing file, a folder, a
// device or a pipe.
std::optional<std::string> ReadWholeFile(const fs::path& path);
// Reads the regular file `name` in the open folder `folder` (AT_FDCWD: a
// path) whole, never through a link at its name; nothing for anything else.
// The number of names the file has goes to `links` when asked for.
std::optional<std::string> ReadWholeFileIn(int folder, const std::string& name, std::uint64_t* links = nullptr);
// Everything the open descriptor `fd` holds from where it stands to its
// end; nothing when a read fails on the way.
std::optional<std::string> ReadToEnd(int fd);
// Size of a regular file; nothing for anything else.
std::optional<std::uintmax_t> RegularFileSize(const fs::path& path);
// The usual message for a file that cannot be read.
std::string CannotReadText(const fs::path& path);
// The usual message for a file that cannot be written.
std::string CannotWriteText(const fs::path& path);
// Replaces the file at `path` with `bytes` through a new temporary file and a
// rename, flushed unless `durability` says the output is made again (above). A file this user may not write (IsReadOnlyFile) is
// not replaced; a replaced file keeps its permission bits, and its owner and
// group where this process may give them (root replacing a user's file). A link at `path`
// is replaced itself, never written through. A folder this user may not
// write in is named as the reason.
FileResult WriteFileAtomic(const fs::path& path, std::string_view bytes,
                           TDurability durability = TDurability::Flushed);

// Files that are read together (parallel lists whose line n describes one
// entry) are replaced as one. Each target of `files`, a plain name in
// `folder`, gets a new temporary file beside it, flushed, as WriteFileAtomic
// writes one; only when all of them are written does the commit record
// `record` (a plain name in `folder`) name every temporary and its target;
// then the renames, and the record goes last. A run that ends before the
// record leaves every file old (and temporaries the start-up cleaning
// removes); one that ends after it leaves the record, and
// FinishReplacement puts the rest in place. Nothing is written when one of
// the targets may not be replaced (read-only, or no regular file). A rename
// that fails after others were made puts the old files back (each keeps a
// second name until the group is whole), the record naming the way back
// first: a failure leaves every file old, and a run that ends on the way
// back leaves them all old or, its way back not yet recorded, all new.
// An entry marked `Removed` is a file of the group that goes: it is removed
// after the renames, while the record still names it.
struct TReplacedFile {
  std::string Name;
  std::string Bytes;
  bool Removed = false;
};
FileResult ReplaceFilesTogether(const fs::path& folder, const std::string& record,
                                const std::vector<TReplacedFile>& files);
// Which file of a group stopped it, the system's error (0 where none), and
// the sentence that closes the refusal (" The disk is full.").
struct TGroupFailure {
  std::string Name;
  int Error = 0;
  std::string Reason;
};
// The same in the open folder `folder` (`shown` names it in the words),
// flushed as `durability` says; a file may lie in a folder of it
// ("Reverse/Door-A1.dxf"), which is never reached through a link. What
// stopped a refused group goes to `failure` when asked for.
FileResult ReplaceFilesTogetherIn(int folder, const fs::path& shown, const std::string& record,
                                  const std::vector<TReplacedFile>& files,
                                  TDurability durability = TDurability::Flushed, TGroupFailure* failure = nullptr);
// The commit record is one of the program's records (MakeOwnRecord, of
// kReplacementKind): made new at `record`, or where anything else stands
// there, at `record` "-1" and so on, and only a record whose first line
// ties it to the program is obeyed or removed (and one an earlier version
// wrote whole at `record` itself). Whatever else stands at those names (a
// person's file, a link, a pipe, a folder) is passed over: never written,
// read as a record or removed, and it blocks no save and no start.
// Completes the replacements that the program's commit records of `record`
// in `folder` name, if a run left any: every temporary still there is
// renamed over its target (or, where the record names the way back, every
// old file put back), then the record is removed. Runs before anything
// reads the files, and before the cleaning of leftover temporaries. No
// record: nothing to do.
FileResult FinishReplacement(const fs::path& folder, const std::string& record);
FileResult FinishReplacementIn(int folder, const fs::path& shown, const std::string& record);
// True when a commit record of the program's of `record` stands in
// `folder`: a replacement a start could not finish waits there.
bool ReplacementWaits(const fs::path& folder, const std::string& record);
// The files of the replacement that the commit record `record` in `folder`
// names, each with the file that holds it as the replacement leaves it: its
// temporary while that is still there, else the target itself (put in place
// before the run ended); an empty path for a file that goes. A start that
// could not finish the replacement reads the group from these, so the files
// read together are one whole group still. Nothing when there is no record,
// or none of this program's.
struct TPendingFile {
  std::string Name;
  fs::path Source;
};
std::optional<std::vector<TPendingFile>> PendingReplacement(const fs::path& folder, const std::string& record);
// Tests end a run at each step that puts a write in place: `step` is called
// before every rename of a temporary file over its target (WriteFileAtomic's,
// MoveIntoPlace's, each of a group's and its record's) and before a commit
// record is removed. An empty function takes the hook away.
void SetBeforeRename(std::function<void()> step);
// Tests end a run just after a temporary file stands at its name, before
// anything is written to it; an empty function takes the hook away.
void SetAfterTemporaryMade(std::function<void()> step);

// Temporary files. Each is made new beside the file it will replace, named
// that file's name + ".tmp" + digits drawn at random, with O_CREAT | O_EXCL |
// O_NOFOLLOW: nothing standing at the name (a link left there on purpose or
// by a run that did not end) is ever opened; another name is drawn instead.
// A name too long for that (a file name holds NAME_MAX bytes) is cut short
// before its extension, which stays.
// The name alone never makes a file one of the program's: a person's
// "Budget.xlsx.tmp43" is named so too. Each temporary is named, before it
// is made, in this program's record of its temporaries in the folder it
// lies in (kTemporaryRecord, "-", the process id and start time, as a
// run's record is named), on one line that once it is made holds its inode
// and birth time (what tells it from a file made at its name later). A
// temporary the record cannot name (a full disk) is not made. The record
// is made new (O_EXCL): where a file stands at its name already, it is left
// untouched and the record is named after it with "-" and a number. The
// record goes once this program has put every temporary of that folder in
// place or removed it. A record is left only by a program that did not end;
// RemoveLeftoverTemporaries takes out what it names, and nothing else.
// Returns the open descriptor (and the name in `tmp`), or -1 with errno set.
int OpenTemporaryBeside(const std::string& target, std::string& tmp);
// Renames `tmp` over `target`; removes `tmp` when that fails.
bool MoveIntoPlace(const std::string& tmp, const std::string& target);
// The same within the open folder `folder`: `target` and `tmp` are names in
// it, so no path is looked up again and a link put in place of the folder's
// name meanwhile is never followed.
// The temporary's identity (IdentityField), as the record names it, goes
// to `identity` when asked for.
int OpenTemporaryIn(int folder, const std::string& target, std::string& tmp, std::string* identity = nullptr);
bool MoveIntoPlaceIn(int folder, const std::string& tmp, const std::string& target);
// Names `tmp` `target` only while nothing stands at that name: a file made
// there meanwhile is someone's and stays. Fails with errno EEXIST and keeps
// `tmp` then, for another name; on any other failure removes `tmp`.
bool MoveToFreeName(const std::string& tmp, const std::string& target);
// Removes the temporary `tmp` of the open folder `folder` (AT_FDCWD: a
// path) that will not be put in place.
void RemoveTemporaryIn(int folder, const std::string& tmp);
// Tells that the temporary `tmp` of `folder` was put in place (renamed by
// the caller) or is gone: it is no longer this program's to clear.
void TemporaryDone(int folder, const std::string& tmp);
// The name each program's record of its temporaries in a folder starts with.
inline constexpr const char* kTemporaryRecord = ".trevona-temporaries";

// A record the program keeps in a folder (of its temporaries there, of a
// DXF run's files) is tied to the program by its first line: the record's
// kind, a tab and the identity of the record's own file (its inode and
// birth time), written through the descriptor that made it new (O_EXCL).
// Only a file that begins so is read as a record, and only such a one is
// removed: a person's file at a record's name, one copied or restored from
// elsewhere (another file), or one cut short before its first line is
// neither. A record of an earlier version, which began with no such line,
// is left as well: nothing in it tells it from a person's file.
inline constexpr std::string_view kTemporariesKind = "Trevona temporaries";
inline constexpr std::string_view kRunRecordKind = "Trevona DXF run";
// The first line of a record of `kind` made new at `fd`; empty when the
// file cannot be told.
std::string RecordFirstLine(std::string_view kind, int fd);
// True when `text`, the bytes of the file open at `fd`, begins with its own
// first line of `kind`; what follows goes to `rest`.
bool IsOwnRecord(std::string_view kind, int fd, std::string_view text, std::string_view* rest = nullptr);
inline constexpr std::string_view kReplacementKind = "Trevona replacement";
inline constexpr std::string_view kSavedNestKind = "Trevona nest files";
inline constexpr std::string_view kNestLockKind = "Trevona nest save";

// The one maker of every record the program keeps in a folder a person
// uses too (the record of its temporaries, a DXF run's record, a commit
// record, a nest folder's record and the lock of its save). A record is
// made new, never opened where anything stands at its name, and tied to
// the program by its first line (RecordFirstLine) before it stands at a
// name at all: where the file system makes a file without a name
// (O_TMPFILE), the first line, `body` and `before` (a lock taken on it)
// go in first and the file is then given its name; a kill meanwhile leaves
// nothing at any name. Elsewhere (a file server) it is made at its name
// (O_CREAT | O_EXCL | O_NOFOLLOW), `before` runs at once, and the lines go
// in after. The names are tried in the order `names` gives them (n = 0, 1,
// ...); one where anything stands already (a person's file, a link, a
// pipe, a folder) is passed over for the next, and an empty name ends the
// search (EEXIST). `body` is flushed to the
// disk, and the folder after the name, when `durability` says so. Returns
// the descriptor, open to read and write, and the name in `name`; -1, errno
// set, when none can be made (or `before` said no).
int MakeOwnRecord(int folder, std::string_view kind, std::string_view body,
                  const std::function<std::string(unsigned)>& names, std::string& name,
                  const std::function<bool(int)>& before = {}, TDurability durability = TDurability::Remade);
// The names a record of `base` takes, in turn: `base`, then `base` "-1",
// "-2" and so on.
std::string OwnRecordName(std::string_view base, unsigned n);
// True when `name` is one of the names a record of `base` takes.
bool IsOwnRecordName(std::string_view base, std::string_view name);
// The records of `kind` this program made in the open folder `folder` at
// the names a record of `base` takes, found by their first line, in the
// order of their numbers. What stands at those names and is no record of
// the program's is passed over.
std::vector<std::string> FindOwnRecords(int folder, std::string_view base, std::string_view kind);
// What follows the first line of the record `name` in the open folder
// `folder`, where it is a plain file of one name that this program made as
// a record of `kind`; its state goes to `st` when asked for. Nothing for
// any other file, never opened through a link or waited on as a pipe.
std::optional<std::string> ReadOwnRecordIn(int folder, const std::string& name, std::string_view kind,
                                           struct stat* st = nullptr);
// Removes the record `name` of `folder` where the file at its name is still
// the one `st` describes (ReadOwnRecordIn), or the one open at `fd`.
void RemoveOwnRecordIn(int folder, const std::string& name, const struct stat& st);
void RemoveOwnRecordAt(int folder, const std::string& name, int fd);
// Tests end a run just after a record's file is made, before its first
// line goes in; an empty function takes the hook away.
void SetAfterRecordMade(std::function<void()> step);
// Tests stand for a file system that makes no file without a name: with
// `missing`, every record is made at its name.
void SetUnnamedFilesMissing(bool missing);
// Each file a record names is named with a field of kRecordField
// characters, filled with spaces, that tells it from any file made at its
// name later: written as the name is, before the file is made, as the time
// before it is made ("-", a tab, seconds "." nanoseconds:
// TimeBeforeMakingField), and written over once the file stands there,
// before a byte goes into it, with the file's identity (IdentityField: its
// inode, a tab, its birth time, or "-" where the file system keeps none);
// kNoneMadeField where none was made.
inline constexpr std::size_t kRecordField = 56;
inline constexpr std::string_view kNoneMadeField = "-\t-";
std::string RecordField(std::string_view field);
std::string TimeBeforeMakingField();
// The same, after the text `to` holds.
void AppendTimeBeforeMaking(std::string& to);
// The identity of the regular file open at `fd`; empty for anything else.
std::string IdentityField(int fd);
// The same into `into`, its room kept for the next.
void IdentityFieldInto(int fd, std::string& into);
// The same written at `out`, which holds kIdentityRoom bytes; its length.
inline constexpr std::size_t kIdentityRoom = 64;
std::size_t IdentityFieldIn(int fd, char* out);
// The same for the file `name` of the open folder `folder` (AT_FDCWD: a
// path), never through a link at its name.
std::string IdentityField(int folder, const std::string& name);
// True when the file `name` of the open folder `folder` (AT_FDCWD: a path)
// is the one a record's `field` names: the file of that identity; where the
// field holds the time before it was made, an empty file of one name made
// at or after that time (the run ended before the identity was written).
// A link, or anything but a regular file, never is.
bool IsRecordedFile(int folder, const std::string& name, std::string_view field);
// True when `name` is one of the program's temporary names: a name with an
// extension followed by ".tmp" and digits (the digits-free ".dxf.tmp" of
// earlier DXF runs too). Lists leave such names out; nothing is removed for
// its name.
bool IsTemporaryName(std::string_view name);
// Removes the temporary files that a program that did not end named in its
// records in `folder` (with `below`, in the folders under it too, never
// through a link): each only where the file at its name is still the one it
// made (IsRecordedFile), then the record. Only a record of the program's
// own (IsOwnRecord) is read or removed: a person's file, whatever its name,
// one that cannot be read, and a record of a program that still runs are
// left. With `record`,
// the replacement a commit record of that name names in a folder is
// finished first (FinishReplacement); a folder where that fails keeps its
// temporaries. True when a record of a program that still runs was left.
bool RemoveLeftoverTemporaries(const fs::path& folder, bool below = false, const std::string& record = {});
// The same in the open folder `folder` alone.
bool RemoveLeftoverTemporariesIn(int folder);
// A run that makes its files under their own names (no temporary file and
// rename) first names each in a record in the folder it writes into (its
// first line of kRunRecordKind, IsOwnRecord), one name a line with its field
// (RecordField; a line without its line end was cut short and is not
// read), relative to that folder ("Oak-0.75/Side-A1.dxf"), and each
// folder it made there, with a "/" after its name ("Oak-0.75/"). Each run's
// record has a name of its own: this one, "-" and a number. The program
// that made it holds a lock on it (LockRunRecord) for as long as it lives,
// and removes it when its files are cleared. A record nobody holds names
// the files of a program that did not end, one of them perhaps half written.
inline constexpr const char* kUnfinishedRunRecord = ".unfinished-run";
// True when `name` is a run's record: kUnfinishedRunRecord alone (as
// earlier runs named it) or followed by "-" and more.
bool IsRunRecordName(std::string_view name);
// Takes the lock a run holds on its record, open at `fd` for writing,
// waiting while a clearing looks at it (with `wait`; else once). False when
// it cannot be taken; true without a lock on a file system that has none.
bool LockRunRecord(int fd, bool wait = true);
// True when another open file holds the lock LockRunRecord takes on the
// file open at `fd`.
bool IsLockHeld(int fd);
// The name of this program's record number `n`: kUnfinishedRunRecord, "-",
// the process id, "-", the process's start time (in clock ticks after the
// boot, as the system counts it) and "-" `n`. On a file system without the
// lock, a record whose process id no longer runs, or runs with another
// start time, is a record of a program that has ended: a kill ends it as it
// would end the lock.
std::string RunRecordName(unsigned n);
// True when the record `name` is one of this program's own (RunRecordName).
bool IsOwnRunRecord(std::string_view name);
// True when the program that made the record `name` still runs, as its
// process id and start time in the name tell; false for a record of an
// earlier version, whose name holds no start time.
bool RunRecordOwnerLives(std::string_view name);
// The other copies of the program that hold `folder`: a run's record there
// that is not this program's own and is held (its lock, or on a file
// system without the lock, its program still running). A copy holds it
// from the start of its run until it is closed, idle after the run too.
enum class TOtherHolders {
  None,
  // Only copies started after this one: a later process start, or the same
  // start and a higher process id.
  OnlyLaterCopies,
  // A copy started before this one, or one whose record does not tell when
  // (an earlier version's name).
  AnEarlierCopy,
};
TOtherHolders OtherCopiesHolding(const fs::path& folder);
// Tests stand for a file system without open-file-description locks: with
// `missing`, every such lock call on a run's record fails with EINVAL, as it
// does there.
void SetRecordLocksMissing(bool missing);
// Removes the files each record of the program's own in `folder` names
// (IsOwnRecord), and then the record, once none of them is left that could
// not be removed (that one stays named, for the next clearing to try
// again): each file only where it lies strictly
// inside `folder`, never through a name that leaves it, and is still the file
// the run made (IsRecordedFile; a link at its name is not). The folders a
// record names go then, each where nothing but the runs' files was in it. A
// record whose program still lives (it holds its lock, or where there is no
// lock, its program still runs) is left, and its files with it: true when
// there is one.
bool RemoveUnfinishedRun(const fs::path& folder);
// True when `path` is a regular file (not followed through a link) that this
// user may not write: it has no write permission bit (the user made it
// read-only, which holds for root too), or none that lets this user (the
// effective user and groups) write it, such as another user's file, or the
// system does not let it be changed (a read-only file system, an immutable
// file).
bool IsReadOnlyFile(const fs::path& path);
// Why this user may not write the regular file `name` of the open folder
// `folder` (AT_FDCWD: a path) that `st` describes, as the sentence that
// closes a refusal: " It is read-only." for its permissions, the reason the
// system gives otherwise (" The file system is read-only."); empty when it
// may be written.
std::string WriteRefusal(int folder, const std::string& name, const struct stat& st);
// The same for the file at `path`; empty too where no regular file is.
std::string WriteRefusal(const fs::path& path);
// Why a write failed with the system's error `error`, as the sentence that
// closes a refusal, in the system's own terms: " The disk is full." for
// ENOSPC, " The file system is read-only." for EROFS, and so on; empty for 0.
// FolderWriteReason is for a file that could not be made in the folder of
// `path` (EACCES: " Its folder "Jobs" is read-only."; EPERM, a folder the
// system holds: " The system does not allow its folder "Jobs" to be changed
// (Operation not permitted)."); FileWriteReason for the file `path` that
// could not be written or put in place (EPERM, an append-only or immutable
// file: " The system does not allow it to be changed (Operation not
// permitted)."). Any other error is told as the system words it (" The
// system said: Input/output error.").
std::string FolderWriteReason(int error, const fs::path& path);
std::string FileWriteReason(int error, const fs::path& path);
// Tests stand for a system that will not let a file be changed: `fault`
// gives, for a file's name (its last part), the error the check whether it
// may be written then fails with (EROFS, EPERM), or 0. An empty function
// takes it away.
void SetWriteAccessFault(std::function<int(const std::string&)> fault);
// The steps of a write through a temporary file.
enum class TWriteStep {
  Make,        // the temporary is made in the file's folder
  Write,       // the bytes go into it (WriteAllTo)
  PutInPlace,  // it is renamed over the file
};
// Tests stand for a system that refuses a step of a write, as a read-only
// file system refuses a new file (Make, EROFS), a full disk its bytes
// (Write, ENOSPC) and an append-only file its replacement (PutInPlace,
// EPERM): `fault` gives, for the step and the name of the file written (its
// last part), the error the step fails with, or 0. An empty function takes
// it away.
void SetWriteStepFault(std::function<int(TWriteStep, const std::string&)> fault);
// Writes all of `bytes` to the open descriptor `fd`; false, errno set, when
// a write fails.
bool WriteAllTo(int fd, std::string_view bytes);
// Tests fix the random part of temporary names to plant files at them: each
// call of `next` gives the next number. An empty function draws at random again.
void SetTemporaryNumbers(std::function<std::uint64_t()> next);

// Lines of a text list; accepts CRLF, LF or CR line ends. A final line end
// adds no empty line.
std::optional<std::vector<std::string>> ReadTextList(const fs::path& path);
// Lines of text held in memory: split at "\n", a "\r" before it dropped.
std::vector<std::string> SplitLines(const std::string& bytes);
// The next line of `bytes` as SplitLines splits them, taken off the front;
// false at the end. The line is a view into the bytes.
bool NextLine(std::string_view& bytes, std::string_view& line);
// Writes every line followed by CRLF.
FileResult WriteTextList(const fs::path& path, const std::vector<std::string>& lines,
                         TDurability durability = TDurability::Flushed);
// The bytes WriteTextList writes.
std::string TextListBytes(const std::vector<std::string>& lines);

// A line of an index list (Cabinets.inf, Projects.inf) made from record
// texts: line breaks would shift every line after it, so they become spaces.
std::string IndexLine(std::string_view text);

// Numbers in lists and captions use "." whatever the locale.
std::string FormatNumber(double value);  // shortest text that reads back the same
std::optional<double> ParseNumber(std::string_view text);  // whole text must be a number
// As ParseNumber, and nothing for an infinity or a NaN.
std::optional<double> ParseFiniteNumber(std::string_view text);

// How a number is read from text. ParseNumber's rules are the usual ones; a
// few lists and fields have always been read by rules of their own, and a
// file keeps reading as it always did.
enum class TBlanks {
  None,
  SpacesAndTabs,
  WhiteSpace,  // as std::isspace: also line ends, vertical tabs and form feeds
};
struct TNumberRules {
  TBlanks Blanks = TBlanks::None;  // passed over before the number and, unless Rest, after it
  bool Plus = false;               // one "+" before the number is passed over
  bool Rest = false;               // other text may follow the number; it is not read
  bool Finite = false;             // an infinity or a NaN is no number
};
// The whole text is the number: nothing before or after it, no "+".
inline constexpr TNumberRules kExactNumber{};
// Spaces and tabs may stand around the number; no "+".
inline constexpr TNumberRules kPaddedNumber{.Blanks = TBlanks::SpacesAndTabs};
// The number the text starts with, nothing before it and no "+"; what
// follows it is not read.
inline constexpr TNumberRules kLeadingNumber{.Rest = true};
// The number the text starts with after any white space and a "+"; what
// follows it is not read; finite only.
inline constexpr TNumberRules kLooseLeadingNumber{
    .Blanks = TBlanks::WhiteSpace, .Plus = true, .Rest = true, .Finite = true};
// ParseNumber's: white space around the number and a "+" before it.
inline constexpr TNumberRules kPlainNumber{.Blanks = TBlanks::WhiteSpace, .Plus = true};

// The number `text` holds under `rules`, "." whatever the locale: a decimal
// as std::from_chars reads one ("-1.5", ".5", "2e3", "inf", "nan"), or a
// whole number of int (digits and a leading "-"). Nothing where there is no
// number, and where it lies outside the type's range.
std::optional<double> ParseDecimal(std::string_view text, TNumberRules rules);
std::optional<int> ParseWhole(std::string_view text, TNumberRules rules);

// The text without the characters of `chars` at either end. Inline: the DXF
// reader trims every group code it reads.
inline std::string_view Trim(std::string_view text, std::string_view chars = " \t") {
  const std::size_t first = text.find_first_not_of(chars);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(chars) - first + 1);
}

// Reads a file that holds exactly one record of type T. A file of any other
// size is refused and `out` stays as it was.
template <typename T>
FileResult ReadRecordFile(const fs::path& path, T& out) {
  static_assert(std::is_trivially_copyable_v<T>);
  auto wrongSize = [&](std::uintmax_t size) {
    return FileResult{"The file \"" + path.filename().string() + "\" is damaged: it holds " + std::to_string(size) +
                      " bytes instead of " + std::to_string(sizeof(T)) + "."};
  };
  // A file of the wrong size is turned away before it is read into memory.
  auto size = RegularFileSize(path);
  if (!size) return {CannotReadText(path)};
  if (*size != sizeof(T)) return wrongSize(*size);
  auto bytes = ReadWholeFile(path);
  if (!bytes) return {CannotReadText(path)};
  if (bytes->size() != sizeof(T)) return wrongSize(bytes->size());
  std::memcpy(&out, bytes->data(), sizeof(T));
  return {};
}

// The bytes of a record as its file holds them.
template <typename T>
std::string RecordBytes(const T& record) {
  static_assert(std::is_trivially_copyable_v<T>);
  return std::string(reinterpret_cast<const char*>(&record), sizeof(T));
}

template <typename T>
FileResult WriteRecordFile(const fs::path& path, const T& record) {
  static_assert(std::is_trivially_copyable_v<T>);
  return WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(&record), sizeof(T)));
}

// True when `name` is a plain file name: no folder part, no "..", no
// separator, not empty. Names from files or the user pass this before they
// are joined to a folder.
bool IsPlainFileName(std::string_view name);
// A name or text read from a file as a message quotes it: control characters
// (DEL and the C1 controls included, line ends too) and bytes that are no
// part of a UTF-8 character become "?", as do the bytes of a character no
// font draws as a letter (private-use symbols, noncharacters) or that turns
// the words around (direction controls); a long one is cut after `most`
// bytes at a character's start, with "..." after it.
std::string ShownText(std::string_view text, std::size_t most = 40);
// Text as a message box shows it: every readable character kept, the line
// ends too; a control character, a byte that is no part of a UTF-8
// character (a damaged file's stray bytes) and each byte of a private-use
// symbol, a noncharacter or a direction control becomes "?".
std::string PrintableText(std::string_view text);
// True when `text` holds a control character (below 32, or DEL).
bool HasControlCharacter(std::string_view text);

// Case-insensitive match of a file name against a mask like "*.k3D".
bool MatchesMask(std::string_view name, std::string_view mask);
// Whether a folder list shows the file `name` under `mask`: its extension
// exactly (a "*" closing a mask such as "*.kpJ*" adds no letters, so
// "Kitchen.kpJ.tmp918414" is no project), and never a temporary name.
bool IsListedFile(std::string_view name, std::string_view mask);

// Whether a link in the last name of a path is followed. Reading a file
// goes through it; removing a file removes the link itself, wherever it
// points, so only the folders above it must lie inside.
enum class TLastName { Followed, Kept };
// True when `path` names something strictly inside `folder` once "." and
// ".." are resolved (symbolic links too, where they exist).
bool IsInsideFolder(const fs::path& folder, const fs::path& path, TLastName last = TLastName::Followed);

// IsInsideFolder for many paths under one folder: the folder is resolved
// once, and each folder the paths lie in once, remembered for as long as the
// check lives (one clearing of a run's files, say). Links made meanwhile are
// not seen, so it lives no longer than the work it checks.
class TFolderCheck {
 public:
  explicit TFolderCheck(const fs::path& folder);
  bool Contains(const fs::path& path, TLastName last = TLastName::Followed);
  // The same for a path as text ("DXFFolder/Oak-0.75/Side-A1.dxf"); one
  // whose last name is kept is split here, with no path object made for it,
  // and the folder it lies in looked up once for the files that follow in it.
  bool Contains(std::string_view path, TLastName last);

 private:
  // The folder `resolve` resolved (links, "." and ".."), remembered.
  const std::optional<std::string>& Resolved(const std::string& resolve);
  // True when `target`, resolved, lies strictly inside the folder.
  bool Inside(std::string_view target) const;

  std::optional<std::string> Base_;  // the folder resolved; nothing when it cannot be
  std::unordered_map<std::string, std::optional<std::string>> Resolved_;
  // The folder looked up last (Contains of a text) and what it resolved to.
  std::string LastFolder_;
  const std::optional<std::string>* LastResolved_ = nullptr;
  std::string Target_;  // held between calls: the path resolved
};

}  // namespace trevona

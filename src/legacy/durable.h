// How the program's files reach the disk and come back from it, whatever
// they hold: reading a file whole, replacing files so that a fault or a
// crash never leaves one torn nor a save half made, keeping a damaged
// file's bytes, and cleaning up after a save that did not finish. Every
// call that opens a file or changes the disk goes through legacy::disk()
// (disk.h): POSIX, and Linux's renameat2 to swap two files in one step
// where the file system can.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "legacy/disk.h"
#include "legacy/files.h"

namespace legacy {

// ---------------------------------------------------------------- reading

// The program reads, writes, copies and removes only files of a profile's
// folder (the folder itself may be reached through a link). A file of the
// folder that is a symbolic link is followed only to a file of the same
// folder; one that leads elsewhere is neither read, nor copied, nor written
// through (LinkOutsideError).
//
// Every reading opens only regular files. A folder, a FIFO, a device or a
// socket is refused with FileAccessError, without blocking: the type is
// checked before the file is opened, and again on the open file (opened
// non-blocking, links not followed), so a file swapped in between cannot
// stall the program. A regular file larger than kMaxFileSize is refused
// with FileFormatError before a byte of it is read, as is one that is there
// but cannot be read (one the program has no leave to read, a disk error):
// no reading takes either for missing. Neither is ever copied
// (keepDamagedCopy) nor replaced by a save, whatever it would write
// (whyLeftAsItIs): each stays as it is until it is mended, moved or
// deleted.
//
// Nothing is read of a save left unfinished in the folder: before a file is
// read (or looked at with canOpenForReading), a pending journal there is
// put right (recoverUnfinishedSave), and when it cannot be, the reading
// throws what that threw (UnfinishedSaveError), as the next save would.

// True when the file is a regular file that can be opened for reading; it
// is closed again at once. False for a missing file, a folder, a FIFO, a
// device, a link that leads outside its folder. A regular file too large to
// read still gives true: the read then reports it as damaged rather than
// skipping it.
bool canOpenForReading(const std::filesystem::path &file);

// True when a regular file lies at the name (links of its folder
// followed), whether or not it can be read: a reader that finds one reads
// it, and a file too large or unreadable is then reported rather than
// taken for missing. False for a missing file, a folder, a FIFO, a device,
// a link that leads outside its folder (what the windows tell once as not
// used, at a start and at File Open).
bool fileToRead(const std::filesystem::path &file);

// The whole file, as above.
std::string readWholeFile(const std::filesystem::path &file);
// The same, but nothing is put right in its folder first: for a file of a
// folder the program does not hold, where another program may be saving.
// Every save replaces a file whole, so it reads the old bytes or the new.
std::string readWholeFileAsItLies(const std::filesystem::path &file);

// Why no save replaces the file, whatever it would write, nor is a copy of
// it kept: it is larger than kMaxFileSize ("it is larger than any file of
// its kind (over 1 MiB)") or cannot be read ("it cannot be read
// (Permission denied)"); nothing for any other file, or none. A commit
// that would replace such a file, and keepCopyOrRefuse, refuse with
// FileAccessError saying so.
std::optional<std::string> whyLeftAsItIs(const std::filesystem::path &file);

// Where the file leads when it is a link that leads outside its folder;
// nothing for any other file, or none.
std::optional<std::filesystem::path> leadsOutside(const std::filesystem::path &file);

// Puts right a save left unfinished in the file's folder, as the start
// does, before the file is read: throws UnfinishedSaveError when it cannot.
void settleBeforeReading(const std::filesystem::path &file);

// ---------------------------------------------------------------- damaged files

// Keeps the bytes of a file found damaged as a copy beside it, so that no
// later save of the file can lose what it held (a file larger than
// kMaxFileSize is not copied: NoCopyError; no save replaces it anyway): "NAME.damaged",
// or "NAME.damaged.2", ".3" and so on up to ".999" when that name holds
// other bytes. A copy that already holds the same bytes is used again, so
// reporting the same file twice makes one copy. The copy is on disk when
// this returns. Returns its path; throws FileAccessError when no copy can
// be made (NoCopyError). Until a copy of it is kept, such a file is never
// replaced: no save commits over it while it holds what it held then (the
// same file, size and modification time), refusing with DamagedFileError.
// The guard lives in this process only: a new run knows of it once the file
// is read and found damaged again.
std::filesystem::path keepDamagedCopy(const std::filesystem::path &file);
// Before a save replaces the file: a file no save replaces
// (whyLeftAsItIs) refuses with FileAccessError; when the file is a damaged
// one whose copy could not be kept, the copy is tried again (made when
// there is room now), and DamagedFileError thrown when it still cannot be
// kept. Given the
// bytes the save will write, a file that holds exactly those is let
// through (writing them loses nothing); without them, as in a check made
// before the save knows what it will write, it is refused too. Nothing
// else is touched.
void keepCopyOrRefuse(const std::filesystem::path &file, const std::string *writing = nullptr);
// What the copy's name adds to the file's name at the most (".damaged.999").
inline constexpr std::size_t kDamagedCopySuffixMax = 12;

// ---------------------------------------------------------------- saving

// The files of one save, written all or nothing. Each writer adds its files
// (add); commit() then writes them, in the order they were added. A file
// added again (the same path, as written) replaces the one added before,
// as writing it twice would.
//
// Every file of a save lies in one folder (files of two folders are a
// fault: std::logic_error). Should a save left unfinished lie there, it is
// put right first, or the commit throws what that threw (see
// recoverUnfinishedSave).
//
// commit() then checks every file, before it writes any: one larger than
// kMaxFileSize (FileTooLargeError), one that would replace a damaged file
// that has no copy (keepCopyOrRefuse: DamagedFileError) or a file no save
// replaces (whyLeftAsItIs: FileAccessError), a link that leads
// outside the folder (LinkOutsideError), and, for a group added without a
// `failed` handler, a target it could not replace (a folder or another kind
// of file in its place, a write-protected file or one the process may not
// write, whose bytes would change; a second name of a file the save has
// already, such as a link to another of its files) refuse the whole save.
// Then, for the
// files whose bytes would change (a target holding the bytes already is
// left alone: no temporary, no rename, no flush):
// - A journal, ".WageDesk.journal" in the folder, names by plain name every
//   target, its temporary and where its old file may be kept, with the new
//   bytes' size and sum, and is on disk, with its name, before anything
//   else is made. No save writes a file the program keeps for itself (a
//   name beginning ".WageDesk.") nor a temporary, and no journal names one
//   as a target: one rule, durable::maySave.
// - Every temporary is written and flushed beside its target (a symbolic
//   link of the folder is followed to its final target, which is the file
//   replaced; the link stays a link), so a full disk, a quota or a file that
//   cannot be written is met while every target is still as it was. The
//   temporary is named ".NAME.<16 lowercase hex digits>.tmp", NAME cut to at
//   most kFileNameMax - 22 bytes (at a UTF-8 character boundary); the save
//   holds an exclusive flock() on it until it is renamed. The folder is
//   flushed, so their names are on disk too.
// - Then each target is replaced in turn, its old file kept aside under the
//   temporary's name: swapped with it in one step, or, where the file
//   system cannot swap (the swap fails with EINVAL, ENOSYS or EOPNOTSUPP;
//   any other failure refuses the save), kept by a copy, its bytes and its
//   name flushed just before that target changes. Each file's stage is
//   recorded before the step it names is taken. The replaced file keeps
//   the old file's permission bits; a new one gets 0666 less the umask.
// - The folder is flushed; then the journal is marked done (renamed, and the
//   folder flushed: the save is on disk from here, and only from here told
//   as made); then what was kept aside and the journal go. A mark whose
//   flush fails is taken back and the save refused; one that cannot even be
//   taken back is not told as made either (FileAccessError), and the next
//   start finds the save whole, made or undone.
// A replacement, flush or mark that fails puts back every file already
// replaced (a file the save created is removed; the put-back is the one a
// start makes, durable::putBack) and the commit throws: nothing was saved.
// A put-back that fails too throws PutBackError, naming every file not put
// back and where its old bytes are; the journal then stays, and every
// temporary, so nothing removes them, and the next save in the folder, the
// next reading of a file there or recoverUnfinishedSave at the next start
// puts them back first. So does a put-back whose folder flush fails: the
// save is refused with its own reason, and the journal stays for the next
// to make sure. Anything else that stops the save once it is replacing
// (memory, say) tries nothing more: SaveStoppedError, the journal and every
// temporary left for the next save, reading or start. A crash or a power
// cut at any step leaves every file of the save whole, and
// recoverUnfinishedSave then makes them all old or, when the journal was
// already marked done, all new.
//
// A group added with a `failed` handler may be left out alone: when one of
// its files cannot be written or replaced, that group is not written, and
// the rest is. Once the save is written, each group's `written` runs, then
// the failed groups' handlers are told why, in the order added; a refused
// save runs neither.
//
// A save is made once: only one batch is made at a time (a second one
// throws std::logic_error), and every batch ends in commit() or discard();
// one destroyed with neither (other than by an exception on its way out) is
// a fault, which a debug build stops on. Adding to, or committing, a batch
// that has ended throws std::logic_error: its files would never be written.
class SaveBatch {
public:
    using Written = std::function<void()>;
    using Failed = std::function<void(const FileError &)>;

    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch &) = delete;
    SaveBatch &operator=(const SaveBatch &) = delete;

    // A file name longer than kFileNameMax bytes, or an empty one, throws
    // FileAccessError at once.
    void add(std::vector<FileBytes> files, Written written = {}, Failed failed = {});
    void add(FileBytes file, Written written = {}, Failed failed = {});
    void commit();
    // Lets every file added go unwritten: the save it was made for was
    // refused before its commit.
    void discard();
    bool ended() const { return ended_; }
    // The bytes the save will write to `file` (named as it was added), while
    // it is being made; nullptr when none were added, or once it has ended.
    const std::string *added(const std::filesystem::path &file) const;

private:
    // Marks it ended, no longer being made; throws std::logic_error, saying
    // what was asked of it, when it had ended before.
    void end(const char *howAgain);

    struct Group {
        std::vector<FileBytes> files;
        Written written;
        Failed failed;
    };
    std::vector<Group> groups_;
    bool ended_ = false;             // committed (or tried) or discarded
    [[maybe_unused]] int uncaught_;  // exceptions on their way out at its making
};

// ---------------------------------------------------------------- a new start

// Run once when the program starts in a folder, and when it moves to
// another, before any profile file there is read (an empty path is the
// current folder). Both leave every error alone but the one said.

// Finishes what a save left in the folder's journal: a save that had not
// finished is undone whole (every file it replaced put back, every file it
// created removed); one marked done keeps its files. Then the temporaries
// and old files the journal names go, and the journal. Returns the files
// put back.
//
// The journal is data, never an instruction: it names files of its own
// folder by plain name only, as targets only files a save may write
// (durable::maySave), each no larger than a save writes, each temporary or
// copy by the name a save gives that target's, and what it names is read,
// renamed or removed only when it is a regular file (looked at without
// following a link). Whether a target was replaced is read from it (the
// entry's size and sum of the new bytes). A journal that does not decode,
// or names anything else, a target twice, or more files than it can hold,
// is damage: DamagedJournalError, and the journal, what it names and every
// temporary of the folder stay until it is removed or mended. A journal
// that does not read whole (cut short, emptied, zero bytes after its last
// whole line) goes without a word only when nothing in the folder shows
// that its save had begun: no whole entry's target holds its new bytes, no
// temporary it may have named is there; otherwise it is damage too.
//
// Throws PutBackError, naming every file not put back and where its old
// bytes are, when a file cannot be put back (the folder cannot be written,
// its old bytes are missing, say), and when the put-back's folder flush
// fails; the journal and what it names then stay, for the next try.
// Throws JournalNotRemovedError when the files are as they were but the
// journal, or what it kept aside, cannot be removed (a folder turned
// read-only): no save could make its journal there. Every message names,
// file by file, only where each file's old bytes are, as the files show.
std::vector<std::filesystem::path> recoverUnfinishedSave(const std::filesystem::path &folder);

// Removes the temporary files that saves killed long ago left (see
// SaveBatch for their name), when no journal lies in the folder (one there
// names what only it may undo or remove). Only regular files with exactly
// that name pattern go; links (never followed), folders and anything else
// stay. A temporary that a save is still writing, in this process or
// another, stays too: the save holds a lock on it (flock) until it has
// renamed it, and only a temporary whose lock can be taken at once is
// removed. Errors are ignored: a file that cannot be removed stays.
void removeStaleTemporaries(const std::filesystem::path &folder) noexcept;

}  // namespace legacy

// What the file format (seqfile.h) and the way files reach the disk
// (durable.h) share: what goes wrong with a file, the limits both keep to,
// and a file's bytes as a writer hands them to a save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace legacy {

// Any failure of a file; the message names the file.
class FileError : public std::runtime_error {
public:
    FileError(const std::filesystem::path &file, const std::string &what);
    // The file as it was named, and as it lay when the error arose (the
    // current folder may have changed before it is reported).
    const std::filesystem::path &file() const { return file_; }
    const std::filesystem::path &absoluteFile() const { return absolute_; }

private:
    std::filesystem::path file_;
    std::filesystem::path absolute_;
};

// The file cannot be opened, created, written or replaced; also a file that
// is not a regular file (a folder, a FIFO, a device), and a write-protected
// target.
class FileAccessError : public FileError {
public:
    using FileError::FileError;
};

// The file ends before all items are read, an item has the wrong kind, or a
// line holds more or fewer items than its kind of file has; also a file
// larger than any of the program's files can be (kMaxFileSize), and one
// that is there but cannot be read: neither is taken for missing.
class FileFormatError : public FileError {
public:
    using FileError::FileError;
    // `line`: the line of the file where the damage lies (from 1).
    FileFormatError(const std::filesystem::path &file, const std::string &what, std::size_t line);
    // The line where the damage lies, or 0 when it is not one line's.
    std::size_t line() const { return line_; }

private:
    std::size_t line_ = 0;
};

// A save refused because the file would be larger than the readers take
// (kMaxFileSize): nothing is written. item() is the label its writer gave
// the longest text item ("" when it gave none), itemLength() that item's
// length in bytes, so that a message can name what made the file too large.
class FileTooLargeError : public FileAccessError {
public:
    FileTooLargeError(const std::filesystem::path &file, std::string item, std::size_t itemLength);
    const std::string &item() const { return item_; }
    std::size_t itemLength() const { return itemLength_; }

private:
    std::string item_;
    std::size_t itemLength_;
};

// Why keepDamagedCopy could keep no copy: what() names the file, why() is
// the reason alone ("No space left on device").
class NoCopyError : public FileAccessError {
public:
    NoCopyError(const std::filesystem::path &file, std::string why);
    const std::string &why() const { return why_; }

private:
    std::string why_;
};

// A save refused because it would replace a file that was found damaged
// and whose bytes could not be kept in a copy (keepDamagedCopy failed):
// those bytes would be lost. why() says why no copy could be kept. Nothing
// of the save is written.
class DamagedFileError : public FileAccessError {
public:
    DamagedFileError(const std::filesystem::path &file, std::string why);
    const std::string &why() const { return why_; }

private:
    std::string why_;
};

// A file of the folder that is a symbolic link leading out of it (to a
// file of another folder, or through one): nothing is read through it,
// copied from it or written through it. leadsTo() is where it leads.
class LinkOutsideError : public FileAccessError {
public:
    LinkOutsideError(const std::filesystem::path &file, std::filesystem::path leadsTo);
    const std::filesystem::path &leadsTo() const { return leadsTo_; }

private:
    std::filesystem::path leadsTo_;
};

// A save that did not finish and is not put right: the folder may hold
// some of its files saved and some not. Nothing removes what holds old
// bytes, and nothing is read or saved in the folder until the save is put
// right: the next save, the next reading and the next start try again
// first (see recoverUnfinishedSave), and tell this again while they cannot.
//
// It is no FileError: no file is missing, damaged or refused, and a
// reader that takes a FileError for a missing or damaged file must not
// take this one for one; it passes every `catch (FileError &)`.
class UnfinishedSaveError : public std::runtime_error {
public:
    // A file of the save that is not as it was, and where its old bytes are,
    // as what the files hold shows it (a file as it was is not named).
    struct Kept {
        enum class Where {
            KeptAs,   // `file` holds the save's new bytes; its old ones are in `kept`
            Missing,  // `file` holds the save's new bytes; its old ones are nowhere in the folder
            Made,     // `file` was made by the save and holds its bytes: it is to go
            MayBeIn,  // what `file` holds cannot be told (or, with no `file`, which file of the
                      // save `kept` is of): its old bytes may be in `kept` ("" when nowhere)
        };
        std::filesystem::path file;
        std::filesystem::path kept;
        Where where = Where::KeptAs;
    };
    UnfinishedSaveError(const std::filesystem::path &file, const std::string &what, std::vector<Kept> kept);
    // What the message speaks of, as named and as it lay (see FileError).
    const std::filesystem::path &file() const { return file_; }
    const std::filesystem::path &absoluteFile() const { return absolute_; }
    const std::vector<Kept> &keptFiles() const { return kept_; }

private:
    std::filesystem::path file_;
    std::filesystem::path absolute_;
    std::vector<Kept> kept_;
};

// Files a save had replaced that could not be put back (the disk failed
// again, or turned read-only, or the folder cannot be written, or their
// old bytes are not there), or a put-back whose folder could not be
// flushed. file() and what() name the first; the message names every file
// not as it was, and where its old bytes are; kept() is where the first
// one's are.
class PutBackError : public UnfinishedSaveError {
public:
    // `file`: what the message speaks of: the save's first file not put
    // back, or, when a save left unfinished is being put right, the folder
    // that holds it (`leftUnfinished`); `why`: the reason.
    PutBackError(const std::filesystem::path &file, const std::string &why, std::vector<Kept> kept,
                 bool leftUnfinished = false);
    const std::filesystem::path &kept() const;
    // The reason alone ("the folder cannot be written: Permission denied").
    const std::string &why() const { return why_; }
    // True when file() is the folder holding a save left unfinished (a start,
    // a reading or a save putting it right); false for the save just refused.
    bool leftUnfinished() const { return leftUnfinished_; }

private:
    std::string why_;
    bool leftUnfinished_;
};

// A save that stopped once it had begun replacing its files, on anything
// but a failure of a file (memory, say): nothing more is tried then, and
// its journal and every temporary stay for the next command or start to
// put back. file() is the save's first file; keptFiles() the files it had
// replaced, as far as it knows, and where their old bytes are.
class SaveStoppedError : public UnfinishedSaveError {
public:
    SaveStoppedError(const std::filesystem::path &file, const std::string &why, std::vector<Kept> kept);
    // What stopped it ("the program ran out of memory").
    const std::string &why() const { return why_; }

private:
    std::string why_;
};

// The journal of a save that did not finish cannot be trusted (it does not
// decode, names what no save of the program names, or is cut short beside
// files its save may have replaced): it is kept, and nothing it names, nor
// any temporary of the folder, is removed until it is removed or mended.
// keptFiles() are the files it names whose target is not as it was, and
// where their old bytes are, found by what the files hold; where it cannot
// say which files its save had, the folder's temporaries as files that may
// hold old bytes.
class DamagedJournalError : public UnfinishedSaveError {
public:
    DamagedJournalError(const std::filesystem::path &journal, const std::string &why, std::vector<Kept> kept);
    // What is wrong with it, alone ("it names \"x\" twice").
    const std::string &why() const { return why_; }

private:
    std::string why_;
};

// The journal of a save that did not finish, whose files are all as they
// were (put back, or never replaced), could not be removed, or what it
// kept aside could not (a folder turned read-only): no save can make its
// own journal there. file() is the journal; why() the reason.
class JournalNotRemovedError : public UnfinishedSaveError {
public:
    JournalNotRemovedError(const std::filesystem::path &journal, const std::string &why);
    const std::string &why() const { return why_; }

private:
    std::string why_;
};

// The longest file name, in bytes of one path component, that the file
// systems hold (NAME_MAX on Linux).
inline constexpr std::size_t kFileNameMax = 255;

// True when the name, taken as one path component, has 1 to kFileNameMax
// bytes. A profile name is usable only when its longest file name fits.
bool fileNameFits(std::string_view name);

// The path made absolute and normal (no "." or ".." in it), or as given
// when the current folder cannot be told.
std::filesystem::path absoluteOf(const std::filesystem::path &file);

// No file of this program comes near this size; a larger one is damaged
// (or is something else), and is refused before it is read.
inline constexpr std::uintmax_t kMaxFileSize = 1 << 20;  // 1 MiB

// A file as a save will write it: where, and the bytes it will hold.
struct FileBytes {
    std::filesystem::path file;
    std::string bytes;
};

}  // namespace legacy

// What the durable files share: descriptors, reading, names, and the way
// to a file of a folder (links followed only inside it). Every call that
// opens a file or changes the disk goes through legacy::disk(). For the
// file layer's own sources only (the durable files and the resolved
// readings).
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "legacy/disk.h"
#include "legacy/durable.h"

namespace legacy::durable {

namespace fs = std::filesystem;

std::string errnoText(int err);
[[noreturn]] void cannotWrite(const fs::path &file, const std::string &why);

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor &&other) noexcept : fd_(other.release()) {}
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        reset(other.release());
        return *this;
    }
    int get() const { return fd_; }
    void reset(int fd = -1);
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// The folder a path lies in ("." for a bare name).
fs::path folderOf(const fs::path &file);
// The same as written, up to and with its last separator ("" for a bare
// name), without parsing the path: for the checks every press makes.
std::string_view folderAsWritten(const fs::path &file);

// Where a file of a folder is: symbolic links are followed only while they
// lead to a file of the same folder (which may itself be reached by
// another path). The path that is not a link (it may not exist yet), as
// `file`'s folder joined with its name, with its lstat in `info` (st_mode
// 0 when there is none). Throws LinkOutsideError for a link that leads
// elsewhere, FileAccessError (naming `file`) for a chain too long or a link
// that cannot be read.
fs::path finalTarget(const fs::path &file, struct stat &info);
fs::path finalTarget(const fs::path &file);
// The same, given back as `file` itself when it is no link, else as
// `through`, which it fills: no path is copied for a file that is no link.
const fs::path &finalTarget(const fs::path &file, struct stat &info, fs::path &through);

// Opens a regular file of a folder for reading, after finalTarget: the
// descriptor, with `info` filled, or -1 with `why` set. Nothing else is
// ever opened: a folder, a FIFO or a device is refused before the open,
// and a link put in the file's place since is not followed (O_NOFOLLOW).
// `leadsTo`, when given, gets where a link that leads outside leads.
int openRegular(const fs::path &file, struct stat &info, std::string &why, fs::path *leadsTo = nullptr);
// Reads up to `limit` bytes, then one more to see whether there is more.
// False on a read error (errno set).
bool readUpTo(int fd, std::uintmax_t limit, std::string &out);
// True when `file`, a final target known to be the regular file of `info`,
// holds exactly `bytes`; any trouble reading it counts as not.
bool holdsExactly(const fs::path &file, const struct stat &info, std::string_view bytes);
// True when the two open files hold the same bytes.
bool sameBytes(int a, const struct stat &aInfo, int b, const struct stat &bInfo);

// Writes all the bytes into a new file: 0 or the errno of the failure (a
// full disk, a file size limit).
int writeAll(int fd, std::string_view bytes, const fs::path &file);
// Copies all of `from` into `to`, at most kMaxFileSize bytes, so that no
// copy holds more than a reading takes: 0, EFBIG for a file grown past that,
// or the errno of the failure.
int copyBytes(int from, int to, const fs::path &file);
// fsync: 0 or the errno.
int flushFile(int fd, const fs::path &file);
// Flushes a folder, so the names in it reach the disk: 0, or the errno of a
// failure that means they may not have.
int flushFolder(const fs::path &folder);

// ".NAME.<16 hex>.tmp", NAME cut so that the whole fits in kFileNameMax.
std::string temporaryName(std::string_view base, std::uint64_t random);
// True for a name temporaryName makes, of any file; of `target`'s.
bool isTemporaryName(std::string_view name);
bool isTemporaryNameOf(std::string_view name, std::string_view target);
std::uint64_t randomName();

// True when the name is a plain name of a file in a folder: no separator,
// not "." or "..", no NUL, 1 to kFileNameMax bytes.
bool isPlainName(std::string_view name);

// What the names of the files the program keeps for itself in a folder
// begin with: the journal, its mark, the folder's lock.
inline constexpr std::string_view kOwnFilePrefix = ".WageDesk.";
// The one rule of what a save may write, which its own check and a
// journal's reader both keep: a plain name that is neither one of the
// program's own files nor a temporary's (temporaryName).
bool maySave(std::string_view name);
// True when `path` is a regular file, not a link (lstat).
bool isRegularFile(const fs::path &path);

// How a save and the removal of stale temporaries keep out of each other's
// way, also between processes:
// - A save creates its temporary (O_EXCL), takes an exclusive flock() on it
//   without waiting, and checks that the name still refers to the file it
//   holds. It keeps the lock until the temporary has been renamed over the
//   target, and only then closes it; an old file it keeps aside is locked
//   before it is swapped out, and stays locked while it lies there.
// - The remover opens a candidate, takes its lock without waiting (it
//   skips the file when it cannot), checks that the name still refers to
//   the file it locked, and unlinks the name while it holds the lock.
// Only a lock holder ever unlinks a temporary, so a save that holds its
// lock is never disturbed, and a remover that locked a new temporary before
// its save did (the moment between creation and lock) wins it: the save
// then drops that file before writing a byte and makes another. Where the
// file system has no flock(), the save goes on without a lock and the
// remover, unable to lock either, leaves every temporary there.

// True when the name refers to the open file.
bool namesFile(const fs::path &name, int fd);
// Creates a temporary named `temp` and takes its lock: the descriptor, or
// -1 with `err` set (EEXIST for a name taken, EBUSY for a temporary lost to
// a remover at once).
int createLocked(const fs::path &temp, int &err);
// Opens a file without following a link and takes its lock without
// waiting: the descriptor, or -1 when it cannot be opened, is not a regular
// file, or is locked.
int openLocked(const fs::path &entry);

// A target about to be replaced (`info`, its lstat): one no save replaces
// (whyLeftAsItIs) throws FileAccessError naming `file`; when it is a
// damaged file whose copy could not be kept, the copy is tried again, and
// DamagedFileError naming `file` thrown when it still cannot be kept.
void refuseIfDamagedWithoutCopy(const fs::path &file, const fs::path &target, const struct stat &info);

}  // namespace legacy::durable

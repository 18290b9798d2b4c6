// Every system call by which the program opens a file, changes the disk or
// flushes it, in one place: the durable files, the workbook and the
// folder's lock make theirs here. A test puts a Disk of its own in front
// (testing::setDisk) to fail or stop any call, or to see their order.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string_view>

namespace legacy {

// Why a call is made: what a test that fails or stops one looks for.
enum class Step {
    Read,             // a file opened to be read, or to be locked
    CreateJournal,    // the journal made, written or renamed into place
    CreateTemporary,  // a temporary, a copy of an old file or of a damaged file made
    Write,            // bytes written into a new file
    FlushFile,        // a file flushed to disk
    FlushFolder,      // a folder flushed, so the names in it are on disk
    Replace,          // a target replaced by its temporary (swapped or renamed)
    PutBack,          // a replaced target put back as it was
    MarkDone,         // the journal marked done
    TakeBackMark,     // the mark taken back: the save is not on disk after all
    Remove,           // a temporary, an old file kept aside, a copy or the journal removed
    Lock,             // the folder's lock file made, locked or removed
};
const char *stepName(Step step);

// The calls themselves. Each gives 0 or the errno of the failure; `step`
// says why it is made, `file` what it acts on.
class Disk {
public:
    virtual ~Disk() = default;
    // open(2); the descriptor goes into `fd`.
    virtual int open(Step step, const std::filesystem::path &file, int flags, mode_t mode, int &fd);
    // write(2) until every byte is written (short writes and interruptions
    // gone through).
    virtual int write(Step step, int fd, std::string_view bytes, const std::filesystem::path &file);
    virtual int fsync(Step step, int fd, const std::filesystem::path &file);
    virtual int rename(Step step, const std::filesystem::path &from, const std::filesystem::path &to);
    // renameat2 with RENAME_EXCHANGE: the two names swap their files in one
    // step. EINVAL (or ENOSYS, EOPNOTSUPP) where the file system cannot.
    virtual int exchange(Step step, const std::filesystem::path &from, const std::filesystem::path &to);
    virtual int unlink(Step step, const std::filesystem::path &file);
    // The folder opened and flushed, so that the names in it are on disk:
    // 0, or the errno of any failure (the folder cannot be opened, the
    // flush fails), but that of a file system that cannot flush folders
    // (EINVAL, EROFS), which has nothing waiting to be written.
    virtual int flushFolder(Step step, const std::filesystem::path &folder);
    // flock(2) of the open file, never waiting (LOCK_NB is added): EWOULDBLOCK
    // when another holds it, ENOLCK where the file system has no locks.
    virtual int lock(Step step, int fd, int operation, const std::filesystem::path &file);
    // fchmod(2) of the open file.
    virtual int chmod(Step step, int fd, mode_t mode, const std::filesystem::path &file);
};

// The disk every call goes to: the real one, or a test's.
Disk &disk();

namespace testing {

// Puts `disk` in the real one's place; nullptr puts the real one back. A
// test's Disk derives from Disk and calls Disk's own methods for the real
// calls.
void setDisk(Disk *disk);

// The simplest such Disk: `hook` is asked before each call, with its step
// and the file it acts on (for a rename or a swap, the name it replaces).
// 0 lets the call happen; an errno makes it fail with that error, as the
// disk would have; the hook may also end the process there, as a crash
// would. Empty: the real disk again.
using Step = legacy::Step;
using FaultHook = std::function<int(Step, const std::filesystem::path &)>;
void setFaultHook(FaultHook hook);
inline const char *stepName(Step step) { return legacy::stepName(step); }

}  // namespace testing

}  // namespace legacy

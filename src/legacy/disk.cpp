/*
 * Carries out each disk call for the durable files and the lock, turning a failure into its errno
 * and retrying a call that a signal interrupts. Every caller reaches these calls through disk(),
 * which returns the Disk a test installed, or else a single real one. setFaultHook installs one
 * process-wide HookedDisk, which asks the hook before each call and either fails the call with the
 * hook's errno or makes the real call. The real calls ignore their Step argument; it only tells a
 * test why each call is made.
 */
#include "legacy/disk.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace legacy {

namespace fs = std::filesystem;

const char *stepName(Step step)
{
    switch (step) {
    case Step::Read: return "read";
    case Step::CreateJournal: return "create journal";
    case Step::CreateTemporary: return "create temporary";
    case Step::Write: return "write";
    case Step::FlushFile: return "flush file";
    case Step::FlushFolder: return "flush folder";
    case Step::Replace: return "replace";
    case Step::PutBack: return "put back";
    case Step::MarkDone: return "mark done";
    case Step::TakeBackMark: return "take back mark";
    case Step::Remove: return "remove";
    case Step::Lock: return "lock";
    }
    // Reached only for a value outside the enumeration, such as one cast from an integer.
    return "?";
}

int Disk::open(Step, const fs::path &file, int flags, mode_t mode, int &fd)
{
    do
        fd = ::open(file.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd < 0 ? errno : 0;
}

int Disk::write(Step, int fd, std::string_view bytes, const fs::path &)
{
    const char *data = bytes.data();
    std::size_t left = bytes.size();
    // Loops over short writes: with 10 bytes asked and 4 written, the next call starts at data + 4
    // with 6 left.
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            // An interrupted write is retried as it is.
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

int Disk::fsync(Step, int fd, const fs::path &) { return ::fsync(fd) == 0 ? 0 : errno; }

int Disk::rename(Step, const fs::path &from, const fs::path &to)
{
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int Disk::exchange(Step, const fs::path &from, const fs::path &to)
{
    // With AT_FDCWD both names resolve as they do for ::rename, relative ones against the working
    // directory; the two files swap names instead of one replacing the other.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
}

int Disk::unlink(Step, const fs::path &file) { return ::unlink(file.c_str()) == 0 ? 0 : errno; }

int Disk::flushFolder(Step, const fs::path &folder)
{
    int dir;
    do
        dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (dir < 0 && errno == EINTR);
    // A folder that cannot be opened (no read permission, no descriptor
    // left) cannot be flushed: its names may not be on disk.
    if (dir < 0)
        return errno;
    // The fsync's errno is kept before close() can change errno.
    const int err = ::fsync(dir) == 0 ? 0 : errno;
    ::close(dir);
    // Only a file system that cannot flush a folder says these.
    return err == EINVAL || err == EROFS ? 0 : err;
}

int Disk::lock(Step, int fd, int operation, const fs::path &)
{
    int done;
    // Because of LOCK_NB, a lock another holds fails at once with EWOULDBLOCK instead of waiting;
    // only EINTR is retried, so the loop body is empty.
    while ((done = ::flock(fd, operation | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return done == 0 ? 0 : errno;
}

int Disk::chmod(Step, int fd, mode_t mode, const fs::path &) { return ::fchmod(fd, mode) == 0 ? 0 : errno; }

namespace {

Disk *&installed()
{
    // Null means the real Disk; it is set only through testing::setDisk.
    static Disk *d = nullptr;
    return d;
}

class HookedDisk : public Disk {
public:
    testing::FaultHook hook;

    int open(Step step, const fs::path &file, int flags, mode_t mode, int &fd) override
    {
        // Cleared first, so a caller that gets the hook's error holds no descriptor to close.
        fd = -1;
        const int err = hook(step, file);
        return err ? err : Disk::open(step, file, flags, mode, fd);
    }
    int write(Step step, int fd, std::string_view bytes, const fs::path &file) override
    {
        const int err = hook(step, file);
        return err ? err : Disk::write(step, fd, bytes, file);
    }
    int fsync(Step step, int fd, const fs::path &file) override
    {
        const int err = hook(step, file);
        return err ? err : Disk::fsync(step, fd, file);
    }
    int rename(Step step, const fs::path &from, const fs::path &to) override
    {
        // The hook is given the name being replaced, not the temporary.
        const int err = hook(step, to);
        return err ? err : Disk::rename(step, from, to);
    }
    int exchange(Step step, const fs::path &from, const fs::path &to) override
    {
        const int err = hook(step, to);
        return err ? err : Disk::exchange(step, from, to);
    }
    int unlink(Step step, const fs::path &file) override
    {
        const int err = hook(step, file);
        return err ? err : Disk::unlink(step, file);
    }
    int flushFolder(Step step, const fs::path &folder) override
    {
        const int err = hook(step, folder);
        return err ? err : Disk::flushFolder(step, folder);
    }
    int lock(Step step, int fd, int operation, const fs::path &file) override
    {
        const int err = hook(step, file);
        return err ? err : Disk::lock(step, fd, operation, file);
    }
    int chmod(Step step, int fd, mode_t mode, const fs::path &file) override
    {
        const int err = hook(step, file);
        return err ? err : Disk::chmod(step, fd, mode, file);
    }
};

}  // namespace

Disk &disk()
{
    // Made on first use; returned whenever no test Disk is installed.
    static Disk real;
    Disk *d = installed();
    return d ? *d : real;
}

namespace testing {

void setDisk(Disk *d) { installed() = d; }

void setFaultHook(FaultHook hook)
{
    // One HookedDisk for the process: a new hook replaces the old one.
    static HookedDisk hooked;
    hooked.hook = std::move(hook);
    // An empty hook puts the real disk back, which also removes a Disk that a test installed with
    // setDisk.
    setDisk(hooked.hook ? &hooked : nullptr);
}

}  // namespace testing

}  // namespace legacy

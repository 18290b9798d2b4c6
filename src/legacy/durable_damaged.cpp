// The copies kept of files found damaged, the guard that keeps a save from
// replacing one whose copy could not be kept, and the files no save
// replaces at all.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include "legacy/durable_io.h"

namespace legacy {

namespace fs = std::filesystem;
using namespace durable;

namespace {

[[noreturn]] void cannotCopy(const fs::path &file, const std::string &why) { throw NoCopyError(file, why); }

// A damaged file whose copy could not be kept, as it was then: while a file
// still is that file with that size and time, no save replaces it.
struct Guard {
    dev_t device;
    ino_t inode;
    off_t size;
    struct timespec modified;
};

std::vector<Guard> &guards()
{
    static std::vector<Guard> g;
    return g;
}

bool sameFile(const Guard &g, const struct stat &info)
{
    return g.device == info.st_dev && g.inode == info.st_ino && g.size == info.st_size &&
           g.modified.tv_sec == info.st_mtim.tv_sec && g.modified.tv_nsec == info.st_mtim.tv_nsec;
}

void forgetGuard(const struct stat &info)
{
    std::erase_if(guards(), [&](const Guard &x) { return x.device == info.st_dev && x.inode == info.st_ino; });
}

bool guarded(const struct stat &info)
{
    return std::any_of(guards().begin(), guards().end(), [&](const Guard &g) { return sameFile(g, info); });
}

// Why no save may replace the final target of `info`, its lstat,
// whatever it would write: it is larger than any file a reading takes, or
// the program may not read it (a reading never had its bytes).
std::optional<std::string> leftAsItIs(const fs::path &target, const struct stat &info)
{
    if (!S_ISREG(info.st_mode))
        return std::nullopt;
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileSize)
        return "it is larger than any file of its kind (over " + std::to_string(kMaxFileSize >> 20) + " MiB)";
    // Opened as a reading opens it, so that a test's disk may refuse it as
    // the system refuses a user without leave to read it.
    int opened = -1;
    const int err = disk().open(Step::Read, target, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0, opened);
    Descriptor fd(opened);
    if (err != 0 && err != ENOENT)
        return "it cannot be read (" + errnoText(err) + ")";
    return std::nullopt;
}

// The copy itself; throws NoCopyError with the reason.
fs::path copyBeside(const fs::path &file, int source, const struct stat &info)
{
    constexpr int kMaxCopies = 999;
    const std::string base = file.filename().native() + ".damaged";
    for (int n = 1; n <= kMaxCopies; ++n) {
        const fs::path copy = file.parent_path() / (n == 1 ? base : base + "." + std::to_string(n));
        if (copy.filename().native().size() > kFileNameMax)
            cannotCopy(file, "the name of the copy is too long");
        // O_EXCL: a copy is never written over, whatever it holds, nor a
        // link at its name followed.
        int made = -1;
        const int err = disk().open(Step::CreateTemporary, copy, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW,
                                    info.st_mode & 0666, made);
        Descriptor out(made);
        if (out.get() < 0) {
            if (err != EEXIST)
                cannotCopy(file, errnoText(err));
            struct stat copyInfo {};
            std::string ignored;
            Descriptor existing(openRegular(copy, copyInfo, ignored));
            if (existing.get() >= 0 && sameBytes(source, info, existing.get(), copyInfo))
                return copy;
            continue;
        }
        int werr = copyBytes(source, out.get(), copy);
        if (werr == 0)
            werr = flushFile(out.get(), copy);
        if (::close(out.release()) != 0 && werr == 0)
            werr = errno;
        if (werr != 0) {
            (void)disk().unlink(Step::Remove, copy);
            cannotCopy(file, errnoText(werr));
        }
        (void)flushFolder(folderOf(copy));
        return copy;
    }
    cannotCopy(file, "there are too many copies already");
}

}  // namespace

std::optional<std::string> whyLeftAsItIs(const fs::path &file)
{
    struct stat info {};
    try {
        const fs::path target = finalTarget(file, info);
        return leftAsItIs(target, info);
    } catch (const FileAccessError &) {
        return std::nullopt;
    }
}

fs::path keepDamagedCopy(const fs::path &file)
{
    struct stat info {};
    std::string why;
    Descriptor source(openRegular(file, info, why));
    if (source.get() < 0)
        cannotCopy(file, why);
    // Such a file is never replaced (leftAsItIs): it needs no copy, and a
    // copy of it would take more of the disk than any of the program's
    // files.
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileSize)
        cannotCopy(file,
                   "it is larger than any file of its kind (over " + std::to_string(kMaxFileSize >> 20) + " MiB)");
    try {
        fs::path copy = copyBeside(file, source.get(), info);
        forgetGuard(info);
        return copy;
    } catch (const NoCopyError &) {
        forgetGuard(info);
        guards().push_back({info.st_dev, info.st_ino, info.st_size, info.st_mtim});
        throw;
    }
}

void durable::refuseIfDamagedWithoutCopy(const fs::path &file, const fs::path &target, const struct stat &info)
{
    if (const std::optional<std::string> why = leftAsItIs(target, info))
        cannotWrite(file, *why + ": what it holds would be lost, so it is left as it is");
    if (!guarded(info))
        return;
    try {
        keepDamagedCopy(target);
    } catch (const NoCopyError &e) {
        throw DamagedFileError(file, e.why());
    }
}

void keepCopyOrRefuse(const fs::path &file, const std::string *writing)
{
    struct stat info {};
    const fs::path target = finalTarget(file, info);
    if (!S_ISREG(info.st_mode))
        return;
    if (const std::optional<std::string> why = leftAsItIs(target, info))
        cannotWrite(file, *why + ": what it holds would be lost, so it is left as it is");
    if (!guarded(info))
        return;
    // Writing the very bytes it holds loses nothing.
    if (writing && holdsExactly(target, info, *writing))
        return;
    refuseIfDamagedWithoutCopy(file, target, info);
}

}  // namespace legacy

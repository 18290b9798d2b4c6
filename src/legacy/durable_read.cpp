// Reading a file whole, and the cleanup of what saves killed long ago left.
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "legacy/durable_io.h"
#include "legacy/durable_journal.h"

namespace legacy {

namespace fs = std::filesystem;
using namespace durable;

bool canOpenForReading(const fs::path &file)
{
    settleBeforeReading(file);
    struct stat info {};
    std::string why;
    Descriptor fd(openRegular(file, info, why));
    return fd.get() >= 0;
}

bool fileToRead(const fs::path &file)
{
    settleBeforeReading(file);
    struct stat info {};
    try {
        (void)finalTarget(file, info);
    } catch (const FileAccessError &) {
        return false;  // a link leading out, or one that cannot be followed
    }
    return S_ISREG(info.st_mode);
}

namespace {

std::string tooLargeText()
{
    return "is larger than any file of its kind (over " + std::to_string(kMaxFileSize >> 20) + " MiB)";
}

}  // namespace

std::string readWholeFile(const fs::path &file)
{
    settleBeforeReading(file);
    return readWholeFileAsItLies(file);
}

std::string readWholeFileAsItLies(const fs::path &file)
{
    struct stat info {};
    std::string why;
    fs::path outside;
    Descriptor fd(openRegular(file, info, why, &outside));
    if (!outside.empty())
        throw LinkOutsideError(file, outside);
    if (fd.get() < 0) {
        // A file that is there and cannot be read is no missing file: its
        // bytes are what no reading has.
        if (S_ISREG(info.st_mode))
            throw FileFormatError(file, "cannot be read: " + why);
        throw FileAccessError(file, "cannot be read: " + why);
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileSize)
        throw FileFormatError(file, tooLargeText());
    std::string data;
    data.reserve(static_cast<std::size_t>(info.st_size));
    if (!readUpTo(fd.get(), kMaxFileSize, data))
        throw FileFormatError(file, "cannot be read: " + errnoText(errno));
    // It may have grown since it was measured.
    if (data.size() > kMaxFileSize)
        throw FileFormatError(file, tooLargeText());
    return data;
}

std::optional<fs::path> leadsOutside(const fs::path &file)
{
    try {
        (void)finalTarget(file);
    } catch (const LinkOutsideError &e) {
        return e.leadsTo();
    } catch (const FileAccessError &) {
    }
    return std::nullopt;
}

namespace {

// Removes one temporary if no save holds it (see durable_io.h).
void removeIfStale(const fs::path &entry)
{
    struct stat info {};
    // lstat first: a link is never followed, a folder or a FIFO never opened.
    if (::lstat(entry.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    Descriptor fd(openLocked(entry));
    if (fd.get() >= 0 && namesFile(entry, fd.get()))
        (void)disk().unlink(Step::Remove, entry);
}

}  // namespace

void removeStaleTemporaries(const fs::path &folder) noexcept
{
    try {
        std::error_code ec;
        const fs::path where = absoluteOf(folder.empty() ? fs::path(".") : folder);
        // A journal still there names what only it may undo or remove: one
        // that could not be put right, or could not be trusted. Until it is
        // dealt with, no temporary goes.
        if (journalIn(where))
            return;
        for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec))
            if (isTemporaryName(it->path().filename().native()))
                removeIfStale(it->path());
    } catch (...) {
        // Cleaning up is a courtesy; it never stops the program.
    }
}

}  // namespace legacy

// Reading a file whole, and the cleanup of what saves killed long ago left.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "legacy/durable_io.h"
#include "legacy/durable_journal.h"

namespace legacy {

namespace fs = std::filesystem;
using namespace durable;

bool canOpenForReading(const fs::path &file)
{
    struct stat info {};
    std::string why;
    Descriptor fd(openRegular(file, info, why));
    return fd.get() >= 0;
}

std::string readWholeFile(const fs::path &file)
{
    struct stat info {};
    std::string why;
    Descriptor fd(openRegular(file, info, why));
    if (fd.get() < 0)
        throw FileAccessError(file, "cannot be read: " + why);
    const std::string tooLarge = "is larger than any file of its kind (over " + std::to_string(kMaxFileSize >> 20) +
                                 " MiB)";
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxFileSize)
        throw FileFormatError(file, tooLarge);
    std::string data;
    data.reserve(static_cast<std::size_t>(info.st_size));
    if (!readUpTo(fd.get(), kMaxFileSize, data))
        throw FileAccessError(file, "cannot be read: " + errnoText(errno));
    // It may have grown since it was measured.
    if (data.size() > kMaxFileSize)
        throw FileFormatError(file, tooLarge);
    return data;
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
        ::unlink(entry.c_str());
}

}  // namespace

void removeStaleTemporaries(const fs::path &folder) noexcept
{
    try {
        std::error_code ec;
        const fs::path where = absoluteOf(folder.empty() ? fs::path(".") : folder);
        // What a journal names is the journal's to undo or remove; with a
        // journal that cannot be read, nothing goes.
        const std::vector<fs::path> named = namedByJournals(where);
        for (fs::directory_iterator it(where, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path &entry = it->path();
            if (isTemporaryName(entry.filename().native()) &&
                std::find(named.begin(), named.end(), entry.lexically_normal()) == named.end())
                removeIfStale(entry);
        }
    } catch (...) {
        // Cleaning up is a courtesy; it never stops the program.
    }
}

}  // namespace legacy

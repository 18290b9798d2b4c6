/*
 * Reads a file's bytes only after following every link to its real path. When a folder is given,
 * the real path must lie directly in it; the file must be a regular file no larger than the limit,
 * and the file opened must be the one that was looked at. resolved() underlies every public call,
 * and readResolved and readResolvedIn differ only in whether the folder check applies. An
 * oversized file raises FileFormatError; every other failure raises FileAccessError.
 */
#include "legacy/resolved_read.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "legacy/disk.h"
#include "legacy/durable_io.h"

namespace legacy {

namespace fs = std::filesystem;

using durable::errnoText;

namespace {

// The path with every link followed, or nothing (errno set).
std::optional<fs::path> resolved(const fs::path &file)
{
    // realpath allocates the result itself when given nullptr; the unique_ptr frees it on every
    // return.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(file.c_str(), nullptr), &std::free);
    if (!real)
        return std::nullopt;
    return fs::path(real.get());
}

const char *notRegular(const struct stat &info)
{
    return S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
}

std::string sizeText(std::uintmax_t bytes)
{
    constexpr std::uintmax_t mib = 1 << 20;
    // For example, 1048576 gives "1 MiB" and 1000 gives "1000 bytes".
    return bytes % mib == 0 ? std::to_string(bytes / mib) + " MiB" : std::to_string(bytes) + " bytes";
}

std::string readResolvedFile(const fs::path &file, const fs::path *folder, std::uintmax_t limit)
{
    const std::optional<fs::path> real = resolved(file);
    if (!real)
        throw FileAccessError(file, "cannot be read: " + errnoText(errno));
    // The paths are compared as paths, not by following links, so the folder must be given in
    // resolved form, as resolvedFolderOf returns it.
    if (folder && real->parent_path() != *folder)
        throw FileAccessError(file, "is not a file of the folder \"" + folder->string() + "\": it is \"" +
                                        real->string() + "\"");
    // Looked at before it is opened, so no pipe or device is ever opened.
    struct stat before {};
    if (::lstat(real->c_str(), &before) != 0)
        throw FileAccessError(file, "cannot be read: " + errnoText(errno));
    if (!S_ISREG(before.st_mode))
        throw FileAccessError(file, std::string("cannot be read: ") + notRegular(before));
    const std::string tooLarge = "is larger than any file of its kind (over " + sizeText(limit) + ")";
    if (static_cast<std::uintmax_t>(before.st_size) > limit)
        throw FileFormatError(file, tooLarge);
    int fd = -1;
    // O_NONBLOCK keeps the open from waiting if a FIFO was swapped in after lstat, and O_NOFOLLOW
    // refuses a link put in its place.
    if (const int err = disk().open(Step::Read, *real, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0, fd))
        throw FileAccessError(file, "cannot be read: " + errnoText(err));
    const durable::Descriptor opened(fd);
    // What was opened is what was looked at: not something swapped in since.
    struct stat info {};
    // The device and inode must match what lstat saw.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_dev != before.st_dev ||
        info.st_ino != before.st_ino)
        throw FileAccessError(file, "cannot be read: it changed while it was opened");
    std::string data;
    // One byte past the bound tells a file that has grown since.
    if (!durable::readUpTo(fd, limit, data))
        throw FileAccessError(file, "cannot be read: " + errnoText(errno));
    if (data.size() > limit)
        throw FileFormatError(file, tooLarge);
    return data;
}

}  // namespace

std::optional<fs::path> resolvedFolderOf(const fs::path &file)
{
    const std::optional<fs::path> real = resolved(file);
    if (!real)
        return std::nullopt;
    // This is the form that readResolvedIn and isRegularFileIn compare a file's folder against.
    return real->parent_path();
}

bool isRegularFileIn(const fs::path &folder, const fs::path &file)
{
    const std::optional<fs::path> real = resolved(file);
    struct stat info {};
    // Each failure (no real path, another folder, lstat error, not a regular file) yields false
    // instead of throwing.
    return real && real->parent_path() == folder && ::lstat(real->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string readResolved(const fs::path &file, std::uintmax_t limit) { return readResolvedFile(file, nullptr, limit); }

std::string readResolvedIn(const fs::path &folder, const fs::path &file, std::uintmax_t limit)
{
    return readResolvedFile(file, &folder, limit);
}

}  // namespace legacy

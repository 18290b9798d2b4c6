#include "legacy/durable_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <system_error>

namespace legacy {

namespace durable {

std::string errnoText(int err) { return std::generic_category().message(err); }

void cannotWrite(const fs::path &file, const std::string &why)
{
    throw FileAccessError(file, "cannot be written: " + why);
}

void Descriptor::reset(int fd)
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = fd;
}

fs::path folderOf(const fs::path &file)
{
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

std::string_view folderAsWritten(const fs::path &file)
{
    const std::string_view name = file.native();
    return name.substr(0, name.rfind('/') + 1);
}

namespace {

// True when the two paths name the same folder, however they reach it.
bool sameFolder(const fs::path &a, const fs::path &b)
{
    struct stat sa {
    }, sb{};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && S_ISDIR(sa.st_mode) &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

const fs::path &finalTarget(const fs::path &file, struct stat &info, fs::path &through)
{
    constexpr int kMaxLinks = 40;  // as the kernel allows
    // Most files are no link: their own path, looked at once, not copied.
    const fs::path *at = &file;
    fs::path folder;
    for (int links = 0;; ++links) {
        info = {};
        if (::lstat(at->c_str(), &info) != 0) {
            const int err = errno;
            info = {};
            if (err != ENOENT && err != ENOTDIR)
                throw FileAccessError(file, "cannot be reached: " + errnoText(err));
            return *at;
        }
        if (!S_ISLNK(info.st_mode))
            return *at;
        if (links == 0)
            folder = folderOf(file);
        if (links == kMaxLinks)
            throw FileAccessError(file, "cannot be reached: " + errnoText(ELOOP));
        std::error_code ec;
        const fs::path to = fs::read_symlink(*at, ec);
        if (ec)
            throw FileAccessError(file, "cannot be reached: " + ec.message());
        const fs::path name = to.filename();
        const bool plain = isPlainName(name.native());
        if (!plain || to.has_parent_path()) {
            // A path to a file of this very folder, written another way, is
            // still one of its files; anything else leads out.
            const fs::path whole = (to.is_absolute() ? to : folderOf(*at) / to).lexically_normal();
            if (!plain || !sameFolder(whole.parent_path(), folder))
                throw LinkOutsideError(file, whole);
        }
        through = folder / name;
        at = &through;
    }
}

fs::path finalTarget(const fs::path &file, struct stat &info)
{
    fs::path through;
    return finalTarget(file, info, through);
}

fs::path finalTarget(const fs::path &file)
{
    struct stat info {};
    return finalTarget(file, info);
}

int openRegular(const fs::path &file, struct stat &info, std::string &why, fs::path *leadsTo)
{
    fs::path through;
    const fs::path *target = nullptr;
    try {
        target = &finalTarget(file, info, through);
    } catch (const LinkOutsideError &e) {
        why = "it is a link that leads outside its folder, to \"" + e.leadsTo().string() + "\"";
        if (leadsTo)
            *leadsTo = e.leadsTo();
        return -1;
    } catch (const FileAccessError &e) {
        why = e.what();
        return -1;
    }
    const auto notRegular = [&why](const struct stat &st) {
        why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    };
    if (info.st_mode == 0) {
        why = errnoText(ENOENT);
        return -1;
    }
    // The type is checked before the open, so no FIFO or device is ever
    // opened, and on the open descriptor, which closes the race with a
    // file swapped in between; O_NONBLOCK keeps that open of a FIFO from
    // waiting for a writer, O_NOFOLLOW a link put in its place from being
    // followed.
    if (!S_ISREG(info.st_mode)) {
        notRegular(info);
        return -1;
    }
    int fd = -1;
    if (const int err = disk().open(Step::Read, *target, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0, fd)) {
        why = errnoText(err);
        return -1;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        notRegular(info);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool readUpTo(int fd, std::uintmax_t limit, std::string &out)
{
    out.clear();
    char chunk[65536];
    while (out.size() <= limit) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            break;
        out.append(chunk, static_cast<std::size_t>(n));
    }
    return true;
}

bool holdsExactly(const fs::path &file, const struct stat &info, std::string_view bytes)
{
    if (static_cast<std::uintmax_t>(info.st_size) != bytes.size())
        return false;
    // The file is a final target already: opened as it lies, a link put in
    // its place since not followed.
    int opened = -1;
    if (disk().open(Step::Read, file, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0, opened) != 0)
        return false;
    Descriptor fd(opened);
    struct stat now {};
    if (::fstat(fd.get(), &now) != 0 || now.st_ino != info.st_ino || now.st_dev != info.st_dev)
        return false;
    std::string current;
    return readUpTo(fd.get(), bytes.size(), current) && current == bytes;
}

bool sameBytes(int a, const struct stat &aInfo, int b, const struct stat &bInfo)
{
    if (aInfo.st_size != bInfo.st_size)
        return false;
    char left[65536], right[65536];
    for (off_t at = 0; at < aInfo.st_size;) {
        const ssize_t n = ::pread(a, left, sizeof left, at);
        if (n <= 0 || ::pread(b, right, static_cast<std::size_t>(n), at) != n)
            return false;
        if (std::memcmp(left, right, static_cast<std::size_t>(n)) != 0)
            return false;
        at += n;
    }
    return true;
}

int writeAll(int fd, std::string_view bytes, const fs::path &file)
{
    return disk().write(Step::Write, fd, bytes, file);
}

int copyBytes(int from, int to, const fs::path &file)
{
    char chunk[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(from, chunk, sizeof chunk, at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return 0;
        if (static_cast<std::uintmax_t>(at) + static_cast<std::uintmax_t>(n) > kMaxFileSize)
            return EFBIG;
        if (const int err = disk().write(Step::Write, to, std::string_view(chunk, static_cast<std::size_t>(n)), file))
            return err;
        at += n;
    }
}

int flushFile(int fd, const fs::path &file) { return disk().fsync(Step::FlushFile, fd, file); }

int flushFolder(const fs::path &folder) { return disk().flushFolder(Step::FlushFolder, folder); }

namespace {

constexpr std::string_view kTempEnd = ".tmp";
constexpr std::size_t kTempHexDigits = 16;
constexpr std::size_t kTempExtra = 1 + 1 + kTempHexDigits + kTempEnd.size();  // 22

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The name temporaryName gives `base`, but for its hex digits.
std::string_view cutBase(std::string_view base)
{
    if (base.size() > kFileNameMax - kTempExtra) {
        std::size_t cut = kFileNameMax - kTempExtra;
        while (cut > 1 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        base = base.substr(0, cut);
    }
    return base;
}

}  // namespace

std::string temporaryName(std::string_view base, std::uint64_t random)
{
    base = cutBase(base);
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random));
    return "." + std::string(base) + suffix + std::string(kTempEnd);
}

bool isTemporaryName(std::string_view name)
{
    if (name.size() < kTempExtra + 1 || name.front() != '.' || !name.ends_with(kTempEnd))
        return false;
    const std::size_t hex = name.size() - kTempEnd.size() - kTempHexDigits;
    if (name[hex - 1] != '.')
        return false;
    for (std::size_t i = hex; i < hex + kTempHexDigits; ++i) {
        const char c = name[i];
        if (!(isDigit(c) || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

bool isTemporaryNameOf(std::string_view name, std::string_view target)
{
    const std::string_view base = cutBase(target);
    return name.size() == base.size() + kTempExtra && isTemporaryName(name) && name.substr(1, base.size()) == base;
}

bool isPlainName(std::string_view name)
{
    return !name.empty() && name.size() <= kFileNameMax && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool maySave(std::string_view name)
{
    return isPlainName(name) && !name.starts_with(kOwnFilePrefix) && !isTemporaryName(name);
}

bool isRegularFile(const fs::path &path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::uint64_t randomName()
{
    thread_local std::mt19937_64 gen = [] {
        std::random_device rd;
        return std::mt19937_64((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
    }();
    return gen();
}

bool namesFile(const fs::path &name, int fd)
{
    struct stat named {
    }, opened{};
    return ::lstat(name.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

int createLocked(const fs::path &temp, int &err)
{
    int made = -1;
    if ((err = disk().open(Step::CreateTemporary, temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666, made)) != 0)
        return -1;
    Descriptor fd(made);
    // A remover that has it already: it is the remover's to unlink. Any
    // other failure is a file system without locks: saving still works.
    if (disk().lock(Step::CreateTemporary, fd.get(), LOCK_EX, temp) == EWOULDBLOCK) {
        err = EBUSY;
        return -1;
    }
    if (!namesFile(temp, fd.get())) {
        err = EBUSY;
        return -1;
    }
    return fd.release();
}

int openLocked(const fs::path &entry)
{
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
    // Read access serves, unless the file has the mode of a target its
    // owner may write but not read, or flock() is emulated by record locks
    // (NFS), where an exclusive lock needs a file open for writing.
    for (const int access : {O_RDONLY, O_WRONLY}) {
        int opened = -1;
        if (const int err = disk().open(Step::Read, entry, access | kFlags, 0, opened)) {
            if (err == EACCES)
                continue;
            return -1;
        }
        Descriptor fd(opened);
        struct stat info {};
        if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
            return -1;
        const int err = disk().lock(Step::Read, fd.get(), LOCK_EX, entry);
        if (err == 0)
            return fd.release();
        if (err != EBADF)
            return -1;
    }
    return -1;
}

}  // namespace durable

}  // namespace legacy

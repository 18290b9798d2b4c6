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

namespace testing {

namespace {

FaultHook &faultHook()
{
    static FaultHook hook;
    return hook;
}

}  // namespace

void allowSwaps(bool allowed) { durable::swapsAllowed() = allowed; }

void setFaultHook(FaultHook hook) { faultHook() = std::move(hook); }

const char *stepName(Step step)
{
    switch (step) {
    case Step::CreateJournal: return "create journal";
    case Step::CreateTemporary: return "create temporary";
    case Step::Write: return "write";
    case Step::FlushFile: return "flush file";
    case Step::FlushFolder: return "flush folder";
    case Step::Replace: return "replace";
    case Step::PutBack: return "put back";
    case Step::MarkDone: return "mark done";
    case Step::Remove: return "remove";
    }
    return "?";
}

}  // namespace testing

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

int faultAt(Step step, const fs::path &file)
{
    const testing::FaultHook &hook = testing::faultHook();
    return hook ? hook(step, file) : 0;
}

fs::path folderOf(const fs::path &file)
{
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// The type is checked before the open, so no FIFO or device is ever opened
// in the ordinary case, and on the open descriptor, which closes the race
// with a file swapped in between; O_NONBLOCK keeps that open of a FIFO from
// waiting for a writer.
int openRegular(const fs::path &file, struct stat &info, std::string &why)
{
    if (::stat(file.c_str(), &info) != 0) {
        why = errnoText(errno);
        return -1;
    }
    const auto notRegular = [&why](const struct stat &st) {
        why = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    };
    if (!S_ISREG(info.st_mode)) {
        notRegular(info);
        return -1;
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = errnoText(errno);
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
    struct stat opened {};
    std::string why;
    Descriptor fd(openRegular(file, opened, why));
    if (fd.get() < 0 || opened.st_ino != info.st_ino || opened.st_dev != info.st_dev)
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

namespace {

// Writes every byte, past short writes and interruptions: 0 or the errno.
int writeEvery(int fd, std::string_view bytes)
{
    const char *data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

int writeAll(int fd, std::string_view bytes, const fs::path &file)
{
    if (const int err = faultAt(Step::Write, file))
        return err;
    return writeEvery(fd, bytes);
}

int copyBytes(int from, int to, const fs::path &file)
{
    if (const int err = faultAt(Step::Write, file))
        return err;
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
        if (const int err = writeEvery(to, std::string_view(chunk, static_cast<std::size_t>(n))))
            return err;
        at += n;
    }
}

int flushFile(int fd, const fs::path &file)
{
    if (const int err = faultAt(Step::FlushFile, file))
        return err;
    return ::fsync(fd) == 0 ? 0 : errno;
}

int flushFolder(const fs::path &folder)
{
    if (const int err = faultAt(Step::FlushFolder, folder))
        return err;
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0 && ::fsync(dir.get()) != 0 && (errno == EIO || errno == ENOSPC || errno == EDQUOT))
        return errno;
    return 0;
}

// Only the last component matters: links among the folders lead the rename
// to the same place anyway.
fs::path finalTarget(const fs::path &file)
{
    constexpr int kMaxLinks = 40;  // as the kernel allows
    fs::path at = file;
    for (int links = 0;; ++links) {
        struct stat info {};
        if (::lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return at;
        if (links == kMaxLinks)
            cannotWrite(file, errnoText(ELOOP));
        std::error_code ec;
        fs::path to = fs::read_symlink(at, ec);
        if (ec)
            cannotWrite(file, ec.message());
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
}

namespace {

constexpr std::string_view kTempEnd = ".tmp";
constexpr std::size_t kTempHexDigits = 16;
constexpr std::size_t kTempExtra = 1 + 1 + kTempHexDigits + kTempEnd.size();  // 22

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string temporaryName(std::string_view base, std::uint64_t random)
{
    if (base.size() > kFileNameMax - kTempExtra) {
        std::size_t cut = kFileNameMax - kTempExtra;
        while (cut > 1 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80)
            --cut;
        base = base.substr(0, cut);
    }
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
    if ((err = faultAt(Step::CreateTemporary, temp)) != 0)
        return -1;
    Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (fd.get() < 0) {
        err = errno;
        return -1;
    }
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK) {
            err = EBUSY;  // a remover has it: it is the remover's to unlink
            return -1;
        }
        break;  // no locks on this file system: saving still works
    }
    if (!namesFile(temp, fd.get())) {
        err = EBUSY;
        return -1;
    }
    return fd.release();
}

int openLocked(const fs::path &entry)
{
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // Read access serves, unless the file has the mode of a target its
    // owner may write but not read, or flock() is emulated by record locks
    // (NFS), where an exclusive lock needs a file open for writing.
    for (const int access : {O_RDONLY, O_WRONLY}) {
        Descriptor fd(::open(entry.c_str(), access | kFlags));
        if (fd.get() < 0) {
            if (errno == EACCES)
                continue;
            return -1;
        }
        struct stat info {};
        if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
            return -1;
        int locked;
        while ((locked = ::flock(fd.get(), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked == 0)
            return fd.release();
        if (errno != EBADF)
            return -1;
    }
    return -1;
}

bool &swapsAllowed()
{
    static bool allowed = true;
    return allowed;
}

}  // namespace durable

}  // namespace legacy

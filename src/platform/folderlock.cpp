#include "platform/folderlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "legacy/disk.h"
#include "platform/ui.h"

namespace platform {

const QString FolderLock::kFileName = QStringLiteral(".WageDesk.lock");

namespace {

QString absoluteFolder(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

std::filesystem::path lockFileIn(const QString &folder)
{
    return std::filesystem::path(QDir(folder).filePath(FolderLock::kFileName).toStdString());
}

// What lies at the lock file's name when it is no file.
QString notAFile(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("is a link");
    if (S_ISDIR(mode))
        return QStringLiteral("is a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("is a pipe");
    return QStringLiteral("is not a file");
}

bool sameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

FolderLock::FolderLock() = default;

FolderLock::~FolderLock() { release(); }

bool FolderLock::acquire(const QString &folder)
{
    const QString where = absoluteFolder(folder);
    notice_.clear();
    if (!folder_.isEmpty() && where == folder_)
        return true;
    QStringList notice;
    const std::filesystem::path path = lockFileIn(where);
    // A holder that ends removes its lock file while another program may be
    // opening it: the lock taken is on the file the name holds after.
    constexpr int kTries = 10;
    int fd = -1;
    for (int tries = 1;; ++tries) {
        // Looked at before it is opened: a link is never followed (to a file
        // outside the folder, or one of its own), a pipe or a folder never
        // opened.
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            refusal_ = notAFileMessage(where, notAFile(info.st_mode));
            return false;
        }
        // O_NOFOLLOW and O_NONBLOCK: nor is one put there since.
        const int err = legacy::disk().open(legacy::Step::Lock, path,
                                            O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666, fd);
        if (err == ELOOP || err == EISDIR) {
            refusal_ = notAFileMessage(where, notAFile(err == ELOOP ? S_IFLNK : S_IFDIR));
            return false;
        }
        if (err != 0) {
            // A folder that cannot be written, or is gone: it cannot take a
            // save either, so there is nothing to guard.
            fd = -1;
            break;
        }
        struct stat opened {};
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            refusal_ = notAFileMessage(where, notAFile(opened.st_mode));
            return false;
        }
        if (const int lockErr = legacy::disk().lock(legacy::Step::Lock, fd, LOCK_EX, path)) {
            if (lockErr == EWOULDBLOCK) {
                ::close(fd);
                refusal_ = inUseMessage(where);
                return false;
            }
            // A file system without locks (ENOLCK): held without a lock
            // file, which would only be litter, and told once, since the
            // folder is not guarded against a second program.
            struct stat named {};
            if (::lstat(path.c_str(), &named) == 0 && sameFile(named, opened))
                (void)legacy::disk().unlink(legacy::Step::Lock, path);
            ::close(fd);
            fd = -1;
            notice = noLockMessage(where, QString::fromStdString(std::generic_category().message(lockErr)));
            break;
        }
        struct stat named {};
        if (::lstat(path.c_str(), &named) == 0 && sameFile(named, opened))
            break;
        ::close(fd);
        fd = -1;
        if (tries == kTries) {
            refusal_ = inUseMessage(where);
            return false;
        }
    }
    release();  // the folder held before
    fd_ = fd;
    folder_ = where;
    refusal_.clear();
    notice_ = notice;
    return true;
}

void FolderLock::release()
{
    if (fd_ >= 0) {
        // Removed while it is still held, and only while its name still is
        // this file.
        const std::filesystem::path path = lockFileIn(folder_);
        struct stat named {
        }, held{};
        if (::lstat(path.c_str(), &named) == 0 && ::fstat(fd_, &held) == 0 && sameFile(named, held))
            (void)legacy::disk().unlink(legacy::Step::Lock, path);
        ::close(fd_);
        fd_ = -1;
    }
    folder_.clear();
}

void FolderLock::swap(FolderLock &other) noexcept
{
    std::swap(fd_, other.fd_);
    std::swap(folder_, other.folder_);
    std::swap(refusal_, other.refusal_);
    std::swap(notice_, other.notice_);
}

FolderLock &FolderLock::ofRun()
{
    static FolderLock lock;
    return lock;
}

QStringList FolderLock::inUseMessage(const QString &folder)
{
    return {QStringLiteral("The folder \"%1\" is in use by another %2 that is running.")
                .arg(QDir::toNativeSeparators(folder), Ui::appTitle()),
            QStringLiteral("Close that one first, or work in another folder.")};
}

QStringList FolderLock::notAFileMessage(const QString &folder, const QString &what)
{
    return {QStringLiteral("The folder \"%1\" cannot be used: \"%2\" there %3, not the lock file %4 keeps in its "
                           "folder. Nothing there is followed or opened.")
                .arg(QDir::toNativeSeparators(folder), kFileName, what, Ui::appTitle()),
            QStringLiteral("Remove \"%1\" from that folder, or work in another folder.").arg(kFileName)};
}

QStringList FolderLock::noLockMessage(const QString &folder, const QString &why)
{
    return {QStringLiteral("The folder \"%1\" cannot be locked (%2): another %3 started in it would not be kept out, "
                           "and the later save of the two would undo the other's.")
                .arg(QDir::toNativeSeparators(folder), why, Ui::appTitle()),
            QStringLiteral("Make sure no other %1 works in that folder while this one does.").arg(Ui::appTitle())};
}

void FolderLock::tellRefusal() const { Ui::message(refusal_, Buttons::Ok, Icon::Exclamation); }

void FolderLock::tellNotice()
{
    if (!notice_.isEmpty())
        Ui::message(std::exchange(notice_, {}), Buttons::Ok, Icon::Exclamation);
}

}  // namespace platform

// The lock a running program holds on its working folder. Two programs
// working on one folder's files would each save what it had read before,
// and the later save would silently undo the other's; so the program holds
// a lock file in its folder, and a second program sees that the folder is
// in use before it reads or writes anything there.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

class FolderLock {
public:
    // The hidden lock file in a locked folder. It holds nothing: the lock is
    // an flock() on it, which the system lets go when the process ends,
    // however it ends. It goes when the lock is released.
    static const QString kFileName;

    FolderLock();
    ~FolderLock();  // releases
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Takes the lock of `folder`. True when this lock holds the folder now:
    // also when it held it already, and when no lock file can be made there
    // (a folder that cannot be written, or is gone), where nothing can be
    // saved either. Also true, without a lock file, where the file system
    // has no locks (ENOLCK), so that a folder there stays usable; that is
    // not passed over: noticeMessage() says so, for tellNotice() to tell
    // once. False when another program that is running holds it,
    // or when something other than a file lies at the lock file's name (a
    // link, wherever it leads, a folder, a pipe): it is neither followed
    // nor opened. This lock then stays as it was, and tellRefusal() says
    // why. A lock file that no running program holds (its program crashed
    // or was killed) is taken over. Once the new folder is held, the one
    // held before is released. Every call that opens, creates, locks or
    // removes the lock file goes through legacy::disk() (Step::Lock).
    //
    // A process holds a folder once: a second FolderLock of the same process
    // on the same folder finds it in use.
    bool acquire(const QString &folder);
    // Releases the folder held, if any; its lock file goes.
    void release();
    // The folder held (absolute, links resolved), "" when none.
    QString folder() const { return folder_; }
    // True when a lock file is held (false for a folder held without one).
    bool hasLockFile() const { return fd_ >= 0; }
    void swap(FolderLock &other) noexcept;

    // Tells the user (an OK message box) why the last acquire was refused:
    // the folder in use, or what lies at the lock file's name.
    void tellRefusal() const;
    QStringList refusalMessage() const { return refusal_; }
    // What the user is to know of the folder the last acquire took (it
    // cannot be locked), "" when nothing; tellNotice() tells it, once.
    QStringList noticeMessage() const { return notice_; }
    void tellNotice();

    // The one lock of this run, on the program's working folder.
    static FolderLock &ofRun();
    // The message when another running program holds the folder.
    static QStringList inUseMessage(const QString &folder);
    // The message when `what` lies at the lock file's name in `folder`
    // ("is a link", "is a folder", ...).
    static QStringList notAFileMessage(const QString &folder, const QString &what);
    // The message when the folder cannot be locked, and why.
    static QStringList noLockMessage(const QString &folder, const QString &why);

private:
    int fd_ = -1;  // the lock file, flocked
    QString folder_;
    QStringList refusal_;
    QStringList notice_;
};

}  // namespace platform

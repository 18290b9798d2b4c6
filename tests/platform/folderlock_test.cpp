// The folder lock: held once, and where no lock file can be made.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "../legacy/child_process.h"
#include "platform/folderlock.h"

namespace {

using platform::FolderLock;

// A folder that cannot take a lock file cannot take a save either: the
// program works there without a lock rather than refusing to start, and
// makes nothing there. Run as "nobody", so that the permission binds.
TEST(FolderLockTest, AFolderThatCannotHoldALockFileIsHeldWithoutOne)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString where = QFileInfo(dir.path()).canonicalFilePath();
    ASSERT_EQ(::chmod(where.toLocal8Bit().constData(), 0555), 0);
    const int code = wdtest::inChildProcess(
        [&] {
            FolderLock lock;
            if (!lock.acquire(where))
                return 1;
            if (lock.hasLockFile() || lock.folder() != where)
                return 2;
            return 0;
        },
        true);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(QDir(where).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    ::chmod(where.toLocal8Bit().constData(), 0700);

    // A working folder removed under the program.
    FolderLock gone;
    EXPECT_TRUE(gone.acquire(QDir(where).filePath(QStringLiteral("removed"))));
    EXPECT_FALSE(gone.hasLockFile());
    EXPECT_FALSE(QFileInfo::exists(QDir(where).filePath(QStringLiteral("removed"))));
}

// The lock is held on its file, not read from it: a second lock of the
// same process on the folder finds it in use, and takes it once the first
// lets it go; the lock file goes with the lock that made it, and one left
// behind is taken as it is.
TEST(FolderLockTest, AFolderIsHeldOnceAndItsLockFileGoesWithIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString where = QFileInfo(dir.path()).canonicalFilePath();
    const QString file = QDir(where).filePath(FolderLock::kFileName);
    FolderLock first, second;
    ASSERT_TRUE(first.acquire(where));
    EXPECT_TRUE(first.hasLockFile());
    EXPECT_TRUE(first.acquire(where)) << "held already";
    EXPECT_FALSE(second.acquire(where));
    EXPECT_EQ(second.refusalMessage(), FolderLock::inUseMessage(where));
    EXPECT_TRUE(second.folder().isEmpty());
    first.release();
    EXPECT_FALSE(QFileInfo::exists(file));

    {
        QFile left(file);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write("written by another program");
    }
    ASSERT_TRUE(second.acquire(where));
    EXPECT_FALSE(first.acquire(where));
    second.release();
    EXPECT_FALSE(QFileInfo::exists(file));
}

}  // namespace

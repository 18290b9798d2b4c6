// Reading a file where the system resolves its path: links followed
// wherever they lead, or only into one folder; nothing but a regular file
// opened, nothing over the bound read.
#include "legacy/resolved_read.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>

#include "temp_folder.h"
#include "test_disk.h"

namespace {

namespace fs = std::filesystem;
using wdtest::put;

class ResolvedRead : public wdtest::TempFolderTest {
protected:
    // The files opened so far, through the seam.
    std::vector<fs::path> opened() const
    {
        std::vector<fs::path> files;
        for (const wdtest::TestDisk::Record &r : disk_.calls)
            if (r.call == wdtest::TestDisk::Call::Open)
                files.push_back(r.file);
        return files;
    }
    wdtest::TestDisk disk_;
};

// What lies at the name, and what reading it gives: the bytes of a regular
// file wherever its links lead; anything else refused without an open.
TEST_F(ResolvedRead, ARegularFileIsReadWhereverItsLinksLeadAndNothingElseIsOpened)
{
    put(dir_ / "share" / "Federal.dat", "the table");
    fs::create_directories(dir_ / "bin");
    const bool devices = ::mknod((dir_ / "null").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    enum class Gives { Bytes, Refused, TooLarge };
    const struct {
        const char *what;
        std::function<fs::path()> plant;
        Gives gives;
    } cases[] = {
        {"a file", [&] { return dir_ / "share" / "Federal.dat"; }, Gives::Bytes},
        {"a link out of its folder",
         [&] {
             fs::create_symlink("../share/Federal.dat", dir_ / "bin" / "Federal.dat");
             return dir_ / "bin" / "Federal.dat";
         },
         Gives::Bytes},
        {"a pipe",
         [&] {
             EXPECT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
             return dir_ / "pipe";
         },
         Gives::Refused},
        {"a link to a device",
         [&] {
             fs::create_symlink("/dev/zero", dir_ / "zero");
             return dir_ / "zero";
         },
         Gives::Refused},
        {"a device", [&] { return devices ? dir_ / "null" : fs::path("/dev/null"); }, Gives::Refused},
        {"a folder", [&] { return dir_ / "share"; }, Gives::Refused},
        {"nothing", [&] { return dir_ / "gone.dat"; }, Gives::Refused},
        {"a file over the bound",
         [&] {
             put(dir_ / "big.dat", "");
             fs::resize_file(dir_ / "big.dat", legacy::kMaxFileSize + 1);
             return dir_ / "big.dat";
         },
         Gives::TooLarge},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        disk_.calls.clear();
        const fs::path file = c.plant();
        switch (c.gives) {
        case Gives::Bytes:
            EXPECT_EQ(legacy::readResolved(file), "the table");
            EXPECT_EQ(opened(), std::vector<fs::path>{dir_ / "share" / "Federal.dat"});
            break;
        case Gives::Refused:
            EXPECT_THROW(legacy::readResolved(file), legacy::FileAccessError);
            EXPECT_TRUE(opened().empty());
            break;
        case Gives::TooLarge:
            EXPECT_THROW(legacy::readResolved(file), legacy::FileFormatError);
            EXPECT_TRUE(opened().empty());
            break;
        }
    }
    // A file of the bound itself is read whole.
    fs::resize_file(dir_ / "big.dat", 100);
    EXPECT_EQ(legacy::readResolved(dir_ / "big.dat", 100).size(), 100u);
    EXPECT_THROW(legacy::readResolved(dir_ / "big.dat", 99), legacy::FileFormatError);
}

// Only into one folder: judged where the system resolves the path, not by
// its text. "sub/../outside.html" reads as a file of the folder, but with
// "sub" a link out it is a file beside the folder's own.
TEST_F(ResolvedRead, IntoOneFolderOnlyWhereTheSystemResolvesThePath)
{
    const fs::path help = dir_ / "help";
    put(help / "Wdk2k.html", "the help");
    put(help / "outside.html", "the folder's own page");
    put(dir_ / "outside.html", "private");
    put(dir_ / "elsewhere" / "x.html", "another folder's page");
    fs::create_directory_symlink("../elsewhere", help / "sub");
    fs::create_symlink("sub/../outside.html", help / "tricky.html");
    fs::create_symlink("Wdk2k.html", help / "own.html");
    fs::create_symlink("../outside.html", help / "out.html");
    ASSERT_EQ(::mkfifo((help / "pipe").c_str(), 0600), 0);
    const std::optional<fs::path> folder = legacy::resolvedFolderOf(help / "Wdk2k.html");
    ASSERT_TRUE(folder);
    EXPECT_TRUE(fs::equivalent(*folder, help));
    EXPECT_EQ(legacy::resolvedFolderOf(help / "gone.html"), std::nullopt);

    const struct {
        const char *name;
        const char *gives;  // nullptr: refused
    } cases[] = {
        {"Wdk2k.html", "the help"}, {"own.html", "the help"}, {"out.html", nullptr},  {"tricky.html", nullptr},
        {"sub/x.html", nullptr},    {"pipe", nullptr},        {"gone.html", nullptr}, {".", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        disk_.calls.clear();
        const fs::path file = help / c.name;
        EXPECT_EQ(legacy::isRegularFileIn(*folder, file), c.gives != nullptr);
        if (c.gives) {
            EXPECT_EQ(legacy::readResolvedIn(*folder, file, 100), c.gives);
        } else {
            EXPECT_THROW(legacy::readResolvedIn(*folder, file, 100), legacy::FileAccessError);
            EXPECT_TRUE(opened().empty());
        }
    }
}

}  // namespace

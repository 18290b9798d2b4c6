// Files on a real disk: what a save replaces and what it refuses, what the
// readers open, the copies of damaged files, and what a save leaves behind
// when it is cut short.
#include "legacy/durable.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "child_process.h"
#include "file_size_limit.h"
#include "legacy/durable_journal.h"
#include "legacy/seqfile.h"
#include "save_files.h"
#include "temp_folder.h"
#include "test_disk.h"

namespace fs = std::filesystem;
using legacy::FileAccessError;
using legacy::FileBytes;
using legacy::FileFormatError;
using legacy::SaveBatch;
using legacy::SeqReader;
using legacy::SeqWriter;

namespace {

// `count` times the two-byte letter "é".
std::string accents(int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += "\xc3\xa9";
    return s;
}

class SeqFileDisk : public wdtest::TempFolderTest {
protected:
    static std::string slurp(const fs::path &p) { return wdtest::slurp(p); }
    static fs::path put(const fs::path &p, const std::string &bytes) { return wdtest::put(p, bytes); }

    // Makes a FIFO; a reader that opened it the blocking way would wait for
    // a writer that never comes.
    static fs::path fifo(const fs::path &p)
    {
        EXPECT_EQ(::mkfifo(p.c_str(), 0644), 0) << p;
        return p;
    }

    static void save(const fs::path &file, const std::string &text) { wdtest::saveFile(bytes(file, text)); }

    // The file as a writer makes it with one text item.
    static FileBytes bytes(const fs::path &file, const std::string &text)
    {
        SeqWriter w(file);
        w.text(text);
        return w.finished();
    }

    static ino_t inode(const fs::path &p)
    {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        return st.st_ino;
    }

public:
    // The names in a folder, sorted.
    static std::vector<std::string> names(const fs::path &folder)
    {
        std::vector<std::string> out;
        for (const auto &e : fs::directory_iterator(folder))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Expects `act` to throw E whose message names `file` and says `says`.
template <class E, class F> void expectError(F act, const fs::path &file, const std::string &says)
{
    try {
        act();
        ADD_FAILURE() << "no error";
    } catch (const E &e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(file.string()), std::string::npos) << what;
        EXPECT_NE(what.find(says), std::string::npos) << what;
    }
}

// ---------------------------------------------------------------- readers

TEST_F(SeqFileDisk, ReadersOpenOnlyRegularFilesAndNeverBlock)
{
    fs::create_directory(at("folder"));
    fifo(at("Bob.use"));
    fs::create_symlink(at("Bob.use"), at("ToFifo.use"));
    fs::create_symlink("/dev/zero", at("Zero.dat"));
    fs::create_symlink(at("folder"), at("ToFolder.dat"));
    fs::create_symlink(at("missing.dat"), at("Dangling.dat"));
    struct Case {
        fs::path file;
        const char *says;
    };
    const std::vector<Case> cases = {
        {at("Bob.use"), "not a regular file"}, {at("ToFifo.use"), "not a regular file"},
        {at("Zero.dat"), "leads outside"},     {"/dev/null", "not a regular file"},
        {at("folder"), "it is a folder"},      {at("ToFolder.dat"), "it is a folder"},
        {at("missing.dat"), "No such file"},   {at("Dangling.dat"), "No such file"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.string());
        EXPECT_FALSE(legacy::canOpenForReading(c.file));
        expectError<FileAccessError>([&] { SeqReader r(c.file); }, c.file, c.says);
    }
    // A link to a regular file of the folder is read through.
    put(at("Real.dat"), "\"real\"\r\n");
    fs::create_symlink("Real.dat", at("Link.dat"));
    EXPECT_TRUE(legacy::canOpenForReading(at("Link.dat")));
    EXPECT_EQ(SeqReader(at("Link.dat")).text(), "real");
}

TEST_F(SeqFileDisk, ReaderRefusesAFileLargerThanOneMebibyte)
{
    // Exactly 1 MiB is still read: blanks, then one number.
    const fs::path full = put(at("Full.dat"), std::string(1048576 - 3, ' ') + "7\r\n");
    EXPECT_EQ(SeqReader(full).number(), 7.0);

    // One byte more is damaged; the check comes before any byte is read.
    const fs::path big = at("Big.dat");
    put(big, "");
    fs::resize_file(big, 1048577);
    EXPECT_TRUE(legacy::canOpenForReading(big)) << "too large is damaged, not missing";
    expectError<FileFormatError>([&] { SeqReader r(big); }, big, "larger than any file of its kind");
}

// The disk a folder's files take, in bytes.
std::uintmax_t diskUse(const fs::path &folder)
{
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry &e : fs::directory_iterator(folder)) {
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) == 0)
            bytes += static_cast<std::uintmax_t>(st.st_blocks) * 512;
    }
    return bytes;
}

// What a file that no reading takes meets everywhere a file is read or
// copied whole: a FIFO and a device are never opened, a sparse file of
// 1 GiB (a few bytes on the disk) is refused by its size before a byte is
// read; none is copied, and no save replaces one. The folder's disk use
// stays as small as it was: nothing of the huge file was copied.
TEST_F(SeqFileDisk, NothingReadsOrCopiesAPipeADeviceOrAHugeFile)
{
    fifo(at("Pipe.use"));
    const bool device = ::mknod(at("Zero.use").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    put(at("Huge.use"), "1\r\n");
    fs::resize_file(at("Huge.use"), std::uintmax_t{1} << 30);
    fs::create_symlink("Huge.use", at("ToHuge.use"));
    struct Case {
        const char *name;
        bool there;        // fileToRead
        const char *says;  // of the reading
        bool damage;       // a FileFormatError
    };
    std::vector<Case> cases = {
        {"Pipe.use", false, "not a regular file", false},
        {"Huge.use", true, "larger than any file of its kind (over 1 MiB)", true},
        {"ToHuge.use", true, "larger than any file of its kind (over 1 MiB)", true},
    };
    if (device)
        cases.push_back({"Zero.use", false, "not a regular file", false});
    const std::vector<std::string> before = names(dir_);
    const std::uintmax_t used = diskUse(dir_);
    ASSERT_LT(used, std::uintmax_t{1} << 20);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = at(c.name);
        EXPECT_EQ(legacy::fileToRead(file), c.there);
        EXPECT_EQ(legacy::canOpenForReading(file), c.damage) << "too large is damaged, not missing";
        if (c.damage)
            expectError<FileFormatError>([&] { SeqReader r(file); }, file, c.says);
        else
            expectError<FileAccessError>([&] { SeqReader r(file); }, file, c.says);
        EXPECT_THROW(legacy::keepDamagedCopy(file), legacy::NoCopyError);
        EXPECT_EQ(legacy::whyLeftAsItIs(file).value_or(""),
                  c.damage ? "it is larger than any file of its kind (over 1 MiB)" : "");
        if (c.damage)
            expectError<FileAccessError>([&] { legacy::keepCopyOrRefuse(file); }, file, "it is left as it is");
        EXPECT_THROW(save(file, "new"), FileAccessError);
        EXPECT_EQ(names(dir_), before);
        EXPECT_EQ(diskUse(dir_), used);
    }
    EXPECT_EQ(fs::file_size(at("Huge.use")), std::uintmax_t{1} << 30);
    if (!device)
        GTEST_SKIP() << "no device could be made here (mknod); the pipe and the huge file were tried";
}

// A file the program may not read (mode 0200, its owner writing it but
// not reading) is no missing file: a reading reports it as it reports
// damage, no copy is tried, and no save writes over it what it never
// read; a check before a save refuses it too. As its own user: root reads
// any file, so the child that tries it runs as another user.
TEST_F(SeqFileDisk, AFileThatCannotBeReadIsReportedAndNeverReplaced)
{
    const fs::path file = put(at("Bob.and"), "\"1 Main St\"\r\n");
    ASSERT_EQ(::chown(dir_.c_str(), wdtest::kNobody, wdtest::kNobody) == 0 || ::geteuid() != 0, true);
    ASSERT_EQ(::chown(file.c_str(), wdtest::kNobody, wdtest::kNobody) == 0 || ::geteuid() != 0, true);
    fs::permissions(file, fs::perms(0200));
    const int outcome = wdtest::inChildProcess(
        [&] {
            if (!legacy::fileToRead(file) || legacy::canOpenForReading(file))
                return 1;
            try {
                SeqReader r(file);
                return 2;
            } catch (const FileFormatError &e) {
                if (std::string(e.what()).find("cannot be read: Permission denied") == std::string::npos)
                    return 3;
            }
            if (legacy::whyLeftAsItIs(file) != std::optional<std::string>("it cannot be read (Permission denied)"))
                return 4;
            try {
                legacy::keepDamagedCopy(file);
                return 5;
            } catch (const legacy::NoCopyError &) {
            }
            for (const auto &refused : std::vector<std::function<void()>>{
                     [&] { legacy::keepCopyOrRefuse(file); }, [&] { save(file, "Employee's Address for Check"); }}) {
                try {
                    refused();
                    return 6;
                } catch (const FileAccessError &e) {
                    if (std::string(e.what()).find("it cannot be read (Permission denied): what it holds would be "
                                                   "lost, so it is left as it is") == std::string::npos)
                        return 7;
                }
            }
            return 0;
        },
        true);
    EXPECT_EQ(outcome, 0) << "1: taken for missing, 2-3: not reported as wanted, 4: not left as it is, 5: copied, "
                             "6-7: replaced or not refused as wanted";
    fs::permissions(file, fs::perms(0600));
    EXPECT_EQ(slurp(file), "\"1 Main St\"\r\n");
    EXPECT_EQ(names(dir_), std::vector<std::string>{"Bob.and"});
}

// A damaged file's copy holds no more than a reading takes: one that grows
// past the limit while it is copied leaves no copy.
TEST_F(SeqFileDisk, ACopyOfADamagedFileStopsAtTheReadLimit)
{
    const fs::path file = put(at("Bob.sta"), std::string(legacy::kMaxFileSize, '1'));
    bool grown = false;
    legacy::testing::setFaultHook([&](legacy::testing::Step step, const fs::path &) {
        if (step == legacy::testing::Step::CreateTemporary && !std::exchange(grown, true))
            std::ofstream(file, std::ios::binary | std::ios::app) << std::string(3 << 16, '2');
        return 0;
    });
    expectError<legacy::NoCopyError>([&] { legacy::keepDamagedCopy(file); }, file, "File too large");
    legacy::testing::setFaultHook({});
    EXPECT_TRUE(grown);
    EXPECT_EQ(names(dir_), std::vector<std::string>{"Bob.sta"});
    // At the limit, a file is copied whole.
    fs::resize_file(file, legacy::kMaxFileSize);
    EXPECT_EQ(slurp(legacy::keepDamagedCopy(file)), std::string(legacy::kMaxFileSize, '1'));
}

TEST_F(SeqFileDisk, OpeningForReading)
{
    fs::path file = dir_ / "a.dat";
    put(file, "1\r\n");
    EXPECT_TRUE(legacy::canOpenForReading(file));
    EXPECT_FALSE(legacy::canOpenForReading(dir_ / "missing.dat"));
    EXPECT_FALSE(legacy::canOpenForReading(dir_));
    EXPECT_EQ(SeqReader(file).number(), 1.0);
    try {
        SeqReader missing(dir_ / "missing.dat");
        ADD_FAILURE() << "no error";
    } catch (const FileAccessError &e) {
        EXPECT_NE(std::string(e.what()).find("missing.dat"), std::string::npos) << e.what();
    }
    EXPECT_THROW(SeqReader{dir_}, FileAccessError);
}

TEST_F(SeqFileDisk, AWriterAloneLeavesTheOldFileWhole)
{
    fs::path file = dir_ / "Emp.dat";
    put(file, "\"old\"\r\n");
    {
        SeqWriter w(file);
        w.text("new").endRecord();
        EXPECT_EQ(entries(), 1u);  // a writer touches no disk
    }
    EXPECT_EQ(slurp(file), "\"old\"\r\n");
    EXPECT_EQ(entries(), 1u);

    // Nor does one whose file never reached a save.
    {
        SeqWriter w(dir_ / "New.dat");
        w.text("x");
    }
    EXPECT_FALSE(fs::exists(dir_ / "New.dat"));
}

TEST_F(SeqFileDisk, ASaveReplacesAndKeepsPermissions)
{
    fs::path file = dir_ / "Emp.dat";
    put(file, "\"old\"\r\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    SeqWriter w(file);
    wdtest::saveFile(w.number(std::int32_t{1}));
    EXPECT_EQ(slurp(file), "1\r\n");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SeqFileDisk, UnwritableTargetsThrowNamingTheFile)
{
    fs::path plain = dir_ / "plain";
    put(plain, "data");
    std::vector<fs::path> targets = {
        dir_ / "no-such-folder" / "Emp.dat",
        plain / "Emp.dat",  // the parent is a regular file
        dir_,               // the target is a folder
    };
    for (const auto &t : targets) {
        SCOPED_TRACE(t.string());
        try {
            save(t, "x");
            ADD_FAILURE() << "no error";
        } catch (const FileAccessError &e) {
            EXPECT_NE(std::string(e.what()).find(t.string()), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(slurp(plain), "data");
    EXPECT_TRUE(fs::is_directory(dir_));
}

TEST_F(SeqFileDisk, ReadOnlyFolderThrowsAndLeavesOldFile)
{
    fs::path file = dir_ / "Emp.dat";
    put(file, "\"old\"\r\n");
    // The file itself may be written by anyone: only the folder stops the save.
    fs::permissions(file, fs::perms(0666));
    fs::permissions(dir_, fs::perms(0555));
    // Permission bits do not bind root, so the save runs as "nobody" then.
    const int outcome = wdtest::inChildProcess(
        [&] {
            try {
                save(file, "new");
            } catch (const FileAccessError &e) {
                return std::string(e.what()).find(file.string()) != std::string::npos ? 0 : 3;
            }
            return 1;
        },
        true);
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(outcome, 0) << "1: no error, 3: the message does not name the file";
    EXPECT_EQ(slurp(file), "\"old\"\r\n");
    EXPECT_EQ(entries(), 1u);
}

// A folder that cannot be opened to flush it (no read permission) cannot
// have the names of a save put on disk: the save is refused, not told as
// made, and the file stays as it was. Run as "nobody", so the mode binds.
TEST_F(SeqFileDisk, AFolderThatCannotBeFlushedTakesNoSave)
{
    const fs::path file = put(at("Emp.dat"), "\"old\"\r\n");
    fs::permissions(file, fs::perms(0666));
    fs::permissions(dir_, fs::perms(0333));
    const int outcome = wdtest::inChildProcess(
        [&] {
            try {
                save(file, "new");
            } catch (const FileAccessError &e) {
                return std::string(e.what()).find(std::strerror(EACCES)) != std::string::npos ? 0 : 3;
            }
            return 1;
        },
        true);
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(outcome, 0) << "1: told as saved, 3: not as wanted";
    EXPECT_EQ(slurp(file), "\"old\"\r\n");
    EXPECT_EQ(names(dir_), std::vector<std::string>{"Emp.dat"});
}

// ---------------------------------------------------------------- writer

// What the writer would put on disk must read back: a file one byte over
// the readers' limit is refused before anything is replaced, and the error
// names the longest text and its label. A save writes none of its files
// when one of them is too large.
TEST_F(SeqFileDisk, AFileTheReaderWouldRefuseIsNeverWritten)
{
    const fs::path old = put(at("Bob.hol"), "\"old\"\r\n");
    const fs::path other = put(at("Bob.use"), "\"old\"\r\n");
    // Two quotes and CR LF around the text: 1 MiB exactly still fits.
    save(at("Fits.hol"), std::string(1048576 - 4, 'x'));
    EXPECT_EQ(SeqReader(at("Fits.hol")).text().size(), 1048576u - 4);
    SeqWriter big(old);
    big.text("short", "Dates, row 1").text(std::string(1048576 - 9, 'x'), "Dates, row 2");
    try {
        big.checkSize();
        ADD_FAILURE() << "no error";
    } catch (const legacy::FileTooLargeError &e) {
        EXPECT_EQ(e.item(), "Dates, row 2");
        EXPECT_EQ(e.itemLength(), 1048576u - 9);
        EXPECT_NE(std::string(e.what()).find("larger than 1 MiB"), std::string::npos) << e.what();
    }
    EXPECT_THROW(big.finished(), legacy::FileTooLargeError);
    // Bytes that no writer checked are refused by the save itself, before it
    // writes any of its files.
    EXPECT_THROW(wdtest::saveFiles({bytes(other, "new"), {old, std::string(legacy::kMaxFileSize + 1, 'x')}}),
                 legacy::FileTooLargeError);
    EXPECT_EQ(slurp(old), "\"old\"\r\n");
    EXPECT_EQ(slurp(other), "\"old\"\r\n");
    EXPECT_EQ(names(dir_), (std::vector<std::string>{"Bob.hol", "Bob.use", "Fits.hol"}));
}

// A damaged file's bytes are kept beside it: one copy for the same bytes
// however often it is reported, a numbered one for other bytes, and no copy
// is ever written over.
TEST_F(SeqFileDisk, DamagedFilesAreKeptAsCopies)
{
    const fs::path file = put(at("Bob.hol"), "1,2,\"cut");
    EXPECT_EQ(legacy::keepDamagedCopy(file), at("Bob.hol.damaged"));
    EXPECT_EQ(legacy::keepDamagedCopy(file), at("Bob.hol.damaged"));
    EXPECT_EQ(slurp(at("Bob.hol.damaged")), "1,2,\"cut");

    put(file, "1,2,\"other");
    EXPECT_EQ(legacy::keepDamagedCopy(file), at("Bob.hol.damaged.2"));
    EXPECT_EQ(slurp(at("Bob.hol.damaged")), "1,2,\"cut");
    EXPECT_EQ(slurp(at("Bob.hol.damaged.2")), "1,2,\"other");

    // Whatever else lies at a copy's name is never written through nor
    // taken for the copy: a link to a file outside with the same bytes, a
    // pipe.
    const fs::path sta = put(at("Bob.sta"), "1,2,\"cut");
    const fs::path outside = put(at("elsewhere/copy"), "1,2,\"cut");
    fs::create_symlink(outside, at("Bob.sta.damaged"));
    fifo(at("Bob.sta.damaged.2"));
    EXPECT_EQ(legacy::keepDamagedCopy(sta), at("Bob.sta.damaged.3"));
    EXPECT_TRUE(fs::is_symlink(at("Bob.sta.damaged")));
    EXPECT_EQ(slurp(outside), "1,2,\"cut");

    // Larger than the readers take: copied whole all the same.
    const fs::path big = at("Bob.ovw");
    put(big, std::string(3 * 65536 + 7, 'z'));
    EXPECT_EQ(slurp(legacy::keepDamagedCopy(big)), std::string(3 * 65536 + 7, 'z'));

    expectError<FileAccessError>([&] { legacy::keepDamagedCopy(at("missing.hol")); }, at("missing.hol"),
                                 "no copy could be kept");
    // A folder that cannot be written: no copy, and the error says so.
    fs::create_directory(at("locked"));
    const fs::path inside = put(at("locked/Bob.sta"), "1,2");
    fs::permissions(at("locked"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const int code = wdtest::inChildProcess(
        [&] {
            try {
                legacy::keepDamagedCopy(inside);
            } catch (const FileAccessError &) {
                return fs::exists(at("locked/Bob.sta.damaged")) ? 2 : 0;
            }
            return 1;
        },
        true);
    fs::permissions(at("locked"), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_EQ(code, 0);
}

// A damaged file whose copy cannot be kept (the file size limit stands for
// a full disk) is never replaced while it holds those bytes: a commit, and
// the check of a save, refuse it, saying why; the same bytes may be written,
// and once a copy can be kept, the file is replaced as any other.
TEST_F(SeqFileDisk, ADamagedFileWithoutACopyIsNeverReplaced)
{
    const std::string damaged(64 * 1024, 'd');
    const fs::path file = put(at("Bob.hol"), damaged);
    std::string why, refused;
    wdtest::withFileSizeLimit(1024, [&] {
        try {
            legacy::keepDamagedCopy(file);
        } catch (const legacy::NoCopyError &e) {
            why = e.why();
        }
        try {
            save(file, "new");
        } catch (const legacy::DamagedFileError &e) {
            refused = e.why();
        }
    });
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(refused, why);
    EXPECT_EQ(slurp(file), damaged);
    EXPECT_FALSE(fs::exists(at("Bob.hol.damaged")));

    // Room again: the copy is kept first, then the file is replaced.
    save(file, "new");
    EXPECT_EQ(slurp(at("Bob.hol.damaged")), damaged);
    EXPECT_EQ(slurp(file), "\"new\"\r\n");
}

// Before a save that replaces the file whatever it writes, a damaged file
// without a copy is refused even when it is empty, which is what an empty
// writer holds; once a name for the copy is free, the copy is made.
TEST_F(SeqFileDisk, ADamagedFileWithoutACopyIsRefusedBeforeAnySaveOfIt)
{
    const fs::path file = put(at("Empty.sta"), "");
    put(at("Empty.sta.damaged"), "taken");
    for (int n = 2; n <= 999; ++n)
        put(at("Empty.sta.damaged." + std::to_string(n)), "taken");
    EXPECT_THROW(legacy::keepDamagedCopy(file), legacy::NoCopyError);
    const std::string same;
    EXPECT_NO_THROW(legacy::keepCopyOrRefuse(file, &same)) << "writing its very bytes loses nothing";
    EXPECT_THROW(legacy::keepCopyOrRefuse(file), legacy::DamagedFileError);

    fs::remove(at("Empty.sta.damaged.999"));
    EXPECT_NO_THROW(legacy::keepCopyOrRefuse(file));
    EXPECT_TRUE(fs::exists(at("Empty.sta.damaged.999")));
}

// A save of several files checks them all before it writes any; a file
// that may fail alone is reported and the save goes on.
TEST_F(SeqFileDisk, ABatchWritesAllItsFilesOrNone)
{
    const fs::path a = put(at("a"), "\"old\"\r\n"), b = put(at("b"), "\"old\"\r\n");
    {
        SaveBatch batch;
        bool written = false;
        batch.add(bytes(a, "new"), [&] { written = true; });
        batch.add(FileBytes{b, std::string(legacy::kMaxFileSize + 1, 'x')});
        EXPECT_THROW(batch.commit(), legacy::FileTooLargeError);
        EXPECT_FALSE(written);
        EXPECT_EQ(slurp(a), "\"old\"\r\n");
    }
    {
        // A target the save could not replace stops it before the first
        // write: a write-protected file, or a folder come into a file's
        // place since its bytes were made. A write-protected file that holds
        // the bytes already passes.
        const fs::path same = put(at("same"), "\"same\"\r\n");
        fs::permissions(same, fs::perms(0444));
        fs::permissions(b, fs::perms(0444));
        const fs::path folderLater = at("e");
        for (const fs::path &blocked : {b, folderLater}) {
            SCOPED_TRACE(blocked.filename().string());
            SaveBatch batch;
            batch.add(bytes(a, "new"));
            batch.add(bytes(same, "same"));
            batch.add(bytes(blocked, "new"));
            if (blocked == folderLater)
                fs::create_directory(folderLater);
            EXPECT_THROW(batch.commit(), legacy::FileAccessError);
            EXPECT_EQ(slurp(a), "\"old\"\r\n");
        }
        fs::permissions(b, fs::perms(0644));
        fs::remove(folderLater);
    }
    {
        SaveBatch batch;
        fs::create_directory(at("c"));  // a failure of the write itself
        std::string told;
        batch.add({bytes(at("c"), "c")}, {}, [&](const legacy::FileError &e) { told = e.what(); });
        batch.add(bytes(b, "new"));
        batch.commit();
        EXPECT_NE(told.find("folder"), std::string::npos) << told;
        EXPECT_EQ(slurp(b), "\"new\"\r\n");
    }
    EXPECT_EQ(names(dir_), (std::vector<std::string>{"a", "b", "c", "same"})) << "no journal or temporary left";
}

// A save is made once: a batch made while another is being made, a file
// added to one that has ended, and a second commit are faults a caller
// sees at once, not files silently written on their own or dropped. A
// batch whose save was refused before its commit ends in discard(),
// writing none; one that ends in neither commit() nor discard() is a fault
// a debug build stops on (an exception on its way out is not).
TEST_F(SeqFileDisk, ABatchIsMadeOnceAndEndsCommittedOrDiscarded)
{
    const fs::path a = put(at("a"), "\"old\"\r\n");
    {
        SaveBatch batch;
        EXPECT_THROW(SaveBatch(), std::logic_error);
        batch.add(bytes(a, "new"));
        batch.discard();
        EXPECT_THROW(batch.add(bytes(a, "new")), std::logic_error);
        EXPECT_THROW(batch.commit(), std::logic_error);
    }
    EXPECT_EQ(slurp(a), "\"old\"\r\n");
    {
        SaveBatch batch;
        batch.add(bytes(a, "new"));
        batch.commit();
        EXPECT_THROW(batch.add(bytes(a, "newer")), std::logic_error);
        EXPECT_THROW(batch.commit(), std::logic_error);
        SaveBatch next;  // one made after the commit is a save of its own
        next.discard();
    }
    EXPECT_EQ(slurp(a), "\"new\"\r\n");
    {
        // Files of two folders, one of them the root named by its separator
        // alone: no one journal could name them both.
        SaveBatch batch;
        batch.add(bytes("/wd-no-such-file", "new"));
        batch.add(bytes("wd-no-such-file", "new"));
        EXPECT_THROW(batch.commit(), std::logic_error);
    }
    EXPECT_FALSE(fs::exists("/wd-no-such-file"));
    EXPECT_FALSE(fs::exists("wd-no-such-file"));
    EXPECT_THROW(
        {
            SaveBatch batch;
            batch.add(bytes(a, "newer"));
            throw std::runtime_error("a step of the save failed");
        },
        std::runtime_error);
    EXPECT_EQ(slurp(a), "\"new\"\r\n");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEBUG_DEATH(
        {
            SaveBatch batch;
            batch.add(bytes(a, "newer"));
        },
        "");
    EXPECT_EQ(slurp(a), "\"new\"\r\n");
}

// A save of several files that fails part-way has written none of them. A
// full disk (here the file size limit) is met while the temporaries are
// written, before any target changes; a replacement refused after the first
// (a file of another user in a sticky folder, which only its owner may
// replace) puts back what was replaced, and removes a file the save made.
// A group that may fail alone is left out, told once the rest is written.
// Nothing is left behind but the files.
TEST_F(SeqFileDisk, ASaveOfSeveralFilesThatFailsPartWayWritesNone)
{
    const std::string old = "\"old\"\r\n";
    const std::string large(4000, 'x');
    {
        SCOPED_TRACE("the disk fills");
        const fs::path a = put(at("a"), old), c = put(at("c"), old), made = at("made");
        std::string error;
        // Room for the journal and the small files, not the large one.
        wdtest::withFileSizeLimit(3000, [&] {
            SaveBatch batch;
            bool written = false;
            batch.add(bytes(a, "new"), [&] { written = true; });
            batch.add(bytes(made, "new"));
            batch.add(bytes(c, large));
            try {
                batch.commit();
            } catch (const FileAccessError &e) {
                error = e.what();
            }
            EXPECT_FALSE(written);
        });
        EXPECT_NE(error.find(c.string()), std::string::npos) << error;
        EXPECT_EQ(slurp(a), old);
        EXPECT_EQ(slurp(c), old);
        EXPECT_EQ(names(dir_), (std::vector<std::string>{"a", "c"}));
    }
    if (::geteuid() != 0)
        GTEST_SKIP() << "the sticky folder's rule needs a file of another user, which only root can make";
    SCOPED_TRACE("a replacement is refused");
    const fs::path shared = at("shared");
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms(01777));
    const fs::path mine = put(shared / "mine", old), theirs = put(shared / "theirs", old), made = shared / "made";
    ASSERT_EQ(::chown(mine.c_str(), wdtest::kNobody, wdtest::kNobody), 0);
    fs::permissions(theirs, fs::perms(0666));  // anyone may write it: only the rename is refused
    struct Case {
        const char *name;
        bool theirsMayFail;
        std::string mineAfter;
        std::vector<std::string> namesAfter;
    };
    // The old files swapped with their temporaries, or, as on a file system
    // that cannot swap, kept by copies.
    for (const bool swaps : {true, false})
        for (const Case &k : {Case{"all or nothing", false, old, {"mine", "theirs"}},
                              Case{"a group left out alone", true, "\"new\"\r\n", {"made", "mine", "theirs"}}}) {
            SCOPED_TRACE(std::string(k.name) + (swaps ? ", swapped" : ", copied"));
            wdtest::TestDisk disk;
            disk.swaps = swaps;
            const int outcome = wdtest::inChildProcess(
                [&] {
                    SaveBatch batch;
                    std::string told;
                    batch.add(bytes(made, "new"));
                    batch.add(bytes(mine, "new"));
                    batch.add({bytes(theirs, "new")}, {},
                              k.theirsMayFail ? SaveBatch::Failed([&](const legacy::FileError &e) { told = e.what(); })
                                              : SaveBatch::Failed());
                    try {
                        batch.commit();
                    } catch (const FileAccessError &e) {
                        return !k.theirsMayFail && std::string(e.what()).find(theirs.string()) != std::string::npos ? 0
                                                                                                                    : 2;
                    }
                    return k.theirsMayFail && told.find(theirs.string()) != std::string::npos ? 0 : 1;
                },
                true);
            EXPECT_EQ(outcome, 0) << "1: the refusal was not told, 2: not as wanted";
            EXPECT_EQ(slurp(mine), k.mineAfter);
            EXPECT_EQ(slurp(theirs), old);
            EXPECT_EQ(names(shared), k.namesAfter);
            fs::remove(made);
            put(mine, old);
        }
}

TEST_F(SeqFileDisk, SpecialFilesAreNeverReplaced)
{
    fifo(at("Pipe.dat"));
    fs::create_symlink(at("Pipe.dat"), at("ToPipe.dat"));
    for (const char *name : {"Pipe.dat", "ToPipe.dat"}) {
        SCOPED_TRACE(name);
        expectError<FileAccessError>([&] { save(at(name), "x"); }, at(name), "not a regular file");
    }
    EXPECT_TRUE(fs::is_fifo(at("Pipe.dat")));
    EXPECT_TRUE(fs::is_symlink(at("ToPipe.dat")));
    EXPECT_EQ(names(dir_), (std::vector<std::string>{"Pipe.dat", "ToPipe.dat"}));
}

TEST_F(SeqFileDisk, WriteProtectedTargetIsRefusedAlsoForRoot)
{
    // The owner's write bit decides, whoever runs the program.
    for (unsigned mode : {0444u, 0400u, 0464u, 0066u}) {
        SCOPED_TRACE(mode);
        const fs::path file = put(at("Emp.dat"), "\"old\"\r\n");
        fs::permissions(file, fs::perms(mode));
        expectError<FileAccessError>([&] { save(file, "new"); }, file, "write-protected");
        EXPECT_EQ(slurp(file), "\"old\"\r\n");
        EXPECT_EQ(static_cast<unsigned>(fs::status(file).permissions()), mode);
        EXPECT_EQ(entries(), 1u);
        fs::permissions(file, fs::perms(0644));
        fs::remove(file);
    }
    // Writable by its owner: replaced, the mode kept.
    for (unsigned mode : {0600u, 0644u}) {
        SCOPED_TRACE(mode);
        const fs::path file = put(at("Emp.dat"), "\"old\"\r\n");
        fs::permissions(file, fs::perms(mode));
        save(file, "new");
        EXPECT_EQ(slurp(file), "\"new\"\r\n");
        EXPECT_EQ(static_cast<unsigned>(fs::status(file).permissions()), mode);
        EXPECT_EQ(entries(), 1u);
    }
}

TEST_F(SeqFileDisk, UnchangedContentIsNotWrittenAgain)
{
    const fs::path file = at("Emp.dat");
    save(file, "same");
    const auto longAgo = fs::last_write_time(file) - std::chrono::hours(24 * 365);
    fs::last_write_time(file, longAgo);
    const ino_t before = inode(file);

    save(file, "same");
    EXPECT_EQ(inode(file), before) << "not replaced";
    EXPECT_EQ(fs::last_write_time(file), longAgo) << "not even rewritten in place";
    EXPECT_EQ(entries(), 1u);

    // A write-protected file that already holds the content: nothing to do,
    // so nothing to refuse.
    fs::permissions(file, fs::perms(0444));
    EXPECT_NO_THROW(save(file, "same"));
    EXPECT_EQ(inode(file), before);
    fs::permissions(file, fs::perms(0644));

    // Same size, other bytes: replaced.
    save(file, "sane");
    EXPECT_EQ(slurp(file), "\"sane\"\r\n");
    EXPECT_NE(inode(file), before);
    // Longer and shorter: replaced.
    save(file, "sane, longer");
    EXPECT_EQ(slurp(file), "\"sane, longer\"\r\n");
    save(file, "s");
    EXPECT_EQ(slurp(file), "\"s\"\r\n");
    // Missing: created.
    save(at("New.dat"), "s");
    EXPECT_EQ(slurp(at("New.dat")), "\"s\"\r\n");
    EXPECT_EQ(entries(), 2u);
}

// A file of the folder that is a link is saved through, and read, only
// when it leads to a file of the same folder, however the link writes the
// way; the link stays a link.
TEST_F(SeqFileDisk, ALinkToAFileOfItsFolderIsSavedThrough)
{
    const fs::path profiles = at("profiles");
    fs::create_directories(profiles);
    fs::create_symlink(profiles, at("via"));  // the folder itself reached through a link
    put(profiles / "Emp.real", "\"old\"\r\n");
    fs::permissions(profiles / "Emp.real", fs::perms(0640));
    put(profiles / "Dot.real", "\"old\"\r\n");
    put(profiles / "Abs.real", "\"old\"\r\n");
    put(profiles / "Chain.real", "\"old\"\r\n");
    fs::create_symlink("Emp.real", profiles / "Emp.dat");              // by name
    fs::create_symlink("./Dot.real", profiles / "Dot.dat");            // by a path into the folder
    fs::create_symlink(at("via") / "Abs.real", profiles / "Abs.dat");  // absolute, by another way in
    fs::create_symlink("Middle.dat", profiles / "Chain.dat");          // a link to a link
    fs::create_symlink("../profiles/Chain.real", profiles / "Middle.dat");
    fs::create_symlink("New.real", profiles / "New.dat");  // target not there yet

    for (const char *name : {"Emp", "Dot", "Abs", "Chain", "New"}) {
        SCOPED_TRACE(name);
        const fs::path link = at("via") / (std::string(name) + ".dat");
        const fs::path linkText = fs::read_symlink(link);
        save(link, "new");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), linkText);
        EXPECT_EQ(slurp(profiles / (std::string(name) + ".real")), "\"new\"\r\n");
        EXPECT_EQ(legacy::readWholeFile(link), "\"new\"\r\n");
    }
    EXPECT_EQ(static_cast<unsigned>(fs::status(profiles / "Emp.real").permissions()), 0640u);
    EXPECT_EQ(names(profiles).size(), 11u) << "no temporary, copy or journal left";

    // A loop of links cannot be written, and stays as it was; nor can a
    // link to a file the program keeps for itself.
    fs::create_symlink("B.dat", profiles / "A.dat");
    fs::create_symlink("A.dat", profiles / "B.dat");
    expectError<FileAccessError>([&] { save(profiles / "A.dat", "x"); }, profiles / "A.dat", "symbolic links");
    EXPECT_TRUE(fs::is_symlink(profiles / "A.dat"));
    for (const char *own : {".WageDesk.journal", ".WageDesk.lock", ".Emp.real.0123456789abcdef.tmp"}) {
        fs::create_symlink(own, profiles / "Own.dat");
        expectError<FileAccessError>([&] { save(profiles / "Own.dat", "x"); }, profiles / "Own.dat", "for itself");
        EXPECT_FALSE(fs::exists(profiles / own)) << own;
        fs::remove(profiles / "Own.dat");
    }
}

// A link that leads outside its folder, however it gets there, is neither
// read, nor copied, nor written through: the save that would write it is
// refused before anything is written, and the file it leads to keeps its
// bytes.
TEST_F(SeqFileDisk, ALinkThatLeadsOutsideItsFolderIsNeitherReadNorWritten)
{
    const fs::path profiles = at("profiles"), store = at("store");
    fs::create_directories(profiles / "sub");
    const std::string outside = "private\r\n";
    for (const char *name : {"Rel", "Abs", "Chain"})
        put(store / name, outside);
    put(profiles / "sub" / "Sub", outside);
    put(profiles / "Joe.use", "\"old\"\r\n");
    struct Case {
        const char *name;
        fs::path link;
        fs::path leadsTo;
    };
    const std::vector<Case> cases{
        {"Rel.dat", "../store/Rel", store / "Rel"},    {"Abs.dat", store / "Abs", store / "Abs"},
        {"Chain.dat", "Hop.dat", store / "Chain"},     {"Sub.dat", "sub/Sub", profiles / "sub" / "Sub"},
        {"Gone.dat", "../store/Gone", store / "Gone"},  // to a file not there yet
    };
    fs::create_symlink("../store/Chain", profiles / "Hop.dat");
    for (const Case &c : cases)
        fs::create_symlink(c.link, profiles / c.name);
    const std::vector<std::string> before = names(profiles);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path link = profiles / c.name;
        EXPECT_EQ(legacy::leadsOutside(link), c.leadsTo);
        EXPECT_FALSE(legacy::canOpenForReading(link));
        try {
            legacy::readWholeFile(link);
            ADD_FAILURE() << "read";
        } catch (const legacy::LinkOutsideError &e) {
            EXPECT_EQ(e.leadsTo(), c.leadsTo);
        }
        EXPECT_THROW(legacy::keepDamagedCopy(link), legacy::NoCopyError);
        // Refused with the rest of its save, also where its file may be
        // left out alone.
        for (const bool mayFail : {false, true}) {
            SaveBatch batch;
            batch.add(bytes(profiles / "Joe.use", "new"));
            batch.add({bytes(link, "new")}, {},
                      mayFail ? SaveBatch::Failed([](const legacy::FileError &) {}) : SaveBatch::Failed());
            expectError<legacy::LinkOutsideError>([&] { batch.commit(); }, link, c.leadsTo.string());
        }
    }
    EXPECT_EQ(names(profiles), before);
    EXPECT_EQ(slurp(profiles / "Joe.use"), "\"old\"\r\n");
    for (const char *name : {"Rel", "Abs", "Chain"})
        EXPECT_EQ(slurp(store / name), outside);
    EXPECT_EQ(slurp(profiles / "sub" / "Sub"), outside);
    EXPECT_FALSE(fs::exists(store / "Gone"));
    EXPECT_EQ(names(store), (std::vector<std::string>{"Abs", "Chain", "Rel"}));
}

// One file reached by two names of one save (a link "Joe.cti" to
// "Joe.sta" beside it) would be written twice, and named twice by the
// journal: the second name is refused before anything is written, with
// the whole save, or alone where its file may be left out.
TEST_F(SeqFileDisk, OneFileUnderTwoNamesOfOneSaveIsRefusedBeforeAnythingIsWritten)
{
    const std::string old = "\"old\"\r\n";
    const fs::path sta = put(at("Joe.sta"), old), use = put(at("Joe.use"), old), cti = at("Joe.cti");
    fs::create_symlink("Joe.sta", cti);
    const std::vector<std::string> all{"Joe.cti", "Joe.sta", "Joe.use"};
    for (const char *ctiText : {"new cti", "new sta"}) {  // other bytes, and the same
        SCOPED_TRACE(ctiText);
        SaveBatch batch;
        batch.add(bytes(use, "new use"));
        batch.add(bytes(sta, "new sta"));
        batch.add(bytes(cti, ctiText));
        expectError<FileAccessError>([&] { batch.commit(); }, cti, "\"Joe.sta\"");
        EXPECT_EQ(slurp(sta), old);
        EXPECT_EQ(slurp(use), old);
        EXPECT_EQ(names(dir_), all);
    }
    SaveBatch batch;
    std::string told;
    batch.add(bytes(use, "new use"));
    batch.add(bytes(sta, "new sta"));
    batch.add({bytes(cti, "new cti")}, {}, [&](const legacy::FileError &e) { told = e.what(); });
    batch.commit();
    EXPECT_NE(told.find(cti.string()), std::string::npos) << told;
    EXPECT_EQ(slurp(sta), "\"new sta\"\r\n");
    EXPECT_EQ(slurp(use), "\"new use\"\r\n");
    EXPECT_TRUE(fs::is_symlink(cti));
    EXPECT_EQ(names(dir_), all);
}

TEST_F(SeqFileDisk, NamesUpToTheFileSystemLimitCanBeSaved)
{
    struct Case {
        const char *name;
        std::string file;
    };
    // 255 bytes each: the longest name a folder holds.
    const std::vector<Case> cases = {
        {"letters", std::string(251, 'n') + ".use"},
        {"two-byte letters", accents(127) + "x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.file.size(), 255u);
        EXPECT_TRUE(legacy::fileNameFits(c.file));
        save(at(c.file), "long");
        EXPECT_EQ(SeqReader(at(c.file)).text(), "long");
        save(at(c.file), "longer");  // replacing it works too
        EXPECT_EQ(SeqReader(at(c.file)).text(), "longer");
        EXPECT_EQ(entries(), 1u);
        fs::remove(at(c.file));
    }

    const std::string tooLong = std::string(252, 'n') + ".use";
    EXPECT_FALSE(legacy::fileNameFits(tooLong));
    expectError<FileAccessError>([&] { save(at(tooLong), "x"); }, at(tooLong), "longer than 255 bytes");
    EXPECT_EQ(entries(), 0u);
}

TEST(SeqFileNames, FileNameFitsCountsBytes)
{
    const std::vector<std::pair<std::string, bool>> cases = {
        {"", false},
        {"a", true},
        {"Bob.use", true},
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
        {accents(127), true},   // 254 bytes
        {accents(128), false},  // 128 characters, 256 bytes
    };
    for (const auto &[name, fits] : cases)
        EXPECT_EQ(legacy::fileNameFits(name), fits) << name.size() << " bytes";
}

// The disk fills (here: the file size limit is reached) while the temporary
// file is written: the save fails by name, the old file stays whole and no
// temporary file is left. This binds root as well.
TEST_F(SeqFileDisk, WriteFailingHalfWayKeepsTheOldFile)
{
    const fs::path file = put(at("Emp.dat"), "\"old\"\r\n");
    std::string error;
    wdtest::withFileSizeLimit(8, [&] {
        try {
            save(file, "a record longer than eight bytes");
        } catch (const FileAccessError &e) {
            error = e.what();
        }
    });

    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    EXPECT_EQ(slurp(file), "\"old\"\r\n");
    EXPECT_EQ(names(dir_), std::vector<std::string>{"Emp.dat"});
}

// ---------------------------------------------------------------- temporaries

// Ends the process (as kill -9 would) when a save takes `step` on a file
// whose name passes `which`, with `code`.
void stopAt(legacy::testing::Step step, std::function<bool(const fs::path &)> which, int code)
{
    legacy::testing::setFaultHook([=](legacy::testing::Step s, const fs::path &file) {
        if (s == step && which(file))
            ::_exit(code);
        return 0;
    });
}

bool isTemporary(const fs::path &file) { return file.filename().native().ends_with(".tmp"); }

// A save cut off in the middle of writing its temporary: the old file is
// untouched; the temporary, of the writer's pattern, is named by the
// journal, so the cleanup of stale temporaries leaves it to the start's
// recovery, which removes both.
TEST_F(SeqFileDisk, ASaveCutOffLeavesTheOldFileAndWhatTheNextStartRemoves)
{
    struct Case {
        const char *name;
        std::string file;
        std::string tempStart;  // the temporary name up to its random part
    };
    const std::vector<Case> cases = {
        {"short name", "Emp.dat", ".Emp.dat."},
        // The 255-byte name is cut to 233 bytes, then back to 232 so as not to
        // split a two-byte letter: 116 of them.
        {"longest name", accents(127) + "x", "." + accents(116) + "."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = put(at(c.file), "\"old\"\r\n");
        const int outcome = wdtest::inChildProcess([&] {
            stopAt(legacy::testing::Step::Write, isTemporary, 7);
            save(file, "new");
            return 0;
        });
        ASSERT_EQ(outcome, 7) << "the child must die in the middle of the write";
        EXPECT_EQ(slurp(file), "\"old\"\r\n");

        const std::vector<std::string> left = names(dir_);
        std::vector<std::string> temps = left;
        std::erase(temps, c.file);
        ASSERT_EQ(std::erase(temps, ".WageDesk.journal"), 1u);
        ASSERT_EQ(temps.size(), 1u);
        const std::string temp = temps[0];
        EXPECT_LE(temp.size(), 255u);
        ASSERT_EQ(temp.rfind(c.tempStart, 0), 0u) << temp;
        EXPECT_TRUE(std::regex_match(temp.substr(c.tempStart.size()), std::regex("[0-9a-f]{16}\\.tmp"))) << temp;

        legacy::removeStaleTemporaries(dir_);
        EXPECT_EQ(names(dir_), left) << "what a journal names is the journal's";
        EXPECT_TRUE(legacy::recoverUnfinishedSave(dir_).empty()) << "nothing was replaced";
        EXPECT_EQ(names(dir_), std::vector<std::string>{c.file});
        EXPECT_EQ(slurp(file), "\"old\"\r\n");
        fs::remove(file);
    }
}

// Where the child of the next test tells that its save has stopped.
int g_readyFd = -1;

// A temporary a save still holds (locked) is never taken by the cleanup of
// another process, journal or none: a program starting beside a running
// save must not make that save fail at its rename.
TEST_F(SeqFileDisk, TheCleanupLeavesTheTemporaryOfASaveStillWriting)
{
    const fs::path file = put(at("Emp.dat"), "\"old\"\r\n");
    wdtest::RunningChild saver([&](int readyFd) {
        g_readyFd = readyFd;
        legacy::testing::setFaultHook([](legacy::testing::Step s, const fs::path &f) {
            if (s == legacy::testing::Step::Write && isTemporary(f)) {
                const char c = 'w';
                if (::write(g_readyFd, &c, 1) == 1)
                    for (;;)
                        ::pause();
                ::_exit(8);
            }
            return 0;
        });
        save(file, "new");
        return 0;
    });
    ASSERT_TRUE(saver.waitReady()) << "the save must stop in the middle of writing";
    const std::vector<std::string> during = names(dir_);
    ASSERT_EQ(during.size(), 3u);
    // Not even the journal's protection: the lock alone keeps it.
    const fs::path journal = at(".WageDesk.journal");
    const std::string journalBytes = slurp(journal);
    fs::remove(journal);
    legacy::removeStaleTemporaries(dir_);
    EXPECT_EQ(names(dir_).size(), 2u) << "the running save keeps its temporary";
    put(journal, journalBytes);

    // Killed in the middle of the save, the process leaves what the next
    // start removes.
    EXPECT_EQ(saver.kill(), 128 + SIGKILL);
    legacy::recoverUnfinishedSave(dir_);
    legacy::removeStaleTemporaries(dir_);
    EXPECT_EQ(names(dir_), std::vector<std::string>{"Emp.dat"});
    EXPECT_EQ(slurp(file), "\"old\"\r\n");
}

// One process saves over and over while another cleans the folder up as
// fast as it can, as program starts in that folder do. Every save
// succeeds: neither the moment between a temporary's creation and its lock
// nor the one between its lock and its rename lets the cleanup take it.
TEST_F(SeqFileDisk, SavesBesideARepeatedCleanupAllSucceed)
{
    const fs::path file = at("Emp.dat"), other = at("Other.dat");
    constexpr int kSaves = 400;
    wdtest::RunningChild saver([&](int) {
        int failed = 0;
        for (int i = 0; i < kSaves; ++i) {
            try {
                // Two files, so each save has a journal to go by.
                wdtest::saveFiles({bytes(file, std::to_string(i)), bytes(other, std::to_string(i))});
            } catch (const FileAccessError &) {
                ++failed;
            }
        }
        return std::min(failed, 100);
    });
    ASSERT_TRUE(saver.started());
    int cleanups = 0;
    while (saver.running()) {
        legacy::removeStaleTemporaries(dir_);
        ++cleanups;
    }
    EXPECT_EQ(saver.wait(), 0) << "saves that failed (" << cleanups << " cleanups ran)";
    EXPECT_EQ(SeqReader(file).text(), std::to_string(kSaves - 1));
    EXPECT_EQ(names(dir_), (std::vector<std::string>{"Emp.dat", "Other.dat"}));
}

// ---------------------------------------------------------------- faults and crashes

using legacy::testing::Step;

// A profile's save of five files: two replaced, one unchanged, one made
// anew, one a link to another file of the folder. The folder tells whether
// the save is on disk wholly, not at all, or in part.
class SaveUnderFaults : public wdtest::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        profile_ = at("profile");
        fs::create_directories(profile_);
        putOld();
        fs::create_symlink("real.sta", profile_ / "t.sta");
    }
    void TearDown() override
    {
        legacy::testing::setFaultHook({});
        TempFolderTest::TearDown();
    }

    void putOld()
    {
        wdtest::put(profile_ / "t.use", "\"old use\"\r\n");
        wdtest::put(profile_ / "t.and", "\"old and\"\r\n");
        wdtest::put(profile_ / "t.cfe", "\"same\"\r\n");
        fs::remove(profile_ / "t.hol");
        wdtest::put(profile_ / "real.sta", "\"old sta\"\r\n");
    }

    std::vector<FileBytes> save() const
    {
        std::vector<FileBytes> files;
        for (const char *name : {"t.use", "t.and", "t.cfe", "t.hol", "t.sta"}) {
            SeqWriter w(profile_ / name);
            w.text(std::string(name) == "t.cfe" ? "same" : std::string("new ") + name);
            files.push_back(w.finished());
        }
        return files;
    }

    // What the folder holds, links not read through.
    std::string state() const
    {
        std::string out;
        for (const std::string &name : SeqFileDisk::names(profile_))
            out += name + "=" + (fs::is_symlink(profile_ / name) ? "link" : wdtest::slurp(profile_ / name)) + ";";
        return out;
    }

    std::string oldState()
    {
        return "real.sta=\"old sta\"\r\n;t.and=\"old and\"\r\n;t.cfe=\"same\"\r\n;t.sta=link;t.use=\"old use\"\r\n;";
    }
    std::string newState()
    {
        return "real.sta=\"new t.sta\"\r\n;t.and=\"new t.and\"\r\n;t.cfe=\"same\"\r\n;t.hol=\"new t.hol\"\r\n;"
               "t.sta=link;t.use=\"new t.use\"\r\n;";
    }

    // A new start in the profile's folder.
    void start()
    {
        legacy::testing::setFaultHook({});
        legacy::recoverUnfinishedSave(profile_);
        legacy::removeStaleTemporaries(profile_);
    }

    // A save stopped, as by kill -9, just before it replaces its
    // `replacement`th target (1 is the first), where the file system swaps
    // or where it cannot.
    void crashBeforeReplacement(int replacement, bool swaps)
    {
        const int outcome = wdtest::inChildProcess([&] {
            int replacing = 0;
            wdtest::TestDisk disk;
            disk.swaps = swaps;
            disk.fault = [&](wdtest::TestDisk::Call call, Step step, const fs::path &) {
                const bool replaces = step == Step::Replace && (swaps || call == wdtest::TestDisk::Call::Rename);
                if (replaces && ++replacing == replacement)
                    ::_exit(9);
                return 0;
            };
            wdtest::saveFiles(save());
            return 0;
        });
        ASSERT_EQ(outcome, 9);
    }

    fs::path profile_;
};

// What a save tells is what is on disk, whatever single step of it fails
// (a flush, a replacement, the journal, a removal): refused, every file is
// as it was; saved, every file is new. What a failure leaves behind is
// named by the journal and gone after the next start. Both where the file
// system swaps a file with its temporary and where it cannot.
TEST_F(SaveUnderFaults, EveryStepThatFailsLeavesTheSaveWholeOrNotAtAll)
{
    for (const bool swaps : {true, false}) {
        int refused = 0, saved = 0;
        for (int failing = 1;; ++failing) {
            SCOPED_TRACE(std::string(swaps ? "swapped" : "copied") + ", step " + std::to_string(failing));
            int steps = 0;
            std::string failedStep;
            wdtest::TestDisk disk;
            disk.swaps = swaps;
            disk.fault = [&](wdtest::TestDisk::Call, Step step, const fs::path &) {
                if (++steps != failing)
                    return 0;
                failedStep = legacy::stepName(step);
                return EIO;
            };
            bool told = false;
            try {
                wdtest::saveFiles(save());
            } catch (const legacy::PutBackError &e) {
                ADD_FAILURE() << "one fault cannot fail a put-back: " << e.what();
            } catch (const FileAccessError &) {
                told = true;
            }
            disk.fault = nullptr;
            if (failedStep.empty()) {
                EXPECT_FALSE(told);
                break;  // every step has failed once
            }
            SCOPED_TRACE(failedStep);
            // Removals after the save stands may fail: the journal names
            // what they leave.
            const std::string now = state();
            EXPECT_TRUE(now.find(told ? "old use" : "new t.use") != std::string::npos) << now;
            start();
            EXPECT_EQ(state(), told ? oldState() : newState());
            (told ? refused : saved) += 1;
            putOld();
        }
        EXPECT_GT(refused, 5);
        EXPECT_GT(saved, 0);
        EXPECT_EQ(state(), newState());
        putOld();
    }
}

// A failed flush of the folder once the files are replaced (the disk may
// not hold the new names) is a refused save, for one file as for several:
// every file is put back as it was, and the save says so.
TEST_F(SaveUnderFaults, AFolderThatCannotBeFlushedIsARefusedSave)
{
    for (const std::size_t files : {1u, 5u}) {
        SCOPED_TRACE(std::to_string(files) + " files");
        bool replaced = false, failed = false;
        legacy::testing::setFaultHook([&](Step step, const fs::path &) {
            if (step == Step::Replace)
                replaced = true;
            return replaced && step == Step::FlushFolder && !std::exchange(failed, true) ? EIO : 0;
        });
        std::vector<FileBytes> bytes = save();
        bytes.resize(files);
        try {
            wdtest::saveFiles(std::move(bytes));
            ADD_FAILURE() << "told as saved";
        } catch (const FileAccessError &e) {
            EXPECT_NE(std::string(e.what()).find("could not be flushed"), std::string::npos) << e.what();
        }
        legacy::testing::setFaultHook({});
        EXPECT_EQ(state(), oldState()) << "as it was, and nothing left behind";
    }
}

// A put-back that fails too (the file system turned read-only, say) is
// told, naming where the old bytes are; nothing removes them, not the
// cleanup of stale temporaries either, and the next save in the folder, or
// the next start, puts them back before anything else.
TEST_F(SaveUnderFaults, APutBackThatFailsIsToldAndFinishedByTheNextSaveOrStart)
{
    for (const bool byStart : {true, false}) {
        SCOPED_TRACE(byStart ? "the next start" : "the next save");
        bool replaced = false;
        legacy::testing::setFaultHook([&](Step step, const fs::path &file) {
            if (step == Step::Replace)
                replaced = true;
            if (replaced && step == Step::FlushFolder)
                return EIO;
            return step == Step::PutBack && file.filename() == "t.use" ? EROFS : 0;
        });
        try {
            wdtest::saveFiles(save());
            ADD_FAILURE() << "told as saved";
        } catch (const legacy::PutBackError &e) {
            EXPECT_EQ(e.file(), profile_ / "t.use");
            EXPECT_EQ(wdtest::slurp(e.kept()), "\"old use\"\r\n") << e.kept();
            EXPECT_NE(std::string(e.what()).find(e.kept().string()), std::string::npos) << e.what();
        }
        legacy::testing::setFaultHook({});
        EXPECT_EQ(wdtest::slurp(profile_ / "t.use"), "\"new t.use\"\r\n") << "not put back";
        EXPECT_EQ(wdtest::slurp(profile_ / "t.and"), "\"old and\"\r\n") << "put back";
        const std::string left = state();
        legacy::removeStaleTemporaries(profile_);
        EXPECT_EQ(state(), left) << "the cleanup leaves what the journal names";
        if (byStart) {
            start();
            EXPECT_EQ(state(), oldState());
        } else {
            // The next save finds the first unfinished: it puts it back
            // first, then writes its own files.
            std::vector<FileBytes> next = save();
            next.resize(2);
            next[1].bytes = "\"newer and\"\r\n";
            wdtest::saveFiles(std::move(next));
            EXPECT_EQ(state(),
                      "real.sta=\"old sta\"\r\n;t.and=\"newer and\"\r\n;t.cfe=\"same\"\r\n;t.sta=link;"
                      "t.use=\"new t.use\"\r\n;");
            putOld();
        }
    }
}

// A save stopped at any step, as by kill -9, leaves every file of the
// profile whole; the next start then makes the save wholly undone or, once
// it was marked done, wholly made, and leaves no temporary, copy or
// journal behind, in the profile's folder or beside a linked file
// elsewhere.
TEST_F(SaveUnderFaults, ASaveStoppedAtAnyStepIsWhollyOldOrWhollyNewAfterAStart)
{
    for (const bool swaps : {true, false}) {
        int old = 0, made = 0;
        for (int stop = 1;; ++stop) {
            SCOPED_TRACE(std::string(swaps ? "swapped" : "copied") + ", stopped at step " + std::to_string(stop));
            const int outcome = wdtest::inChildProcess([&] {
                int steps = 0;
                wdtest::TestDisk disk;
                disk.swaps = swaps;
                disk.fault = [&](wdtest::TestDisk::Call, Step, const fs::path &) {
                    if (++steps == stop)
                        ::_exit(9);
                    return 0;
                };
                try {
                    wdtest::saveFiles(save());
                } catch (const std::exception &) {
                    return 1;
                }
                return 0;
            });
            ASSERT_NE(outcome, 1) << "the save failed on its own";
            start();
            const std::string after = state();
            EXPECT_TRUE(after == oldState() || after == newState()) << after;
            (after == oldState() ? old : made) += 1;
            putOld();
            if (outcome == 0)
                break;  // not stopped: every step has been tried
        }
        EXPECT_GT(old, 5);
        EXPECT_GT(made, 1);
    }
}

// Each name and each byte a save relies on is on disk before it is relied
// on, whether the file system swaps or copies, for one file and several:
// the journal before any temporary is made; every temporary written and
// flushed, and the folder with the temporaries' names (and the copies') in
// it, before the first target changes; the folder again, with the
// replacements, before the journal is marked done; and the mark on disk
// before the save is told as made. A power cut between any two calls then
// leaves what a start puts right.
TEST_F(SaveUnderFaults, EveryNameAndByteIsOnDiskBeforeItIsReliedOn)
{
    using Call = wdtest::TestDisk::Call;
    for (const bool swaps : {true, false})
        for (const std::size_t count : {1u, 5u}) {
            SCOPED_TRACE(std::string(swaps ? "swapped, " : "copied, ") + std::to_string(count) + " files");
            std::vector<wdtest::TestDisk::Record> calls;
            {
                wdtest::TestDisk disk;
                disk.swaps = swaps;
                std::vector<FileBytes> files = save();
                files.resize(count);
                wdtest::saveFiles(std::move(files));
                calls = disk.calls;
            }
            const auto isFlushOfFolder = [](const wdtest::TestDisk::Record &r) { return r.call == Call::FlushFolder; };
            const auto last = [&](std::size_t before, auto match) -> std::ptrdiff_t {
                for (std::size_t i = before; i-- > 0;)
                    if (match(calls[i]))
                        return static_cast<std::ptrdiff_t>(i);
                return -1;
            };
            std::size_t firstReplace = calls.size(), lastReplace = 0, mark = calls.size(), replaces = 0;
            for (std::size_t i = 0; i < calls.size(); ++i) {
                const auto &r = calls[i];
                if (r.step == Step::Replace && (r.call == Call::Rename || r.call == Call::Exchange)) {
                    firstReplace = std::min(firstReplace, i);
                    lastReplace = i;
                    ++replaces;
                    // Its temporary written, then flushed, before.
                    const std::ptrdiff_t wrote = last(
                        i, [&](const auto &c) { return c.call == Call::Write && c.file == r.from; });
                    const std::ptrdiff_t flushed = last(
                        i, [&](const auto &c) { return c.call == Call::Fsync && c.file == r.from; });
                    EXPECT_GE(wrote, 0) << r.from;
                    EXPECT_GT(flushed, wrote) << "the temporary not flushed before it replaced " << r.file;
                    // A copy made for it is on disk, with its name, before.
                    const std::ptrdiff_t copied = last(i, [&](const auto &c) {
                        return c.call == Call::Open && c.step == Step::CreateTemporary && c.file != r.from &&
                               c.file.filename().string().starts_with("." + r.file.filename().string() + ".");
                    });
                    if (r.call == Call::Rename && copied >= 0) {
                        EXPECT_GT(last(i, isFlushOfFolder), copied) << "the copy's name not on disk";
                        const fs::path copy = calls[static_cast<std::size_t>(copied)].file;
                        const std::ptrdiff_t copyWritten = last(
                            i, [&](const auto &c) { return c.call == Call::Write && c.file == copy; });
                        EXPECT_GT(copyWritten, copied);
                        EXPECT_GT(last(i, [&](const auto &c) { return c.call == Call::Fsync && c.file == copy; }),
                                  copyWritten)
                            << "the copy's bytes not on disk before " << r.file << " changed";
                    }
                }
                if (r.step == Step::MarkDone)
                    mark = i;
            }
            ASSERT_GT(replaces, 0u);
            ASSERT_LT(mark, calls.size()) << "never marked done";
            const auto first = [&](auto match) {
                return std::find_if(calls.begin(), calls.end(), match) - calls.begin();
            };
            const std::ptrdiff_t journalMade = first([](const auto &c) { return c.step == Step::CreateJournal; });
            const std::ptrdiff_t firstTemporary = first([](const auto &c) { return c.step == Step::CreateTemporary; });
            const std::ptrdiff_t lastTemporary = last(firstReplace,
                                                      [](const auto &c) { return c.step == Step::CreateTemporary; });
            EXPECT_LT(journalMade, firstTemporary);
            EXPECT_GT(last(static_cast<std::size_t>(firstTemporary),
                           [](const auto &c) { return c.call == Call::Fsync && c.step == Step::FlushFile; }),
                      journalMade)
                << "the journal's bytes not on disk first";
            EXPECT_GT(last(static_cast<std::size_t>(firstTemporary), isFlushOfFolder), journalMade)
                << "the journal's name not on disk first";
            EXPECT_GT(last(firstReplace, isFlushOfFolder), lastTemporary)
                << "the temporaries' names not on disk before the first replacement";
            EXPECT_GT(last(mark, isFlushOfFolder), static_cast<std::ptrdiff_t>(lastReplace))
                << "the replacements not on disk before the mark";
            EXPECT_GT(last(calls.size(), isFlushOfFolder), static_cast<std::ptrdiff_t>(mark)) << "the mark not on disk";
            putOld();
        }
}

// The mark may not be on disk when the folder's flush after it fails: it is
// taken back and the save refused, every file as it was. Should the mark
// not go back either, the save is still not told as made, and a start then
// finds every file whole.
TEST_F(SaveUnderFaults, AMarkThatMayNotBeOnDiskIsTakenBackAndTheSaveRefused)
{
    for (const bool takeBackFails : {false, true}) {
        SCOPED_TRACE(takeBackFails ? "the mark not taken back either" : "the mark taken back");
        bool marked = false;
        {
            wdtest::TestDisk disk;
            disk.fault = [&](wdtest::TestDisk::Call call, Step step, const fs::path &) {
                marked = marked || step == Step::MarkDone;
                if (marked && call == wdtest::TestDisk::Call::FlushFolder)
                    return EIO;
                return takeBackFails && step == Step::TakeBackMark ? EIO : 0;
            };
            EXPECT_THROW(wdtest::saveFiles(save()), FileAccessError);
        }
        start();
        const std::string after = state();
        if (takeBackFails) {
            EXPECT_TRUE(after == oldState() || after == newState()) << after;
        } else {
            EXPECT_EQ(after, oldState());
        }
        putOld();
        fs::remove(profile_ / "t.hol");
    }
}

// Only a file system that cannot swap (EINVAL) gets the old files kept by
// copies; any other failure of the swap refuses the save, with no copy
// made and no target replaced.
TEST_F(SaveUnderFaults, OnlyAFileSystemThatCannotSwapKeepsOldFilesByCopies)
{
    using Call = wdtest::TestDisk::Call;
    for (const int err : {EINVAL, EIO, EACCES}) {
        SCOPED_TRACE(std::strerror(err));
        wdtest::TestDisk disk;
        disk.fault = [&](Call call, Step, const fs::path &) { return call == Call::Exchange ? err : 0; };
        bool told = false;
        try {
            wdtest::saveFiles(save());
        } catch (const FileAccessError &) {
            told = true;
        }
        const auto made = std::count_if(disk.calls.begin(), disk.calls.end(), [](const auto &c) {
            return c.call == Call::Open && c.step == Step::CreateTemporary;
        });
        const auto renamed = std::count_if(disk.calls.begin(), disk.calls.end(), [](const auto &c) {
            return c.call == Call::Rename && c.step == Step::Replace;
        });
        if (err == EINVAL) {
            EXPECT_FALSE(told);
            EXPECT_EQ(state(), newState());
            EXPECT_EQ(made, 4 + 3) << "a temporary for each changed file, a copy for each replaced one";
            EXPECT_EQ(renamed, 4);
        } else {
            EXPECT_TRUE(told);
            EXPECT_EQ(state(), oldState());
            EXPECT_EQ(made, 4) << "no copy";
            EXPECT_EQ(renamed, 0);
        }
        putOld();
    }
}

// A disk that throws (as an allocation that fails would) at the `at`th
// replacement of a target: before it is made, or right after.
class StoppingDisk : public wdtest::TestDisk {
public:
    int at = 0;
    bool after = false;
    fs::path stoppedAt;  // the target being replaced then

    int exchange(Step step, const fs::path &from, const fs::path &to) override
    {
        // A file system that cannot swap replaces nothing here.
        if (!swaps)
            return TestDisk::exchange(step, from, to);
        return replacing(step, to, [&] { return TestDisk::exchange(step, from, to); });
    }
    int rename(Step step, const fs::path &from, const fs::path &to) override
    {
        return replacing(step, to, [&] { return TestDisk::rename(step, from, to); });
    }

private:
    template <class Call> int replacing(Step step, const fs::path &target, Call call)
    {
        if (step != Step::Replace || ++seen_ != at)
            return call();
        stoppedAt = target;
        if (!after)
            throw std::bad_alloc();
        if (const int err = call())
            return err;
        throw std::bad_alloc();
    }
    int seen_ = 0;
};

// Anything but a failure of a file once a save is replacing its targets
// (memory, say), before a replacement or right after it, at every one:
// nothing more is tried and nothing removed; the journal and every
// temporary stay, the save is told as not made, in the program's words
// and not as a file error, and the next start puts every file back.
TEST_F(SaveUnderFaults, AnyFailureOnceReplacingBeganKeepsTheJournalAndEveryTemporary)
{
    using Call = wdtest::TestDisk::Call;
    for (const bool swaps : {true, false})
        for (const bool after : {false, true})
            for (int at = 1;; ++at) {
                SCOPED_TRACE(std::string(swaps ? "swapped, " : "copied, ") + (after ? "right after" : "before") +
                             " replacement " + std::to_string(at));
                bool stopped = false;
                {
                    StoppingDisk disk;
                    disk.swaps = swaps;
                    disk.at = at;
                    disk.after = after;
                    try {
                        wdtest::saveFiles(save());
                    } catch (const legacy::SaveStoppedError &e) {
                        stopped = true;
                        EXPECT_NE(std::string(e.what()).find("ran out of memory"), std::string::npos) << e.what();
                        // The file being replaced is named: recorded before.
                        const auto &kept = e.keptFiles();
                        EXPECT_EQ(std::count_if(kept.begin(), kept.end(),
                                                [&](const auto &k) { return k.file == disk.stoppedAt; }),
                                  1)
                            << e.what();
                    }
                    const auto firstReplace = std::find_if(disk.calls.begin(), disk.calls.end(),
                                                           [](const auto &c) { return c.step == Step::Replace; });
                    for (auto c = firstReplace; stopped && c != disk.calls.end(); ++c)
                        EXPECT_FALSE(c->call == Call::Unlink || c->step == Step::PutBack) << c->file;
                }
                if (!stopped) {
                    EXPECT_EQ(state(), newState());
                    putOld();
                    break;  // past the last replacement
                }
                EXPECT_TRUE(fs::exists(profile_ / ".WageDesk.journal"));
                legacy::removeStaleTemporaries(profile_);
                start();
                EXPECT_EQ(state(), oldState());
            }
}

// A put-back that fails for several files names every one, and where its
// old bytes are; what a reading of the folder then finds is the save put
// right first, or, while it cannot be, the same refusal.
TEST_F(SaveUnderFaults, APutBackThatFailsForSeveralFilesNamesEachAndNothingIsReadOfTheMix)
{
    bool replaced = false;
    std::optional<legacy::PutBackError> told;
    {
        wdtest::TestDisk disk;
        disk.fault = [&](wdtest::TestDisk::Call call, Step step, const fs::path &) {
            replaced = replaced || step == Step::Replace;
            if (replaced && call == wdtest::TestDisk::Call::FlushFolder)
                return EIO;
            return step == Step::PutBack ? EROFS : 0;
        };
        try {
            wdtest::saveFiles(save());
        } catch (const legacy::PutBackError &e) {
            told = e;
        }
    }
    ASSERT_TRUE(told);
    const std::string what = told->what();
    EXPECT_EQ(told->keptFiles().size(), 4u) << what;  // t.use, t.and, real.sta replaced; t.hol made
    for (const auto &k : told->keptFiles()) {
        EXPECT_NE(what.find(k.file.filename().string()), std::string::npos) << what;
        if (k.where == legacy::UnfinishedSaveError::Kept::Where::KeptAs) {
            EXPECT_NE(what.find(k.kept.string()), std::string::npos) << what;
            EXPECT_NE(wdtest::slurp(k.kept).find("old"), std::string::npos) << k.kept;
        } else {
            EXPECT_EQ(k.where, legacy::UnfinishedSaveError::Kept::Where::Made) << k.file;
        }
    }

    // Still read-only: the reading is refused as the save was.
    {
        wdtest::TestDisk disk;
        disk.fault = [](wdtest::TestDisk::Call, Step step, const fs::path &) {
            return step == Step::PutBack ? EROFS : 0;
        };
        EXPECT_THROW(legacy::readWholeFile(profile_ / "t.cfe"), legacy::PutBackError);
        EXPECT_THROW(legacy::canOpenForReading(profile_ / "t.use"), legacy::PutBackError);
    }
    // Writable again: put right, then read.
    EXPECT_EQ(legacy::readWholeFile(profile_ / "t.use"), "\"old use\"\r\n");
    EXPECT_EQ(state(), oldState());
}

// A folder that cannot be written, holding a save that did not finish: a
// start says so, naming the files and where their old bytes are, and
// leaves all as it is.
TEST_F(SaveUnderFaults, AFolderThatCannotBeWrittenHoldingAnUnfinishedSaveIsTold)
{
    const int outcome = wdtest::inChildProcess([&] {
        int replaced = 0;
        legacy::testing::setFaultHook([&](Step step, const fs::path &) {
            if (step == Step::Replace && ++replaced == 2)
                ::_exit(9);
            return 0;
        });
        wdtest::saveFiles(save());
        return 0;
    });
    ASSERT_EQ(outcome, 9);
    const std::string left = state();
    fs::permissions(profile_, fs::perms(0555));
    const int told = wdtest::inChildProcess(
        [&] {
            try {
                legacy::recoverUnfinishedSave(profile_);
            } catch (const legacy::PutBackError &e) {
                const std::string what = e.what();
                return what.find("cannot be written") != std::string::npos &&
                               what.find("did not finish") != std::string::npos
                           ? 0
                           : 2;
            }
            return 1;
        },
        true);
    fs::permissions(profile_, fs::perms(0755));
    EXPECT_EQ(told, 0) << "1: not told, 2: not as wanted";
    EXPECT_EQ(state(), left);
    start();
    EXPECT_EQ(state(), oldState());
}

// A user told that a save could not be put right may copy files back by
// hand: a message names, file by file, only where that file's old bytes
// are, found by what the files hold. After a crash once t.use and t.and
// were replaced (swapped, or kept by copies), a journal an editor changed
// names those two and where their old bytes are, never a temporary of the
// new bytes; a start's put-back whose flush fails names no file, each
// being back, neither a temporary nor a copy.
TEST_F(SaveUnderFaults, MessagesNameOnlyWhereTheOldBytesAre)
{
    using Where = legacy::UnfinishedSaveError::Kept::Where;
    const fs::path journal = profile_ / ".WageDesk.journal";
    for (const bool swaps : {true, false}) {
        SCOPED_TRACE(swaps ? "swapped" : "copied");
        const std::vector<std::pair<const char *, std::function<std::string(std::string)>>> edits{
            {"a newline added", [](std::string j) { return j + "\n"; }},
            {"CR LF line ends",
             [](std::string j) {
                 for (std::size_t at = 0; (at = j.find('\n', at)) != std::string::npos; at += 2)
                     j.insert(at, "\r");
                 return j;
             }},
        };
        for (const auto &[name, edit] : edits) {
            SCOPED_TRACE(name);
            crashBeforeReplacement(3, swaps);
            const std::string written = wdtest::slurp(journal);
            wdtest::put(journal, edit(written));
            try {
                legacy::recoverUnfinishedSave(profile_);
                ADD_FAILURE() << "not told";
            } catch (const legacy::DamagedJournalError &e) {
                std::map<std::string, std::string> told;  // each file, and what is where it is said to be kept
                for (const auto &k : e.keptFiles()) {
                    EXPECT_EQ(k.where, Where::KeptAs) << k.file;
                    told[k.file.filename().string()] = wdtest::slurp(k.kept);
                }
                EXPECT_EQ(told, (std::map<std::string, std::string>{{"t.and", "\"old and\"\r\n"},
                                                                    {"t.use", "\"old use\"\r\n"}}))
                    << e.what();
            }
            wdtest::put(journal, written);
            start();
            EXPECT_EQ(state(), oldState());
        }

        crashBeforeReplacement(3, swaps);
        {
            wdtest::TestDisk disk;
            bool puttingBack = false;
            disk.fault = [&](wdtest::TestDisk::Call call, Step step, const fs::path &) {
                puttingBack = puttingBack || step == Step::PutBack;
                return puttingBack && call == wdtest::TestDisk::Call::FlushFolder ? EIO : 0;
            };
            try {
                legacy::recoverUnfinishedSave(profile_);
                ADD_FAILURE() << "told as put right";
            } catch (const legacy::PutBackError &e) {
                EXPECT_TRUE(e.keptFiles().empty()) << e.what();
                EXPECT_NE(e.why().find("could not be flushed"), std::string::npos) << e.what();
                EXPECT_EQ(std::string(e.what()).find(".tmp"), std::string::npos) << e.what();
            }
        }
        EXPECT_TRUE(fs::exists(journal)) << "kept, for the next try to make sure";
        start();
        EXPECT_EQ(state(), oldState());
    }
}

// A start puts a save's files back and has them on disk (the folder
// flushed) before it removes what the save kept aside or its journal: a
// power cut in between never leaves a file new with its old bytes gone.
TEST_F(SaveUnderFaults, AStartHasItsPutBackOnDiskBeforeItRemovesAnything)
{
    using Call = wdtest::TestDisk::Call;
    for (const bool swaps : {true, false}) {
        SCOPED_TRACE(swaps ? "swapped" : "copied");
        crashBeforeReplacement(4, swaps);
        std::vector<wdtest::TestDisk::Record> calls;
        {
            wdtest::TestDisk disk;
            EXPECT_EQ(legacy::recoverUnfinishedSave(profile_).size(), 3u);
            calls = disk.calls;
        }
        const auto at = [&](auto match) { return std::find_if(calls.begin(), calls.end(), match) - calls.begin(); };
        const auto lastPutBack = static_cast<std::ptrdiff_t>(calls.size()) - 1 -
                                 (std::find_if(calls.rbegin(), calls.rend(),
                                               [](const auto &c) { return c.step == Step::PutBack; }) -
                                  calls.rbegin());
        const auto firstRemove = at([](const auto &c) { return c.step == Step::Remove; });
        ASSERT_LT(lastPutBack, firstRemove);
        ASSERT_LT(firstRemove, static_cast<std::ptrdiff_t>(calls.size()));
        EXPECT_TRUE(std::any_of(calls.begin() + lastPutBack, calls.begin() + firstRemove, [](const auto &c) {
            return c.call == Call::FlushFolder;
        })) << "nothing flushed between the put-back and the first removal";
        legacy::removeStaleTemporaries(profile_);
        EXPECT_EQ(state(), oldState());
    }
}

// A refused save's put-back whose folder flush fails may not be on disk:
// the save is refused with its own reason, every file back as it was, but
// its journal and temporaries stay for the next start to make sure.
TEST_F(SaveUnderFaults, ASavesPutBackThatMayNotBeOnDiskKeepsTheJournal)
{
    using Call = wdtest::TestDisk::Call;
    for (const bool swaps : {true, false}) {
        SCOPED_TRACE(swaps ? "swapped" : "copied");
        {
            int replacing = 0;
            bool puttingBack = false;
            wdtest::TestDisk disk;
            disk.swaps = swaps;
            disk.fault = [&](Call call, Step step, const fs::path &) {
                puttingBack = puttingBack || step == Step::PutBack;
                if (puttingBack && call == Call::FlushFolder)
                    return EIO;
                const bool replaces = step == Step::Replace && (swaps || call == Call::Rename);
                return replaces && ++replacing == 2 ? EIO : 0;
            };
            try {
                wdtest::saveFiles(save());
                ADD_FAILURE() << "told as saved";
            } catch (const FileAccessError &e) {
                EXPECT_NE(std::string(e.what()).find("t.and"), std::string::npos) << e.what();
            }
        }
        EXPECT_TRUE(fs::exists(profile_ / ".WageDesk.journal"));
        EXPECT_NE(state().find(".tmp="), std::string::npos) << state();
        start();
        EXPECT_EQ(state(), oldState());
    }
}

// The journal names the files of its own folder by their names alone: a
// folder moved or renamed after a crash is still put right by a start in
// it.
TEST_F(SaveUnderFaults, AFolderMovedAfterACrashIsPutRightWhereItIs)
{
    const int outcome = wdtest::inChildProcess([&] {
        int replaced = 0;
        legacy::testing::setFaultHook([&](Step step, const fs::path &) {
            if (step == Step::Replace && ++replaced == 3)
                ::_exit(9);
            return 0;
        });
        wdtest::saveFiles(save());
        return 0;
    });
    ASSERT_EQ(outcome, 9);
    const fs::path moved = at("moved");
    fs::rename(profile_, moved);
    fs::create_directories(profile_);
    EXPECT_EQ(legacy::recoverUnfinishedSave(moved).size(), 2u);
    legacy::removeStaleTemporaries(moved);
    fs::remove_all(profile_);
    fs::rename(moved, profile_);
    EXPECT_EQ(state(), oldState());
}

// A disk that, at the `at`th open of a file of `folder`, first puts in its
// place a link to `outside` (as another program could between a look at
// the name and its open), and tells whether the open followed it.
class LinkPlantingDisk : public wdtest::TestDisk {
public:
    fs::path folder, outside;
    int at = 0;
    int opens = 0;
    bool followed = false;

    int open(Step step, const fs::path &file, int flags, mode_t mode, int &fd) override
    {
        if (file.parent_path() == folder && ++opens == at) {
            const fs::path link = folder / "planted";
            fs::create_symlink(outside, link);
            fs::rename(link, file);
        }
        const int err = TestDisk::open(step, file, flags, mode, fd);
        struct stat opened {
        }, there{};
        if (err == 0 && ::fstat(fd, &opened) == 0 && ::stat(outside.c_str(), &there) == 0 &&
            opened.st_ino == there.st_ino && opened.st_dev == there.st_dev)
            followed = true;
        return err;
    }
};

// No open of a file of the folder follows a link put in its place after it
// was looked at: every open of a reading, a save (swapping, or copying
// where the file system cannot swap), a start, a cleanup and a damaged
// file's copy, each tried with a link planted just before it.
TEST_F(SeqFileDisk, NoOpenFollowsALinkPutInTheFilesPlace)
{
    const fs::path folder = at("profile"), outside = put(at("outside/private"), "\"new\"\r\n");
    const std::string old = "\"old\"\r\n";
    const auto lay = [&] {
        fs::remove_all(folder);
        fs::create_directories(folder);
        put(folder / "Joe.use", old);
    };
    struct Route {
        const char *name;
        std::function<void()> prepare;  // after the folder is laid
        std::function<void(wdtest::TestDisk &)> run;
    };
    const auto entry = [&](bool existed) {
        legacy::durable::JournalEntry e{"Joe.use",
                                        ".Joe.use.aaaaaaaaaaaaaaaa.tmp",
                                        existed ? ".Joe.use.bbbbbbbbbbbbbbbb.tmp" : "",
                                        existed,
                                        7,
                                        legacy::durable::hashBytes("\"new\"\r\n")};
        return e;
    };
    const std::vector<Route> routes{
        {"a reading", [] {}, [&](wdtest::TestDisk &) { legacy::readWholeFile(folder / "Joe.use"); }},
        {"a save", [] {}, [&](wdtest::TestDisk &) { save(folder / "Joe.use", "new"); }},
        {"a save where the file system cannot swap", [] {},
         [&](wdtest::TestDisk &d) {
             d.swaps = false;
             save(folder / "Joe.use", "new");
         }},
        {"a start",
         [&] {
             put(folder / "Joe.use", "\"new\"\r\n");
             put(folder / ".Joe.use.aaaaaaaaaaaaaaaa.tmp", old);
             put(folder / ".WageDesk.journal", legacy::durable::encodeJournal({entry(true)}));
         },
         [&](wdtest::TestDisk &) { legacy::recoverUnfinishedSave(folder); }},
        {"a cleanup", [&] { put(folder / ".Joe.use.cccccccccccccccc.tmp", "stale"); },
         [&](wdtest::TestDisk &) { legacy::removeStaleTemporaries(folder); }},
        {"a damaged file's copy", [] {}, [&](wdtest::TestDisk &) { legacy::keepDamagedCopy(folder / "Joe.use"); }},
    };
    for (const Route &r : routes)
        for (int n = 1;; ++n) {
            SCOPED_TRACE(std::string(r.name) + ", open " + std::to_string(n));
            lay();
            r.prepare();
            LinkPlantingDisk disk;
            disk.folder = folder;
            disk.outside = outside;
            disk.at = n;
            try {
                r.run(disk);
            } catch (const std::exception &) {
            }
            EXPECT_FALSE(disk.followed);
            EXPECT_EQ(slurp(outside), "\"new\"\r\n");
            if (disk.opens < n)
                break;  // every open of the route tried
        }
}

TEST_F(SeqFileDisk, OnlyTheWritersOwnTemporariesAreRemoved)
{
    const std::string hex = "0123456789abcdef";
    const std::vector<std::string> stale = {
        ".Bob.use." + hex + ".tmp", ".Federal.dat.ffffffffffffffff.tmp", ".x." + hex + ".tmp",
        "..hidden.use." + hex + ".tmp",  // a profile file whose own name starts with a dot
    };
    const std::vector<std::string> lookAlikes = {
        "Bob.use",
        ".Bob.use",
        "Bob.use." + hex + ".tmp",         // no leading dot
        ".Bob.use.0123456789ABCDEF.tmp",   // capitals
        ".Bob.use.0123456789abcde.tmp",    // 15 digits
        ".Bob.use.0123456789abcdef0.tmp",  // 17 digits
        ".Bob.use-" + hex + ".tmp",        // no dot before the digits
        ".Bob.use." + hex + ".tmp.bak",
        ".Bob.use." + hex + ".TMP",
        ".." + hex + ".tmp",              // no name part
        ".Bob.use.0123456789abcdeg.tmp",  // not hex
    };
    for (const auto &n : stale)
        put(at(n), "partial");
    for (const auto &n : lookAlikes)
        put(at(n), "keep");
    // Things named like a temporary file that are not regular files.
    const fs::path outside = put(at("elsewhere/.Target.dat." + hex + ".tmp"), "keep");
    const std::string link = ".Link.dat." + hex + ".tmp";
    fs::create_symlink(outside, at(link));
    const std::string folder = ".Folder.dat." + hex + ".tmp";
    put(at(folder) / "inside.dat", "keep");
    const std::string emptyFolder = ".Empty.dat." + hex + ".tmp";
    fs::create_directory(at(emptyFolder));
    const std::string pipe = ".Pipe.dat." + hex + ".tmp";
    fifo(at(pipe));

    legacy::removeStaleTemporaries(dir_);

    std::vector<std::string> expected = lookAlikes;
    expected.insert(expected.end(), {"elsewhere", link, folder, emptyFolder, pipe});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(dir_), expected);
    EXPECT_EQ(slurp(outside), "keep") << "a link is never followed";
    EXPECT_EQ(slurp(at(folder) / "inside.dat"), "keep");

    // A folder that is missing or cannot be listed: nothing happens, nothing is thrown.
    EXPECT_NO_THROW(legacy::removeStaleTemporaries(at("missing")));
    EXPECT_NO_THROW(legacy::removeStaleTemporaries(at("Bob.use")));
}

}  // namespace

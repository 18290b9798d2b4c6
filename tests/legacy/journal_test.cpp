// A save's journal is data, never an instruction: what it may name, what a
// start does with one that names anything else, and with one cut short.
#include "legacy/durable_journal.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "legacy/durable.h"
#include "temp_folder.h"
#include "test_disk.h"

namespace fs = std::filesystem;
using legacy::durable::DecodedJournal;
using legacy::durable::decodeJournal;
using legacy::durable::encodeJournal;
using legacy::durable::hashBytes;
using legacy::durable::JournalEntry;
using Kind = DecodedJournal::Kind;

namespace {

// The name a save gives a temporary of `target`.
std::string tempOf(const std::string &target, char digit = 'a')
{
    return "." + target + "." + std::string(16, digit) + ".tmp";
}

// An entry as a save writes it, for a file that gets `bytes`.
JournalEntry entry(const std::string &target, bool existed, const std::string &bytes, char digit = 'a')
{
    return {target,  tempOf(target, digit), existed ? tempOf(target, char(digit + 1)) : "",
            existed, bytes.size(),          hashBytes(bytes)};
}

const std::string kNewUse = "\"new use\"\r\n";

// The sum of the bytes as a journal writes it.
std::string hexOf(const std::string &bytes)
{
    char hex[24];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(hashBytes(bytes)));
    return hex;
}
const std::string kNewHol = "\"new hol\"\r\n";

std::vector<JournalEntry> aSave() { return {entry("Joe.use", true, kNewUse), entry("Joe.hol", false, kNewHol, 'c')}; }

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// The journal's body (all before its last line) with the sum line made to
// match, as a writer would end it.
std::string withSum(std::string body)
{
    char sum[32];
    std::snprintf(sum, sizeof sum, "end %llx\n", static_cast<unsigned long long>(hashBytes(body)));
    return body + sum;
}

std::string bodyOf(const std::string &journal) { return journal.substr(0, journal.rfind("end ")); }

std::string upper(std::string text)
{
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

TEST(JournalDecoding, OnlyWhatASaveWritesIsWhole)
{
    const std::string good = encodeJournal(aSave());
    ASSERT_EQ(decodeJournal(good).kind, Kind::Whole);
    ASSERT_EQ(withSum(bodyOf(good)), good);
    EXPECT_EQ(decodeJournal(good).entries.size(), 2u);

    const auto with = [](auto change) {
        std::vector<JournalEntry> entries = aSave();
        change(entries);
        return encodeJournal(entries);
    };
    // A journal of one entry for `target`.
    const auto only = [](const std::string &target, bool existed = true) {
        return encodeJournal({entry(target, existed, kNewUse)});
    };
    // A digit of a temporary's name changed in place: still a name a save
    // gives, the lengths still hold; only the sum tells.
    std::string nameEdited = good;
    nameEdited[nameEdited.find(tempOf("Joe.use")) + std::string(".Joe.use.").size()] = '9';
    std::string claimsAMillion = "WageDesk journal 1\n1000000\n";
    claimsAMillion.resize(1 << 20, '0');
    struct Case {
        const char *name;
        std::string bytes;
    };
    const std::vector<Case> damaged{
        {"CR LF line ends, as a text editor saves it", replaced(good, "\n", "\r\n")},
        {"a newline added at the end", good + "\n"},
        {"a blank added at the end", good + " "},
        {"a name edited in place", nameEdited},
        // Each a target a save never writes, its temporary and copy named
        // as a save names that target's: the target's check alone tells.
        {"a target in the folder above", only("../outside/notes.txt")},
        {"an absolute target", only("/root/.profile")},
        {"a target in a folder of the folder", only("sub/Joe.use")},
        {"a target \"..\"", only("..")},
        {"a target \".\"", only(".")},
        {"a target cut short at a NUL byte", only(std::string("Joe.use\0x", 9))},
        {"the journal as a target", only(".WageDesk.journal")},
        {"the mark as a target", only(".WageDesk.journal.done")},
        {"the folder's lock as a target", only(".WageDesk.lock", false)},
        {"a temporary as a target", only(tempOf("Joe.use", 'e'))},
        {"a size beyond any file a save writes", with([](auto &e) { e[1].size = legacy::kMaxFileSize + 1; })},
        {"a user's note as the temporary", with([](auto &e) { e[0].temp = "notes.txt"; })},
        {"another profile's file as the copy", with([](auto &e) { e[0].copy = "Ann.use"; })},
        {"another file's temporary", with([](auto &e) { e[0].temp = tempOf("Joe.sta"); })},
        {"a temporary through a folder", with([](auto &e) { e[0].temp = "../" + tempOf("Joe.use"); })},
        {"a copy for a file the save makes", with([](auto &e) { e[1].copy = tempOf("Joe.hol", 'e'); })},
        {"no copy for a file the save replaces", with([](auto &e) { e[0].copy = ""; })},
        {"the same target twice", with([](auto &e) { e.push_back(entry("Joe.use", true, kNewUse, 'e')); })},
        {"the temporary also the copy", with([](auto &e) { e[0].copy = e[0].temp; })},
        {"one temporary for two entries", with([](auto &e) {
             e.push_back(entry("Joe.and", true, kNewUse, 'e'));
             e[2].temp = tempOf("Joe.and", 'a');
             e[0].temp = tempOf("Joe.use", 'f');
             e[2].copy = tempOf("Joe.and", 'a');
         })},
        {"more files than its bytes can hold", claimsAMillion},
        {"its count not a number", "WageDesk journal 1\nmany\n"},
        {"another heading", "WageDesk journal 2\n0\nend 0\n"},
        {"the last line cut short", good.substr(0, good.size() - 3)},
        // Numbers only as the writer writes them: lowercase hex, no leading
        // zero, no sign; each with its sum made to match.
        {"capitals in the sum", bodyOf(good) + upper(good.substr(bodyOf(good).size()))},
        {"a leading zero in the sum", bodyOf(good) + "end 0" + good.substr(bodyOf(good).size() + 4)},
        {"capitals in an entry's sum", withSum(replaced(bodyOf(good), hexOf(kNewUse), upper(hexOf(kNewUse))))},
        {"a leading zero in an entry's sum",
         withSum(replaced(bodyOf(good), " " + hexOf(kNewUse), " 0" + hexOf(kNewUse)))},
        {"a leading zero in a size", withSum(replaced(bodyOf(good), "1 11 ", "1 011 "))},
        {"a leading zero in a name's length", withSum(replaced(bodyOf(good), "\n7:Joe.use", "\n07:Joe.use"))},
        {"a leading zero in the count", withSum(replaced(bodyOf(good), "1\n2\n", "1\n02\n"))},
        {"a sign on the count", withSum(replaced(bodyOf(good), "1\n2\n", "1\n+2\n"))},
        {"a count beyond 64 bits", withSum(replaced(bodyOf(good), "1\n2\n", "1\n18446744073709551618\n"))},
    };
    for (const Case &c : damaged) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.bytes, good);
        const DecodedJournal d = decodeJournal(c.bytes);
        EXPECT_EQ(d.kind, Kind::Damaged);
        EXPECT_FALSE(d.why.empty());
    }

    // Cut short at any line, or grown with zero bytes before its data came:
    // the beginning of a whole one.
    for (std::size_t at = 0; at < good.size(); ++at) {
        if (at > 0 && good[at - 1] != '\n')
            continue;
        SCOPED_TRACE("cut after byte " + std::to_string(at));
        EXPECT_EQ(decodeJournal(good.substr(0, at)).kind, Kind::CutShort);
        EXPECT_EQ(decodeJournal(good.substr(0, at) + std::string(300, '\0')).kind, Kind::CutShort);
    }
    EXPECT_EQ(decodeJournal(good + std::string(5, '\0')).kind, Kind::Damaged) << "whole, then more";
    // The largest file a save writes, and names of the program's own that
    // are no file of its own.
    EXPECT_EQ(decodeJournal(with([](auto &e) { e[1].size = legacy::kMaxFileSize; })).kind, Kind::Whole);
    EXPECT_EQ(
        decodeJournal(encodeJournal({entry(".WageDesk", true, kNewUse), entry("WageDesk.lock", true, kNewUse)})).kind,
        Kind::Whole);
}

// A folder with a profile, a note of the user's, another profile's file and
// a temporary, and beside it a folder whose file must never be touched.
class JournalAtAStart : public wdtest::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        folder_ = at("profiles");
        wdtest::put(folder_ / "Joe.use", kNewUse);  // the save's new bytes, replaced
        wdtest::put(folder_ / tempOf("Joe.use"), "\"old use\"\r\n");
        wdtest::put(folder_ / "notes.txt", "my notes\n");
        wdtest::put(folder_ / "Ann.use", "\"Ann\"\r\n");
        wdtest::put(at("outside/notes.txt"), "private\n");
        fs::create_symlink(at("outside"), folder_ / "out");
    }

    // Every file below the test's folder, links as links.
    std::map<std::string, std::string> everything() const
    {
        std::map<std::string, std::string> out;
        for (auto it = fs::recursive_directory_iterator(dir_); it != fs::recursive_directory_iterator(); ++it) {
            const fs::path rel = fs::relative(it->path(), dir_);
            if (it->is_symlink())
                out[rel.string()] = "-> " + fs::read_symlink(it->path()).string();
            else if (it->is_regular_file())
                out[rel.string()] = wdtest::slurp(it->path());
        }
        return out;
    }

    fs::path folder_;
};

// A journal that names anything a save does not write, or does not decode,
// is kept and told, naming the files that may hold old bytes; nothing it
// names and no temporary goes, in the folder or outside it, at a start or a
// cleanup, pending or marked done.
TEST_F(JournalAtAStart, ADamagedJournalIsKeptAndToldAndNothingIsRemoved)
{
    // The file outside as a file the save made: its size and sum, its
    // temporary named as a save names that target's.
    const auto outsideEntry = [](const std::string &target) { return entry(target, false, "private\n"); };
    struct Case {
        const char *name;
        std::string bytes;
    };
    const std::vector<Case> cases{
        {"a target in the folder above", encodeJournal({outsideEntry("../outside/notes.txt")})},
        {"an absolute target", encodeJournal({outsideEntry(at("outside/notes.txt").string())})},
        {"a target through a link of the folder", encodeJournal({outsideEntry("out/notes.txt")})},
        {"the user's note as a temporary", encodeJournal({[] {
             JournalEntry e = entry("Joe.use", true, kNewUse);
             e.copy = "notes.txt";
             return e;
         }()})},
        {"another profile's file as a temporary", encodeJournal({[] {
             JournalEntry e = entry("Joe.use", true, kNewUse);
             e.copy = "Ann.use";
             return e;
         }()})},
        {"CR LF line ends", replaced(encodeJournal({entry("Joe.use", true, kNewUse)}), "\n", "\r\n")},
        {"a newline added", encodeJournal({entry("Joe.use", true, kNewUse)}) + "\n"},
    };
    const auto before = everything();
    // Not a file at all: a link (to a whole journal outside), a pipe.
    wdtest::put(at("outside/journal"), encodeJournal({entry("Joe.use", true, kNewUse)}));
    for (const char *journal : {".WageDesk.journal", ".WageDesk.journal.done"})
        for (const bool pipe : {false, true}) {
            SCOPED_TRACE(std::string(journal) + (pipe ? ", a pipe" : ", a link"));
            if (pipe)
                ASSERT_EQ(::mkfifo((folder_ / journal).c_str(), 0600), 0);
            else
                fs::create_symlink(at("outside/journal"), folder_ / journal);
            EXPECT_THROW(legacy::recoverUnfinishedSave(folder_), legacy::DamagedJournalError);
            legacy::removeStaleTemporaries(folder_);
            fs::remove(folder_ / journal);
            auto now = everything();
            now.erase("outside/journal");
            EXPECT_EQ(now, before);
        }
    fs::remove(at("outside/journal"));
    for (const char *journal : {".WageDesk.journal", ".WageDesk.journal.done"})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(journal) + ": " + c.name);
            wdtest::put(folder_ / journal, c.bytes);
            try {
                legacy::recoverUnfinishedSave(folder_);
                ADD_FAILURE() << "not told";
            } catch (const legacy::DamagedJournalError &e) {
                const std::string what = e.what();
                EXPECT_NE(what.find(journal), std::string::npos) << what;
                EXPECT_NE(what.find(tempOf("Joe.use")), std::string::npos) << "names where old bytes may be: " << what;
            }
            legacy::removeStaleTemporaries(folder_);
            fs::remove(folder_ / journal);
            EXPECT_EQ(everything(), before);
        }
}

// A journal claiming a target larger than any file a save writes (a 30 GB
// sparse file there, and that size) is damage: told and kept, and not a
// byte of the target read, so the start takes no more memory than any.
TEST_F(JournalAtAStart, AJournalClaimingAFileLargerThanAnySaveWritesIsToldAndNothingOfItIsRead)
{
    constexpr std::uint64_t kHuge = 30ull << 30;
    const fs::path big = folder_ / "big.use";
    wdtest::put(big, "");
    fs::resize_file(big, kHuge);
    JournalEntry e = entry("big.use", true, "");
    e.size = kHuge;
    wdtest::put(folder_ / tempOf("big.use", 'b'), "\"old big\"\r\n");
    const std::string journal = encodeJournal({e});
    wdtest::put(folder_ / ".WageDesk.journal", journal);
    wdtest::TestDisk disk;
    EXPECT_THROW(legacy::recoverUnfinishedSave(folder_), legacy::DamagedJournalError);
    legacy::removeStaleTemporaries(folder_);
    for (const wdtest::TestDisk::Record &r : disk.calls)
        EXPECT_NE(r.file.filename(), "big.use") << legacy::stepName(r.step);
    EXPECT_EQ(wdtest::slurp(folder_ / ".WageDesk.journal"), journal);
    EXPECT_EQ(fs::file_size(big), kHuge);
    EXPECT_TRUE(fs::exists(folder_ / tempOf("big.use", 'b')));
}

// The journal of a save that changed nothing (cut short, or whole with no
// target replaced) that cannot be removed, nor what it kept aside (a
// folder turned read-only), is told at once with its cause, rather than a
// save failing later on its name; nothing is removed, and once the folder
// can be written it goes without a word.
TEST_F(JournalAtAStart, AJournalThatCannotBeRemovedIsToldWithItsCause)
{
    const std::string whole = encodeJournal({entry("Joe.use", true, kNewUse)});
    const fs::path journal = folder_ / ".WageDesk.journal", temp = folder_ / tempOf("Joe.use");
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut ? "cut short" : "whole, nothing replaced");
        wdtest::put(folder_ / "Joe.use", "\"old use\"\r\n");
        fs::remove(temp);
        if (!cut)
            wdtest::put(temp, kNewUse);  // written, never swapped in
        wdtest::put(journal, cut ? whole.substr(0, whole.find('\n') + 1) : whole);
        const auto before = everything();
        {
            wdtest::TestDisk disk;
            disk.fault = [](wdtest::TestDisk::Call call, wdtest::TestDisk::Step, const fs::path &) {
                return call == wdtest::TestDisk::Call::Unlink ? EROFS : 0;
            };
            try {
                legacy::recoverUnfinishedSave(folder_);
                ADD_FAILURE() << "not told";
            } catch (const legacy::JournalNotRemovedError &e) {
                EXPECT_EQ(e.file(), journal);
                EXPECT_NE(e.why().find(std::strerror(EROFS)), std::string::npos) << e.what();
            }
        }
        EXPECT_EQ(everything(), before);
        EXPECT_TRUE(legacy::recoverUnfinishedSave(folder_).empty());
        EXPECT_FALSE(fs::exists(journal));
        EXPECT_FALSE(fs::exists(temp));
        EXPECT_EQ(wdtest::slurp(folder_ / "Joe.use"), "\"old use\"\r\n");
    }
}

// Whatever lies at the name of a file's old bytes is renamed over the file
// only when it is a regular file: a link there, a pipe or a folder leaves
// the file as it is, told with its old bytes missing, and the journal
// stays.
TEST_F(JournalAtAStart, APutBackRenamesOnlyTheSavesOwnFile)
{
    const fs::path kept = folder_ / tempOf("Joe.use");
    const std::vector<std::pair<const char *, std::function<void()>>> inTheWay{
        {"a link to a file outside", [&] { fs::create_symlink(at("outside/notes.txt"), kept); }},
        {"a link to another file of the folder", [&] { fs::create_symlink("Ann.use", kept); }},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(kept.c_str(), 0600), 0); }},
        {"a folder", [&] { fs::create_directory(kept); }},
    };
    for (const auto &[name, put] : inTheWay) {
        SCOPED_TRACE(name);
        fs::remove(kept);
        put();
        wdtest::put(folder_ / ".WageDesk.journal", encodeJournal({entry("Joe.use", true, kNewUse)}));
        const auto before = everything();
        try {
            legacy::recoverUnfinishedSave(folder_);
            ADD_FAILURE() << "not told";
        } catch (const legacy::PutBackError &e) {
            // Its old bytes are missing: what lies there is not named as
            // where they are, nor taken for a file not found.
            ASSERT_EQ(e.keptFiles().size(), 1u);
            EXPECT_EQ(e.keptFiles()[0].file, folder_ / "Joe.use");
            EXPECT_EQ(e.keptFiles()[0].where, legacy::UnfinishedSaveError::Kept::Where::Missing);
            EXPECT_TRUE(e.keptFiles()[0].kept.empty());
            EXPECT_EQ(std::string(e.what()).find(tempOf("Joe.use")), std::string::npos) << e.what();
            EXPECT_EQ(e.why().find(std::strerror(ENOENT)), std::string::npos) << e.what();
        }
        legacy::removeStaleTemporaries(folder_);
        EXPECT_EQ(everything(), before);
        EXPECT_FALSE(fs::is_symlink(folder_ / "Joe.use"));
        fs::remove(folder_ / ".WageDesk.journal");
        fs::remove(kept);
    }
}

// The save a whole journal names is undone.
TEST_F(JournalAtAStart, AWholeJournalIsUndone)
{
    const std::string journal = encodeJournal({entry("Joe.use", true, kNewUse), entry("Joe.hol", false, kNewHol, 'c')});
    wdtest::put(folder_ / "Joe.hol", kNewHol);
    wdtest::put(folder_ / ".WageDesk.journal", journal);
    EXPECT_EQ(legacy::recoverUnfinishedSave(folder_).size(), 2u);
    EXPECT_EQ(wdtest::slurp(folder_ / "Joe.use"), "\"old use\"\r\n");
    EXPECT_FALSE(fs::exists(folder_ / "Joe.hol"));
    EXPECT_FALSE(fs::exists(folder_ / ".WageDesk.journal"));
    EXPECT_FALSE(fs::exists(folder_ / tempOf("Joe.use")));
    EXPECT_EQ(wdtest::slurp(at("outside/notes.txt")), "private\n");
}

// A journal that does not read whole (cut at a line end, emptied, padded
// with zero bytes) goes without a word only when nothing in the folder
// shows that its save had begun: no whole entry's target holds its new
// bytes, and no temporary it may have named is there. Otherwise it is told
// and kept with every temporary, naming where the old bytes are.
TEST_F(JournalAtAStart, AJournalCutShortGoesWithoutAWordOnlyWhenItsSaveHadNotBegun)
{
    using Where = legacy::UnfinishedSaveError::Kept::Where;
    const std::string journal = encodeJournal({entry("Joe.use", true, kNewUse), entry("Joe.hol", false, kNewHol, 'c')});
    const std::string firstEntry = journal.substr(0, journal.find(tempOf("Joe.use", 'b')) + 30);
    ASSERT_TRUE(firstEntry.ends_with(".tmp\n"));
    struct Cut {
        const char *name;
        std::string bytes;
        bool firstWhole, allWhole;
    };
    const std::vector<Cut> cuts{
        {"emptied", "", false, false},
        {"zero bytes only", std::string(300, '\0'), false, false},
        {"its heading only", journal.substr(0, journal.find('\n') + 1), false, false},
        {"its first entry whole", firstEntry, true, false},
        {"its first entry whole, then zero bytes", firstEntry + std::string(64, '\0'), true, false},
        {"every entry whole, its end cut", bodyOf(journal), true, true},
    };
    const std::string oldUse = "\"old use\"\r\n";
    const fs::path use = folder_ / "Joe.use", temp = folder_ / tempOf("Joe.use"), stale = folder_ / tempOf("Ann.use");
    struct Folder {
        const char *name;
        std::function<void()> lay;
        bool begun;              // the save had begun: told whatever the cut
        bool toldUnlessAllRead;  // told unless the journal names every file of its save
    };
    const std::vector<Folder> folders{
        {"nothing of its save", [&] { wdtest::put(use, oldUse); }, false, false},
        {"Joe.use replaced, its old bytes kept",
         [&] {
             wdtest::put(use, kNewUse);
             wdtest::put(temp, oldUse);
         },
         true, true},
        {"Joe.use's temporary made",
         [&] {
             wdtest::put(use, oldUse);
             wdtest::put(temp, kNewUse);
         },
         true, true},
        {"another file's temporary",
         [&] {
             wdtest::put(use, oldUse);
             wdtest::put(stale, "stale");
         },
         false, true},
    };
    for (const Folder &f : folders)
        for (const Cut &c : cuts) {
            SCOPED_TRACE(std::string(f.name) + ", " + c.name);
            fs::remove(temp);
            fs::remove(stale);
            f.lay();
            wdtest::put(folder_ / ".WageDesk.journal", c.bytes);
            const auto before = everything();
            const bool told = f.begun || (f.toldUnlessAllRead && !c.allWhole);
            if (!told) {
                EXPECT_TRUE(legacy::recoverUnfinishedSave(folder_).empty());
                legacy::removeStaleTemporaries(folder_);
                auto after = before;
                after.erase("profiles/.WageDesk.journal");
                after.erase("profiles/" + stale.filename().string());
                EXPECT_EQ(everything(), after);
                continue;
            }
            try {
                legacy::recoverUnfinishedSave(folder_);
                ADD_FAILURE() << "not told";
            } catch (const legacy::DamagedJournalError &e) {
                EXPECT_NE(e.why().find("cut short"), std::string::npos) << e.what();
                // Where old bytes are, and nowhere else: a whole entry says
                // which; a temporary of an entry not read may hold them.
                std::vector<std::pair<std::string, Where>> kept;
                for (const auto &k : e.keptFiles())
                    kept.emplace_back(k.file.filename().string() + ":" + k.kept.filename().string(), k.where);
                std::vector<std::pair<std::string, Where>> expected;
                if (c.firstWhole && wdtest::slurp(use) == kNewUse)
                    expected.emplace_back("Joe.use:" + temp.filename().string(), Where::KeptAs);
                if (!c.firstWhole && fs::exists(temp))
                    expected.emplace_back(":" + temp.filename().string(), Where::MayBeIn);
                if (!c.allWhole && fs::exists(stale))
                    expected.emplace_back(":" + stale.filename().string(), Where::MayBeIn);
                EXPECT_EQ(kept, expected) << e.what();
            }
            legacy::removeStaleTemporaries(folder_);
            EXPECT_EQ(everything(), before) << "the journal and every temporary kept";
        }
}

}  // namespace

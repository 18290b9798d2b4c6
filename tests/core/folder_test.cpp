// A profile folder holding a save that did not finish and cannot be put
// right (its journal names what no save of the program names, or the put-back
// fails): at a start and at File Open it is told once, nothing of the folder
// is read, nothing it names is removed or replaced, in the folder or outside
// it, and every command that reads or saves a profile is refused with the
// same message until the save can be put right.
#include <QAction>
#include <QPushButton>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../legacy/child_process.h"
#include "core/windows/saveuser.h"
#include "legacy/durable.h"
#include "legacy/durable_journal.h"
#include "printing/windows/heading.h"
#include "printing/windows/printset.h"
#include "records/windows/leave_window.h"
#include "records/windows/ledger.h"
#include "records/windows/tracker.h"
#include "tables/windows/dialogcity.h"
#include "tables/windows/dialognoncity.h"
#include "tables/windows/dialogstate.h"
#include "temp_folder.h"
#include "test_disk.h"
#include "window_fixture.h"

namespace wagedesk::testing {
namespace {

namespace fs = std::filesystem;
using legacy::durable::encodeJournal;
using legacy::durable::hashBytes;
using legacy::durable::JournalEntry;
using platform::Answer;
using platform::Forms;
using platform::Ui;
using wdtest::TestDisk;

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

std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

const std::string kPrivate = "private\n";
const std::string kNewUse = "\"new use\"\r\n";
const std::string kNewAnd = "\"new and\"\r\n";
constexpr const char *kPending = ".WageDesk.journal";
constexpr const char *kDone = ".WageDesk.journal.done";

// Three folders side by side: "profiles", where the program saved the
// default profile (pay rate 99) and Joe, beside a note of the user's, a
// file named as another profile's and a link "out" to the folder
// "outside"; "outside", whose files no start may touch; and "home", a
// folder of its own for the File Open tests.
class Folder : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        root_ = fs::path(folder.path().toStdString());
        profiles_ = root_ / "profiles";
        outside_ = root_ / "outside";
        home_ = root_ / "home";
        fs::create_directories(home_);
        wdtest::put(outside_ / "notes.txt", kPrivate);
        wdtest::put(outside_ / "Ann.use", "\"Ann elsewhere\"\r\n");

        fs::create_directories(profiles_);
        QDir::setCurrent(QString::fromStdString(profiles_.string()));
        Form1 &f = start();
        userInfo([](frmTaxInfo &info) { type(info.txtHourRate, QStringLiteral("99")); });
        type(f.txtAmount[0], QStringLiteral("40"));
        f.cmdCal->click();
        gross_ = f.Label13->text();
        ASSERT_FALSE(gross_.isEmpty());
        Ui::script(Answer::No);
        Ui::script(QStringLiteral("Joe"));
        f.mnuNew_Click();
        ASSERT_EQ(state().CurrentUser, "Joe");
        Forms::unloadAll();
        resetState();
        wdtest::put(profiles_ / "notes.txt", "my notes\n");
        wdtest::put(profiles_ / "Ann.use", wdtest::slurp(profiles_ / "Joe.use"));
        fs::create_symlink("../outside", profiles_ / "out");
        clean_ = everything();
        ASSERT_TRUE(clean_.contains("profiles/.use"));
        ASSERT_TRUE(clean_.contains("profiles/Joe.sta"));
        Ui::clearAsked();
    }

    // Every file below the test's folder, links as links, the lock left out.
    std::map<std::string, std::string> everything() const
    {
        std::map<std::string, std::string> out;
        for (auto it = fs::recursive_directory_iterator(root_); it != fs::recursive_directory_iterator(); ++it) {
            const std::string rel = fs::relative(it->path(), root_).string();
            if (it->path().filename() == ".WageDesk.lock")
                continue;
            if (it->is_symlink())
                out[rel] = "-> " + fs::read_symlink(it->path()).string();
            else if (it->is_fifo())
                out[rel] = "fifo";
            else if (it->is_regular_file())
                out[rel] = wdtest::slurp(it->path());
        }
        return out;
    }

    // The profiles folder as SetUp left it.
    void putBackProfiles()
    {
        fs::remove_all(profiles_);
        for (const auto &[rel, bytes] : clean_)
            if (rel.starts_with("profiles/") && !bytes.starts_with("-> "))
                wdtest::put(root_ / rel, bytes);
        fs::create_symlink("../outside", profiles_ / "out");
    }

    // A save of the default profile's settings and Joe's, stopped as by
    // kill -9 once its first file is replaced: the folder as a real crash
    // leaves it, a pending journal and the old bytes in temporaries.
    void crashASave()
    {
        const int code = wdtest::inChildProcess([this] {
            int replacing = 0;
            TestDisk disk;
            disk.fault = [&replacing](TestDisk::Call, TestDisk::Step step, const fs::path &) {
                if (step == TestDisk::Step::Replace && ++replacing == 2)
                    ::_exit(9);
                return 0;
            };
            legacy::SaveBatch save;
            save.add({{profiles_ / "Joe.use", kNewUse}, {profiles_ / "Joe.and", kNewAnd}});
            save.commit();
            return 0;
        });
        ASSERT_EQ(code, 9);
        ASSERT_TRUE(fs::exists(profiles_ / kPending));
        ASSERT_EQ(wdtest::slurp(profiles_ / "Joe.use"), kNewUse);
    }

    // Every call the file layer made stayed in the profiles folder or the
    // one the program was in, never through the link; the only files read
    // in the profiles folder are the journals, the temporaries, and what
    // `mayRead` names (a start reads a save's targets and temporaries to
    // see whether the save replaced them, and where their old bytes are).
    void expectNothingRead(const TestDisk &disk, const std::set<std::string> &mayRead) const
    {
        for (const TestDisk::Record &r : disk.calls)
            for (const fs::path &p : {r.file, r.from}) {
                if (p.empty())
                    continue;
                const fs::path at = legacy::absoluteOf(p);
                const fs::path in = at == profiles_ ? at : at.parent_path();
                EXPECT_TRUE(in == profiles_ || in == home_) << legacy::stepName(r.step) << " " << p;
                if (r.call == TestDisk::Call::Open && r.step == TestDisk::Step::Read && in == profiles_) {
                    const std::string name = at.filename().string();
                    const bool temporary = name.starts_with('.') && name.ends_with(".tmp");
                    EXPECT_TRUE(name == kPending || name == kDone || temporary || mayRead.contains(name))
                        << "read " << p;
                }
            }
    }

    fs::path root_, profiles_, outside_, home_;
    std::map<std::string, std::string> clean_;
    QString gross_;  // of 40 hours at the default profile's rate
};

// How a folder holding a save that cannot be put right is made, and what
// the message says of it.
struct Case {
    const char *name;
    std::function<void()> make;
    bool damaged;                   // the journal is damage (else the put-back fails)
    std::set<std::string> mayRead;  // besides the journals
};

// A journal written into the profiles folder.
void journal(const fs::path &folder, const char *name, const std::vector<JournalEntry> &entries)
{
    wdtest::put(folder / name, encodeJournal(entries));
}

// An entry for a file outside the folder, with that file's size and sum.
JournalEntry outsideEntry(const std::string &target, bool existed)
{
    JournalEntry e = entry("notes.txt", existed, kPrivate);
    e.target = target;
    return e;
}

class FolderCases : public Folder {
protected:
    std::vector<Case> cases()
    {
        const fs::path p = profiles_;
        const std::string outsideNotes = (outside_ / "notes.txt").string();
        const std::string outsideAnn = (outside_ / "Ann.use").string();
        const auto joeReplaced = [p](const JournalEntry &e) {
            wdtest::put(p / "Joe.use", kNewUse);
            wdtest::put(p / tempOf("Joe.use"), "\"old use\"\r\n");
            journal(p, kPending, {e});
        };
        return {
            {"a done journal naming ../outside/notes.txt",
             [p] { journal(p, kDone, {outsideEntry("../outside/notes.txt", false)}); },
             true,
             {}},
            {"a done journal naming an absolute path",
             [p, outsideNotes] { journal(p, kDone, {outsideEntry(outsideNotes, false)}); },
             true,
             {}},
            {"a done journal naming a file through a link of the folder",
             [p] { journal(p, kDone, {outsideEntry("out/notes.txt", false)}); },
             true,
             {}},
            {"a pending journal naming a file outside that it made",
             [p] { journal(p, kPending, {outsideEntry("../outside/notes.txt", false)}); },
             true,
             {}},
            {"a pending journal naming a file outside that it replaced, a temporary in the folder",
             [p] {
                 wdtest::put(p / tempOf("notes.txt"), "chosen bytes\n");
                 journal(p, kPending, {outsideEntry("../outside/notes.txt", true)});
             },
             true,
             {}},
            {"a pending journal naming another profile folder's file by its absolute path",
             [p, outsideAnn] {
                 wdtest::put(p / tempOf("Ann.use"), "chosen bytes\n");
                 JournalEntry e = entry("Ann.use", true, "\"Ann elsewhere\"\r\n");
                 e.target = outsideAnn;
                 journal(p, kPending, {e});
             },
             true,
             {}},
            {"the user's note as the copy",
             [joeReplaced] {
                 JournalEntry e = entry("Joe.use", true, kNewUse);
                 e.copy = "notes.txt";
                 joeReplaced(e);
             },
             true,
             {}},
            {"another profile's file as the temporary",
             [joeReplaced] {
                 JournalEntry e = entry("Joe.use", true, kNewUse);
                 e.temp = "Ann.use";
                 joeReplaced(e);
             },
             true,
             {}},
            {"a copy's name cut short at a NUL byte",
             [joeReplaced] {
                 JournalEntry e = entry("Joe.use", true, kNewUse);
                 e.copy = std::string("notes.txt") + '\0' + tempOf("Joe.use", 'b');
                 joeReplaced(e);
             },
             true,
             {}},
            {"another file of the folder as the temporary",
             [joeReplaced] {
                 JournalEntry e = entry("Joe.use", true, kNewUse);
                 e.temp = "Joe.sta";
                 joeReplaced(e);
             },
             true,
             {}},
            {"the same target twice",
             [p] {
                 wdtest::put(p / "Joe.use", kNewUse);
                 journal(p, kPending, {entry("Joe.use", true, kNewUse), entry("Joe.use", true, kNewUse, 'e')});
             },
             true,
             {"Joe.use"}},
            {"a count of a million files",
             [p] {
                 std::string bytes = "WageDesk journal 1\n1000000\n";
                 while (bytes.size() + 6 <= (1u << 20))
                     bytes += "0 0 0\n";
                 wdtest::put(p / kPending, bytes);
             },
             true,
             {}},
            {"a link at the name of the old file",
             [p, outsideNotes] {
                 wdtest::put(p / "Joe.use", kNewUse);
                 fs::create_symlink(outsideNotes, p / tempOf("Joe.use"));
                 journal(p, kPending, {entry("Joe.use", true, kNewUse)});
             },
             false,
             {"Joe.use"}},
            {"a pipe at the name of the old file",
             [p] {
                 wdtest::put(p / "Joe.use", kNewUse);
                 ASSERT_EQ(::mkfifo((p / tempOf("Joe.use")).c_str(), 0600), 0);
                 journal(p, kPending, {entry("Joe.use", true, kNewUse)});
             },
             false,
             {"Joe.use"}},
            {"a newline added by an editor after a crash",
             [this, p] {
                 crashASave();
                 wdtest::put(p / kPending, wdtest::slurp(p / kPending) + "\n");
             },
             true,
             {"Joe.use", "Joe.and"}},
            {"CR LF line ends written by an editor after a crash",
             [this, p] {
                 crashASave();
                 wdtest::put(p / kPending, replaced(wdtest::slurp(p / kPending), "\n", "\r\n"));
             },
             true,
             {"Joe.use", "Joe.and"}},
        };
    }

    // What the message must name: the journal and every temporary of the
    // folder that may hold old bytes, but none holding a save's new bytes;
    // or the file not put back.
    void expectTold(const Case &c, const QString &told) const
    {
        // What the journal holds is shown, never a line break or NUL of it.
        for (const QChar ch : told)
            EXPECT_TRUE(ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch.category() != QChar::Other_Control)
                << "a control character in " << told.toStdString();
        if (!c.damaged) {
            EXPECT_TRUE(told.contains(QStringLiteral("holds a save that did not finish"))) << told.toStdString();
            EXPECT_TRUE(told.contains(QStringLiteral("Joe.use"))) << told.toStdString();
            return;
        }
        EXPECT_TRUE(told.contains(QStringLiteral("cannot be trusted"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("remove the journal"))) << told.toStdString();
        const bool pending = fs::exists(fs::symlink_status(profiles_ / kPending));
        EXPECT_TRUE(told.contains(QStringLiteral("\"%1\"").arg(QLatin1String(pending ? kPending : kDone))))
            << told.toStdString();
        for (const auto &e : fs::directory_iterator(profiles_)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with('.') && name.ends_with(".tmp") && e.is_regular_file() && !e.is_symlink()) {
                const std::string bytes = wdtest::slurp(e.path());
                const bool newBytes = bytes == kNewUse || bytes == kNewAnd;
                EXPECT_EQ(told.contains(QString::fromStdString(name)), !newBytes)
                    << name << " holding " << bytes << " in " << told.toStdString();
            }
        }
    }
};

// At a start: told once; the default profile (pay rate 99) is not read,
// nor anything else but the journal; a calculation is refused with the
// same message; every file, in the folder and outside, stays as it was.
TEST_F(FolderCases, AtAStartASaveThatCannotBePutRightIsToldOnceAndNothingIsRead)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        putBackProfiles();
        c.make();
        const auto before = everything();
        QDir::setCurrent(QString::fromStdString(profiles_.string()));
        Forms::unloadAll();
        resetState();
        Ui::clearAsked();
        {
            TestDisk disk;
            Form1 &f = start();
            ASSERT_EQ(messages().size(), 1) << messages().join(QStringLiteral(" | ")).toStdString();
            const QString told = messages().front();
            expectTold(c, told);
            EXPECT_NE(state().profile.PayRate1, 99.0f);
            EXPECT_TRUE(f.lbTaxVer->text().isEmpty());

            Ui::clearAsked();
            type(f.txtAmount[0], QStringLiteral("40"));
            f.cmdCal->click();
            EXPECT_EQ(messages(), QStringList{told});
            EXPECT_TRUE(f.Label13->text().isEmpty());
            expectNothingRead(disk, c.mayRead);
        }
        EXPECT_EQ(everything(), before);
        EXPECT_FALSE(fs::is_symlink(profiles_ / "Joe.use"));
    }
}

// At File Open into that folder: told once; the profile that was open
// stays, in its folder; nothing of the folder is read, nothing changes.
TEST_F(FolderCases, AtFileOpenASaveThatCannotBePutRightIsToldOnceAndTheOpenProfileStays)
{
    QDir::setCurrent(QString::fromStdString(home_.string()));
    Form1 &f = start();
    Ui::script(Answer::No);
    Ui::script(QStringLiteral("Ann"));
    f.mnuNew_Click();
    ASSERT_EQ(state().CurrentUser, "Ann");
    const ProfileSettings ann = state().profile;
    const QString joe = QString::fromStdString((profiles_ / "Joe.use").string());
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        putBackProfiles();
        c.make();
        const auto before = everything();
        Ui::clearAsked();
        {
            TestDisk disk;
            Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdEnd->click(); }));
            Ui::script(std::optional<QString>(joe));
            f.mnuOpen_Click();
            ASSERT_EQ(messages().size(), 1) << messages().join(QStringLiteral(" | ")).toStdString();
            expectTold(c, messages().front());
            expectNothingRead(disk, c.mayRead);
        }
        EXPECT_EQ(state().CurrentUser, "Ann");
        EXPECT_EQ(state().profile, ann);
        EXPECT_EQ(fs::path(QDir::currentPath().toStdString()), home_);
        EXPECT_EQ(everything(), before);
        EXPECT_FALSE(fs::is_symlink(profiles_ / "Joe.use"));
    }
}

// A folder that cannot be written (mode 555; for root, whom the mode does
// not bind, the put-back fails as it would) holding a save cut short by a
// crash: the start is told once that the folder cannot be written and
// holds a save that could not be put right, never that it is in use; no
// profile is read and every command that reads or saves one is refused.
// Once the folder can be written, the next such command puts the save back
// and reads the profile as the start would have, before it goes on.
TEST_F(Folder, AFolderThatCannotBeWrittenIsToldOnceAndPutRightWhenItCanBe)
{
    crashASave();
    const std::string joeAnd = clean_.at("profiles/Joe.and");
    fs::permissions(profiles_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    QDir::setCurrent(QString::fromStdString(profiles_.string()));
    const auto before = everything();
    {
        TestDisk disk;
        disk.fault = [](TestDisk::Call, TestDisk::Step step, const fs::path &) {
            return step == TestDisk::Step::PutBack ? EACCES : 0;
        };
        ASSERT_TRUE(lockWorkingFolder());
        Form1 &f = start();
        ASSERT_EQ(messages().size(), 1) << messages().join(QStringLiteral(" | ")).toStdString();
        const QString told = messages().front();
        EXPECT_TRUE(told.contains(QStringLiteral("the folder cannot be written"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("holds a save that did not finish"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("\"Joe.use\" holds the new contents; its old contents are kept as")))
            << told.toStdString();
        EXPECT_FALSE(told.contains(QStringLiteral("in use"))) << told.toStdString();
        EXPECT_NE(state().profile.PayRate1, 99.0f);

        // Every command that reads or saves a profile: the same message, once.
        const std::vector<std::pair<const char *, std::function<void()>>> commands{
            {"Calculate",
             [&f] {
                 type(f.txtAmount[0], QStringLiteral("40"));
                 f.cmdCal->click();
             }},
            {"File New", [&f] { f.mnuNew_Click(); }},
            {"File Save", [&f] { f.mnuSave_Click(); }},
            {"User Info", [&f] { f.mnuTaxInfoItem_Click(); }},
            {"State Tax", [&f] { f.mnuState->trigger(); }},
            {"City Tax", [&f] { f.mnuCity->trigger(); }},
            {"Non City Tax", [&f] { f.mnuNonCity->trigger(); }},
            {"Year to Date", [&f] { f.cmdYear->click(); }},
            {"OverTime", [&f] { f.cmdOT->click(); }},
            {"Vacation", [&f] { f.Command1->click(); }},
            {"Header", [&f] { f.mnuHeader->trigger(); }},
            {"Checks", [&f] { f.mnuChecks->trigger(); }},
            {"Print Sheet", [&f] { f.mnuPrintSheetItem_Click(); }},
            {"Save This Pay Period", [&f] { f.cmdSavePrev->click(); }},
            {"Get Pay Period", [&f] { f.cmdPeriod->click(); }},
        };
        for (const auto &[name, command] : commands) {
            SCOPED_TRACE(name);
            Ui::clearAsked();
            command();
            EXPECT_EQ(Ui::asked().size(), 1u);
            EXPECT_EQ(messages(), QStringList{told});
        }
        EXPECT_EQ(Ui::pendingAnswers(), 0u);
        EXPECT_EQ(everything(), before);
        expectNothingRead(disk, {"Joe.use", "Joe.and"});
    }

    // The folder can be written again: File Save puts the save back, reads
    // the default profile as the start would have, and saves that, not a
    // new profile's defaults; a calculation computes from it.
    fs::permissions(profiles_, fs::perms::owner_all, fs::perm_options::add);
    Ui::clearAsked();
    Form1 &f = Forms::get<Form1>();
    Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdSaveUser->click(); }));
    f.mnuSave_Click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(state().profile.PayRate1, 99.0f);
    EXPECT_EQ(wdtest::slurp(profiles_ / ".use"), clean_.at("profiles/.use"));
    type(f.txtAmount[0], QStringLiteral("40"));
    f.cmdCal->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f.Label13->text(), gross_);
    EXPECT_FALSE(f.lbTaxVer->text().isEmpty());
    EXPECT_FALSE(fs::exists(profiles_ / kPending));
    EXPECT_EQ(wdtest::slurp(profiles_ / "Joe.use"), clean_.at("profiles/Joe.use"));
    EXPECT_EQ(wdtest::slurp(profiles_ / "Joe.and"), joeAnd);
    for (const auto &e : fs::directory_iterator(profiles_))
        EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << e.path();
}

// A folder turned read-only holding the journal of a save that changed
// nothing (cut short while it was written): the start tells it once, with
// its cause, rather than the first save failing on the journal's name;
// nothing of the folder is read. Once the journal can go, the next command
// removes it without a word and reads the profile.
TEST_F(Folder, AJournalThatCannotBeRemovedIsToldAtTheStartWithItsCause)
{
    const std::string whole = encodeJournal({entry("Joe.use", true, kNewUse)});
    wdtest::put(profiles_ / kPending, whole.substr(0, whole.find('\n') + 1));
    QDir::setCurrent(QString::fromStdString(profiles_.string()));
    Form1 *f = nullptr;
    {
        TestDisk disk;
        disk.fault = [](TestDisk::Call call, TestDisk::Step, const fs::path &) {
            return call == TestDisk::Call::Unlink ? EROFS : 0;
        };
        f = &start();
        ASSERT_EQ(messages().size(), 1) << messages().join(QStringLiteral(" | ")).toStdString();
        const QString told = messages().front();
        EXPECT_TRUE(told.contains(QStringLiteral("could not be removed"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromLatin1(std::strerror(EROFS)))) << told.toStdString();
        EXPECT_NE(state().profile.PayRate1, 99.0f);
        expectNothingRead(disk, {"Joe.use"});
    }
    Ui::clearAsked();
    type(f->txtAmount[0], QStringLiteral("40"));
    f->cmdCal->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f->Label13->text(), gross_);
    EXPECT_FALSE(fs::exists(profiles_ / kPending));
}

// A save stopped once it was replacing files by anything but a file's
// failure (memory ran out) is told in the program's words, as not made;
// its journal stays, and the next command puts its files back first.
TEST_F(Folder, ASaveStoppedWhileReplacingIsToldAndPutRightByTheNextCommand)
{
    QDir::setCurrent(QString::fromStdString(profiles_.string()));
    Form1 &f = start();
    ASSERT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
    Ui::clearAsked();
    {
        TestDisk disk;
        disk.fault = [](TestDisk::Call, TestDisk::Step step, const fs::path &) -> int {
            if (step == TestDisk::Step::Replace)
                throw std::bad_alloc();
            return 0;
        };
        userInfo([](frmTaxInfo &info) { type(info.txtHourRate, QStringLiteral("98")); });
    }
    ASSERT_EQ(messages().size(), 1) << messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(messages().front().startsWith(
        QStringLiteral("The save was not made: it stopped while it was replacing files (the program ran out of "
                       "memory).")))
        << messages().front().toStdString();
    EXPECT_TRUE(fs::exists(profiles_ / kPending));
    EXPECT_EQ(state().profile.PayRate1, 99.0f);

    Ui::clearAsked();
    type(f.txtAmount[0], QStringLiteral("40"));
    f.cmdCal->click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(f.Label13->text(), gross_);
    EXPECT_FALSE(fs::exists(profiles_ / kPending));
    EXPECT_EQ(wdtest::slurp(profiles_ / ".use"), clean_.at("profiles/.use"));
}

// A save left unfinished while windows are open (another run that crashed
// in the folder, a put-back that failed): each window's command that reads
// or saves the profile is refused with the message the start gives, once;
// none takes it for a damaged or a missing file, and no file changes.
TEST_F(Folder, AnOpenWindowsCommandIsRefusedWhileASaveCannotBePutRight)
{
    struct Command {
        const char *name;
        std::function<void(Form1 &)> open;
        std::function<void()> press;
    };
    const std::vector<Command> commands{
        {"User Info's OK", [](Form1 &) { Forms::get<frmTaxInfo>(); }, [] { Forms::get<frmTaxInfo>().cmdOk->click(); }},
        {"the state editor's SAVE", [](Form1 &f) { f.mnuState->trigger(); },
         [] { Forms::get<DialogState>().OKButton->click(); }},
        {"the state editor's Make Default", [](Form1 &f) { f.mnuState->trigger(); },
         [] { Forms::get<DialogState>().cmdMkDefault->click(); }},
        {"the state editor's Get Default", [](Form1 &f) { f.mnuState->trigger(); },
         [] { Forms::get<DialogState>().cmdGetDefault->click(); }},
        {"the city editor's SAVE", [](Form1 &f) { f.mnuCity->trigger(); },
         [] { Forms::get<DialogCity>().OKButton->click(); }},
        {"the non-resident editor's SAVE", [](Form1 &f) { f.mnuNonCity->trigger(); },
         [] { Forms::get<DialogNonCity>().OKButton->click(); }},
        {"the leave record's Save", [](Form1 &f) { f.Command1->click(); },
         [] { Forms::get<DialogVac>().OKButton->click(); }},
        {"the tracker's Undo", [](Form1 &f) { f.cmdOT->click(); }, [] { Forms::get<Form2>().cmdUndo->click(); }},
        {"the heading's OK", [](Form1 &f) { f.mnuHeader->trigger(); },
         [] { Forms::get<DialogHeader>().OKButton->click(); }},
        {"the check offsets' Apply",
         [](Form1 &f) {
             f.mnuChecks->trigger();
             Forms::get<dlgPrintSet>();
         },
         [] { Forms::get<dlgPrintSet>().cmdApply->click(); }},
        {"the ledger's Close, saved", [](Form1 &f) { f.cmdYear->click(); },
         [] {
             Ui::script(Answer::Yes);
             Forms::get<MDIForm1>().mnuClose->trigger();
         }},
    };
    for (const Command &c : commands) {
        SCOPED_TRACE(c.name);
        Forms::unloadAll();
        resetState();
        putBackProfiles();
        QDir::setCurrent(QString::fromStdString(profiles_.string()));
        c.open(start());
        crashASave();
        const auto before = everything();
        Ui::clearAsked();
        {
            TestDisk disk;
            disk.fault = [](TestDisk::Call, TestDisk::Step step, const fs::path &) {
                return step == TestDisk::Step::PutBack ? EROFS : 0;
            };
            c.press();
            expectNothingRead(disk, {"Joe.use", "Joe.and"});
        }
        QStringList told = messages();
        told.removeAll(QStringLiteral("     Do you want to save YTD"));
        ASSERT_EQ(told.size(), 1) << messages().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(told.front().startsWith(QStringLiteral("The folder \"%1\" holds a save that did not finish")
                                                .arg(QString::fromStdString(profiles_.string()))))
            << told.front().toStdString();
        EXPECT_EQ(Ui::pendingAnswers(), 0u);
        EXPECT_EQ(everything(), before);
        legacy::recoverUnfinishedSave(profiles_);
    }
}

}  // namespace
}  // namespace wagedesk::testing

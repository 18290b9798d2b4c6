// What lies at a file's name in the profile's folder and is no file of it:
// a link that leads out of the folder (to a file, to a folder) or a pipe.
// Each is told once, naming it and where it leads; nothing is read through
// it, copied from it or written through it, and a save that would write it
// is refused before anything is written. Files outside the folder, in a
// folder beside it, keep their bytes throughout. Also the folder's lock
// file, Help, and the names File New and Get Pay Period take.
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "legacy/disk.h"
#include "pipe_watch.h"
#include "platform/folderlock.h"
#include "printing/windows/heading.h"
#include "records_fixture.h"
#include "tables/windows/dialogstate.h"
#include "test_disk.h"

namespace wagedesk::testing {
namespace {

namespace fs = std::filesystem;
using platform::FolderLock;
using platform::Forms;
using platform::Ui;

enum class Kind { LinkToFile, LinkToFolder, Pipe };

const char *kindName(Kind k)
{
    switch (k) {
    case Kind::LinkToFile: return "a link to a file outside";
    case Kind::LinkToFolder: return "a link to a folder outside";
    case Kind::Pipe: return "a pipe";
    }
    return "?";
}

constexpr Kind kKinds[] = {Kind::LinkToFile, Kind::LinkToFolder, Kind::Pipe};

// The program's folder, where its own files lie, is `at` while it lives:
// an install laid out in a temporary folder.
struct ProgramFolderAt {
    explicit ProgramFolderAt(const fs::path &at) { wagedesk::testing::setProgramFolder(at); }
    ~ProgramFolderAt() { wagedesk::testing::setProgramFolder({}); }
    ProgramFolderAt(const ProgramFolderAt &) = delete;
    ProgramFolderAt &operator=(const ProgramFolderAt &) = delete;
};

class Links : public RecordsTest {
protected:
    void SetUp() override
    {
        RecordsTest::SetUp();
        ASSERT_TRUE(outside.isValid());
        // Bytes no reader takes: read, they would be told damaged and
        // copied into the folder.
        put(outsideFile(), "the user's own notes\r\n");
        ASSERT_TRUE(QDir(outside.path()).mkdir(QStringLiteral("dir")));
        put(outsideFolder() + QStringLiteral("/kept.txt"), "another file of the user's\r\n");
    }
    void TearDown() override
    {
        clear(folder.path());
        RecordsTest::TearDown();
    }

    QString outsideFile() const { return QDir(outside.path()).filePath(QStringLiteral("notes.txt")); }
    QString outsideFolder() const { return QDir(outside.path()).filePath(QStringLiteral("dir")); }

    static void put(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Removes every entry of the folder, links themselves and not what they
    // lead to.
    static void clear(const QString &where)
    {
        std::error_code ec;
        for (const fs::directory_entry &e : fs::directory_iterator(where.toStdString(), ec))
            fs::remove_all(e.path(), ec);
    }

    // Every entry of a folder, looked at without following links: a file's
    // bytes, where a link leads, or what else it is.
    static std::map<std::string, std::string> entries(const QString &where)
    {
        std::map<std::string, std::string> all;
        std::error_code ec;
        for (const fs::directory_entry &e : fs::recursive_directory_iterator(where.toStdString(), ec)) {
            const std::string name = fs::relative(e.path(), where.toStdString()).string();
            const fs::file_status st = e.symlink_status();
            if (fs::is_symlink(st))
                all[name] = "link to " + fs::read_symlink(e.path()).string();
            else if (fs::is_regular_file(st))
                all[name] = bytesOf(e.path());
            else if (fs::is_fifo(st))
                all[name] = "pipe";
            else if (fs::is_directory(st))
                all[name] = "folder";
            else
                all[name] = "other";
        }
        return all;
    }
    static std::string bytesOf(const fs::path &file)
    {
        QFile f(QString::fromStdString(file.string()));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("(unreadable)");
    }

    // Puts `kind` at the name in `where`, in place of what was there; where
    // a link leads, "" for a pipe.
    QString plant(const QString &where, const QString &name, Kind kind) const
    {
        const std::string at = QDir(where).filePath(name).toStdString();
        std::error_code ec;
        fs::remove_all(at, ec);
        switch (kind) {
        case Kind::LinkToFile: fs::create_symlink(outsideFile().toStdString(), at); return outsideFile();
        case Kind::LinkToFolder:
            fs::create_directory_symlink(outsideFolder().toStdString(), at);
            return outsideFolder();
        case Kind::Pipe: EXPECT_EQ(::mkfifo(at.c_str(), 0600), 0); return {};
        }
        return {};
    }

    // The default profile's files, made as a user makes them: a paid
    // employee calculated once (settings, tables, leave record) and the
    // print heading saved; with `profile`, saved under that name too.
    void makeProfile(const QString &profile)
    {
        clear(folder.path());
        Form1 &f = restart();
        userInfo([](frmTaxInfo &info) { type(info.txtHourRate, QStringLiteral("15")); });
        calculate(f);
        f.mnuHeader->trigger();
        Forms::get<DialogHeader>().OKButton->click();
        if (!profile.isEmpty())
            saveAs(profile);
        ASSERT_TRUE(exists(profile + QStringLiteral(".sta")));
        ASSERT_TRUE(exists(QStringLiteral("Header.sav")));
    }

    QTemporaryDir outside;
};

// Each kind in place of a settings file, a table file and the print
// heading, found at start and at File Open: told once, naming it and where
// it leads, before anything is read; nothing read through it, no copy made
// of it, nothing written anywhere; and the save that would write it (the
// calculation's, the state editor's SAVE, the heading's OK) is refused
// with one message naming it, before anything is written.
TEST_F(Links, AFileOfTheFolderThatIsNoFileOfItIsToldOnceAndNeitherReadNorWritten)
{
    struct Case {
        const char *file;  // after the profile's name, or the whole name
        bool shared;       // beside the profiles, for all of them
        std::function<void(Form1 &)> save;
    };
    const Case cases[] = {
        {".use", false, [](Form1 &f) { calculate(f, QStringLiteral("38")); }},
        {".sta", false,
         [](Form1 &f) {
             f.mnuState_Click();
             Forms::get<DialogState>().OKButton->click();
         }},
        {"Header.sav", true,
         [](Form1 &f) {
             f.mnuHeader->trigger();
             Forms::get<DialogHeader>().OKButton->click();
         }},
    };
    for (const bool atOpen : {false, true}) {
        for (const Case &c : cases) {
            for (const Kind kind : kKinds) {
                const QString profile = atOpen ? QStringLiteral("bob") : QString();
                const QString name = c.shared ? QLatin1String(c.file) : profile + QLatin1String(c.file);
                SCOPED_TRACE(std::string(atOpen ? "File Open, " : "start, ") + name.toStdString() + ", " +
                             kindName(kind));
                makeProfile(profile);
                const QString leadsTo = plant(folder.path(), name, kind);
                const auto before = entries(folder.path());
                const auto outsideBefore = entries(outside.path());

                Ui::clearAsked();
                Form1 &f = restart();
                if (atOpen) {
                    Ui::clearAsked();
                    open(profile);
                    EXPECT_EQ(state().CurrentUser, profile.toStdString());
                }
                QStringList told = messages();
                ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
                EXPECT_TRUE(told[0].contains(QStringLiteral("\"%1\"").arg(name))) << told[0].toStdString();
                EXPECT_TRUE(told[0].contains(leadsTo)) << told[0].toStdString();
                EXPECT_TRUE(told[0].contains(kind == Kind::Pipe ? QStringLiteral("is a pipe")
                                                                : QStringLiteral("leads outside the folder")))
                    << told[0].toStdString();
                EXPECT_EQ(entries(folder.path()), before) << "nothing read into the folder, nor copied";
                EXPECT_EQ(entries(outside.path()), outsideBefore);

                Ui::clearAsked();
                c.save(f);
                told = messages();
                ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
                EXPECT_TRUE(told[0].contains(QStringLiteral("\"%1\"").arg(name))) << told[0].toStdString();
                if (kind != Kind::Pipe) {
                    EXPECT_TRUE(told[0].contains(leadsTo)) << told[0].toStdString();
                    EXPECT_TRUE(told[0].endsWith(QStringLiteral("Nothing was written."))) << told[0].toStdString();
                }
                EXPECT_EQ(entries(folder.path()), before) << "nothing written";
                EXPECT_EQ(entries(outside.path()), outsideBefore);
                Forms::unloadAll();
            }
        }
    }

    // A link to a file of the folder is that file: read, and nothing told.
    makeProfile({});
    ASSERT_TRUE(QFile::rename(path(QStringLiteral(".use")), path(QStringLiteral("kept.use"))));
    fs::create_symlink("kept.use", path(QStringLiteral(".use")).toStdString());
    Ui::clearAsked();
    restart();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(state().profile.PayRate1, 15.0f);
}

// File New of a name whose files are no files of the folder is refused at
// once, naming them: none of its saves could be written. Get Pay Period of
// such a file reads nothing and computes nothing.
TEST_F(Links, ANewProfileOrAPayPeriodWhoseFileIsNoFileIsRefused)
{
    for (const Kind kind : kKinds) {
        SCOPED_TRACE(kindName(kind));
        makeProfile({});
        const QString table = plant(folder.path(), QStringLiteral("kim.cti"), kind);
        const QString period = plant(folder.path(), QStringLiteral("01_07_05  .prv"), kind);
        const auto before = entries(folder.path());
        const auto outsideBefore = entries(outside.path());
        Form1 &f = restart();

        Ui::clearAsked();
        Ui::script(platform::Answer::No);
        Ui::script(QStringLiteral("kim"));
        f.mnuNew_Click();
        QStringList told = messages();
        ASSERT_EQ(told.size(), 2) << told.join(QStringLiteral(" | ")).toStdString();  // the save question first
        EXPECT_TRUE(told[1].startsWith(QStringLiteral("\"kim\" cannot be made"))) << told[1].toStdString();
        EXPECT_TRUE(told[1].contains(QStringLiteral("\"kim.cti\""))) << told[1].toStdString();
        EXPECT_TRUE(told[1].contains(table)) << told[1].toStdString();
        EXPECT_EQ(state().CurrentUser, "");

        Ui::clearAsked();
        type(f.txtAmount[0], QStringLiteral("12"));
        Ui::script(std::optional<QString>(path(QStringLiteral("01_07_05  .prv"))));
        f.cmdPeriod_Click();
        told = messages();
        ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("\"01_07_05  .prv\""))) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(period)) << told[0].toStdString();
        EXPECT_TRUE(f.Label13->text().isEmpty()) << "nothing computed";
        EXPECT_EQ(f.txtWeek->text(), QStringLiteral("00/00/05"));

        EXPECT_EQ(entries(folder.path()), before);
        EXPECT_EQ(entries(outside.path()), outsideBefore);
    }
}

// Every call the lock makes on the disk, by step and file.
struct LockCalls {
    std::vector<std::string> calls;
    LockCalls()
    {
        legacy::testing::setFaultHook([this](legacy::Step step, const fs::path &file) {
            if (step == legacy::Step::Lock)
                calls.push_back(file.filename().string());
            return 0;
        });
    }
    ~LockCalls() { legacy::testing::setFaultHook({}); }
};

// Anything but a file at the lock file's name (a link to a file or a
// folder outside, a link to a file of the folder, a pipe, a folder) refuses
// the folder, at start and at File Open, saying what lies there rather
// than that the folder is in use; it is neither followed nor opened, and
// nothing changes in the folder or outside it. A file there is the lock.
TEST_F(Links, ALockFileNameHoldingNoFileRefusesTheFolder)
{
    const QString here = QDir::currentPath();
    QTemporaryDir otherDir;
    const QString there = QFileInfo(otherDir.path()).canonicalFilePath();
    struct Case {
        const char *what;
        std::function<void(const QString &)> plant;
        const char *says;
    };
    const auto planted = [this](Kind kind) {
        return [this, kind](const QString &where) { plant(where, FolderLock::kFileName, kind); };
    };
    const Case cases[] = {
        {kindName(Kind::LinkToFile), planted(Kind::LinkToFile), "is a link"},
        {kindName(Kind::LinkToFolder), planted(Kind::LinkToFolder), "is a link"},
        {"a link to a file of the folder",
         [](const QString &where) {
             fs::create_symlink("bob.use", QDir(where).filePath(FolderLock::kFileName).toStdString());
         },
         "is a link"},
        {"a link that leads nowhere",
         [](const QString &where) {
             fs::create_symlink("gone", QDir(where).filePath(FolderLock::kFileName).toStdString());
         },
         "is a link"},
        {kindName(Kind::Pipe), planted(Kind::Pipe), "is a pipe"},
        {"a folder", [](const QString &where) { QDir(where).mkdir(FolderLock::kFileName); }, "is a folder"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clear(here);
        clear(there);
        put(QDir(there).filePath(QStringLiteral("bob.use")), "");

        // At start.
        c.plant(here);
        const auto hereBefore = entries(here);
        const auto outsideBefore = entries(outside.path());
        Ui::clearAsked();
        {
            LockCalls seam;
            EXPECT_FALSE(lockWorkingFolder());
            EXPECT_TRUE(seam.calls.empty()) << seam.calls.front();
        }
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages()[0], FolderLock::notAFileMessage(here, QLatin1String(c.says)).join(QStringLiteral("\r\n")));
        EXPECT_FALSE(messages()[0].contains(QStringLiteral("in use")));
        EXPECT_TRUE(FolderLock::ofRun().folder().isEmpty());
        EXPECT_EQ(entries(here), hereBefore);
        EXPECT_EQ(entries(outside.path()), outsideBefore);
        clear(here);

        // At File Open into a folder holding it, from one this program holds.
        Form1 &f = restart();
        ASSERT_TRUE(lockWorkingFolder());
        c.plant(there);
        const auto thereBefore = entries(there);
        Ui::clearAsked();
        Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdEnd->click(); }));
        Ui::script(std::optional<QString>(QDir(there).filePath(QStringLiteral("bob.use"))));
        f.mnuOpen_Click();
        ASSERT_EQ(messages().size(), 1);
        EXPECT_EQ(messages()[0],
                  FolderLock::notAFileMessage(there, QLatin1String(c.says)).join(QStringLiteral("\r\n")));
        EXPECT_EQ(QDir::currentPath(), here);
        EXPECT_EQ(FolderLock::ofRun().folder(), here);
        EXPECT_TRUE(QFile::exists(QDir(here).filePath(FolderLock::kFileName)));
        EXPECT_EQ(state().CurrentUser, "");
        EXPECT_EQ(entries(there), thereBefore);
        EXPECT_EQ(entries(outside.path()), outsideBefore);
        FolderLock::ofRun().release();
    }

    // A file at the name, left by a program that ended, is the lock: opened,
    // locked, then removed at the end, each through the seam.
    clear(here);
    put(QDir(here).filePath(FolderLock::kFileName), "");
    LockCalls seam;
    ASSERT_TRUE(lockWorkingFolder());
    EXPECT_TRUE(FolderLock::ofRun().hasLockFile());
    FolderLock::ofRun().release();
    EXPECT_EQ(seam.calls, std::vector<std::string>(3, FolderLock::kFileName.toStdString()));
    EXPECT_FALSE(QFile::exists(QDir(here).filePath(FolderLock::kFileName)));
}

// Help opens the document of the current folder only when it is a file of
// the folder where the system finds it: a link there that leads out (also
// by ".." under a link of the folder that leads out), or a pipe, gives the
// copy beside the program, and nothing outside is opened; a link to a file
// of the folder is followed.
TEST_F(Links, HelpFollowsNoLinkOutOfTheFolder)
{
    Form1 &f = start();
    const QString shipped = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Wdk2k.html"));
    const QString own = path(QStringLiteral("Wdk2k.html"));
    struct Case {
        const char *what;
        std::function<void()> plant;
        QString opens;
    };
    const Case cases[] = {
        {"a file", [this] { write(QStringLiteral("Wdk2k.html"), "<p>the folder's help</p>"); }, own},
        {"a link to a file of the folder",
         [this] {
             write(QStringLiteral("help.html"), "<p>the folder's help</p>");
             fs::create_symlink("help.html", path(QStringLiteral("Wdk2k.html")).toStdString());
         },
         own},
        {kindName(Kind::LinkToFile),
         [this] {
             put(QDir(outside.path()).filePath(QStringLiteral("Wdk2k.html")), "<p>private</p>");
             fs::create_symlink(QDir(outside.path()).filePath(QStringLiteral("Wdk2k.html")).toStdString(),
                                path(QStringLiteral("Wdk2k.html")).toStdString());
         },
         shipped},
        {kindName(Kind::Pipe), [this] { plant(folder.path(), QStringLiteral("Wdk2k.html"), Kind::Pipe); }, shipped},
        {"a link through \"..\" under a link that leads out",
         [this] {
             // By its text, "sub/../outside.html" is the folder's own file.
             write(QStringLiteral("outside.html"), "<p>the folder's help</p>");
             put(QDir(outside.path()).filePath(QStringLiteral("outside.html")), "<p>private</p>");
             plant(folder.path(), QStringLiteral("sub"), Kind::LinkToFolder);
             fs::create_symlink("sub/../outside.html", path(QStringLiteral("Wdk2k.html")).toStdString());
         },
         shipped},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clear(folder.path());
        c.plant();
        Ui::clearAsked();
        wdtest::TestDisk disk;
        f.mnuHelpItem_Click();
        ASSERT_EQ(Ui::asked().size(), 1u) << Ui::asked().back().text.toStdString();
        EXPECT_EQ(Ui::asked().front().kind, platform::Question::Kind::Help);
        EXPECT_EQ(QFileInfo(Ui::asked().front().text).absoluteFilePath().toStdString(),
                  QFileInfo(c.opens).absoluteFilePath().toStdString());
        for (const wdtest::TestDisk::Record &r : disk.calls)
            EXPECT_FALSE(QString::fromStdString(r.file.string()).startsWith(outside.path())) << r.file;
        Ui::closeHelp();
    }
}

// The folder's help document is data like any file: it shows, but loads
// nothing it names that is no regular file of its own folder where the
// system finds it (a pipe, a device, a file outside by its path, by a link
// or by ".." under a link), and follows no link to a page elsewhere. A
// picture of its folder is loaded.
TEST_F(Links, TheFoldersHelpLoadsNothingButFilesOfItsFolder)
{
    Form1 &f = start();
    wdtest::PipeWatch pipe(path(QStringLiteral("pipe")).toStdString());
    const QString outsidePipe = QDir(outside.path()).filePath(QStringLiteral("pipe"));
    wdtest::PipeWatch farPipe(outsidePipe.toStdString());
    // A device in the folder, where the system lets a test make one, and one
    // outside; one that reads harmlessly (the pipes show a fault of a reading
    // by name without filling the memory).
    (void)::mknod(path(QStringLiteral("null")).toLocal8Bit().constData(), S_IFCHR | 0600, makedev(1, 3));
    put(QDir(outsideFolder()).filePath(QStringLiteral("page.html")), "<p>private</p>");
    plant(folder.path(), QStringLiteral("sub"), Kind::LinkToFolder);
    fs::create_symlink(outsidePipe.toStdString(), path(QStringLiteral("far")).toStdString());
    fs::create_symlink("/dev/null", path(QStringLiteral("device")).toStdString());
    fs::create_symlink(outsideFile().toStdString(), path(QStringLiteral("notes.png")).toStdString());
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path(QStringLiteral("own.png"))));
    const QString names[] = {QStringLiteral("pipe"),
                             QStringLiteral("null"),
                             QStringLiteral("device"),
                             QStringLiteral("/dev/null"),
                             outsidePipe,
                             QStringLiteral("far"),
                             QStringLiteral("notes.png"),
                             outsideFile(),
                             QStringLiteral("sub/page.html"),
                             QStringLiteral("sub/../notes.txt")};
    QByteArray html =
        "<html><head><title>The folder's help</title>"
        "<link rel=\"stylesheet\" href=\"sub/../notes.txt\"></head><body><p>Words</p>";
    for (const QString &name : names)
        html += "<p><img src=\"" + name.toUtf8() + "\"> <a href=\"" + name.toUtf8() + "\">" + name.toUtf8() +
                "</a></p>";
    html += "<p><img src=\"own.png\"></p></body></html>";
    write(QStringLiteral("Wdk2k.html"), html);

    wdtest::TestDisk disk;
    f.mnuHelpItem_Click();
    QTextBrowser *viewer = helpViewer();
    ASSERT_NE(viewer, nullptr);
    (void)viewer->grab();
    EXPECT_EQ(viewer->source(), QUrl::fromLocalFile(path(QStringLiteral("Wdk2k.html"))));
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("The folder's help"));
    EXPECT_TRUE(viewer->toPlainText().startsWith(QStringLiteral("Words")));
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        emit viewer->anchorClicked(QUrl(name));
        EXPECT_EQ(viewer->source(), QUrl::fromLocalFile(path(QStringLiteral("Wdk2k.html"))));
    }
    std::vector<std::string> opened;
    for (const wdtest::TestDisk::Record &r : disk.calls)
        if (r.call == wdtest::TestDisk::Call::Open)
            opened.push_back(fs::path(r.file).filename().string());
    std::sort(opened.begin(), opened.end());
    opened.erase(std::unique(opened.begin(), opened.end()), opened.end());
    EXPECT_EQ(opened, (std::vector<std::string>{"Wdk2k.html", "own.png"}));
    const QImage own =
        viewer->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("own.png"))).value<QImage>();
    EXPECT_EQ(own.size(), QSize(4, 4));
    EXPECT_FALSE(pipe.opened());
    EXPECT_FALSE(farPipe.opened());
    Ui::closeHelp();
}

// The program's own files are the install's, not a profile folder's: an
// install that keeps them elsewhere and links them in beside the program
// (bin/Federal.dat -> ../share/x/Federal.dat) has them read where the links
// lead. The working folder's federal table that is a link leading out is
// told once, at the start, and the program's copy read in its place. When
// the table read cannot be used (the program's copy, or the working
// folder's own file), the message says why, at the start and at each press,
// and no federal tax is withheld.
TEST_F(Links, TheProgramsOwnFederalTableIsReadWhereTheInstallsLinksLead)
{
    QFile shippedFile(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Federal.dat")));
    ASSERT_TRUE(shippedFile.open(QIODevice::ReadOnly));
    const QByteArray shipped = shippedFile.readAll();
    QTemporaryDir install;
    const fs::path bin = install.path().toStdString() + "/bin";
    const fs::path shared = install.path().toStdString() + "/share/x";
    const ProgramFolderAt programFolder(bin);
    const auto linked = [&](const QByteArray &bytes) {
        put(QString::fromStdString((shared / "Federal.dat").string()), bytes);
        fs::create_symlink("../share/x/Federal.dat", bin / "Federal.dat");
    };
    struct Case {
        const char *what;
        std::function<void()> plant;
        const char *toldAtStart;  // nullptr: nothing
        const char *toldAtPress;
        const char *federal;
        bool unreadable = false;  // every "Federal.dat" refuses to open (EACCES)
    };
    const Case cases[] = {
        {"linked into a shared folder", [&] { linked(shipped); }, nullptr, nullptr, "30.50"},
        {"the working folder's a link leading out",
         [&] {
             linked(shipped);
             fs::create_symlink(shared / "Federal.dat", path(QStringLiteral("Federal.dat")).toStdString());
         },
         "\"Federal.dat\" is a link that leads outside the folder", nullptr, "30.50"},
        {"a link that leads nowhere", [&] { fs::create_symlink("../share/x/Federal.dat", bin / "Federal.dat"); },
         "is missing", "is missing", ".00"},
        {"a pipe",
         [&] {
             ASSERT_EQ(::mkfifo((shared / "Federal.dat").c_str(), 0600), 0);
             fs::create_symlink("../share/x/Federal.dat", bin / "Federal.dat");
         },
         "cannot be read", "cannot be read", ".00"},
        {"damaged", [&] { linked("1,2,3\r\n"); }, "is damaged", "is damaged", ".00"},
        {"unreadable", [&] { linked(shipped); }, "cannot be read: Permission denied",
         "cannot be read: Permission denied", ".00", true},
        {"the working folder's own unreadable",
         [&] {
             linked(shipped);
             write(QStringLiteral("Federal.dat"), shipped);
         },
         "cannot be read: Permission denied", "cannot be read: Permission denied", ".00", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clear(folder.path());
        clear(install.path());
        fs::create_directories(bin);
        fs::create_directories(shared);
        c.plant();
        wdtest::TestDisk disk;
        if (c.unreadable)
            disk.fault = [](wdtest::TestDisk::Call, legacy::Step step, const fs::path &file) {
                return step == legacy::Step::Read && file.filename() == "Federal.dat" ? EACCES : 0;
            };
        Ui::clearAsked();
        Form1 &f = restart();
        const auto toldOnce = [](const char *what) {
            const QStringList told = messages();
            if (!what) {
                EXPECT_TRUE(told.isEmpty()) << told.join(QStringLiteral(" | ")).toStdString();
                return;
            }
            ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(told[0].contains(QLatin1String(what))) << told[0].toStdString();
        };
        toldOnce(c.toldAtStart);
        Ui::clearAsked();
        calculate(f);
        toldOnce(c.toldAtPress);
        EXPECT_EQ(f.lbTaxDed[0]->text(), QLatin1String(c.federal));
        Forms::unloadAll();
    }
}

// So is the help document: linked in beside the program, with the picture
// it shows, it is shown from the folder its link leads to.
TEST_F(Links, TheProgramsOwnHelpIsShownWhereTheInstallsLinksLead)
{
    QTemporaryDir install;
    const fs::path bin = install.path().toStdString() + "/bin";
    const fs::path shared = install.path().toStdString() + "/share/x";
    fs::create_directories(bin);
    fs::create_directories(shared);
    put(QString::fromStdString((shared / "Wdk2k.html").string()),
        "<html><head><title>The installed help</title></head><body><p>Words</p><img src=\"pic.png\"></body></html>");
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString((shared / "pic.png").string())));
    for (const char *name : {"Wdk2k.html", "pic.png"})
        fs::create_symlink(std::string("../share/x/") + name, bin / name);
    const ProgramFolderAt programFolder(bin);

    Form1 &f = start();
    Ui::clearAsked();
    f.mnuHelpItem_Click();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
    QTextBrowser *viewer = helpViewer();
    ASSERT_NE(viewer, nullptr);
    (void)viewer->grab();
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("The installed help"));
    const QImage shown =
        viewer->document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic.png"))).value<QImage>();
    EXPECT_EQ(shown.size(), QSize(4, 4));
    Ui::closeHelp();
}

}  // namespace
}  // namespace wagedesk::testing

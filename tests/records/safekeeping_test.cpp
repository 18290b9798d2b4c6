// Nothing of a profile is lost to a save: a file the readers would refuse
// is never written, and a file reported damaged or too large keeps its
// bytes in a copy beside it before any save can replace it. Each case is
// driven through the windows where a user meets it.
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_size_limit.h"

#include "legacy/disk.h"

#include "printing/windows/checks.h"
#include "printing/windows/heading.h"
#include "printing/windows/printset.h"
#include "records/windows/leave_window.h"
#include "records/windows/ledger.h"
#include "records/windows/tracker.h"
#include "records_fixture.h"
#include "tables/windows/dialogstate.h"

namespace wagedesk::testing {
namespace {

using platform::Answer;
using platform::Forms;
using platform::Ui;

class Safekeeping : public RecordsTest {
protected:
    // Every file of the folder with its bytes.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> all;
        for (const QString &name : files())
            all[name] = read(name);
        return all;
    }
    // Every name a copy of the file could take holds other bytes: no copy
    // of it can be kept.
    void takeEveryCopyName(const QString &file) const
    {
        write(file + QStringLiteral(".damaged"), "taken");
        for (int n = 2; n <= 999; ++n)
            write(file + QStringLiteral(".damaged.%1").arg(n), "taken");
    }
    static bool askedContains(const QString &text)
    {
        for (const platform::Question &q : Ui::asked())
            if (q.text.contains(text))
                return true;
        return false;
    }

    // The default profile with a value of each settings file: the rate in
    // ".use", the employee's name in ".and", the cafeteria plan in ".cfe",
    // and the tracker's salary (".use") and first week (".ovw").
    Form1 &startWithEveryFile()
    {
        removeAll();
        Form1 &f = restart();
        userInfo([](frmTaxInfo &info) {
            type(info.txtHourRate, QStringLiteral("52.43"));
            type(info.txtCafe, QStringLiteral("12.5"));
            info.txtName->setText(QStringLiteral("Pat Doe"));
        });
        f.cmdOT->click();
        Form2 &t = Forms::get<Form2>();
        type(t.txtAnnual, QStringLiteral("41600"));
        type(t.txtApPercent, QStringLiteral("10"));
        type(t.txtOT[0], QStringLiteral("250.5"));
        t.cmdADD->click();
        t.cmdClose->click();
        calculate(f);
        return f;
    }
    // The default profile's files: every settings file, the leave record
    // with 8 days of vacation, the year with week 1, the print heading.
    Form1 &startWithRecords(bool biWeekly = false)
    {
        Form1 &f = startWithEveryFile();
        if (biWeekly) {
            userInfo([](frmTaxInfo &info) { info.optBiWeek->setChecked(true); });
            f.cmdOT->click();
            type(Forms::get<Form2>().txtOT[0], QStringLiteral("250.5"));
            Forms::get<Form2>().cmdADD->click();
            Forms::get<Form2>().cmdClose->click();
            calculate(f);
        }
        f.Command1->click();
        type(Forms::get<DialogVac>().Vac.txtBal, QStringLiteral("8"));
        Forms::get<DialogVac>().OKButton->click();
        f.cmdYear->click();
        QTest::mouseClick(Forms::get<frmYear>().Label2[0], Qt::LeftButton);
        Ui::script(Answer::Yes);
        Forms::get<MDIForm1>().mnuClose_Click();
        f.mnuHeader->trigger();
        Forms::get<DialogHeader>().OKButton->click();
        return f;
    }
    // The messages of the questions asked since the last clearAsked() that
    // name the file.
    static QStringList toldOf(const QString &file)
    {
        QStringList told;
        for (const platform::Question &q : Ui::asked())
            if (q.kind == platform::Question::Kind::Message && q.text.contains(QLatin1Char('"') + file))
                told << q.text;
        return told;
    }
    // What the store holds of each file.
    static void expectValuesOf(const QStringList &files)
    {
        const ProgramState &st = state();
        if (files.contains(QStringLiteral(".use"))) {
            EXPECT_EQ(st.profile.PayRate1, 52.43f);
            EXPECT_EQ(st.overtime.OTAnnualSalary, 41600.0f);
        }
        if (files.contains(QStringLiteral(".and"))) {
            EXPECT_EQ(st.profile.EmployeeName, "Pat Doe");
        }
        if (files.contains(QStringLiteral(".cfe"))) {
            EXPECT_EQ(st.profile.CafeteriaPlan, 12.5f);
        }
        if (files.contains(QStringLiteral(".ovw"))) {
            EXPECT_EQ(st.overtime.OTAmount[0], "250.5");
        }
    }
};

const QStringList kSettingsFiles{QStringLiteral(".use"), QStringLiteral(".and"), QStringLiteral(".cfe"),
                                 QStringLiteral(".ovw")};

// A long text in each date box of a record makes its file larger than the
// readers take: the save that would write it writes nothing at all, and
// says which file and which box.
TEST_F(Safekeeping, AFileTooLargeToReadBackIsNeverWritten)
{
    const QString date(21000, QLatin1Char('7'));
    struct Case {
        const char *file;
        std::function<void(Form1 &)> fill;  // the long texts, as pasted into the boxes
        std::function<void(Form1 &)> save;
        const char *box;
    };
    const Case cases[] = {
        {"pat.hol",
         [&](Form1 &f) {
             f.Command1->click();
             DialogVac &d = Forms::get<DialogVac>();
             for (DialogVac::Account *a : {&d.Vac, &d.Hol, &d.Sick})
                 for (QLineEdit *box : a->txtDate)
                     box->setText(date);
         },
         [](Form1 &) { Forms::get<DialogVac>().OKButton->click(); }, "Vacation Dates, row 1"},
        // The calculation's save, with the record still open and a new
        // salary in the tracker: the settings files are not written either,
        // and the longest text is named.
        {"pat.hol",
         [&](Form1 &f) {
             f.cmdOT->click();
             type(Forms::get<Form2>().txtAnnual, QStringLiteral("41600"));
             Forms::get<Form2>().cmdADD->click();
             Forms::get<Form2>().cmdClose->click();
             f.Command1->click();
             DialogVac &d = Forms::get<DialogVac>();
             for (DialogVac::Account *a : {&d.Vac, &d.Hol, &d.Sick})
                 for (QLineEdit *box : a->txtDate)
                     box->setText(date);
             d.Sick.txtDate[4]->setText(date + QStringLiteral("1"));
         },
         [](Form1 &f) { f.cmdCal->click(); }, "Sick Dates, row 5"},
        {"pat.ovw",
         [&](Form1 &f) {
             f.cmdOT->click();
             Form2 &t = Forms::get<Form2>();
             for (QLineEdit *box : t.Text1)
                 box->setText(date);
             t.cmdClose->click();
         },
         [](Form1 &f) { f.cmdCal->click(); }, "Week Ending, week 1"},
        {"pat.yrw",
         [&](Form1 &f) {
             f.txtWeek->setText(date);
             f.cmdYear->click();
             for (QLabel *week : Forms::get<frmYear>().Label2)
                 QTest::mouseClick(week, Qt::LeftButton);
         },
         [](Form1 &) {
             Ui::script(Answer::Yes);
             Forms::get<MDIForm1>().mnuClose_Click();
         },
         "Date, week 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        removeAll();
        restart();
        Form1 &f = startPaid();
        saveAs(QStringLiteral("pat"));
        calculate(f, QStringLiteral("40"), QStringLiteral("01/07/05"));
        f.cmdYear->click();
        QTest::mouseClick(Forms::get<frmYear>().Label2[0], Qt::LeftButton);
        Ui::script(Answer::Yes);
        Forms::get<MDIForm1>().mnuClose_Click();
        const QMap<QString, QByteArray> before = snapshot();

        c.fill(f);
        Ui::clearAsked();
        c.save(f);
        EXPECT_EQ(snapshot(), before) << "nothing of the save is written";
        ASSERT_FALSE(Ui::asked().empty());
        const QString message = Ui::asked().back().text;
        EXPECT_TRUE(message.startsWith(QStringLiteral("The file \"%1\" was not saved").arg(QLatin1String(c.file))))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("The box \"%1\" holds").arg(QLatin1String(c.box))))
            << message.toStdString();
    }
    // The windows that were not saved stay open with what was typed.
    EXPECT_TRUE(Forms::isLoaded<MDIForm1>());
}

// Each file a reading may find wrong, how the program started again comes
// to report it, and the save that follows.
struct FileRoute {
    const char *file;
    std::function<void(Form1 &)> report;  // after the restart, which may report it already
    std::function<void(Form1 &)> save;
};

std::vector<FileRoute> fileRoutes()
{
    const auto nothing = [](Form1 &) {};
    const auto calculateAgain = [](Form1 &f) { f.cmdCal->click(); };
    return {
        {".use", nothing, calculateAgain},
        {".and", nothing, calculateAgain},
        {".cfe", nothing, calculateAgain},
        {".ovw", nothing, calculateAgain},
        {".sta", nothing, calculateAgain},
        {".cti", nothing, calculateAgain},
        {".nci", nothing, calculateAgain},
        // Reported by the calculation's own save, before it writes.
        {".hol", nothing, calculateAgain},
        {".yrw", [](Form1 &f) { f.cmdYear->click(); },
         [](Form1 &) {
             QTest::mouseClick(Forms::get<frmYear>().Label2[0], Qt::LeftButton);
             Ui::script(Answer::Yes);
             Forms::get<MDIForm1>().mnuClose_Click();
         }},
        {"Header.sav", [](Form1 &f) { f.mnuHeader->trigger(); },
         [](Form1 &) { Forms::get<DialogHeader>().OKButton->click(); }},
    };
}

// A tax table: nothing is computed from it or written over it while it is
// damaged.
bool isTableFile(const std::string &file) { return file == ".sta" || file == ".cti" || file == ".nci"; }

// A profile or table file found damaged is kept as
// "NAME.damaged" the moment it is reported, and the message says so; the
// save that follows replaces the file, and the copy still holds its bytes.
// A table file is the exception: the calculation is refused and writes
// nothing over it until the user deletes or mends it.
TEST_F(Safekeeping, ADamagedFileIsKeptBesideItWhenReported)
{
    const QByteArray damaged("1,2\r\n");
    for (const FileRoute &c : fileRoutes()) {
        const QString file = QLatin1String(c.file);
        SCOPED_TRACE(c.file);
        removeAll();
        restart();
        Form1 &first = startPaid();
        calculate(first);
        write(file, damaged);

        Ui::clearAsked();
        Form1 &f = restart();
        c.report(f);
        c.save(f);
        EXPECT_TRUE(askedContains(QStringLiteral("A copy of it is kept as \"%1.damaged\".").arg(file)));
        if (!isTableFile(c.file))
            EXPECT_NE(read(file), damaged) << "the save replaced the file";
        else
            EXPECT_EQ(read(file), damaged) << "nothing was written over the table";
        EXPECT_EQ(read(file + QStringLiteral(".damaged")), damaged);
    }
}

// A profile or table file too large to be one of the program's (a sparse
// file of 1 GiB) or one the program may not read (mode 0200) is told where
// it is read, left as it is, and never copied: the save that follows is
// refused, saying so, and writes nothing over it (no defaults in place of
// what it never read). The folder's disk use stays small. Root reads any
// file: the program is refused the reading of it (the disk's open) as it
// would be as its own user.
TEST_F(Safekeeping, AFileTooLargeOrUnreadableIsToldAndLeftAsItIs)
{
    const std::uintmax_t huge = std::uintmax_t{1} << 30;
    for (const FileRoute &c : fileRoutes()) {
        for (const bool tooLarge : {true, false}) {
            const QString file = QLatin1String(c.file);
            SCOPED_TRACE(std::string(c.file) + (tooLarge ? ", too large" : ", unreadable"));
            removeAll();
            restart();
            startWithRecords();
            const QByteArray written = read(file);
            ASSERT_FALSE(written.isEmpty());
            const std::filesystem::path at = path(file).toStdString();
            if (tooLarge) {
                std::filesystem::resize_file(at, huge);
            } else {
                std::filesystem::permissions(at, std::filesystem::perms(0200));
                legacy::testing::setFaultHook(
                    [name = at.filename()](legacy::testing::Step step, const std::filesystem::path &opened) {
                        return step == legacy::testing::Step::Read && opened.filename() == name ? EACCES : 0;
                    });
            }
            const QString why = tooLarge ? QStringLiteral("it is larger than any file of its kind (over 1 MiB)")
                                         : QStringLiteral("it cannot be read (Permission denied)");

            Ui::clearAsked();
            Form1 &f = restart();
            c.report(f);
            c.save(f);
            legacy::testing::setFaultHook({});
            std::filesystem::permissions(at, std::filesystem::perms(0600));
            EXPECT_FALSE(askedTexts().filter(why).filter(QStringLiteral("left as it is")).isEmpty())
                << askedTexts().join(QStringLiteral("\n---\n")).toStdString();
            EXPECT_FALSE(askedContains(QStringLiteral("A copy of it is kept")));
            EXPECT_FALSE(exists(file + QStringLiteral(".damaged")));
            if (tooLarge) {
                EXPECT_EQ(std::filesystem::file_size(at), huge);
                QFile held(path(file));
                ASSERT_TRUE(held.open(QIODevice::ReadOnly));
                EXPECT_EQ(held.read(written.size()), written);
                std::uintmax_t used = 0;
                for (const QString &name : files()) {
                    struct stat st {};
                    if (::lstat(path(name).toLocal8Bit().constData(), &st) == 0)
                        used += static_cast<std::uintmax_t>(st.st_blocks) * 512;
                }
                EXPECT_LT(used, std::uintmax_t{1} << 20) << "nothing of it was copied";
            } else {
                EXPECT_EQ(read(file), written) << "nothing was written over it";
            }
        }
    }
}

// A line of a profile file with an item more or fewer than its writer
// writes is damage, told once as the program starts (or the window that
// reads the file opens), naming the file and the line, with its copy kept;
// nothing after the damaged line is read one place along. The table files
// have their own tests (tests/tables).
TEST_F(Safekeeping, ALineWithAnItemMoreOrFewerIsToldOnceWithItsLine)
{
    const auto nothing = [](Form1 &) {};
    const auto openLeave = [](Form1 &f) { f.Command1->click(); };
    const auto vacationUntaken = [](Form1 &) {
        EXPECT_EQ(Forms::get<DialogVac>().Vac.txtCnt[0]->text(), QStringLiteral("0"));
    };
    const struct {
        const char *file;
        int line;
        bool tooMany;  // else too few
        bool biWeekly;
        std::function<void(Form1 &)> open, check;
    } cases[] = {
        {".use", 1, true, false, nothing, [](Form1 &) { EXPECT_EQ(state().overtime.OTEarned, 0.0f); }},
        {".use", 7, false, false, nothing, nothing},
        {".and", 7, true, false, nothing, nothing},
        {".and", 9, false, false, nothing, nothing},
        {".cfe", 1, true, false, nothing, nothing},
        {".cfe", 1, false, false, nothing, nothing},
        // Each of the tracker's lines holds one item: an item too few leaves
        // an empty one, which is an empty date or amount.
        {".ovw", 1, true, false, nothing, nothing},
        {".ovw", 2, true, false, nothing, nothing},
        {".ovb", 2, true, true, nothing, nothing},
        {".hol", 1, true, false, openLeave, vacationUntaken},
        {".hol", 1, false, false, openLeave, vacationUntaken},
        {".hol", 41, false, false, openLeave, vacationUntaken},
        {".yrw", 1, true, false, nothing, nothing},
        {".yrw", 4, false, false, nothing, nothing},
        {".yrb", 105, true, true, nothing, nothing},
        {"Header.sav", 1, true, false, nothing, nothing},
        {"Header.sav", 1, false, false, nothing, nothing},
    };
    for (const auto &c : cases) {
        const QString file = QLatin1String(c.file);
        SCOPED_TRACE(std::string(c.file) + " line " + std::to_string(c.line) + (c.tooMany ? " +1" : " -1"));
        removeAll();
        restart();
        startWithRecords(c.biWeekly);
        QList<QByteArray> lines = read(file).split('\n');
        ASSERT_GT(lines.size(), c.line);
        QByteArray &line = lines[c.line - 1];
        if (c.tooMany)
            line.insert(line.size() - 1, ",3");
        else
            line.truncate(line.lastIndexOf(','));
        if (!c.tooMany)
            line.append('\r');
        const QByteArray damaged = lines.join('\n');
        write(file, damaged);

        Ui::clearAsked();
        Form1 &f = restart();
        c.open(f);
        QStringList told;
        for (const platform::Question &q : Ui::asked())
            if (q.kind == platform::Question::Kind::Message && q.text.contains(QLatin1Char('"') + file))
                told << q.text;
        ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("line %1 ").arg(c.line))) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("A copy of it is kept as \"%1.damaged\".").arg(file)))
            << told[0].toStdString();
        EXPECT_EQ(read(file + QStringLiteral(".damaged")), damaged);
        c.check(f);
    }
}

// The details file's address line, hand-edited with a semicolon typed for
// the comma after the address, with the address's closing quote left out,
// or with its quotes left out and a quote in the item: damage, told once
// as the program starts with the file and the line, its copy kept. No box
// shows a text cut out of place (the file's values are not taken), and the
// save that then replaces the file leaves the copy, with every text the
// user gave, as it was.
TEST_F(Safekeeping, AnAddressLineMistypedOrLeftOpenIsToldOnceAndNoTextIsCut)
{
    const QByteArray written("\"1 Main St\",\"State, City Zip Code\",\"Soc Sec #\"");
    const struct {
        const char *what;
        QByteArray line;
    } cases[] = {
        {"a semicolon for the comma", "\"1 Main St\";\"State, City Zip Code\",\"Soc Sec #\""},
        {"the closing quote left out", "\"1 Main St,\"State, City Zip Code\",\"Soc Sec #\""},
        // No writer puts a quote in an unquoted item: read as text, the
        // next save would move "State," into the address.
        {"the address unquoted, a semicolon after it", "Address;\"State, City Zip Code\",\"Soc Sec #\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        removeAll();
        restart();
        userInfo([](frmTaxInfo &info) {
            info.txtAddress->setText(QStringLiteral("1 Main St"));
            info.txtStateCityZip->setText(QStringLiteral("State, City Zip Code"));
        });
        ASSERT_EQ(lines(QStringLiteral(".and")).value(4), QString::fromLatin1(written));
        const QByteArray damaged = read(QStringLiteral(".and")).replace(written, c.line);
        write(QStringLiteral(".and"), damaged);

        Ui::clearAsked();
        restart();
        const QStringList told = toldOf(QStringLiteral(".and"));
        ASSERT_EQ(told.size(), 1) << askedTexts().join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("The file \".and\" is damaged"))) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("line 5, item 13: "))) << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("A copy of it is kept as \".and.damaged\".")));
        EXPECT_EQ(read(QStringLiteral(".and.damaged")), damaged);

        // The boxes show what they show with no details file.
        userInfo([](frmTaxInfo &info) {
            EXPECT_EQ(info.txtAddress->text(), QStringLiteral("Employee's Address for Check"));
            EXPECT_EQ(info.txtStateCityZip->text(), QStringLiteral("City, State Zip Code"));
            EXPECT_EQ(info.txtSSnum->text(), QStringLiteral("Soc Sec #"));
        });
        EXPECT_EQ(lines(QStringLiteral(".and")).value(4),
                  QStringLiteral("\"Employee's Address for Check\",\"City, State Zip Code\",\"Soc Sec #\""));
        EXPECT_EQ(read(QStringLiteral(".and.damaged")), damaged) << "the copy keeps what the user gave";
    }
}

// A box can hold a line end (pasted with the text): the file cannot, so it
// is saved as a blank and the profile reads back whole.
TEST_F(Safekeeping, ATextPastedWithALineEndIsSavedSoThatItReadsBack)
{
    start();
    userInfo([](frmTaxInfo &info) { info.txtAddress->setText(QStringLiteral("1 Main St\r\nApt 2\n")); });
    EXPECT_EQ(lines(QStringLiteral(".and")).value(4),
              QStringLiteral("\"1 Main St  Apt 2 \",\"City, State Zip Code\",\"Soc Sec #\""));
    Ui::clearAsked();
    restart();
    EXPECT_EQ(askedTexts(), QStringList());
    EXPECT_EQ(state().profile.EmployeeAddress, "1 Main St  Apt 2 ");
}

// Every file with quoted items reads them alike: a semicolon typed for the
// comma after one, or its closing quote left out, is damage told once, when
// the file is read, naming its line, with the copy kept; nothing after it
// is read out of place. (The table files: tests/tables; Federal.dat:
// tests/core.)
TEST_F(Safekeeping, AQuotedItemMistypedOrLeftOpenIsToldOnceWithItsLine)
{
    const auto nothing = [](Form1 &) {};
    const auto openLeave = [](Form1 &f) { f.Command1->click(); };
    const struct {
        const char *file;
        int line;  // its first quoted item is damaged
        bool biWeekly;
        std::function<void(Form1 &)> open;
    } cases[] = {
        {".use", 4, false, nothing},       {".use", 8, false, nothing}, {".and", 6, false, nothing},
        {".ovw", 1, false, nothing},       {".ovb", 3, true, nothing},  {".hol", 22, false, openLeave},
        {".hol", 41, false, openLeave},    {".yrw", 1, false, nothing}, {".yrb", 1, true, nothing},
        {"Header.sav", 1, false, nothing},
    };
    for (const auto &c : cases) {
        for (const bool semicolon : {true, false}) {
            const QString file = QLatin1String(c.file);
            SCOPED_TRACE(std::string(c.file) + " line " + std::to_string(c.line) +
                         (semicolon ? ": a semicolon" : ": left open"));
            removeAll();
            restart();
            startWithRecords(c.biWeekly);
            QList<QByteArray> fileLines = read(file).split('\n');
            ASSERT_GT(fileLines.size(), c.line);
            QByteArray &line = fileLines[c.line - 1];
            const qsizetype close = line.indexOf('"', line.indexOf('"') + 1);
            ASSERT_GT(close, 0) << line.toStdString();
            if (!semicolon)
                line.remove(close, 1);
            else if (line[close + 1] == ',')
                line[close + 1] = ';';
            else
                line.insert(close + 1, ';');
            const QByteArray damaged = fileLines.join('\n');
            write(file, damaged);

            Ui::clearAsked();
            Form1 &f = restart();
            c.open(f);
            const QStringList told = toldOf(file);
            ASSERT_EQ(told.size(), 1) << askedTexts().join(QStringLiteral("\n---\n")).toStdString();
            EXPECT_TRUE(told[0].contains(QStringLiteral("line %1, ").arg(c.line))) << told[0].toStdString();
            EXPECT_TRUE(told[0].contains(QStringLiteral("A copy of it is kept as \"%1.damaged\".").arg(file)))
                << told[0].toStdString();
            EXPECT_EQ(read(file + QStringLiteral(".damaged")), damaged);
        }
    }
}

// A UTF-8 byte-order mark at the start of any file the program reads, as an
// editor may save one, is skipped: nothing is told, every value is read as
// the program wrote it, and the next save writes the file as before, with
// no mark.
TEST_F(Safekeeping, AByteOrderMarkAtTheStartOfAnyFileIsSkipped)
{
    const auto calculateAgain = [](Form1 &f) { f.cmdCal->click(); };
    const auto nothing = [](Form1 &) {};
    const struct {
        const char *file;
        std::function<void(Form1 &)> open, save;
    } cases[] = {
        {".use", nothing, calculateAgain},
        {".and", nothing, calculateAgain},
        {".cfe", nothing, calculateAgain},
        {".ovw", nothing, calculateAgain},
        {".sta", nothing, calculateAgain},
        {".cti", nothing, calculateAgain},
        {".nci", nothing, calculateAgain},
        {".hol", [](Form1 &f) { f.Command1->click(); }, [](Form1 &) { Forms::get<DialogVac>().OKButton->click(); }},
        // The week pasted again as it was.
        {".yrw",
         [](Form1 &f) {
             calculate(f);
             f.cmdYear->click();
         },
         [](Form1 &) {
             QTest::mouseClick(Forms::get<frmYear>().Label2[0], Qt::LeftButton);
             Ui::script(Answer::Yes);
             Forms::get<MDIForm1>().mnuClose_Click();
         }},
        {"Header.sav", [](Form1 &f) { f.mnuHeader->trigger(); },
         [](Form1 &) { Forms::get<DialogHeader>().OKButton->click(); }},
    };
    for (const auto &c : cases) {
        const QString file = QLatin1String(c.file);
        SCOPED_TRACE(c.file);
        removeAll();
        restart();
        startWithRecords();
        const QByteArray written = read(file);
        ASSERT_FALSE(written.isEmpty());
        write(file, "\xEF\xBB\xBF" + written);

        Ui::clearAsked();
        Form1 &f = restart();
        c.open(f);
        c.save(f);
        EXPECT_EQ(askedTexts().filter(QStringLiteral("damaged")), QStringList());
        EXPECT_EQ(read(file), written);
        expectValuesOf(kSettingsFiles);
    }
}

// Each settings file is tested and read on its own: one found damaged at
// the start is reported and kept as a copy, and costs only its own values;
// the intact files are read, and none of them is written with values it did
// not hold.
TEST_F(Safekeeping, ADamagedSettingsFileCostsOnlyItsOwnValues)
{
    const QByteArray damaged("\"x\"\r\n");
    for (const QString &bad : kSettingsFiles) {
        SCOPED_TRACE(bad.toStdString());
        startWithEveryFile();
        const QMap<QString, QByteArray> before = snapshot();
        write(bad, damaged);

        Ui::clearAsked();
        restart();
        EXPECT_TRUE(askedContains(QStringLiteral("The file \"%1\" is damaged").arg(bad)));
        EXPECT_TRUE(askedContains(QStringLiteral("A copy of it is kept as \"%1.damaged\".").arg(bad)));
        EXPECT_EQ(read(bad + QStringLiteral(".damaged")), damaged);
        QStringList intact = kSettingsFiles;
        intact.removeAll(bad);
        for (const QString &file : intact)
            EXPECT_EQ(read(file), before[file]) << file.toStdString();
        expectValuesOf(intact);
    }

    // The same for the rereadings: the others are kept and no value is
    // lost; a reading whose loads write the settings files replaces the
    // damaged file from the values in memory.
    struct Reread {
        const char *name;
        std::function<void(Form1 &)> open, run;  // the window it needs, then the reading
    };
    const Reread rereads[] = {
        {"a calculation", [](Form1 &) {}, [](Form1 &f) { calculate(f); }},
        // Its reading reports the damage, and it prints nothing then.
        {"the pay stub", [](Form1 &) {},
         [](Form1 &f) {
             Ui::script(true);
             f.cmdPrint->click();
         }},
        {"the offset dialog", [](Form1 &f) { f.mnuChecks->trigger(); },
         [](Form1 &) { Forms::get<frmChecks>().mnuPrintCheck_Click(); }},
        {"the tracker's Undo", [](Form1 &f) { f.cmdOT->click(); },
         [](Form1 &) { Forms::get<Form2>().cmdUndo->click(); }},
    };
    for (const Reread &r : rereads) {
        SCOPED_TRACE(r.name);
        Form1 &f = startWithEveryFile();
        r.open(f);
        const QMap<QString, QByteArray> before = snapshot();
        write(QStringLiteral(".use"), damaged);
        Ui::clearAsked();
        r.run(f);
        EXPECT_TRUE(askedContains(QStringLiteral("A copy of it is kept as \".use.damaged\".")));
        for (const QString &file : kSettingsFiles) {
            if (file != QStringLiteral(".use") || read(file) != damaged) {
                EXPECT_EQ(read(file), before[file]) << file.toStdString();
            }
        }
        expectValuesOf(kSettingsFiles);
    }
}

// A damaged profile opened in another folder: the copy is made of that very
// file, beside it, and the message, told back in the folder before, names
// the other folder.
TEST_F(Safekeeping, ADamagedProfileOpenedElsewhereIsCopiedWhereItLies)
{
    Form1 &f = startPaid();
    saveAs(QStringLiteral("pat"));
    const QByteArray healthy = read(QStringLiteral("pat.use"));
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    const QString otherUse = QDir(other.path()).filePath(QStringLiteral("pat.use"));
    {
        QFile file(otherUse);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\"x\"\r\n");
    }
    const QMap<QString, QByteArray> before = snapshot();

    Ui::clearAsked();
    Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdEnd->click(); }));
    Ui::script(std::optional<QString>(otherUse));
    f.mnuOpen_Click();
    EXPECT_EQ(QDir::currentPath(), QDir(folder.path()).canonicalPath());
    EXPECT_EQ(state().CurrentUser, "pat");
    EXPECT_EQ(snapshot(), before) << "nothing copied or written in the folder of the program";
    QFile copy(otherUse + QStringLiteral(".damaged"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("\"x\"\r\n"));
    const QString otherPath = QFileInfo(otherUse).absoluteFilePath();
    EXPECT_TRUE(askedContains(QStringLiteral("The file \"%1\" is damaged").arg(otherPath)))
        << askedTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(askedContains(QStringLiteral("A copy of it is kept as \"%1.damaged\".").arg(otherPath)));
    EXPECT_EQ(read(QStringLiteral("pat.use")), healthy);
}

// A file reported damaged whose copy cannot be kept (a file size limit
// stands for the nearly full disk) is never replaced: the save that would
// replace it refuses, saying why, and writes nothing. Once a copy can be
// kept, the next save replaces it.
TEST_F(Safekeeping, ADamagedFileWithoutACopyIsNeverReplaced)
{
    Form1 &f = startPaid();
    saveAs(QStringLiteral("pat"));
    calculate(f);
    // 230 KB of leave dates whose first item is no number.
    QByteArray damaged = "\"" + QByteArray(230 * 1024, 'd') + "\"\r\n";
    write(QStringLiteral("pat.hol"), damaged);
    const QMap<QString, QByteArray> before = snapshot();

    Ui::clearAsked();
    wdtest::withFileSizeLimit(100 * 1024, [&] { calculate(f); });
    EXPECT_TRUE(askedContains(QStringLiteral("No copy of it could be kept: ")))
        << askedTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(lastAsked().startsWith(QStringLiteral("The file \"pat.hol\" was not saved: it was found damaged")))
        << lastAsked().toStdString();
    EXPECT_TRUE(lastAsked().endsWith(QStringLiteral("Nothing was written.")));
    EXPECT_EQ(snapshot(), before);

    // Every later save is refused as long as no copy can be kept, the user
    // information window's included; a calculation before anything is
    // written, even with new values to save.
    wdtest::withFileSizeLimit(100 * 1024, [&] {
        Ui::clearAsked();
        userInfo([](frmTaxInfo &info) {
            type(info.txtHourRate, QStringLiteral("16"));
            info.cmdOk->click();
            EXPECT_TRUE(info.isVisible()) << "not saved: the window stays";
        });
        EXPECT_TRUE(askedContains(QStringLiteral("The file \"pat.hol\" was not saved")))
            << askedTexts().join(QStringLiteral(" | ")).toStdString();
        Ui::clearAsked();
        calculate(f);
        ASSERT_EQ(askedTexts().size(), 1) << askedTexts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(lastAsked().startsWith(QStringLiteral("The file \"pat.hol\" was not saved")));
    });
    EXPECT_EQ(snapshot(), before);

    // Room again: the copy is kept, and the save replaces the file.
    calculate(f);
    EXPECT_EQ(read(QStringLiteral("pat.hol.damaged")), damaged);
    EXPECT_NE(read(QStringLiteral("pat.hol")), damaged);
}

// A save checks every file it will write before it writes any, so "Nothing
// was written." is true: here a calculation with an oversized open leave
// record whose loads would write the changed settings first, and the state
// editor's SAVE and Make Default with an oversized tracker date, which
// would write the state table first.
TEST_F(Safekeeping, ASaveChecksEveryFileBeforeItWritesAny)
{
    const QString date(21000, QLatin1Char('7'));
    struct Case {
        const char *name;
        std::function<void(Form1 &)> prepare, save;
    };
    // The tracker's dates would make its file too large; the state editor
    // holds a figure its file does not.
    const auto trackerTooLargeAndAStateChange = [&](Form1 &f) {
        f.cmdOT->click();
        for (QLineEdit *box : Forms::get<Form2>().Text1)
            box->setText(date);
        f.mnuState->trigger();
        type(Forms::get<DialogState>().txtSDIpercent, QStringLiteral("1.5"));
    };
    const Case cases[] = {
        {"a calculation",
         [&](Form1 &f) {
             // The tracker changed since the last save, the user
             // information window closed: the calculation's loads would
             // write the settings files.
             f.cmdOT->click();
             type(Forms::get<Form2>().txtAnnual, QStringLiteral("41600"));
             type(Forms::get<Form2>().txtApPercent, QStringLiteral("10"));
             Forms::get<Form2>().cmdADD->click();
             Forms::get<Form2>().cmdClose->click();
             Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdEnd->click(); }));
             f.mnuSave_Click();
             ASSERT_FALSE(Forms::isLoaded<frmTaxInfo>());
             f.Command1->click();
             DialogVac &d = Forms::get<DialogVac>();
             for (DialogVac::Account *a : {&d.Vac, &d.Hol, &d.Sick})
                 for (QLineEdit *box : a->txtDate)
                     box->setText(date);
         },
         [](Form1 &f) { f.cmdCal->click(); }},
        {"the state editor's SAVE", trackerTooLargeAndAStateChange,
         [](Form1 &) { Forms::get<DialogState>().OKButton->click(); }},
        {"Make Default", trackerTooLargeAndAStateChange,
         [](Form1 &) { Forms::get<DialogState>().cmdMkDefault->click(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        removeAll();
        restart();
        Form1 &f = startPaid();
        saveAs(QStringLiteral("pat"));
        calculate(f);
        c.prepare(f);
        const QMap<QString, QByteArray> before = snapshot();
        Ui::clearAsked();
        c.save(f);
        EXPECT_TRUE(lastAsked().endsWith(QStringLiteral("Nothing was written."))) << lastAsked().toStdString();
        EXPECT_EQ(snapshot(), before);
    }
}

// An empty damaged table file whose copy cannot be kept holds what an empty
// writer would write: the calculation is refused all the same, before any
// figure is shown or the editors read it again, and says so once.
TEST_F(Safekeeping, AnEmptyDamagedFileWithoutACopyStopsTheCalculationFirst)
{
    for (const char *content : {"", "x"}) {
        SCOPED_TRACE(*content ? "a file of one byte" : "an empty file");
        removeAll();
        restart();
        startPaid();
        write(QStringLiteral(".sta"), content);
        takeEveryCopyName(QStringLiteral(".sta"));
        Form1 &f = restart();
        const QMap<QString, QByteArray> before = snapshot();
        Ui::clearAsked();
        calculate(f);
        ASSERT_EQ(askedTexts().size(), 1) << askedTexts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(lastAsked().startsWith(QStringLiteral("The file \".sta\" was not saved: it was found damaged")))
            << lastAsked().toStdString();
        EXPECT_EQ(f.lbNet->text(), QString());
        EXPECT_EQ(f.lbTaxDed[1]->text(), QString());
        EXPECT_EQ(snapshot(), before);
    }
}

// A damaged settings file whose copy cannot be kept, found at the start:
// the start tells the damage once, first (what is damaged, that no copy
// could be kept, that it will not be replaced until one can be), and no
// save the user never asked for is reported.
TEST_F(Safekeeping, TheStartTellsADamagedFileWithoutACopyOnceAndFirst)
{
    startPaid();
    write(QStringLiteral(".cfe"), "\"x\"\r\n");
    takeEveryCopyName(QStringLiteral(".cfe"));
    const QMap<QString, QByteArray> before = snapshot();
    Ui::clearAsked();
    restart();
    ASSERT_FALSE(askedTexts().isEmpty());
    const QString first = askedTexts().front();
    EXPECT_TRUE(first.startsWith(QStringLiteral("The file \".cfe\" is damaged"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("No copy of it could be kept: there are too many copies already")))
        << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("not be replaced until"))) << first.toStdString();
    int told = 0;
    for (const QString &text : askedTexts())
        told += text.contains(QStringLiteral(".cfe")) ? 1 : 0;
    EXPECT_EQ(told, 1) << askedTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(snapshot(), before);

    // A calculation is refused before anything is read again or shown.
    Form1 &f = Forms::get<Form1>();
    Ui::clearAsked();
    calculate(f);
    ASSERT_EQ(askedTexts().size(), 1) << askedTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(lastAsked().startsWith(QStringLiteral("The file \".cfe\" was not saved: it was found damaged")));
    EXPECT_EQ(f.lbNet->text(), QString());
    EXPECT_EQ(snapshot(), before);
}

}  // namespace
}  // namespace wagedesk::testing

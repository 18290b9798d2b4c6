// The main window, the user information window and the profile commands,
// driven as a user would, with the files they write in a temporary folder.
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <cerrno>
#include <filesystem>
#include <map>
#include <utility>

#include "core/windows/about.h"
#include "core/windows/datemain.h"
#include "core/windows/saveuser.h"
#include "crash_points.h"
#include "legacy/disk.h"
#include "picker_keys.h"
#include "platform/datepicker.h"
#include "temp_folder.h"
#include "window_fixture.h"

namespace wagedesk::testing {
namespace {

using platform::Answer;
using platform::Forms;
using platform::Ui;

class MainWindow : public WindowTest {};

TEST_F(MainWindow, StartUpWritesTheDefaultProfileAndShowsTheTable)
{
    Form1 &f = start();
    for (const char *name : {".use", ".and", ".cfe", ".ovw"})
        EXPECT_TRUE(exists(QLatin1String(name))) << name;
    EXPECT_EQ(f.lbTaxVer->text().toStdString(), "2005 Cir E Pub 15, Jan 2005");
    EXPECT_EQ(f.lbTableNotice->text(), QStringLiteral("Weekly Tax Tables"));
    EXPECT_EQ(f.lbTaxTag[5]->text(), QStringLiteral("CrUnion"));
    EXPECT_EQ(f.lbTaxTag[9]->text(), QStringLiteral("Misc."));
    EXPECT_FALSE(f.ckIowaPrior->isVisible());
    EXPECT_TRUE(Ui::asked().empty());
}

// IRS Publication 15's worked example, typed into the windows: a single
// employee paid $600 weekly with two allowances.
TEST_F(MainWindow, WorkedExampleThroughTheWindows)
{
    Form1 &f = start();
    userInfo([](frmTaxInfo &info) {
        type(info.txtHourRate, QStringLiteral("15"));
        info.cboStatus->setCurrentText(QStringLiteral("Single"));
        info.cboDepend->setCurrentText(QStringLiteral("2"));
        info.optWeek->setChecked(true);
    });
    type(f.txtAmount[0], QStringLiteral("40"));
    f.cmdCal->click();

    EXPECT_EQ(f.Label13->text(), QStringLiteral("$600.00"));
    EXPECT_EQ(f.lbTaxDed[0]->text(), QStringLiteral("57.04"));
    EXPECT_EQ(f.lbTaxDed[1]->text(), QStringLiteral("37.20"));
    EXPECT_EQ(f.lbTaxDed[2]->text(), QStringLiteral("8.70"));
    // State and city from the built-in New York tables, halved for weekly pay.
    EXPECT_EQ(f.lbTaxDed[3]->text(), QStringLiteral("24.28"));
    EXPECT_EQ(f.lbTaxDed[4]->text(), QStringLiteral("15.05"));
    EXPECT_EQ(f.lbTaxes->text(), QStringLiteral("$142.27"));
    EXPECT_EQ(f.lbDeduct->text(), QStringLiteral("$.00"));
    EXPECT_EQ(f.lbNet->text(), QStringLiteral("$457.73"));
    // Zero boxes are blanked again, the hours stay.
    EXPECT_EQ(f.txtAmount[0]->text(), QStringLiteral("40"));
    EXPECT_EQ(f.txtAmount[1]->text(), QString());
    // The federal table is emptied after use, the version stays.
    EXPECT_EQ(state().federal.FedSingleWk[5], 0.0f);
    EXPECT_FALSE(f.lbTaxVer->text().isEmpty());
    // The calculation saved the profile with the new rate.
    EXPECT_TRUE(read(QStringLiteral(".use")).contains("15,0,0"));
}

TEST_F(MainWindow, EntryKeysMoveTheFocus)
{
    Form1 &f = start();
    f.show();
    QApplication::setActiveWindow(&f);
    struct Case {
        int from;
        Qt::Key key;
        int to;
    };
    for (const Case c : {Case{7, Qt::Key_Return, 0}, Case{2, Qt::Key_Return, 3}, Case{0, Qt::Key_Up, 0},
                         Case{3, Qt::Key_Up, 2}, Case{7, Qt::Key_Down, 7}, Case{3, Qt::Key_Down, 4}}) {
        f.txtAmount[c.from]->setFocus();
        QTest::keyClick(f.txtAmount[c.from], c.key);
        EXPECT_TRUE(f.txtAmount[c.to]->hasFocus()) << c.from << " -> " << c.to;
    }
}

TEST_F(MainWindow, MenuKeysWinOverTheBoxesEditingKeys)
{
    Form1 &f = start();
    f.show();
    QApplication::setActiveWindow(&f);
    f.txtAmount[0]->setFocus();
    QTest::keyClicks(f.txtAmount[0], QStringLiteral("5"));
    QTest::keyClick(f.txtAmount[0], Qt::Key_C, Qt::ControlModifier);  // File, Clear
    EXPECT_TRUE(f.txtAmount[0]->text().isEmpty());
    EXPECT_EQ(f.txtWeek->text(), QStringLiteral("00/00/05"));
}

TEST_F(MainWindow, EscapeClearsButKeepsTheMultiplier)
{
    Form1 &f = start();
    f.opt2x->setChecked(true);
    type(f.txtAmount[0], QStringLiteral("8"));
    f.cmdCal->click();
    ASSERT_FALSE(f.lbNet->text().isEmpty());
    QTest::keyClick(&f, Qt::Key_Escape);
    for (QLineEdit *box : f.txtAmount)
        EXPECT_TRUE(box->text().isEmpty());
    for (QLabel *l : f.lbTaxDed)
        EXPECT_TRUE(l->text().isEmpty());
    EXPECT_TRUE(f.lbNet->text().isEmpty());
    EXPECT_EQ(f.txtWeek->text(), QStringLiteral("00/00/05"));
    EXPECT_TRUE(f.opt2x->isChecked());
}

// Only a blank box counts as 0: any other text that is not one number,
// even one the key filter lets through ("-", "."), is refused by name and
// stays in its box for a correction.
TEST_F(MainWindow, AnEntryThatIsNotANumberIsRefusedBeforeAnyFileIsWritten)
{
    Form1 &f = start();
    struct Case {
        int box;
        const char *text, *label;
    };
    for (const Case &c : {Case{3, "1.2.3", "O.T. TIME AND 1/2 (1.5X)"}, Case{0, "1 2", "STRAIGHT TIME HOURS 1"},
                          Case{0, "-", "STRAIGHT TIME HOURS 1"}, Case{1, ".", "STRAIGHT TIME HOURS 2"},
                          Case{6, "--5", "PAY IN DOLLAR AMOUNT"}}) {
        SCOPED_TRACE(c.text);
        removeAll();
        Ui::clearAsked();
        for (QLineEdit *box : f.txtAmount)
            box->clear();
        type(f.txtAmount[c.box], QLatin1String(c.text));
        f.cmdCal->click();
        ASSERT_EQ(Ui::asked().size(), 1u);
        EXPECT_EQ(lastAsked(),
                  QStringLiteral("%1: \"%2\" is not a number.").arg(QLatin1String(c.label), QLatin1String(c.text)));
        EXPECT_TRUE(files().isEmpty());
        EXPECT_EQ(f.txtAmount[c.box]->text(), QLatin1String(c.text));
    }
    // Blanks are no entry at all.
    for (QLineEdit *box : f.txtAmount)
        box->clear();
    type(f.txtAmount[0], QStringLiteral("  "));
    type(f.txtAmount[6], QStringLiteral("100"));
    Ui::clearAsked();
    f.cmdCal->click();
    EXPECT_TRUE(Ui::asked().empty());
    EXPECT_EQ(f.Label13->text(), QStringLiteral("$100.00"));
}

// A refused period shows none of the last period's figures.
TEST_F(MainWindow, ARefusedCalculationEmptiesTheResultsFirst)
{
    Form1 &f = start();
    type(f.txtAmount[0], QStringLiteral("40"));
    f.cmdCal->click();
    ASSERT_FALSE(f.lbNet->text().isEmpty());
    type(f.txtAmount[0], QStringLiteral("1.2.3"));
    f.cmdCal->click();
    ASSERT_TRUE(lastAsked().contains(QStringLiteral("1.2.3")));
    for (QLabel *l : f.lbTaxDed)
        EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
    for (QLabel *l : {f.Label13, f.lbTaxes, f.lbDeduct, f.lbNet, f.lbOverT, f.lbTips, f.lbSDI, f.lbSUI, f.lbCafe})
        EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
}

TEST_F(MainWindow, F10OpensTheMenuBar)
{
    Form1 &f = start();
    f.show();
    QApplication::setActiveWindow(&f);
    f.txtAmount[0]->setFocus();
    QTest::keyClick(f.txtAmount[0], Qt::Key_F10);
    QMenu *file = f.findChild<QMenu *>(QStringLiteral("mnuFile"));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->isVisible());
    file->close();
}

// A gross of a million dollars (and far more) shows whole, "$" included.
TEST_F(MainWindow, SevenFigureResultsAreNotCut)
{
    Form1 &f = start();
    f.show();
    type(f.txtAmount[6], QStringLiteral("1000000"));
    f.cmdCal->click();
    ASSERT_EQ(f.Label13->text(), QStringLiteral("$1,000,000.00"));
    for (QLabel *l : {f.Label13, f.lbNet, f.lbTaxes}) {
        const QString widest = QStringLiteral("-$922,337,203,685,477.58");
        EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(widest))
            << l->objectName().toStdString();
    }
}

// A cafeteria plan above the pay leaves wages below 0: no tax is negative.
TEST_F(MainWindow, ACafeteriaPlanAboveThePayWithholdsNoNegativeTax)
{
    Form1 &f = start();
    userInfo([](frmTaxInfo &info) { type(info.txtCafe, QStringLiteral("100")); });
    type(f.txtAmount[0], QStringLiteral("4"));
    f.cmdCal->click();
    EXPECT_EQ(f.Label13->text(), QStringLiteral("$30.00"));
    EXPECT_EQ(f.lbTaxDed[1]->text(), QStringLiteral(".00"));  // Social Security, not -4.34
    EXPECT_EQ(f.lbTaxDed[2]->text(), QStringLiteral(".00"));  // Medicare, not -1.02
    EXPECT_FALSE(f.lbTaxes->text().contains(QLatin1Char('-'))) << f.lbTaxes->text().toStdString();
}

TEST_F(MainWindow, TheKeyFilterLetsOnlyNumberCharactersThrough)
{
    Form1 &f = start();
    QTest::keyClicks(f.txtAmount[0], QStringLiteral("1a2-b.5 x"));
    EXPECT_EQ(f.txtAmount[0]->text(), QStringLiteral("12-.5 "));
}

TEST_F(MainWindow, AMissingFederalTableIsReportedAndWithholdsNoFederalTax)
{
    Form1 &f = start();
    type(f.txtAmount[0], QStringLiteral("40"));
    f.cmdCal->click();  // a calculation empties the tables after use
    // A damaged table in the working folder counts as a missing one.
    write(QStringLiteral("Federal.dat"), "1,2,3\r\n");
    type(f.txtAmount[0], QStringLiteral("40"));
    f.cmdCal->click();
    ASSERT_FALSE(Ui::asked().empty());
    EXPECT_TRUE(Ui::asked().front().text.contains(QStringLiteral("Federal.dat")));
    EXPECT_EQ(f.lbTaxDed[0]->text(), QStringLiteral(".00"));
    QFile::remove(path(QStringLiteral("Federal.dat")));
    Ui::clearAsked();
    type(f.txtAmount[0], QStringLiteral("40"));
    f.cmdCal->click();
    EXPECT_TRUE(Ui::asked().empty());
    EXPECT_NE(f.lbTaxDed[0]->text(), QStringLiteral(".00"));
}

class Profiles : public WindowTest {};

// The eight files of the new profile are one save: a crash at any step of
// it, then a start, leaves none of them or all.
TEST_F(Profiles, FileNewWritesTheNewProfileInOneSaveAndRefusesAnExistingName)
{
    Form1 &f = start();
    {
        wdtest::CrashPoints crashes(std::filesystem::path(folder.path().toStdString()));
        Ui::script(Answer::No);
        Ui::script(QStringLiteral("staff1"));
        f.mnuNew_Click();
        EXPECT_EQ(crashes.saves(), 1u);
        crashes.check();
    }
    EXPECT_EQ(f.windowTitle(), QStringLiteral("  User:  staff1"));
    EXPECT_EQ(f.lbUser->text(), QStringLiteral("staff1"));
    for (const char *ext : {".use", ".and", ".cfe", ".ovw", ".hol", ".sta", ".cti", ".nci"})
        EXPECT_TRUE(exists(QStringLiteral("staff1") + QLatin1String(ext))) << ext;

    Ui::clearAsked();
    Ui::script(Answer::No);
    Ui::script(QStringLiteral("staff1"));
    f.mnuNew_Click();
    EXPECT_EQ(lastAsked(), QStringLiteral("........staff1 already exists. Use Open"));
    EXPECT_EQ(state().CurrentUser, "staff1");
}

// A File New whose save is refused at any step writes nothing of the new
// profile, says why once, and leaves the program on the profile that was
// open, as it was: its next calculation writes its files as they were.
TEST_F(Profiles, AFileNewWhoseSaveIsRefusedLeavesNothingOfIt)
{
    using legacy::testing::Step;
    struct Fault {
        const char *what;
        legacy::testing::FaultHook hook;
    };
    const Fault faults[] = {
        {"a table file's write",
         [](Step step, const std::filesystem::path &file) {
             return step == Step::Write && file.filename().native().starts_with(".bob.sta.") ? ENOSPC : 0;
         }},
        {"the last replacement",
         [](Step step, const std::filesystem::path &file) {
             return step == Step::Replace && file.filename() == "bob.nci" ? EIO : 0;
         }},
        {"the folder's flush once the files are replaced",
         [replaced = false, failed = false](Step step, const std::filesystem::path &) mutable {
             replaced = replaced || step == Step::Replace;
             return replaced && step == Step::FlushFolder && !std::exchange(failed, true) ? EIO : 0;
         }},
    };
    // Every file of the folder, with a digest of its bytes.
    const auto allFiles = [this] {
        QStringList all;
        for (const QString &name : files())
            all << name + QLatin1Char(' ') +
                       QString::fromLatin1(QCryptographicHash::hash(read(name), QCryptographicHash::Sha1).toHex());
        return all.join(QLatin1Char('\n')).toStdString();
    };
    for (const Fault &c : faults) {
        SCOPED_TRACE(c.what);
        Forms::unloadAll();
        resetState();
        removeAll();
        Form1 &f = start();
        Ui::script(Answer::No);
        Ui::script(QStringLiteral("pat"));
        f.mnuNew_Click();
        userInfo([](frmTaxInfo &info) {
            type(info.txtHourRate, QStringLiteral("15"));
            info.optBiWeek->setChecked(true);
        });
        type(f.txtAmount[0], QStringLiteral("40"));
        f.cmdCal->click();
        const std::string before = allFiles();
        const QString net = f.lbNet->text();

        legacy::testing::setFaultHook(c.hook);
        Ui::clearAsked();
        Ui::script(Answer::No);
        Ui::script(QStringLiteral("bob"));
        f.mnuNew_Click();
        legacy::testing::setFaultHook({});
        ASSERT_EQ(Ui::asked().size(), 3u);  // the save question, the name, the refusal
        EXPECT_TRUE(lastAsked().contains(QStringLiteral("could not be"))) << lastAsked().toStdString();
        EXPECT_EQ(allFiles(), before);
        EXPECT_EQ(state().CurrentUser, "pat");
        EXPECT_EQ(f.windowTitle(), QStringLiteral("  User:  pat"));
        EXPECT_EQ(f.lbUser->text(), QStringLiteral("pat"));
        EXPECT_EQ(Forms::get<frmSaveUser>().txtSaveUser->text(), QStringLiteral("pat"));
        EXPECT_EQ(f.txtAmount[0]->text(), QStringLiteral("40"));
        EXPECT_EQ(f.lbNet->text(), net);

        Ui::clearAsked();
        f.cmdCal->click();
        EXPECT_TRUE(Ui::asked().empty()) << lastAsked().toStdString();
        EXPECT_EQ(f.lbNet->text(), net);
        EXPECT_EQ(allFiles(), before);
    }
}

TEST_F(Profiles, ANameThatIsAPathIsRefused)
{
    Form1 &f = start();
    for (const QString &name :
         {QStringLiteral("../evil"), QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("tab\there")}) {
        Ui::clearAsked();
        Ui::script(Answer::No);
        Ui::script(name);
        f.mnuNew_Click();
        EXPECT_TRUE(lastAsked().contains(QStringLiteral("cannot be used as a name"))) << name.toStdString();
        EXPECT_EQ(state().CurrentUser, "") << name.toStdString();
    }
    // The save dialog refuses it too, and nothing is written under it.
    frmSaveUser &save = Forms::get<frmSaveUser>();
    save.txtSaveUser->setText(QStringLiteral("../x"));
    EXPECT_FALSE(save.cmdSaveUser_Click());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("../x.use"))));
}

TEST_F(Profiles, AProfileComesBackWhole_AfterARestart)
{
    Form1 &f = start();
    Ui::script(Answer::No);
    Ui::script(QStringLiteral("pat"));
    f.mnuNew_Click();
    userInfo([](frmTaxInfo &info) {
        type(info.txtHourRate, QStringLiteral("12.25"));
        info.cboStatus->setCurrentText(QStringLiteral("Married"));
        info.cboDepend->setCurrentText(QStringLiteral("3"));
        info.optBiWeek->setChecked(true);
        type(info.txtTax5, QStringLiteral("Credit"));
        type(info.txtMuni, QStringLiteral("4.5"));
        info.ckKpFix->setChecked(true);
        type(info.txtKplan, QStringLiteral("20"));
        type(info.txtName, QStringLiteral("Pat Doe"));
    });
    type(f.txtAmount[0], QStringLiteral("80"));
    f.cmdCal->click();
    const QString net = f.lbNet->text();
    const QByteArray use = read(QStringLiteral("pat.use"));

    // Restart: a new run starts on the default profile, then opens pat.
    Forms::unloadAll();
    resetState();
    Form1 &again = start();
    Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdEnd->click(); }));
    Ui::script(std::optional<QString>(path(QStringLiteral("pat.use"))));
    again.mnuOpen_Click();
    EXPECT_EQ(again.windowTitle(), QStringLiteral("  User:  pat"));
    EXPECT_EQ(again.lbTaxTag[5]->text(), QStringLiteral("Credit"));
    EXPECT_EQ(again.lbTableNotice->text(), QStringLiteral("Bi-Weekly Tax Tables"));
    frmTaxInfo &info = Forms::get<frmTaxInfo>();
    EXPECT_EQ(info.txtHourRate->text(), QStringLiteral("12.25"));
    EXPECT_EQ(info.cboStatus->currentText(), QStringLiteral("Married"));
    EXPECT_EQ(info.cboDepend->currentText(), QStringLiteral("3"));
    EXPECT_TRUE(info.optBiWeek->isChecked());
    EXPECT_TRUE(info.ckKpFix->isChecked());
    EXPECT_FALSE(info.ckKpPer->isChecked());
    EXPECT_EQ(info.txtName->text(), QStringLiteral("Pat Doe"));
    type(again.txtAmount[0], QStringLiteral("80"));
    again.cmdCal->click();
    EXPECT_EQ(again.lbNet->text(), net);
    EXPECT_EQ(read(QStringLiteral("pat.use")), use);
}

TEST_F(Profiles, OpeningADamagedProfileSaysWhichFileAndChangesNothing)
{
    Form1 &f = start();
    write(QStringLiteral("bad.use"), "0,0,0\r\n1,2\r\n");
    const ProgramState before = state();
    Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdEnd->click(); }));
    Ui::script(std::optional<QString>(path(QStringLiteral("bad.use"))));
    f.mnuOpen_Click();
    EXPECT_TRUE(lastAsked().contains(QStringLiteral("bad.use")));
    EXPECT_EQ(state().CurrentUser, "");
    EXPECT_EQ(state().profile.PayRate1, before.profile.PayRate1);
    EXPECT_EQ(f.lbUser->text(), QStringLiteral("USER"));
}

// A profile with a damaged settings file is not opened: the message tells
// the damage, its line and its copy, that the profile was not opened and
// which one stays open, the one the title and the foot still show. Its
// files are left as they were, and the next calculation saves the profile
// that stays.
TEST_F(Profiles, AProfileWithADamagedSettingsFileIsNotOpenedAndTheMessageSaysWhichStays)
{
    Form1 &f = start();
    const auto newProfile = [&f](const QString &name) {
        Ui::script(Answer::No);
        Ui::script(name);
        f.mnuNew_Click();
        ASSERT_EQ(state().CurrentUser, name.toStdString());
    };
    newProfile(QStringLiteral("bad"));
    newProfile(QStringLiteral("pat"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("other")));
    for (const char *ext : {".use", ".and", ".cfe", ".ovw", ".hol", ".sta", ".cti", ".nci"})
        ASSERT_TRUE(QFile::copy(path(QStringLiteral("bad") + QLatin1String(ext)),
                                path(QStringLiteral("other/bad") + QLatin1String(ext))));
    const QString other = QDir::toNativeSeparators(path(QStringLiteral("other")));

    struct Case {
        const char *what;
        bool fromStart;   // the default profile of a new run is open, else "pat"
        QString damaged;  // the file damaged, from the folder
        QString chosen;   // the ".use" chosen
        QString named;    // the damaged file as the message names it
        QString outcome;  // the message's last lines
    };
    const QString mend = QStringLiteral(" Mend the damaged file, then open the profile again.");
    const std::vector<Case> cases{
        {"the settings, from the start", true, QStringLiteral("bad.use"), QStringLiteral("bad.use"),
         QStringLiteral("bad.use"),
         QStringLiteral("The profile \"bad\" was not opened: the default profile stays open.")},
        {"the details", false, QStringLiteral("bad.and"), QStringLiteral("bad.use"), QStringLiteral("bad.and"),
         QStringLiteral("The profile \"bad\" was not opened: the profile \"pat\" stays open.")},
        {"the cafeteria plan", false, QStringLiteral("bad.cfe"), QStringLiteral("bad.use"), QStringLiteral("bad.cfe"),
         QStringLiteral("The profile \"bad\" was not opened: the profile \"pat\" stays open.")},
        {"the overtime rows", false, QStringLiteral("bad.ovw"), QStringLiteral("bad.use"), QStringLiteral("bad.ovw"),
         QStringLiteral("The profile \"bad\" was not opened: the profile \"pat\" stays open.")},
        {"the profile open, opened again", false, QStringLiteral("pat.cfe"), QStringLiteral("pat.use"),
         QStringLiteral("pat.cfe"), QStringLiteral("The profile \"pat\" was not read again: it stays open as it was.")},
        {"in another folder", false, QStringLiteral("other/bad.cfe"), QStringLiteral("other/bad.use"),
         QDir::toNativeSeparators(path(QStringLiteral("other/bad.cfe"))),
         QStringLiteral("The profile \"bad\" in \"%1\" was not opened: the profile \"pat\" stays open.").arg(other)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Form1 &main = [&]() -> Form1 & {
            Forms::unloadAll();
            resetState();
            Form1 &again = start();
            if (!c.fromStart) {
                Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdEnd->click(); }));
                Ui::script(std::optional<QString>(path(QStringLiteral("pat.use"))));
                again.mnuOpen_Click();
            }
            return again;
        }();
        QByteArray bytes = read(c.damaged);
        const QByteArray good = bytes;
        bytes.replace(bytes.indexOf("\r\n"), 2, ",9\r\n");  // an item too many on line 1
        write(c.damaged, bytes);
        const QString title = main.windowTitle(), foot = main.lbUser->text();
        const std::string user = state().CurrentUser;
        const ProfileSettings profile = state().profile;

        Ui::clearAsked();
        Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdEnd->click(); }));
        Ui::script(std::optional<QString>(path(c.chosen)));
        main.mnuOpen_Click();
        ASSERT_EQ(messages().size(), 1) << messages().join(QStringLiteral(" | ")).toStdString();
        const QString told = messages().front();
        EXPECT_TRUE(told.startsWith(QStringLiteral("The file \"%1\" is damaged").arg(c.named))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("line 1"))) << told.toStdString();
        EXPECT_TRUE(told.contains(QFileInfo(c.damaged).fileName() + QStringLiteral(".damaged"))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(QStringLiteral("\r\n\r\n") + c.outcome + mend)) << told.toStdString();
        EXPECT_TRUE(exists(c.damaged + QStringLiteral(".damaged")));
        EXPECT_EQ(main.windowTitle(), title);
        EXPECT_EQ(main.lbUser->text(), foot);
        EXPECT_EQ(state().CurrentUser, user);
        EXPECT_EQ(state().profile, profile);
        EXPECT_EQ(QDir::currentPath(), folder.path());

        // The profile that stays is the one a calculation saves; the
        // damaged one is left to be mended.
        type(main.txtAmount[0], QStringLiteral("40"));
        main.cmdCal->click();
        EXPECT_FALSE(main.lbNet->text().isEmpty());
        if (c.damaged != QStringLiteral("pat.cfe")) {
            EXPECT_EQ(read(c.damaged), bytes);
        }
        write(c.damaged, good);
        QFile::remove(path(c.damaged + QStringLiteral(".damaged")));
    }
}

TEST_F(Profiles, ExitAnsweredNoEndsWithoutWritingAnything)
{
    Form1 &f = start();
    removeAll();
    Ui::script(Answer::No);
    f.mnuExitItem_Click();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(Profiles, ClosingTheMainWindowAnsweredYesSavesFirst)
{
    Form1 &f = start();
    removeAll();
    Ui::script(Answer::Yes);
    Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdSaveUser->click(); }));
    f.close();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(exists(QStringLiteral(".use")));
}

TEST_F(Profiles, APayPeriodIsSavedAndReopened)
{
    Form1 &f = start();
    Ui::script(Answer::No);
    Ui::script(QStringLiteral("staff1"));
    f.mnuNew_Click();
    f.txtWeek->setText(QStringLiteral("01/07/05"));
    type(f.txtAmount[0], QStringLiteral("40"));
    type(f.txtAmount[3], QStringLiteral("2.5"));
    f.cmdSavePrev->click();
    const QString name = QStringLiteral("01_07_05  staff1.prv");
    ASSERT_TRUE(exists(name));
    EXPECT_EQ(read(name), QByteArray("40\r\n0\r\n0\r\n2.5\r\n0\r\n0\r\n0\r\n0\r\n"));
    EXPECT_EQ(f.txtAmount[1]->text(), QStringLiteral("0"));

    f.Clear_All();
    Ui::script(std::optional<QString>(path(name)));
    f.cmdPeriod->click();
    EXPECT_EQ(f.txtWeek->text(), QStringLiteral("01/07/05"));
    EXPECT_EQ(f.txtAmount[3]->text(), QStringLiteral("2.5"));
    EXPECT_FALSE(f.lbNet->text().isEmpty());
}

// Every file below a folder, links as where they lead, with its bytes and
// time: what a command must leave alone.
std::map<std::string, std::string> everything(const std::filesystem::path &root)
{
    namespace fs = std::filesystem;
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), root).string();
        if (it->is_symlink())
            out[rel] = "-> " + fs::read_symlink(it->path()).string();
        else
            out[rel] = wdtest::slurp(it->path()) + " @" +
                       std::to_string(fs::last_write_time(it->path()).time_since_epoch().count());
    }
    return out;
}

// Get Pay Period of a ".prv" in another folder reads it where it lies: the
// program stays in its folder, computes the period with its own profile and
// saves there. Nothing of the other folder is written, put right (its
// journal) or copied (a damaged file), and its files keep the folder rules:
// a link leading out of it is refused, one to a file of it followed.
TEST_F(Profiles, APayPeriodOfAnotherFolderIsReadWhereItLies)
{
    namespace fs = std::filesystem;
    QTemporaryDir otherDir, thirdDir;
    ASSERT_TRUE(otherDir.isValid() && thirdDir.isValid());
    const fs::path other = otherDir.path().toStdString();
    const QString here = QDir::currentPath();

    // The other folder's default profile is paid 99 an hour; its period.
    QDir::setCurrent(otherDir.path());
    Form1 *f = &start();
    userInfo([](frmTaxInfo &info) { type(info.txtHourRate, QStringLiteral("99")); });
    f->txtWeek->setText(QStringLiteral("01/14/05"));
    type(f->txtAmount[0], QStringLiteral("40"));
    f->cmdCal->click();
    const QString otherNet = f->lbNet->text();
    f->cmdSavePrev->click();
    ASSERT_TRUE(fs::exists(other / "01_14_05  .prv"));
    Forms::unloadAll();
    resetState();

    // This folder's is paid 15.
    QDir::setCurrent(here);
    f = &start();
    userInfo([](frmTaxInfo &info) { type(info.txtHourRate, QStringLiteral("15")); });
    type(f->txtAmount[0], QStringLiteral("40"));
    f->cmdCal->click();
    const QString ownNet = f->lbNet->text();
    ASSERT_NE(ownNet, otherNet);

    fs::create_symlink("01_14_05  .prv", other / "01_28_05  .prv");
    wdtest::put(fs::path(thirdDir.path().toStdString()) / "x.prv", "40\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
    fs::create_symlink(fs::path(thirdDir.path().toStdString()) / "x.prv", other / "01_21_05  .prv");
    wdtest::put(other / "02_04_05  .prv", "x\r\n");
    wdtest::put(other / ".WageDesk.journal", "not a journal\n");
    const auto before = everything(other);

    const struct {
        const char *file;
        const char *told;  // the one message, or nullptr: read and computed
    } cases[] = {
        {"01_14_05  .prv", nullptr},
        {"01_28_05  .prv", nullptr},
        {"01_21_05  .prv", "is a link that leads outside the folder"},
        {"02_04_05  .prv", "is damaged or too short"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        f->Clear_All();
        Ui::clearAsked();
        const QString chosen = QString::fromStdString((other / c.file).string());
        Ui::script(std::optional<QString>(chosen));
        f->cmdPeriod->click();
        EXPECT_EQ(QDir::currentPath().toStdString(), here.toStdString());
        const QStringList told = messages();
        if (c.told) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(QLatin1String(c.told))) << told[0].toStdString();
            EXPECT_TRUE(told[0].contains(chosen)) << told[0].toStdString();
            EXPECT_TRUE(f->lbNet->text().isEmpty()) << "nothing computed";
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(f->txtWeek->text().toStdString(), std::string(c.file, 8).replace(2, 1, "/").replace(5, 1, "/"));
            EXPECT_EQ(f->txtAmount[0]->text(), QStringLiteral("40"));
            EXPECT_EQ(f->lbNet->text(), ownNet) << "this profile's figures";
        }
        EXPECT_EQ(everything(other), before) << "nothing written in the other folder";
    }

    Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdSaveUser->click(); }));
    f->mnuSave_Click();
    EXPECT_EQ(QDir::currentPath().toStdString(), here.toStdString());
    EXPECT_EQ(state().profile.PayRate1, 15.0f);
    EXPECT_TRUE(exists(QStringLiteral(".use")));
    EXPECT_EQ(everything(other), before) << "nothing saved in the other folder";
}

// A saved pay period too large to be one, or one the program may not read
// (root is refused its reading by the disk, as its own user would be), is
// told by Get Pay Period and nothing of it is taken; the save of that
// period then writes nothing over it.
TEST_F(Profiles, APayPeriodTooLargeOrUnreadableIsToldAndNeverReplaced)
{
    Form1 &f = start();
    const QString name = QStringLiteral("01_07_05  .prv");
    const std::filesystem::path at = path(name).toStdString();
    for (const bool tooLarge : {true, false}) {
        SCOPED_TRACE(tooLarge ? "too large" : "unreadable");
        f.txtWeek->setText(QStringLiteral("01/07/05"));
        type(f.txtAmount[0], QStringLiteral("40"));
        f.cmdSavePrev->click();
        const QByteArray saved = read(name);
        ASSERT_FALSE(saved.isEmpty());
        if (tooLarge) {
            std::filesystem::resize_file(at, std::uintmax_t{1} << 30);
        } else {
            std::filesystem::permissions(at, std::filesystem::perms(0200));
            legacy::testing::setFaultHook([&at](legacy::testing::Step step, const std::filesystem::path &file) {
                return step == legacy::testing::Step::Read && file.filename() == at.filename() ? EACCES : 0;
            });
        }
        f.Clear_All();
        type(f.txtAmount[0], QStringLiteral("12"));
        Ui::clearAsked();
        Ui::script(std::optional<QString>(path(name)));
        f.cmdPeriod->click();
        const QStringList told = messages();
        ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("The file \"%1\" was not read.").arg(name)))
            << told[0].toStdString();
        EXPECT_TRUE(told[0].contains(tooLarge ? QStringLiteral("larger than any file of its kind")
                                              : QStringLiteral("it cannot be read (Permission denied)")))
            << told[0].toStdString();
        EXPECT_EQ(f.txtAmount[0]->text(), QStringLiteral("12")) << "nothing of it was taken";
        EXPECT_TRUE(f.lbNet->text().isEmpty()) << "nothing was calculated";

        Ui::clearAsked();
        f.txtWeek->setText(QStringLiteral("01/07/05"));
        f.cmdSavePrev->click();
        legacy::testing::setFaultHook({});
        std::filesystem::permissions(at, std::filesystem::perms(0600));
        EXPECT_EQ(messages().filter(QStringLiteral("left as it is")).size(), 1) << messages().join('\n').toStdString();
        EXPECT_FALSE(exists(name + QStringLiteral(".damaged")));
        if (tooLarge)
            EXPECT_EQ(std::filesystem::file_size(at), std::uintmax_t{1} << 30);
        else
            EXPECT_EQ(read(name), saved);
        QFile::remove(path(name));
    }
}

TEST_F(Profiles, QuitAsksTheSaveQuestionAndEnds)
{
    Form1 &f = start();
    removeAll();
    Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdQuit->click(); }));
    Ui::script(Answer::Yes);
    Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdSaveUser->click(); }));
    f.mnuSave_Click();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(exists(QStringLiteral(".use")));
    EXPECT_EQ(Ui::pendingAnswers(), 0u);
}

// Quit in the save dialog ends the program at once wherever the dialog is
// shown: nothing is asked or written after the closing question.
TEST_F(Profiles, QuitInTheSaveDialogEndsAtOnceFromEveryCommand)
{
    struct Case {
        const char *command;
        bool askFirst;  // the command asks Yes/No before showing the dialog
        std::function<void(Form1 &)> run;
    };
    const std::vector<Case> cases{
        {"File New", true, [](Form1 &f) { f.mnuNew_Click(); }},
        {"File Open", false, [](Form1 &f) { f.mnuOpen_Click(); }},
        {"File Save", false, [](Form1 &f) { f.mnuSave_Click(); }},
        {"File Exit", true, [](Form1 &f) { f.mnuExitItem_Click(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        Forms::unloadAll();
        resetState();
        Form1 &f = start();
        ended = false;
        removeAll();
        Ui::clearAsked();
        if (c.askFirst)
            Ui::script(Answer::Yes);
        Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdQuit->click(); }));
        Ui::script(Answer::No);  // the closing question: do not save
        c.run(f);
        EXPECT_TRUE(ended);
        EXPECT_EQ(Ui::pendingAnswers(), 0u);
        EXPECT_EQ(lastAsked(), QStringLiteral("     SAVE USER'S SETTINGS?"));
        EXPECT_TRUE(files().isEmpty()) << files().join(QLatin1Char(' ')).toStdString();
        Ui::reset();
    }
}

// Any status text but "Single" takes the Married branch: it is shown and
// stored as "Married".
TEST_F(Profiles, AStatusOutsideTheListsIsShownAndStoredAsMarried)
{
    Form1 &f = start();
    QByteArray use = read(QStringLiteral(".use"));
    use.replace("\"Single\"", "\"married\"");
    write(QStringLiteral("pat.use"), use);
    Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdEnd->click(); }));
    Ui::script(std::optional<QString>(path(QStringLiteral("pat.use"))));
    f.mnuOpen_Click();
    EXPECT_EQ(Forms::get<frmTaxInfo>().cboStatus->currentText(), QStringLiteral("Married"));
    type(f.txtAmount[0], QStringLiteral("40"));
    f.cmdCal->click();
    EXPECT_TRUE(read(QStringLiteral("pat.use")).contains("\"Married\""));
    EXPECT_FALSE(read(QStringLiteral("pat.use")).contains("\"married\""));
}

// The overtime values of the settings file are written back as they were
// read, without the noise of a widened 32-bit value.
TEST_F(Profiles, OvertimeValuesOfTheSettingsFileComeBackAsWritten)
{
    Form1 &f = start();
    QList<QByteArray> lines = read(QStringLiteral(".use")).split('\n');
    lines[0] = "10.3,2400.7,2390.4\r";
    lines[1] = "48000.1,5.3,0\r";
    write(QStringLiteral("pat.use"), lines.join('\n'));
    Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdEnd->click(); }));
    Ui::script(std::optional<QString>(path(QStringLiteral("pat.use"))));
    f.mnuOpen_Click();
    type(f.txtAmount[0], QStringLiteral("40"));
    f.cmdCal->click();
    const QList<QByteArray> saved = read(QStringLiteral("pat.use")).split('\n');
    EXPECT_EQ(saved[0], QByteArray("10.3,2400.7,2390.4\r"));
    EXPECT_EQ(saved[1].left(13), QByteArray("48000.1,5.3,0"));
}

TEST_F(Profiles, SaveUnderATypedNameSwitchesTheProfile)
{
    Form1 &f = start();
    Ui::script(Ui::ModalAction([](QWidget *w) {
        auto *save = static_cast<frmSaveUser *>(w);
        type(save->txtSaveUser, QStringLiteral("other"));
        save->cmdSaveUser->click();
    }));
    f.mnuSave_Click();
    EXPECT_TRUE(exists(QStringLiteral("other.use")));
    EXPECT_EQ(f.lbUser->text(), QStringLiteral("other"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("WageDesk"));  // the caption is not changed by Save
    type(f.txtAmount[0], QStringLiteral("1"));
    QFile::remove(path(QStringLiteral("other.cfe")));
    f.cmdCal->click();
    EXPECT_TRUE(exists(QStringLiteral("other.cfe")));
}

// A press whose save would be refused says which file, once, and shows
// nothing; with the file's place free again the next press saves and shows.
TEST_F(Profiles, ASaveThatWouldFailSaysWhichFileOnceAndShowsNothing)
{
    Form1 &f = start();
    // A folder where the settings file should be: it cannot be replaced.
    QFile::remove(path(QStringLiteral(".use")));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral(".use")));
    type(f.txtAmount[0], QStringLiteral("40"));
    Ui::clearAsked();
    f.cmdCal->click();
    ASSERT_EQ(Ui::asked().size(), 1u);
    EXPECT_TRUE(lastAsked().startsWith(QStringLiteral("The file \".use\" could not be written")))
        << lastAsked().toStdString();
    EXPECT_TRUE(f.lbNet->text().isEmpty());

    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral(".use")));
    Ui::clearAsked();
    f.cmdCal->click();
    EXPECT_TRUE(Ui::asked().empty()) << lastAsked().toStdString();
    EXPECT_FALSE(f.lbNet->text().isEmpty());
    EXPECT_TRUE(exists(QStringLiteral(".use")));
}

TEST_F(Profiles, CancelledPrinterDialogPrintsNothing)
{
    Form1 &f = start();
    Ui::script(false);
    f.mnuPrintItem_Click();
    ASSERT_EQ(Ui::asked().size(), 1u);
    EXPECT_EQ(Ui::asked().front().kind, platform::Question::Kind::Printer);
}

class UserInfo : public WindowTest {};

TEST_F(UserInfo, EnterPressesSave)
{
    Form1 &f = start();
    Ui::script(Ui::ModalAction([](QWidget *w) {
        auto &info = static_cast<frmTaxInfo &>(*w);
        type(info.txtHourRate, QStringLiteral("9"));
        QTest::keyClick(info.txtHourRate, Qt::Key_Return);
    }));
    f.mnuTaxInfoItem_Click();
    EXPECT_EQ(state().profile.PayRate1, 9.0f);
    EXPECT_FALSE(Forms::isLoaded(frmTaxInfo::kName) && Forms::get<frmTaxInfo>().isVisible());
}

TEST_F(UserInfo, KPlanSwitchesTakeOneClick)
{
    start();
    frmTaxInfo &info = Forms::get<frmTaxInfo>();
    ASSERT_TRUE(info.ckKpPer->isChecked());
    info.ckKpFix->click();
    EXPECT_TRUE(info.ckKpFix->isChecked());
    EXPECT_FALSE(info.ckKpPer->isChecked());
    info.ckKpPer->click();
    EXPECT_TRUE(info.ckKpPer->isChecked());
    EXPECT_FALSE(info.ckKpFix->isChecked());
    info.ckKpPer->click();  // clearing the ticked box leaves both clear
    EXPECT_FALSE(info.ckKpPer->isChecked());
    EXPECT_FALSE(info.ckKpFix->isChecked());
}

TEST_F(UserInfo, ARate1OfZeroIsStoredAs7_5AndBadRatesKeepTheWindowOpen)
{
    Form1 &f = start();
    userInfo([](frmTaxInfo &info) { type(info.txtHourRate, QStringLiteral("0")); });
    EXPECT_EQ(state().profile.PayRate1, 7.5f);
    EXPECT_FALSE(Forms::isLoaded(frmTaxInfo::kName) && Forms::get<frmTaxInfo>().isVisible());

    // Opening the window writes the settings; Save with a bad rate writes
    // nothing more and keeps the window open for a correction.
    bool stayedOpen = false;
    Ui::script(Ui::ModalAction([&](QWidget *w) {
        auto &info = static_cast<frmTaxInfo &>(*w);
        removeAll();
        type(info.txtHourRate2, QStringLiteral("1.2.3"));
        info.cmdOk->click();
        stayedOpen = Forms::isLoaded(frmTaxInfo::kName) && info.isVisible();
    }));
    f.mnuTaxInfoItem_Click();
    EXPECT_TRUE(lastAsked().contains(QStringLiteral("Hourly Rate 2")));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(files().isEmpty());
}

// The user types at most seven characters into a caption box; a longer
// caption from a file is shown and saved whole.
TEST_F(UserInfo, CaptionsLimitTheTypingOnly)
{
    start();
    QByteArray use = read(QStringLiteral(".use"));
    use.replace("\"CrUnion\"", "\"Credit Union\"");
    write(QStringLiteral(".use"), use);
    Forms::unloadAll();
    resetState();
    Form1 &again = start();
    EXPECT_EQ(again.lbTaxTag[5]->text(), QStringLiteral("Credit Union"));
    type(again.txtAmount[0], QStringLiteral("40"));
    again.cmdCal->click();
    EXPECT_TRUE(read(QStringLiteral(".use")).contains("\"Credit Union\""));

    frmTaxInfo &info = Forms::get<frmTaxInfo>();
    info.txtTax6->selectAll();
    QTest::keyClicks(info.txtTax6, QStringLiteral("Savings Bond"));
    EXPECT_EQ(info.txtTax6->text(), QStringLiteral("Savings"));
    QTest::keyClick(info.txtTax5, Qt::Key_End);
    QTest::keyClicks(info.txtTax5, QStringLiteral("x"));
    EXPECT_EQ(info.txtTax5->text(), QStringLiteral("Credit Union"));  // full: nothing more is typed
    QTest::keyClick(info.txtTax5, Qt::Key_Backspace);
    EXPECT_EQ(info.txtTax5->text(), QStringLiteral("Credit Unio"));
}

TEST_F(UserInfo, TheListsHoldOnlyWhatTheTablesCanLookUp)
{
    start();
    frmTaxInfo &info = Forms::get<frmTaxInfo>();
    for (QComboBox *box : {info.cboStatus, info.cboStatus2}) {
        EXPECT_FALSE(box->isEditable());
        EXPECT_EQ(box->count(), 2);
    }
    for (QComboBox *box : {info.cboDepend, info.cboDepend2}) {
        EXPECT_FALSE(box->isEditable());
        EXPECT_EQ(box->count(), 10);
    }
}

class SmallWindows : public WindowTest {};

TEST_F(SmallWindows, ThePayDatePickerFollowsTheBoxAndKeepsToItsRange)
{
    Form1 &f = start();
    frmDateMain::today = [] { return QDate(2026, 12, 10); };
    // A cleared box: today lies past the range, so the picker opens on its end.
    Ui::script(Ui::ModalAction([](QWidget *) {}));
    f.txtWeek_Click();
    EXPECT_EQ(f.txtWeek->text(), QStringLiteral("01/07/06"));

    f.txtWeek->setText(QStringLiteral("03/18/05"));
    Ui::script(Ui::ModalAction([](QWidget *w) {
        auto *picker = static_cast<frmDateMain *>(w);
        EXPECT_EQ(picker->DTPicker1->date(), QDate(2005, 3, 18));
        picker->DTPicker1->setDate(QDate(2005, 3, 25));
    }));
    f.txtWeek_Click();
    EXPECT_EQ(f.txtWeek->text(), QStringLiteral("03/25/05"));
    frmDateMain::today = [] { return QDate::currentDate(); };
}

// A date typed in a short form opens the picker on it; a click on a day of
// the calendar writes that day into the box, also when it is the day shown.
TEST_F(SmallWindows, ThePayDatePickerTakesShortFormsAndCalendarClicks)
{
    Form1 &f = start();
    f.txtWeek->setText(QStringLiteral("1/7/05"));
    Ui::script(Ui::ModalAction([](QWidget *w) {
        auto *picker = static_cast<frmDateMain *>(w);
        EXPECT_EQ(picker->DTPicker1->date(), QDate(2005, 1, 7));
        QCalendarWidget *calendar = picker->DTPicker1->calendarWidget();
        emit calendar->clicked(QDate(2005, 1, 7));
    }));
    f.txtWeek_Click();
    EXPECT_EQ(f.txtWeek->text(), QStringLiteral("01/07/05"));
}

// A date typed into the pay-date picker in its own "MM/dd/yy" form,
// wherever the click put the cursor, is the box's date after Enter (Ok).
// The cleared box opens it on the range's last day: today lies past it.
TEST_F(SmallWindows, ThePayDatePickerTakesADateTypedInItsOwnForm)
{
    using wdtest::Cursor;
    const struct {
        const char *box;  // before the picker opens
        Cursor cursor;
        const char *keys;
        const char *after;  // the box after Enter
    } cases[] = {
        {"00/00/05", Cursor::Focused, "01/07/05", "01/07/05"},
        {"00/00/05", Cursor::Start, "01/07/05", "01/07/05"},
        {"00/00/05", Cursor::Middle, "01/07/05", "01/07/05"},
        {"00/00/05", Cursor::End, "01/07/05", "01/07/05"},
        {"00/00/05", Cursor::DaySelected, "01/07/05", "01/07/05"},
        {"00/00/05", Cursor::Start, "1/7/05", "01/07/05"},
        {"00/00/05", Cursor::End, "010705", "01/07/05"},
        {"00/00/05", Cursor::Middle, "12/01/04", "12/01/04"},
        {"00/00/05", Cursor::Start, "06/30/05", "06/30/05"},
        // One section typed over, the others kept.
        {"03/18/05", Cursor::DaySelected, "25", "03/25/05"},
        {"12/18/05", Cursor::End, "04", "12/18/04"},
        // Through days outside the range on the way: the date typed counts.
        {"12/15/04", Cursor::Start, "01/07/05", "01/07/05"},
        {"01/07/06", Cursor::Focused, "12/01/04", "12/01/04"},
        // Outside the range: not taken, the date the picker had.
        {"03/18/05", Cursor::End, "04", "03/18/05"},
        {"00/00/05", Cursor::Start, "01/08/06", "01/07/06"},
        {"03/18/05", Cursor::Start, "11/30/04", "03/18/05"},
    };
    Form1 &f = start();
    frmDateMain::today = [] { return QDate(2026, 12, 10); };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "box \"" << c.box << "\", " << c.cursor << ", " << c.keys);
        f.txtWeek->setText(QLatin1String(c.box));
        Ui::script(Ui::ModalAction([&c](QWidget *w) {
            auto &picker = static_cast<frmDateMain &>(*w);
            wdtest::typeDate(*picker.DTPicker1, c.cursor, QLatin1String(c.keys));
            QTest::keyClick(wdtest::editorOf(*picker.DTPicker1), Qt::Key_Return);
            EXPECT_FALSE(picker.isVisible()) << "Enter did not press Ok";
        }));
        f.txtWeek_Click();
        EXPECT_EQ(f.txtWeek->text().toStdString(), c.after);
    }
    frmDateMain::today = [] { return QDate::currentDate(); };
}

TEST_F(SmallWindows, AboutShowsTheVersionWithoutLeadingZeros)
{
    EXPECT_EQ(versionLine({9, 3, 3}), QStringLiteral("Version 9.3.3"));
    Form1 &f = start();
    Ui::script(Ui::ModalAction(
        [](QWidget *w) { EXPECT_EQ(static_cast<frmAboutSpcl *>(w)->lblVersion->text(), versionLine(kVersion)); }));
    f.mnuAboutItem_Click();
}

// Help shows the shipped document in a window of the program's own, so it
// works on a desktop without a browser; a missing document is reported.
TEST_F(SmallWindows, HelpShowsTheShippedDocumentInItsOwnWindow)
{
    Form1 &f = start();
    f.mnuHelpItem_Click();
    ASSERT_FALSE(Ui::asked().empty());
    EXPECT_EQ(Ui::asked().back().kind, platform::Question::Kind::Help);
    EXPECT_TRUE(Ui::asked().back().text.endsWith(QStringLiteral("Wdk2k.html")));
    QTextBrowser *viewer = helpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(viewer->toPlainText().isEmpty());
    Ui::closeHelp();
}

// The shipped document as Help shows it: a section for every window, each
// naming the file it keeps, every contents link leading to a section, and
// the calculation's paragraph naming exactly the files a calculation writes.
TEST_F(SmallWindows, HelpExplainsEveryWindowAndWhatACalculationSaves)
{
    start().mnuHelpItem_Click();
    QTextBrowser *viewer = helpViewer();
    ASSERT_NE(viewer, nullptr);
    // The text of each section, by the anchor of its heading; the links.
    std::map<QString, QString> sections;
    QStringList anchors, links;
    QString section;
    for (QTextBlock b = viewer->document()->begin(); b.isValid(); b = b.next()) {
        QStringList names;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            names += format.anchorNames();
            if (format.anchorHref().startsWith(u'#'))
                links << format.anchorHref().mid(1);
        }
        anchors += names;
        if (b.blockFormat().headingLevel() == 2 && !names.isEmpty())
            section = names.front();
        sections[section] += b.text() + u'\n';
    }
    // Each window's section, and what it must say.
    struct Window {
        const char *anchor, *says;
    };
    const Window windows[] = {
        {"state", "NAME.sta"},
        {"city", "NAME.cti"},
        {"noncity", "NAME.nci"},
        {"ytd", "NAME.yrw"},
        {"ytd", "NAME Year To Date.xlsx"},
        {"ot", "NAME.ovw"},
        {"vacation", "NAME.hol"},
        {"checks", "Nothing of this window is saved"},
        {"offsets", "NAME.and"},
        {"header", "Header.sav"},
        {"paystub", "year-to-date file"},
        // What trying them showed.
        {"saveuser", "no Cancel"},
        {"saveuser", "Quit"},
        {"saveuser", "does not go on"},
        {"profiles", "Do you want to save YTD"},
        {"main", "\"1 2\", \"-\", \".\" or \"--5\" is refused"},
        {"main", "counts as 0"},
        {"userinfo", "Deduct State"},
        {"userinfo", "Self Employed"},
        {"userinfo", "Tab into a box selects"},
        {"header", "Tab into a box selects"},
        {"checks", "\"000000.00\""},
        {"offsets", "PDF file"},
        {"paystub", "twice"},
        {"ytd", "empty without one"},
        {"ot", "the rows they were worked out from"},
        {"safety", "no copy can be kept"},
        {"safety", "told once"},
        {"saveuser", "lets the question go"},
        {"saveuser", "title keeps"},
        {"profiles", "answers neither Yes nor No"},
        {"city", "New York brings the city tables back"},
        {"ytd", "whether or not the window is opened"},
        {"ytd", "the pay frequency the window was opened for"},
        {"saveuser", "A name typed into the box is let go"},
        {"userinfo", "nothing of it counts yet"},
        {"noncity", "No city tax is below zero"},
    };
    for (const Window &w : windows) {
        SCOPED_TRACE(w.anchor);
        ASSERT_TRUE(sections.count(QLatin1String(w.anchor)));
        EXPECT_TRUE(sections[QLatin1String(w.anchor)].contains(QLatin1String(w.says)));
    }
    for (const char *part : {"sdi", "default", "special", "ytdprint", "ytdexcel"})
        EXPECT_TRUE(anchors.contains(QLatin1String(part))) << part;
    for (const QString &link : links)
        EXPECT_TRUE(anchors.contains(link)) << link.toStdString();

    // A paragraph is one block: the calculation's names every file it
    // writes, and then the year-to-date file as one it does not.
    const QString main = sections[QStringLiteral("main")];
    const qsizetype at = main.indexOf(QStringLiteral("Every calculation saves"));
    const qsizetype notWritten = main.indexOf(
        QStringLiteral("It does not write the year-to-date file NAME.yrw or NAME.yrb"));
    ASSERT_GE(at, 0);
    ASSERT_GT(notWritten, at);
    const QString saved = main.mid(at, notWritten - at);
    for (const char *file :
         {"NAME.use", "NAME.and", "NAME.cfe", "NAME.ovw", "NAME.ovb", "NAME.hol", "NAME.sta", "NAME.cti", "NAME.nci"})
        EXPECT_TRUE(saved.contains(QLatin1String(file))) << file;
    EXPECT_FALSE(saved.contains(QStringLiteral(".yr")));
    Ui::closeHelp();
}

}  // namespace
}  // namespace wagedesk::testing

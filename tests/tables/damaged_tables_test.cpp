// A table file whose line holds an item more or fewer than written is
// damage: told once with the line, kept as a copy, and never computed from
// nor written over until the user deletes or mends it. Driven through the
// windows over real files.
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>

#include <functional>
#include <string>

#include "core/windows/saveuser.h"
#include "editor_fixture.h"
#include "table_fixtures.h"
#include "tables/table_defaults.h"
#include "tables/windows/dialogcity.h"
#include "tables/windows/dialognoncity.h"
#include "tables/windows/dialogstate.h"

namespace wagedesk::testing {
namespace {

using platform::Answer;
using platform::Forms;
using platform::Ui;

// The second line of each table file of a new profile, as written.
const char *secondLine(const QString &ext)
{
    if (ext == QLatin1String(".sta"))
        return "308,12.31,0.045,308,12.31,0.045";
    if (ext == QLatin1String(".cti"))
        return "308,5.85,0.0265,308,5.85,0.0265";
    return "145,115,78,58";
}

class DamagedTables : public EditorTest {
protected:
    // File New "t", User Info's OK with its defaults, 40 hours: state 6.69
    // and city 4.43 withheld from $300.
    Form1 &newProfileWorked()
    {
        removeAll();
        Form1 &f = restart();
        newProfile(f, QStringLiteral("t"));
        userInfo([](frmTaxInfo &) {});
        calculate(f);
        EXPECT_EQ(f.lbTaxDed[3]->text(), QStringLiteral("6.69"));
        EXPECT_EQ(f.lbTaxDed[4]->text(), QStringLiteral("4.43"));
        return f;
    }
    // What the main window shows: the entries and every result.
    static QStringList shown(const Form1 &f)
    {
        QStringList texts{f.txtWeek->text()};
        for (const QLineEdit *box : f.txtAmount)
            texts << box->text();
        for (const QLabel *l : f.lbTaxDed)
            texts << l->text();
        for (const QLabel *l :
             {f.Label13, f.lbTaxes, f.lbDeduct, f.lbNet, f.lbSDI, f.lbSUI, f.lbCafe, f.lbOverT, f.lbTips, f.lbUser})
            texts << l->text();
        return texts;
    }
    // Every file of the folder with its bytes, but the copies of damaged
    // files, which the first report makes.
    QMap<QString, QByteArray> profileFiles() const
    {
        QMap<QString, QByteArray> all;
        for (const QString &name : files())
            if (!name.contains(QLatin1String(".damaged")))
                all[name] = read(name);
        return all;
    }
    // The file with its second line replaced.
    QByteArray withSecondLine(const QString &name, const QByteArray &line) const
    {
        QByteArray bytes = read(name);
        const qsizetype start = bytes.indexOf("\r\n") + 2;
        return bytes.replace(start, bytes.indexOf("\r\n", start) - start, line);
    }
};

// An item too many or too few on a line of each table file, or a quoted
// item not ended by its closing quote and a comma: the press that
// finds it (the state and city files each press reads; the non-resident
// file, which File Open read) tells it once, naming the line, shows no
// figure, writes no file and leaves the main window as it was. Deleted or
// mended, the file counts again from the next press.
TEST_F(DamagedTables, APressFindingATableDamagedShowsAndWritesNothing)
{
    const struct {
        const char *ext;
        const char *line;  // the damaged second line
        bool deleted;      // else mended
    } cases[] = {
        {".sta", "308,12.31,0.045,308,12.31,0.045,0", false},
        {".sta", "308,12.31,0.045,308,12.31", true},
        {".sta", "308;12.31,0.045,308,12.31,0.045", false},
        {".cti", "308,5.85,0.0265,308,5.85,0.0265,0", true},
        {".cti", "308,5.85,0.0265,308,5.85", false},
        {".nci", "145,115,78,58,0", false},
        {".nci", "145,115,78", true},
        // A quoted item (a quoted number still counts) mistyped or left open.
        {".sta", "\"308\";12.31,0.045,308,12.31,0.045", true},
        {".cti", "\"308,5.85,0.0265,308,5.85,0.0265", false},
        {".nci", "\"145\" 115,78,58", false},
    };
    for (const auto &c : cases) {
        const QString file = QStringLiteral("t") + QLatin1String(c.ext);
        SCOPED_TRACE(std::string(c.ext) + " " + c.line);
        Form1 &f = newProfileWorked();
        const QByteArray whole = read(file);
        const QByteArray damaged = withSecondLine(file, c.line);
        write(file, damaged);
        if (QLatin1String(c.ext) == QLatin1String(".nci")) {
            // No press reads it: the reading at File Open finds it.
            Ui::clearAsked();
            openProfile(f, QStringLiteral("t"));
            EXPECT_EQ(messages(), QStringList{corrupted(file, 2)});
            EXPECT_EQ(state().stateSettings.NonResident, tables::nonResidentTable(tables::kNonResidentTexts));
        }
        f.cmdClear->click();
        type(f.txtAmount[0], QStringLiteral("40"));
        const QStringList before = shown(f);
        const QMap<QString, QByteArray> filesBefore = profileFiles();

        Ui::clearAsked();
        f.cmdCal->click();
        EXPECT_EQ(messages(), QStringList{corrupted(file, 2)});
        EXPECT_EQ(shown(f), before);
        EXPECT_EQ(profileFiles(), filesBefore);
        EXPECT_EQ(read(file + QStringLiteral(".damaged")), damaged);
        EXPECT_FALSE(Forms::isLoaded<DialogState>());
        EXPECT_FALSE(Forms::isLoaded<DialogCity>());

        // Pressed again, it is told again, and still nothing is written.
        Ui::clearAsked();
        f.cmdCal->click();
        EXPECT_EQ(messages(), QStringList{corrupted(file, 2)});
        EXPECT_EQ(profileFiles(), filesBefore);

        if (c.deleted)
            ASSERT_TRUE(QFile::remove(path(file)));
        else
            write(file, whole);
        Ui::clearAsked();
        f.cmdCal->click();
        EXPECT_EQ(messages(), QStringList{});
        EXPECT_EQ(f.lbTaxDed[3]->text(), QStringLiteral("6.69"));
        EXPECT_EQ(f.lbTaxDed[4]->text(), QStringLiteral("4.43"));
        EXPECT_EQ(read(file), whole);
    }
}

// Two tables damaged: the press tells the first it finds, once.
TEST_F(DamagedTables, APressTellsOneDamagedTable)
{
    Form1 &f = newProfileWorked();
    for (const QString &ext : {QStringLiteral(".sta"), QStringLiteral(".cti")}) {
        const QString file = QStringLiteral("t") + ext;
        write(file, withSecondLine(file, QByteArray(secondLine(ext)) + ",0"));
    }
    Ui::clearAsked();
    calculate(f);
    EXPECT_EQ(messages(), QStringList{corrupted(QStringLiteral("t.cti"), 2)});
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("t.cti"))));
    Ui::clearAsked();
    calculate(f);
    EXPECT_EQ(messages(), QStringList{corrupted(QStringLiteral("t.sta"), 2)});
}

// A non-resident table mended after it was found damaged is the one the
// next press computes from and writes, not the built-in one that stood in
// for it.
TEST_F(DamagedTables, AMendedNonResidentTableIsTakenByTheNextPress)
{
    Form1 &f = newProfileWorked();
    const QString file = QStringLiteral("t.nci");
    const QByteArray whole = read(file);
    write(file, withSecondLine(file, "145,115,78,58,0"));
    openProfile(f, QStringLiteral("t"));
    QByteArray mended = whole;
    mended.replace("0.0045", "0.005");
    write(file, mended);
    Ui::clearAsked();
    calculate(f);
    EXPECT_EQ(messages(), QStringList{});
    EXPECT_FLOAT_EQ(state().stateSettings.NonResident.percentage, 0.005f);
    EXPECT_EQ(read(file), mended);
}

// Every other command that would write over a damaged table, or take the
// built-in table standing in for it into a save, is refused the same way:
// one message naming the file and its line, no file written. Deleted, the
// file is written again by the same command.
TEST_F(DamagedTables, ASaveOverADamagedTableIsRefusedUntilItIsDeleted)
{
    const auto saveUser = [](Form1 &f) {
        Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdSaveUser->click(); }));
        f.mnuSave_Click();
    };
    const auto saveAs = [](Form1 &f) {
        Ui::script(Ui::ModalAction([](QWidget *w) {
            auto *d = static_cast<frmSaveUser *>(w);
            type(d->txtSaveUser, QStringLiteral("u"));
            d->cmdSaveUser->click();
        }));
        f.mnuSave_Click();
    };
    const auto userInfoOk = [this](Form1 &) { userInfo([](frmTaxInfo &) {}); };
    const auto exitSaving = [](Form1 &f) {
        Ui::script(Answer::Yes);
        Ui::script(Ui::ModalAction([](QWidget *w) { static_cast<frmSaveUser *>(w)->cmdSaveUser->click(); }));
        f.mnuExitItem_Click();
    };
    const auto none = [](Form1 &) {};
    const auto openState = [](Form1 &) { stateEditor(); };
    const auto openCity = [](Form1 &) { cityEditor(); };
    const auto openNonCity = [](Form1 &) { nonCityEditor(); };
    const auto stateSave = [](Form1 &) { Forms::get<DialogState>().OKButton->click(); };
    const auto citySave = [](Form1 &) { Forms::get<DialogCity>().OKButton->click(); };
    const auto nonCitySave = [](Form1 &) { Forms::get<DialogNonCity>().OKButton->click(); };
    const auto makeDefault = [](Form1 &) { Forms::get<DialogState>().cmdMkDefault->click(); };
    const struct {
        const char *name, *ext;
        std::function<void(Form1 &)> open, command;  // the window the command needs, which may tell it first
        const char *written;                         // a file the command writes once the damaged one is deleted
    } cases[] = {
        {"File Save", ".sta", none, saveUser, "t.sta"},
        {"File Save as another profile", ".cti", none, saveAs, "u.cti"},
        {"User Info's OK", ".nci", none, userInfoOk, "t.nci"},
        {"File Exit's save", ".sta", none, exitSaving, "t.sta"},
        {"the state editor's SAVE", ".sta", openState, stateSave, "t.sta"},
        {"the city editor's SAVE", ".cti", openCity, citySave, "t.cti"},
        {"the non-resident editor's SAVE", ".nci", openNonCity, nonCitySave, "t.nci"},
        {"Make Default", ".nci", openState, makeDefault, ".nci"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Form1 &f = newProfileWorked();
        const QString file = QStringLiteral("t") + QLatin1String(c.ext);
        write(file, withSecondLine(file, QByteArray(secondLine(QLatin1String(c.ext))) + ",0"));
        openProfile(f, QStringLiteral("t"));
        c.open(f);
        const QMap<QString, QByteArray> before = profileFiles();
        Ui::clearAsked();
        c.command(f);
        EXPECT_EQ(messages().filter(QStringLiteral("corupted")), QStringList{corrupted(file, 2)});
        EXPECT_EQ(profileFiles(), before);
        EXPECT_FALSE(ended);

        ASSERT_TRUE(QFile::remove(path(file)));
        const QString written = QLatin1String(c.written);
        QFile::remove(path(written));
        Ui::clearAsked();
        c.open(f);
        c.command(f);
        EXPECT_TRUE(exists(written));
        EXPECT_EQ(messages().filter(QStringLiteral("corupted")), QStringList{});
        ended = false;
    }
}

// File New over a name whose stray table file is damaged tells it once
// and is not made: nothing is computed from the file nor written over it,
// no other file of the new profile is written, and the profile open stays.
// Once the file is deleted, File New makes the profile.
TEST_F(DamagedTables, FileNewTellsAStrayDamagedTableOnce)
{
    Form1 &f = restart();
    const QString title = f.windowTitle();
    write(QStringLiteral("n.nci"), "145,115,78,58,0\r\n");
    Ui::clearAsked();
    newProfile(f, QStringLiteral("n"));
    EXPECT_EQ(messages().filter(QStringLiteral("corupted")), QStringList{corrupted(QStringLiteral("n.nci"), 1)});
    EXPECT_EQ(read(QStringLiteral("n.nci")), QByteArray("145,115,78,58,0\r\n"));
    EXPECT_EQ(files().filter(QRegularExpression(QStringLiteral("^n\\."))),
              (QStringList{QStringLiteral("n.nci"), QStringLiteral("n.nci.damaged")}));
    EXPECT_EQ(state().CurrentUser, "");
    EXPECT_EQ(f.windowTitle(), title);
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("n.nci"))));
    Ui::clearAsked();
    newProfile(f, QStringLiteral("n"));
    EXPECT_EQ(Ui::asked().size(), 2u);  // the save question and the name
    EXPECT_EQ(state().CurrentUser, "n");
    EXPECT_EQ(read(QStringLiteral("n.nci")).toStdString(), kDefaultNci);
}

}  // namespace
}  // namespace wagedesk::testing

// Files the earlier versions wrote are read as they read them. Those
// versions wrote a text as its box held it, a line end pasted with it
// included; the program now stores such a line end as a blank, and reads
// one found inside a quoted text as that blank. The fixtures in
// earlier_files/ are byte for byte what the writers of 781c0d8 and 5c1086c
// (which write the same bytes) made of a profile "Pat" whose boxes held
// pasted texts: line ends of each kind (CR LF, LF, CR) inside and at either
// end, commas, semicolons, blanks at either end, a byte-order mark and a
// double quote, in the employee's name, address, city and number, the five
// deduction captions, the tracker's dates, the pay dates pasted into the
// ledger, the leave record's dates and the four heading lines; the details
// file holds the Wisconsin switch after the address.
#include <QDir>
#include <QFile>
#include <QPushButton>

#include <array>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/numbers.h"
#include "core/profile_files.h"
#include "legacy/numerics.h"
#include "printing/heading_file.h"
#include "printing/windows/heading.h"
#include "records/leave.h"
#include "records/windows/leave_window.h"
#include "records/windows/ledger.h"
#include "records/windows/tracker.h"
#include "records/year_file.h"
#include "records/year_ledger.h"
#include "records_fixture.h"
#include "tables/table_defaults.h"
#include "tables/table_files.h"
#include "tables/windows/dialogstate.h"

namespace wagedesk::testing {
namespace {

namespace fs = std::filesystem;
using platform::Answer;
using platform::Forms;
using platform::Ui;

const fs::path kFixtures = fs::path(WD_EARLIER_FILES);

std::string slurp(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The bytes with every CR and LF inside a quoted text turned into a blank:
// what the program writes of the same boxes now.
std::string blanked(std::string bytes)
{
    bool quoted = false;
    for (char &c : bytes) {
        if (c == '"')
            quoted = !quoted;
        else if (quoted && (c == '\r' || c == '\n'))
            c = ' ';
    }
    return bytes;
}

double shown(float v) { return legacy::val(legacy::floatToText(v)); }

// Each kind of file read by its reader and written again by its writer, as
// the program loads and saves it.
using RoundTrip = std::function<std::string(const fs::path &from, const fs::path &to)>;

template <class Write> std::string written(const fs::path &to, Write write)
{
    legacy::SeqWriter w(to);
    write(w);
    return w.contents();
}

std::string profileRoundTrip(const fs::path &from, const fs::path &to)
{
    ProgramState st = newProfileState(ProgramState{}, "Pat");
    ProfileSettings &p = st.profile;
    OvertimeStore &o = st.overtime;
    const std::string ext = from.extension().string();
    if (ext == ".use") {
        readUserSettingsFile(from, p, o);
        return written(to, [&](legacy::SeqWriter &w) {
            writeUserSettingsFile(w, p, o, shown(o.OTAnnualSalary), shown(o.OTApprovedPercent), shown(o.OTLimit),
                                  shown(o.OTAvailable));
        });
    }
    if (ext == ".and") {
        readUserDetailsFile(from, p);
        return written(to, [&](legacy::SeqWriter &w) { writeUserDetailsFile(w, p); });
    }
    if (ext == ".cfe") {
        readCafeteriaFile(from, p);
        return written(to, [&](legacy::SeqWriter &w) { writeCafeteriaFile(w, p); });
    }
    if (ext == ".prv") {
        const std::array<float, 8> amounts = readPayPeriodFile(from);
        return written(to, [&](legacy::SeqWriter &w) { writePayPeriodFile(w, amounts); });
    }
    const int rows = ext == ".ovw" ? 52 : 26;
    readOvertimeFile(from, o, rows);
    std::array<double, 52> amounts{};
    for (int i = 0; i < rows; ++i)
        amounts[i] = lenientDouble(o.OTAmount[i]);
    return written(to, [&](legacy::SeqWriter &w) { writeOvertimeFile(w, o.OTDate, amounts, rows); });
}

std::string tableRoundTrip(const fs::path &from, const fs::path &to)
{
    ProgramState st = newProfileState(ProgramState{}, "Pat");
    StateSettings &s = st.stateSettings;
    legacy::SeqReader in(from);
    const std::string ext = from.extension().string();
    if (ext == ".sta") {
        tables::builtInStateFileItems(s, st.profile);
        tables::readStateTable(in, s, st.profile);
        return written(to, [&](legacy::SeqWriter &w) { tables::writeStateTable(w, s, st.profile); });
    }
    if (ext == ".cti") {
        tables::builtInCityFileItems(s);
        tables::readCityTable(in, s);
        return written(to, [&](legacy::SeqWriter &w) { tables::writeCityTable(w, s); });
    }
    tables::readNonResidentTable(in, s.NonResident);
    return written(to, [&](legacy::SeqWriter &w) { tables::writeNonResidentTable(w, s.NonResident); });
}

// The ledger opened and closed with Yes.
std::string yearRoundTrip(const fs::path &from, const fs::path &to)
{
    using namespace payrecords;
    const bool weekly = from.extension() == ".yrw";
    const std::int16_t weeklyPay = weekly ? kTrue : kFalse;
    YearLedger ledger;
    YearScreen screen;
    const LoadResult loaded = fillBoxes(ledger, screen, from, weeklyPay);
    EXPECT_TRUE(loaded.read);
    EXPECT_FALSE(loaded.fileProblem) << *loaded.fileProblem;
    std::string bytes;
    EXPECT_TRUE(UpdateAndAdd(ledger, screen, PayFrequency{weeklyPay, weekly}));
    EXPECT_TRUE(SaveAnnual(ledger, screen, to, weeklyPay, [&](legacy::FileBytes f) { bytes = f.bytes; }));
    return bytes;
}

// The leave window's load, then its save.
std::string leaveRoundTrip(const fs::path &from, const fs::path &to)
{
    payrecords::LeaveRecord fields;
    payrecords::LeaveTexts texts;
    payrecords::Form_Load(fields, texts, from);
    return payrecords::SaveVac(fields, texts, to).bytes;
}

std::string headingRoundTrip(const fs::path &from, const fs::path &to)
{
    return printing::headerFileBytes(to, printing::readHeaderFile(from)).bytes;
}

// The fixtures in the working folder: a reader that finds one damaged
// keeps its copy there.
class EarlierFiles : public RecordsTest {
protected:
    // Every fixture into the working folder.
    void putFixtures() const
    {
        for (const fs::directory_entry &e : fs::directory_iterator(kFixtures))
            if (e.path().filename() != ".gitattributes")
                write(QString::fromStdString(e.path().filename().string()), QByteArray::fromStdString(slurp(e.path())));
    }
    // The file as the working folder holds it, and as written but for the
    // blanks. A box drops a byte-order mark at the start of the text it is
    // given, as it always has, so a text shown in one is saved without it:
    // such marks are left out of both.
    std::string held(const char *file) const { return withoutMarks(read(QLatin1String(file)).toStdString()); }
    static std::string blankedFixture(const char *file) { return withoutMarks(blanked(slurp(kFixtures / file))); }
    static std::string withoutMarks(std::string bytes)
    {
        for (std::size_t at; (at = bytes.find("\"\xEF\xBB\xBF")) != std::string::npos;)
            bytes.erase(at + 1, 3);
        return bytes;
    }
};

// Every kind the program writes, read and written again: nothing is taken
// for damage, and what is written is the file as written, each line end
// inside a text a blank: every figure read as it was, every text whole.
TEST_F(EarlierFiles, EveryKindReadsWholeAndIsWrittenBackWithItsLineEndsAsBlanks)
{
    putFixtures();
    const struct {
        const char *file;
        RoundTrip roundTrip;
    } cases[] = {
        {"Pat.use", profileRoundTrip},    {"Pat.and", profileRoundTrip}, {"Pat.cfe", profileRoundTrip},
        {"Pat.ovw", profileRoundTrip},    {"Pat.ovb", profileRoundTrip}, {"01_07_05  Pat.prv", profileRoundTrip},
        {"Pat.sta", tableRoundTrip},      {"Pat.cti", tableRoundTrip},   {"Pat.nci", tableRoundTrip},
        {"Pat.yrw", yearRoundTrip},       {"Pat.yrb", yearRoundTrip},    {"Pat.hol", leaveRoundTrip},
        {"Header.sav", headingRoundTrip},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const std::string earlier = slurp(kFixtures / c.file);
        ASSERT_FALSE(earlier.empty());
        try {
            EXPECT_EQ(c.roundTrip(c.file, std::string("saved ") + c.file), blanked(earlier));
        } catch (const legacy::FileError &e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// The profile opened as the user does: nothing told, every box showing its
// text with the line ends as blanks; each window's save then writes its file
// back as written, but for those blanks.
TEST_F(EarlierFiles, AProfileOpenedShowsEveryTextAndSavesItBackWhole)
{
    Form1 &f = start();
    putFixtures();
    Ui::clearAsked();
    open(QStringLiteral("Pat"));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(state().CurrentUser, "Pat");
    EXPECT_EQ(state().profile.EmployeeAddress, "1 Main St  Apt 2");
    EXPECT_EQ(state().profile.EmployeeCityStateZip, "Springfield, IL; 62701 ");
    EXPECT_EQ(state().profile.SpecialWiscon, 1);

    // A calculation at 7.50 an hour computes by the Wisconsin switch read
    // after the address (12.06; 6.69 by the state table alone), and saves
    // the settings and table files: their bytes change only where a line
    // end was. (The switch's preset rewrites the state table.)
    calculate(f);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(f.lbTaxDed[3]->text(), QStringLiteral("12.06"));
    for (const char *file : {"Pat.use", "Pat.and", "Pat.cfe", "Pat.ovw", "Pat.cti", "Pat.nci"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(held(file), blankedFixture(file));
    }

    // The ledger, the leave record and the heading, each opened and saved.
    f.cmdYear->click();
    EXPECT_EQ(Forms::get<frmYear>().txtDate[0]->text(), QStringLiteral("01/07/05  "));
    Ui::script(Answer::Yes);
    Forms::get<MDIForm1>().mnuClose_Click();
    EXPECT_EQ(messages().size(), 1) << "only the question to save the year";
    Ui::clearAsked();
    f.Command1->click();
    EXPECT_EQ(Forms::get<DialogVac>().Vac.txtDate[1]->text(), QStringLiteral(" 01/14/05"));
    Forms::get<DialogVac>().OKButton->click();
    f.mnuHeader->trigger();
    EXPECT_EQ(Forms::get<DialogHeader>().txtHeader[0]->text(), QStringLiteral("ACME 'Tools'  and Sons"));
    Forms::get<DialogHeader>().OKButton->click();
    EXPECT_EQ(messages(), QStringList());
    for (const char *file : {"Pat.yrw", "Pat.hol", "Header.sav"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(held(file), blankedFixture(file));
    }
}

}  // namespace
}  // namespace wagedesk::testing

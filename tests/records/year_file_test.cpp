// The year-to-date file on real files in a temporary folder, against
// hand-written bytes; the load and save steps around it.
#include "records/year_file.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "legacy/seqfile.h"
#include "records/year_ledger.h"

#include "save_files.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace wagedesk;
using namespace wagedesk::payrecords;
using legacy::Currency;

namespace {

// `text` with its first `from` replaced by `to`.
std::string replacedIn(std::string text, const std::string &from, const std::string &to)
{
    // If `from` is absent, find gives npos and replace throws std::out_of_range, so a mistyped
    // search text fails the test loudly instead of quietly leaving the good bytes.
    return text.replace(text.find(from), from.size(), to);
}

// A week never used: an empty quoted date and zeros, in four lines of 5, 5, 5 and 4 items, which
// are the nineteen items of a YearRow.
const std::string kUnusedRow =
    "\"\",0,0,0,0\r\n"
    "0,0,0,0,0\r\n"
    "0,0,0,0,0\r\n"
    "0,0,0,0\r\n";
// A deleted week: the date "0" with every amount zero; the read keeps "0" as the row's Date, which
// sets it apart from an unused row's "".
const std::string kDeletedRow =
    "\"0\",0,0,0,0\r\n"
    "0,0,0,0,0\r\n"
    "0,0,0,0,0\r\n"
    "0,0,0,0\r\n";
// Week 5: date, federal, SS, Medicare, state / city, the five deductions /
// ..., K plan, overtime, gross, net / SDI, SUI, cafeteria, tips.
const std::string kWeek5Row =
    "\"01/28/05\",123.45,61.2,14.31,40\r\n"
    "0,12.5,0,5,0\r\n"
    "3.25,50,45.5,987.65,650.41\r\n"
    "9.88,2.1,25,10.5\r\n";
// The fifteen stored totals, three lines of five, in the row's file order without the date and
// without SDI, SUI and cafeteria; they equal week 5's amounts because that is the only row with
// any.
const std::string kTotals =
    "123.45,61.2,14.31,40,0\r\n"
    "12.5,0,5,0,3.25\r\n"
    "50,45.5,987.65,650.41,10.5\r\n";

// Week 1 deleted, week 5 pasted, the others never used.
std::string yearFile(int rows, const std::string &totals = kTotals)
{
    // Always at least five rows; the loop adds rows 5 to rows - 1. The file has rows * 4 + 3
    // lines, e.g. 52 * 4 + 3 = 211 weekly and 26 * 4 + 3 = 107 bi-weekly.
    std::string s = kDeletedRow + kUnusedRow + kUnusedRow + kUnusedRow + kWeek5Row;
    for (int i = 5; i < rows; ++i)
        s += kUnusedRow;
    return s + totals;
}

// Splits only at CR LF, so a bare LF stays inside its line.
std::vector<std::string> linesOf(const std::string &bytes)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    // Any bytes after the last CR LF leave start short of the end and fail here.
    EXPECT_EQ(start, bytes.size()) << "every line ends in CR LF";
    return lines;
}

// The grid as the ledger's load shows a store.
YearScreen plainScreen(const YearLedger &ledger)
{
    // Only the rows are filled from the ledger; the totals boxes stay as a fresh YearScreen has
    // them.
    YearScreen s;
    for (int i = 0; i < kYearRows; ++i)
        s.rows[i] = plainCells(ledger.rows[i]);
    return s;
}

// Each test works in its own temporary folder: at() names a file in it and entries() counts what
// it holds.
class YearFileTest : public wdtest::TempFolderTest {};

}  // namespace

TEST(YearFileName, FollowsTheStoredFrequency)
{
    // Only the kTrue value picks the weekly extension: 1, though nonzero, gives .yrb as kFalse
    // does.
    EXPECT_EQ(yearFileName("staff1", kTrue), "staff1.yrw");
    EXPECT_EQ(yearFileName("staff1", kFalse), "staff1.yrb");
    EXPECT_EQ(yearFileName("staff1", 1), "staff1.yrb");
    // An empty name still gets its extension.
    EXPECT_EQ(yearFileName("", kTrue), ".yrw");
}

TEST_F(YearFileTest, ReadsAndWritesBackByteForByteWeeklyAndBiWeekly)
{
    const struct {
        std::int16_t weeklyPay;
        int rows;
        std::size_t lines;
    } cases[] = {{kTrue, 52, 211}, {kFalse, 26, 107}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rows);
        const fs::path file = at(yearFileName("staff1", c.weeklyPay));
        const std::string bytes = yearFile(c.rows);
        wdtest::put(file, bytes);

        YearLedger ledger;
        // A weekly read overwrites row 30 with the file's zero; a bi-weekly read touches only rows
        // 0 to 25 and leaves the 7.
        ledger.rows[30].Fed = 7.f;  // beyond a bi-weekly year
        // Set before the read so the check below shows the SDI total is replaced by the rows' sum,
        // not added to.
        ledger.totals.TotSDI = 1.f;
        readYearFile(file, ledger, c.weeklyPay);

        EXPECT_EQ(ledger.rows[0].Date, "0");
        EXPECT_EQ(ledger.rows[1].Date, "");
        // The struct's order differs from the file's: tips (10.5) follow overtime here but end the
        // row's fourth line in the file.
        const YearRow week5{"01/28/05", 123.45f, 61.2f, 14.31f, 40.f,    0.f,     12.5f, 0.f,  5.f, 0.f,
                            3.25f,      50.f,    45.5f, 10.5f,  987.65f, 650.41f, 9.88f, 2.1f, 25.f};
        EXPECT_EQ(ledger.rows[4], week5);
        EXPECT_EQ(ledger.rows[30].Fed, c.rows == 52 ? 0.f : 7.f);
        EXPECT_EQ(ledger.totals.TotFed, 123.45f);
        EXPECT_EQ(ledger.totals.TotMisc, 3.25f);
        EXPECT_EQ(ledger.totals.TotKplan, 50.f);
        // Currency keeps four decimals in its raw value: 455000 raw is 45.5.
        EXPECT_EQ(ledger.totals.TotOT, Currency::fromRaw(455000));
        EXPECT_EQ(ledger.totals.TotGross, Currency::fromRaw(9876500));
        EXPECT_EQ(ledger.totals.TotNet, Currency::fromRaw(6504100));
        EXPECT_EQ(ledger.totals.TotTips, Currency::fromRaw(105000));
        // Stored on no line: the rows' sums.
        EXPECT_EQ(ledger.totals.TotSDI, 9.88f);
        EXPECT_EQ(ledger.totals.TotSUI, 2.1f);
        EXPECT_EQ(ledger.totals.TotCafe, 25.f);

        const fs::path again = at("again" + std::string(c.rows == 52 ? ".yrw" : ".yrb"));
        // Written back through the same screen the load would show, with the frequency's 26 or 52
        // rows.
        wdtest::saveFile(yearFileBytes(again, ledger, plainScreen(ledger), c.weeklyPay));
        const std::string written = wdtest::slurp(again);
        // Byte for byte, so a plain amount goes back as written: "40", not "40.00", and
        // "0.5"-style numbers keep no trailing zeros.
        EXPECT_EQ(written, bytes);
        const auto lines = linesOf(written);
        ASSERT_EQ(lines.size(), c.lines);
        // Week 5 is row index 4 and each row takes four lines, so its first line is index 16 and
        // its fourth index 19.
        EXPECT_EQ(lines[16], "\"01/28/05\",123.45,61.2,14.31,40");  // line 17
        EXPECT_EQ(lines[19], "9.88,2.1,25,10.5");                   // line 20
        // The first of the three totals lines.
        EXPECT_EQ(lines[c.lines - 3], "123.45,61.2,14.31,40,0");
    }
}

// The row items come from the grid cells in double precision; the totals
// keep seven digits, or four decimals in fixed point.
TEST_F(YearFileTest, APastedRowSavedWithBiWeeklyPay)
{
    PastePeriod p;
    p.txtWeek = "01/28/05";
    // Eleven amounts in row order from federal to K plan: the thousands comma is dropped, ".50"
    // becomes 0.5 and an empty string 0.
    p.lbTaxDed = {"123,456.78", "76.54", "17.90", "45.00", ".50", "", "12.00", ".00", "5.25", "", "50.00"};
    p.lbSDI = "9.88";
    p.lbSUI = "2.10";
    p.lbCafe = "25.00";
    p.TotalOt = 45.5f;
    p.TotalTips = 10.5f;
    p.GrossPay = 987.65f;
    p.NetPay = 650.41f;

    YearLedger ledger;
    YearScreen screen;
    // Pastes into row index 4, week 5, with bi-weekly pay.
    ASSERT_TRUE(PasteMe(ledger, screen, 4, p, {kFalse, false}));
    screen.rows[6].txtTips = "12abc";  // typed: written as its leading number

    const fs::path file = at("staff1.yrb");
    // A fresh ledger has no deleted weeks, so rows 0 to 3 are written as unused rows with an empty
    // date.
    ASSERT_TRUE(SaveAnnual(ledger, screen, file, kFalse, wdtest::saveBytes));

    std::string expected = kUnusedRow + kUnusedRow + kUnusedRow + kUnusedRow;
    expected +=
        "\"01/28/05\",123456.78,76.54,17.9,45\r\n"
        "0.5,0,12,0,5.25\r\n"
        "0,50,45.5,987.65,650.41\r\n"
        "9.88,2.1,25,10.5\r\n";
    expected += kUnusedRow;
    expected +=
        "\"\",0,0,0,0\r\n"
        "0,0,0,0,0\r\n"
        "0,0,0,0,0\r\n"
        "0,0,0,12\r\n";
    for (int i = 7; i < 26; ++i)
        expected += kUnusedRow;
    // The totals come from the store: row 6's typed tips reach only that row's line, so total tips
    // stay 10.5. 123456.78 kept to seven significant digits is 123456.8.
    expected +=
        "123456.8,76.54,17.9,45,0.5\r\n"
        "0,12,0,5.25,0\r\n"
        "50,45.5,987.65,650.41,10.5\r\n";
    EXPECT_EQ(wdtest::slurp(file), expected);
    // 26 rows of four lines and three totals lines.
    EXPECT_EQ(linesOf(expected).size(), 107u);
}

TEST_F(YearFileTest, ADamagedFileIsRefusedWholeAndNamed)
{
    const std::string good = yearFile(52);
    const auto replaced = [&good](const std::string &from, const std::string &to) {
        return replacedIn(good, from, to);
    };
    const struct {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"last line missing", good.substr(0, good.size() - std::string("50,45.5,987.65,650.41,10.5\r\n").size())},
        {"cut inside a row", good.substr(0, 300)},
        {"letters for a number", replaced("123.45,61.2,14.31,40\r\n0,12.5", "abc,61.2,14.31,40\r\n0,12.5")},
        {"a row amount beyond a single", replaced("9.88,2.1", "1E39,2.1")},
        {"a fixed-point total beyond its range", replaced("\r\n50,45.5,987.65", "\r\n50,45.5,1E20")},
        {"cafeteria amounts that add up beyond a single",
         replacedIn(replaced("9.88,2.1,25,10.5", "9.88,2.1,3E38,10.5"), "0,0,0,0\r\n\"\",0,0,0,0",
                    "0,0,3E38,0\r\n\"\",0,0,0,0")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = wdtest::put(at("staff1.yrw"), c.bytes);
        YearLedger ledger;
        // The store is filled first so the check below proves a refused read leaves every field as
        // it was, not half-read.
        ledger.rows[0].Date = "kept";
        ledger.rows[4].Fed = 1.f;
        ledger.totals.TotGross = Currency::fromWhole(5);
        const YearLedger before = ledger;
        try {
            readYearFile(file, ledger, kTrue);
            ADD_FAILURE() << "read a damaged file";
        } catch (const legacy::FileFormatError &e) {
            // The error carries the path, and its message names the file.
            EXPECT_EQ(e.file(), file);
            EXPECT_NE(std::string(e.what()).find("staff1.yrw"), std::string::npos) << e.what();
        }
        EXPECT_EQ(ledger, before);
    }
}

// The items make the lines the writer writes: an item more or fewer on a
// line, a line after the last (the other frequency's file, say), or a total
// beyond its range is damage naming its line.
TEST_F(YearFileTest, ALineWithMoreOrFewerItemsIsDamageNamingIt)
{
    const std::string good = yearFile(52);
    const auto replaced = [&good](const std::string &from, const std::string &to) {
        return replacedIn(good, from, to);
    };
    const struct {
        const char *what;
        std::string bytes;
        std::int16_t weeklyPay;
        std::size_t line;
    } cases[] = {
        {"an item too many in week 5",
         replaced("\"01/28/05\",123.45,61.2,14.31,40", "\"01/28/05\",123.45,61.2,14.31,40,0"), kTrue, 17},
        {"an item too few in week 5", replaced("9.88,2.1,25,10.5", "9.88,2.1,25"), kTrue, 20},
        {"an item too few in the totals", replaced("\r\n12.5,0,5,0,3.25", "\r\n12.5,0,5,0"), kTrue, 210},
        {"a weekly file read for bi-weekly pay", good, kFalse, 105},
        {"a fixed-point total beyond its range", replaced("\r\n50,45.5,987.65", "\r\n50,45.5,1E20"), kTrue, 211},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Always named .yrw: the frequency comes from weeklyPay, not the extension.
        const fs::path file = wdtest::put(at("staff1.yrw"), c.bytes);
        YearLedger ledger;
        ledger.rows[0].Date = "kept";
        const YearLedger before = ledger;
        try {
            readYearFile(file, ledger, c.weeklyPay);
            ADD_FAILURE() << "read a damaged file";
        } catch (const legacy::FileFormatError &e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
        }
        EXPECT_EQ(ledger, before);
    }
}

TEST_F(YearFileTest, LoadingAMissingFileKeepsTheStoreAndShowsItPlainly)
{
    YearLedger ledger;
    // Sets the date and the federal amount; the rest stay as a YearRow starts.
    ledger.rows[0] = YearRow{"01/07/05", 0.5f};
    ledger.rows[0].Gross = 100.f;
    YearScreen screen;
    const LoadResult r = LoadYearToDate(ledger, screen, at("nobody.yrw"), kTrue);
    // A missing file is no problem: read is false, no problem text is set, and the store is kept
    // and shown.
    EXPECT_FALSE(r.read);
    EXPECT_FALSE(r.totalsFailed);
    EXPECT_FALSE(r.fileProblem);
    EXPECT_EQ(ledger.rows[0].Date, "01/07/05");
    EXPECT_EQ(ledger.totals.TotGross, Currency::fromWhole(100));  // recomputed first
    // The totals boxes show two decimals; the row boxes below show plain numbers.
    EXPECT_EQ(screen.totals.txtTotNet, "100.00");
    EXPECT_EQ(screen.rows[0].txtDate, "01/07/05");
    EXPECT_EQ(screen.rows[0].txtFed, "0.5");
    EXPECT_EQ(screen.rows[0].txtSS, "0");
    EXPECT_EQ(screen.rows[0].txtNet, "100");
    EXPECT_EQ(screen.rows[51].txtDate, "");
    EXPECT_EQ(screen.rows[51].txtFed, "0");
}

TEST_F(YearFileTest, LoadingAFileTakesItsTotalsAsStored)
{
    // The rows sum to 987.65 gross; the file says 5000.
    const fs::path file = wdtest::put(at("staff1.yrw"), yearFile(52,
                                                                 "123.45,61.2,14.31,40,0\r\n"
                                                                 "12.5,0,5,0,3.25\r\n"
                                                                 "50,45.5,5000,650.41,10.5\r\n"));
    YearLedger ledger;
    // A stored SDI amount in a row the file leaves unused; the read resets it to 0.
    ledger.rows[7].SDI = 5.f;
    YearScreen screen;
    const LoadResult r = LoadYearToDate(ledger, screen, file, kTrue);
    EXPECT_TRUE(r.read);
    EXPECT_EQ(ledger.totals.TotGross, Currency::fromWhole(5000));
    // The SDI, SUI and cafeteria totals are the sums of the rows read; the
    // boxes still show the store as it was before the read.
    EXPECT_EQ(ledger.rows[7].SDI, 0.f);
    EXPECT_EQ(ledger.totals.TotSDI, 9.88f);
    EXPECT_EQ(ledger.totals.TotCafe, 25.f);
    EXPECT_EQ(screen.totals.txtTotSdi, "5.00");
    EXPECT_EQ(screen.totals.txtTotNet, ".00");
    // The row boxes show the file's amounts in plain form.
    EXPECT_EQ(screen.rows[4].txtFed, "123.45");
    EXPECT_EQ(screen.rows[4].txtSS, "61.2");
    EXPECT_EQ(screen.rows[0].txtDate, "0");

    // Fills the boxes again from the store, now in two decimals: 61.2 shows as 61.20 and a zero as
    // .00.
    const LoadResult again = fillBoxes(ledger, screen, file, kTrue);
    EXPECT_TRUE(again.read);
    EXPECT_EQ(screen.rows[4].txtSS, "61.20");
    EXPECT_EQ(screen.rows[4].txtNet, "987.65");
    EXPECT_EQ(screen.rows[4].txtGross, "650.41");
    EXPECT_EQ(screen.rows[0].txtFed, ".00");
    EXPECT_EQ(screen.rows[0].txtDate, "0");

    // Recomputes the totals from the rows, so the stored 5000 gives way to 987.65, 9876500 raw.
    ASSERT_TRUE(UpdateAndAdd(ledger, screen, {kTrue, true}));
    EXPECT_EQ(ledger.totals.TotGross, Currency::fromRaw(9876500));
}

TEST_F(YearFileTest, LoadingADamagedFileReportsItByNameAndStartsAnEmptyYear)
{
    // Twenty rows give 83 lines where a bi-weekly read needs 107.
    const fs::path file = wdtest::put(at("staff1.yrb"), yearFile(20));
    YearLedger ledger;
    ledger.rows[2] = YearRow{"01/21/05", 12.f};
    YearScreen screen;
    const LoadResult r = LoadYearToDate(ledger, screen, file, kFalse);
    EXPECT_FALSE(r.read);
    ASSERT_TRUE(r.fileProblem);
    EXPECT_NE(r.fileProblem->find("\"staff1.yrb\""), std::string::npos) << *r.fileProblem;
    // On damage the store is emptied, dropping the row set above, and shown empty.
    EXPECT_EQ(ledger, YearLedger{});
    EXPECT_EQ(screen.rows[2].txtDate, "");
    EXPECT_EQ(screen.rows[2].txtFed, "0");
}

TEST_F(YearFileTest, AFileThatCannotBeWrittenIsReportedByName)
{
    // A regular file where the save needs a folder, so the path below cannot be created.
    wdtest::put(at("notafolder"), "x");
    const fs::path file = at("notafolder") / "staff1.yrw";
    YearLedger ledger;
    YearScreen screen;
    try {
        (void)SaveAnnual(ledger, screen, file, kTrue, wdtest::saveBytes);
        ADD_FAILURE() << "wrote into a file's folder";
    } catch (const legacy::FileAccessError &e) {
        EXPECT_EQ(e.file(), file);
        EXPECT_NE(std::string(e.what()).find("staff1.yrw"), std::string::npos) << e.what();
    }
    // The blocking file keeps its bytes.
    EXPECT_EQ(wdtest::slurp(at("notafolder")), "x");
}

TEST_F(YearFileTest, ASaveWhoseTotalsCannotBeFormedWritesNothing)
{
    // The same file serves both cases; each must leave it as put.
    const fs::path file = wdtest::put(at("staff1.yrw"), yearFile(52));
    const struct {
        const char *what;
        void (*spoil)(YearLedger &, YearScreen &);
    } cases[] = {
        {"tips of 1E20 in the store", [](YearLedger &l, YearScreen &) { l.rows[3].Tips = 1e20f; }},
        {"a grid cell beyond a double", [](YearLedger &, YearScreen &s) { s.rows[3].txtTips = "1E400"; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        YearLedger ledger;
        YearScreen screen;
        c.spoil(ledger, screen);
        const YearLedger ledgerBefore = ledger;
        const YearScreen screenBefore = screen;
        // The failed save returns false rather than throwing and leaves the file, the store and
        // the grid untouched.
        EXPECT_FALSE(SaveAnnual(ledger, screen, file, kTrue, wdtest::saveBytes));
        EXPECT_EQ(wdtest::slurp(file), yearFile(52));
        EXPECT_EQ(ledger, ledgerBefore);
        EXPECT_EQ(screen, screenBefore);
        // Only staff1.yrw remains.
        EXPECT_EQ(entries(), 1u);  // no temporary file left behind
    }
}

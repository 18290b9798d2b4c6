// The overtime tracker's model: totals, messages, filling and clearing, New
// Week, Back, Undo, and what the settings writer takes from the tracker.
#include "records/overtime.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/profile_files.h"
#include "core/state.h"
#include "legacy/numerics.h"

#include "save_files.h"
#include "temp_folder.h"

using namespace wagedesk;
using namespace wagedesk::payrecords;

namespace {

// Short names for the two layouts, used by every test below.
constexpr OvertimeLayout kWeekly = OvertimeLayout::Weekly;
constexpr OvertimeLayout kBiWeekly = OvertimeLayout::BiWeekly;

// Boxes with a salary, a percentage and the given amounts from row 0; the
// other amount boxes hold "0".
OvertimeTexts boxes(std::string salary, std::string percent, const std::vector<std::string> &amounts = {})
{
    OvertimeTexts t;
    t.txtAnnual = std::move(salary);
    t.txtApPercent = std::move(percent);
    // Every amount box starts as "0" so that only the rows a test sets differ. An empty box would
    // otherwise be zero-filled by TOTAL and show up in the comparisons.
    t.txtOT.fill("0");
    for (std::size_t i = 0; i < amounts.size(); ++i)
        t.txtOT[i] = amounts[i];
    return t;
}

// Compares the results, the salary, the percentage, the rate and both row arrays field by field.
// The tests use it to show that a refused TOTAL or save left the store as it was.
bool sameStore(const OvertimeStore &a, const OvertimeStore &b)
{
    return a.OTEarned == b.OTEarned && a.OTLimit == b.OTLimit && a.OTAvailable == b.OTAvailable &&
           a.OTAnnualSalary == b.OTAnnualSalary && a.OTApprovedPercent == b.OTApprovedPercent &&
           a.OTPresentRate == b.OTPresentRate && a.OTDate == b.OTDate && a.OTAmount == b.OTAmount;
}

// A store and results from an earlier TOTAL, so that "nothing changes" shows.
OvertimeStore earlierStore()
{
    // The figures agree with one another: 2 % of 1000 gives the limit 20, earning 10 of it leaves
    // 10 available, and 10 / 1000 is the rate 0.01.
    OvertimeStore s;
    s.OTEarned = 10;
    s.OTLimit = 20;
    s.OTAvailable = 10;
    s.OTAnnualSalary = 1000;
    s.OTApprovedPercent = 2;
    s.OTPresentRate = 0.01f;
    s.OTDate[0] = "1/7/2005";
    s.OTAmount[0] = "10";
    return s;
}

void setEarlierResults(OvertimeTexts &t)
{
    // Captions as an earlier TOTAL on earlierStore would show them. The 0.01 rate appears as "1.%"
    // because percentText drops the decimals when they round to nothing.
    t.lbEarned = "$10.00";
    t.txtPercent = "1.%";
    t.lbMax = "$20.00";
    t.lbAvail = "$10.00";
}

}  // namespace

TEST(OvertimeFormats, DollarAndPercentPatterns)
{
    // dollarText shows no leading zero before the point ($.50), puts a minus before the dollar
    // sign and groups the thousands with commas.
    const std::vector<std::pair<float, std::string>> dollars = {
        {1234.5f, "$1,234.50"},     {0.5f, "$.50"},    {0, "$.00"},
        {-50, "-$50.00"},           {2.345f, "$2.35"},  // the float's seven digits are 2.345: half away from zero
        {1234567, "$1,234,567.00"},
    };
    for (const auto &[value, text] : dollars)
        EXPECT_EQ(dollarText(value), text) << value;

    // percentText multiplies by 100 and rounds to two places. For example, 0.012820513 gives
    // 1.282, shown as "1.28%". Zero decimals leave only the point, as in "5.%".
    const std::vector<std::pair<float, std::string>> percents =
        {
            {0.1234f, "12.34%"},     {0.05f, "5.%"},          {0, ".%"},
            {0.0076923f, ".77%"},    {0.012820513f, "1.28%"}, {1.5f, "150.%"},
            {12.34567f, "1234.57%"}, {-0.05f, "-5.%"},        {0.00004f, ".%"},  // rounds to nothing: no sign, no digit
            {0.00005f, ".01%"},
        };
    for (const auto &[value, text] : percents)
        EXPECT_EQ(percentText(value), text) << value;
}

// Each case traces TOTAL by hand. Two rows of 100 give 200 earned, 200 / 15600 gives 1.28 %, 15 %
// of 15600 gives a limit of 2340, and 2340 - 200 leaves 2140 available.
TEST(OvertimeTotal, ResultsWorkedByHand)
{
    struct Case {
        const char *name;
        OvertimeLayout layout;
        OvertimeTexts texts;
        std::string earned, rate, limit, available;
        float storedEarned, storedLimit, storedAvailable, storedSalary, storedPercent;
    };
    // Built outside the table so that row 25, the last bi-weekly row, and row 26, the first row
    // beyond it, can be set.
    OvertimeTexts biWeekly = boxes("26000", "10", {"100"});
    biWeekly.txtOT[25] = "50";
    biWeekly.txtOT[26] = "1000";  // outside the bi-weekly layout: not counted
    // More worked cases. Percentage 0 gives limit 0 and available -120, with 120 / 15600 shown as
    // .77 %. Bi-weekly 100 + 50 gives 150 of 2600, and 150 / 26000 shown as .58 %. A salary with
    // blanks around it is accepted: -100 of 20000 is -.5 %, and 2.5 % of 20000 is 500, so 600 is
    // available.
    const std::vector<Case> cases = {
        {"two rows of 100", kWeekly, boxes("15600", "15", {"100", "100"}), "$200.00", "1.28%", "$2,340.00", "$2,140.00",
         200, 2340, 2140, 15600, 15},
        {"percentage 0", kWeekly, boxes("15600", "0", {"120"}), "$120.00", ".77%", "$.00", "-$120.00", 120, 0, -120,
         15600, 0},
        // "1 500" is 1500, "12-3" is 12, the empty box 0: 1512 of 1560.
        {"lenient amounts", kWeekly, boxes("15600", "10", {"1 500", "12-3", ""}), "$1,512.00", "9.69%", "$1,560.00",
         "$48.00", 1512, 1560, 48, 15600, 10},
        {"bi-weekly rows only", kBiWeekly, biWeekly, "$150.00", ".58%", "$2,600.00", "$2,450.00", 150, 2600, 2450,
         26000, 10},
        {"row 51 counts weekly", kWeekly,
         [] {
             auto t = boxes("10000", "5");
             t.txtOT[51] = "25.5";
             return t;
         }(),
         "$25.50", ".26%", "$500.00", "$474.50", 25.5f, 500, 474.5f, 10000, 5},
        {"blanks around the salary", kWeekly, boxes(" 20000 ", "2.5", {"-100"}), "-$100.00", "-.5%", "$500.00",
         "$600.00", -100, 500, 600, 20000, 2.5f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh earlier store for each case, so that rows beyond the layout can be checked as
        // left untouched.
        OvertimeStore store = earlierStore();
        OvertimeTexts texts = c.texts;
        // std::nullopt means TOTAL raised no message.
        EXPECT_EQ(cmdADD_Click(store, texts, c.layout), std::nullopt);
        EXPECT_EQ(texts.lbEarned, c.earned);
        EXPECT_EQ(texts.txtPercent, c.rate);
        EXPECT_EQ(texts.lbMax, c.limit);
        EXPECT_EQ(texts.lbAvail, c.available);
        EXPECT_EQ(store.OTEarned, c.storedEarned);
        EXPECT_EQ(store.OTLimit, c.storedLimit);
        EXPECT_EQ(store.OTAvailable, c.storedAvailable);
        EXPECT_EQ(store.OTAnnualSalary, c.storedSalary);
        EXPECT_EQ(store.OTApprovedPercent, c.storedPercent);
        // The layout's rows the total was made from go into the store, the
        // empty amounts as "0"; the rows beyond the layout stay.
        for (int i = 0; i < 52; ++i) {
            const bool inLayout = i < rowCount(c.layout);
            EXPECT_EQ(store.OTDate[i], inLayout ? c.texts.Text1[i] : earlierStore().OTDate[i]) << i;
            // Compared with the boxes as they stand after TOTAL, because TOTAL writes "0" into
            // empty amounts before the rows are stored.
            EXPECT_EQ(store.OTAmount[i], inLayout ? texts.txtOT[i] : earlierStore().OTAmount[i]) << i;
            if (inLayout) {
                EXPECT_EQ(texts.txtOT[i], c.texts.txtOT[i].empty() ? "0" : c.texts.txtOT[i]) << i;
            }
        }
    }
}

// The rate is worked out as a double and then narrowed: 200 / 15600 gives about 0.01282, stored as
// the nearest single.
TEST(OvertimeTotal, StoresThePresentRateAsASingle)
{
    OvertimeStore store;
    OvertimeTexts texts = boxes("15600", "15", {"100", "100"});
    cmdADD_Click(store, texts, kWeekly);
    EXPECT_EQ(store.OTPresentRate, static_cast<float>(200.0 / 15600.0));
}

TEST(OvertimeTotal, EmptyAmountBoxesOfTheLayoutBecomeZero)
{
    OvertimeStore store;
    // Rows 3 and 25 lie inside the 26 bi-weekly rows; row 26 lies just past them.
    OvertimeTexts texts = boxes("26000", "10");
    texts.txtOT[3] = "";
    texts.txtOT[25] = "";
    texts.txtOT[26] = "";
    cmdADD_Click(store, texts, kBiWeekly);
    EXPECT_EQ(texts.txtOT[3], "0");
    EXPECT_EQ(texts.txtOT[25], "0");
    EXPECT_EQ(texts.txtOT[26], "");  // not a row of the bi-weekly layout
}

// A missing, zero or unreadable salary or percentage gives the attention message. Salary 0 is
// refused before any division. The salary and percentage are read strictly, so "1 000" and "12-3"
// are refused here, although the same texts count as 1000 and 12 in the amount boxes.
TEST(OvertimeTotal, MissingOrUnusableBoxesGiveTheMessageAndChangeNothing)
{
    struct Case {
        const char *salary, *percent;
        const char *text;
    };
    const std::string attention = "Please enter amounts in\r\nAnnual Salary and\r\nApproved Percent Boxes.";
    const std::string tooLarge = "These amounts are too large to add up.\r\nPlease check the boxes.";
    // 1 followed by 40 zeros is beyond the largest single, about 3.4E38.
    const std::string fortyDigits = "1" + std::string(40, '0');
    const std::string tiny = "0." + std::string(44, '0') + "1";  // 1E-45: 100 of it is beyond a single
    const std::vector<std::pair<Case, std::string>> cases = {
        {{"", "15", "empty salary"}, attention},
        {{"15600", "", "empty percentage"}, attention},
        {{"0", "0", "both 0"}, attention},
        {{"0", "15", "salary 0: no division by zero"}, attention},
        {{"0.00", "15", "salary 0.00"}, attention},
        {{"-", "15", "lone minus"}, attention},
        {{".", "15", "lone point"}, attention},
        {{" ", "15", "lone blank"}, attention},
        {{"15600", "-", "percentage lone minus"}, attention},
        {{"1 000", "15", "blank inside the salary"}, attention},
        {{"15600", "12-3", "percentage 12-3"}, attention},
        {{fortyDigits.c_str(), "15", "salary beyond a single"}, tooLarge},
        {{tiny.c_str(), "15", "rate beyond a single"}, tooLarge},
    };
    for (const auto &[c, message] : cases) {
        SCOPED_TRACE(c.text);
        OvertimeStore store = earlierStore();
        // One filled and one empty amount, so that a zero-fill or a new total would be seen.
        OvertimeTexts texts = boxes(c.salary, c.percent, {"100", ""});
        // Earlier captions are set so that the test shows a refused TOTAL does not overwrite them.
        setEarlierResults(texts);
        const OvertimeTexts before = texts;

        // The rate case is refused because 100 earned divided by 1E-45 gives 1E47, which no single
        // can hold.
        const auto answer = cmdADD_Click(store, texts, kWeekly);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->title, "Attention");
        EXPECT_EQ(answer->text, message);
        EXPECT_EQ(texts, before);  // the empty amount box is not zero-filled either
        EXPECT_TRUE(sameStore(store, earlierStore()));

        // Painting computes quietly: no message, and still nothing changes.
        Form_Paint(texts, kWeekly);
        EXPECT_EQ(texts, before);
    }
}

TEST(OvertimeTotal, AmountsBeyondASingleGiveTheMessageAndChangeNothing)
{
    const std::string fortyDigits = "1" + std::string(40, '0');
    // 2E38 fits in a single, but two of them add up to 4E38, which does not. This shows that the
    // sum is checked as well as each amount.
    const std::string twoE38 = "2" + std::string(38, '0');              // a single each, not their sum
    const std::string fourHundredDigits = "1" + std::string(400, '0');  // beyond a double
    for (const std::vector<std::string> &amounts :
         {std::vector<std::string>{fortyDigits}, {twoE38, twoE38}, {fourHundredDigits}}) {
        OvertimeStore store = earlierStore();
        OvertimeTexts texts = boxes("15600", "15", amounts);
        // An empty box shows that the refusal comes before any zero-filling.
        texts.txtOT[5] = "";
        const OvertimeTexts before = texts;
        const auto answer = cmdADD_Click(store, texts, kWeekly);
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->text, "These amounts are too large to add up.\r\nPlease check the boxes.");
        EXPECT_EQ(texts, before);
        EXPECT_TRUE(sameStore(store, earlierStore()));
    }
}

// Painting shows what TOTAL shows, and nothing more: no box is filled in
// (the store it cannot reach).
TEST(OvertimeTotal, PaintingShowsTheResultsOfTotalAndFillsNoBox)
{
    OvertimeStore clicked;
    const OvertimeTexts typed = boxes("15600", "15", {"100", "", "100"});
    // Both copies start from the same typed boxes: one goes through TOTAL, the other through
    // painting.
    OvertimeTexts a = typed, b = typed;
    cmdADD_Click(clicked, a, kWeekly);
    Form_Paint(b, kWeekly);
    EXPECT_EQ(b.lbAvail, "$2,140.00");
    // The expected result is the typed boxes plus TOTAL's four captions. Row 1 stays empty,
    // because only TOTAL fills boxes.
    OvertimeTexts expected = typed;
    expected.lbEarned = a.lbEarned;
    expected.txtPercent = a.txtPercent;
    expected.lbMax = a.lbMax;
    expected.lbAvail = a.lbAvail;
    EXPECT_EQ(b, expected);
}

// FillInOT shows a stored salary of 0 as 15600 in the box while leaving the store at 0. It copies
// only the layout's rows.
TEST(OvertimeFill, FillInOTShowsTheStoreWithTheSalaryDefault)
{
    OvertimeStore store;
    store.OTAnnualSalary = 0;
    store.OTApprovedPercent = 15;
    for (std::size_t i = 0; i < 52; ++i) {
        store.OTDate[i] = "d" + std::to_string(i);
        store.OTAmount[i] = std::to_string(i);
    }
    OvertimeTexts texts;
    texts.Text1.fill("old");
    texts.txtOT.fill("");
    texts.lbMax = "$9.00";

    FillInOT(store, texts, kBiWeekly);
    EXPECT_EQ(texts.txtAnnual, "15600");
    EXPECT_EQ(store.OTAnnualSalary, 0);  // the store keeps 0
    EXPECT_EQ(texts.txtApPercent, "15");
    EXPECT_EQ(texts.Text1[25], "d25");
    EXPECT_EQ(texts.txtOT[25], "25");
    EXPECT_EQ(texts.Text1[26], "old");  // outside the bi-weekly layout
    EXPECT_EQ(texts.txtOT[26], "");
    EXPECT_EQ(texts.lbMax, "$9.00");  // results are left to the painting

    // A nonzero stored salary is shown as its shortest text: the single nearest 48000.1 appears as
    // "48000.1".
    store.OTAnnualSalary = 48000.1f;
    FillInOT(store, texts, kWeekly);
    EXPECT_EQ(texts.txtAnnual, "48000.1");
    EXPECT_EQ(texts.Text1[51], "d51");
}

TEST(OvertimeFill, LoadZeroFillsEveryEmptyAmountBoxWhateverTheLayout)
{
    // Row 2 comes from the store, row 30 is empty beyond the bi-weekly rows, and row 40 was typed
    // beforehand.
    OvertimeStore store;
    store.OTAmount[2] = "12.5";
    OvertimeTexts texts;
    texts.txtOT[40] = "7";
    // Load zero-fills empty amount boxes in all 52 rows, not only in the layout's, while leaving a
    // box that holds text, such as row 40, as it is.
    Form_Load(store, texts, kBiWeekly);
    EXPECT_EQ(texts.txtOT[0], "0");
    EXPECT_EQ(texts.txtOT[2], "12.5");
    EXPECT_EQ(texts.txtOT[30], "0");
    EXPECT_EQ(texts.txtOT[40], "7");
    EXPECT_EQ(texts.txtAnnual, "15600");
}

TEST(OvertimeClear, ClearAllResetsTheLayoutRowsAndTheStore)
{
    struct Case {
        const char *salaryBefore, *salaryAfter;
    };
    // Another salary stays in the box; a missing, zero or unusable one gets 11440.
    for (const Case &c : {Case{"20000", "20000"}, Case{"", "11440"}, Case{"0", "11440"}, Case{"-", "11440"}}) {
        SCOPED_TRACE(c.salaryBefore);
        // Row 30 is set in both the store and the boxes to show that ClearAll leaves rows past the
        // bi-weekly layout alone.
        OvertimeStore store = earlierStore();
        store.OTDate[30] = "kept";
        store.OTAmount[30] = "30";
        OvertimeTexts texts = boxes(c.salaryBefore, "15", {"100"});
        texts.Text1.fill("1/7/2005");
        texts.txtOT[30] = "30";
        setEarlierResults(texts);

        // ClearAll resets the percentage to "0", all four captions to their zero forms and every
        // stored result to 0, and sets the stored salary to 11440 whatever the box shows. It
        // empties the dates and zeroes the amounts of the layout's rows in both the boxes and the
        // store.
        ClearAll(store, texts, kBiWeekly);
        EXPECT_EQ(texts.txtAnnual, c.salaryAfter);
        EXPECT_EQ(texts.txtApPercent, "0");
        EXPECT_EQ(texts.lbEarned, "$.00");
        EXPECT_EQ(texts.txtPercent, ".%");
        EXPECT_EQ(texts.lbMax, "$.00");
        EXPECT_EQ(texts.lbAvail, "$.00");
        EXPECT_EQ(store.OTAnnualSalary, 11440);  // whatever the box shows
        EXPECT_EQ(store.OTApprovedPercent, 0);
        EXPECT_EQ(store.OTEarned, 0);
        EXPECT_EQ(store.OTPresentRate, 0);
        EXPECT_EQ(store.OTLimit, 0);
        EXPECT_EQ(store.OTAvailable, 0);
        for (std::size_t i : {0u, 25u}) {
            EXPECT_EQ(texts.Text1[i], "");
            EXPECT_EQ(texts.txtOT[i], "0");
            EXPECT_EQ(store.OTDate[i], "");
            EXPECT_EQ(store.OTAmount[i], "0");
        }
        EXPECT_EQ(texts.Text1[30], "1/7/2005");
        EXPECT_EQ(texts.txtOT[30], "30");
        EXPECT_EQ(store.OTDate[30], "kept");
        EXPECT_EQ(store.OTAmount[30], "30");
    }
}

TEST(OvertimeWeek, NewWeekMovesTheLayoutRowsUp)
{
    // Each row i holds the date "d" plus i and the amount i * 10, so that a shift by one can be
    // read off from the values.
    OvertimeTexts weekly;
    for (std::size_t i = 0; i < 52; ++i) {
        weekly.Text1[i] = "d" + std::to_string(i);
        weekly.txtOT[i] = std::to_string(i * 10);
    }
    setEarlierResults(weekly);
    OvertimeTexts biWeekly = weekly;

    // New Week drops row 0, moves every other row of the layout up by one, and leaves the last row
    // with an empty date and amount "0". It touches neither the store nor the captions.
    cmdAdvance_Click(weekly, kWeekly);
    EXPECT_EQ(weekly.Text1[0], "d1");
    EXPECT_EQ(weekly.txtOT[0], "10");
    EXPECT_EQ(weekly.Text1[50], "d51");
    EXPECT_EQ(weekly.txtOT[50], "510");
    EXPECT_EQ(weekly.Text1[51], "");
    EXPECT_EQ(weekly.txtOT[51], "0");
    EXPECT_EQ(weekly.lbAvail, "$10.00");  // the results wait for the next TOTAL

    // In the bi-weekly layout the shift stops at row 25. Rows 26 to 51 keep their contents.
    cmdAdvance_Click(biWeekly, kBiWeekly);
    EXPECT_EQ(biWeekly.Text1[24], "d25");
    EXPECT_EQ(biWeekly.txtOT[24], "250");
    EXPECT_EQ(biWeekly.Text1[25], "");
    EXPECT_EQ(biWeekly.txtOT[25], "0");
    EXPECT_EQ(biWeekly.Text1[26], "d26");  // outside the layout: left alone
    EXPECT_EQ(biWeekly.txtOT[26], "260");
    EXPECT_EQ(biWeekly.txtOT[51], "510");
}

// Back takes the rows as they stand, and with them their totals, the salary
// and the percentage, when those give a total.
TEST(OvertimeWeek, BackTakesTheLayoutRowsAsTheyStandWithTheirTotals)
{
    // Every layout is tried with a usable salary and with an empty one.
    for (OvertimeLayout layout : {kWeekly, kBiWeekly})
        for (const char *salary : {"99999", ""}) {
            SCOPED_TRACE(std::string(layout == kWeekly ? "weekly" : "bi-weekly") + ", salary \"" + salary + "\"");
            OvertimeStore store = earlierStore();
            store.OTDate[26] = "stored";
            // Percentage 99 makes the limit easy to recognise, and row 0 has a date but an emptied
            // amount.
            OvertimeTexts texts = boxes(salary, "99");
            texts.Text1[0] = "2/4/2005";
            texts.txtOT[0] = "";
            texts.txtOT[1] = "12";
            texts.Text1[26] = "2/11/2005";
            texts.txtOT[26] = "5";

            // Back copies the layout's rows to the store as typed, without zero-filling them. It
            // recomputes the results only when the salary and percentage give a total.
            cmdClose_Click(store, texts, layout);
            EXPECT_EQ(store.OTDate[0], "2/4/2005");
            EXPECT_EQ(store.OTAmount[0], "");  // an emptied amount stays empty
            EXPECT_EQ(store.OTAmount[1], "12");
            if (layout == kWeekly) {
                EXPECT_EQ(store.OTDate[26], "2/11/2005");
                EXPECT_EQ(store.OTAmount[26], "5");
            } else {
                EXPECT_EQ(store.OTDate[26], "stored");
                EXPECT_EQ(store.OTAmount[26], "");
            }
            if (*salary) {
                // The empty amount counts 0; row 26 only in the weekly layout.
                const float earned = layout == kWeekly ? 17 : 12;
                // Worked out in double and narrowed, as the code under test does: 99 % of 99999 is
                // 98999.01.
                const float limit = static_cast<float>(99 * 0.01 * 99999);
                EXPECT_EQ(store.OTEarned, earned);
                EXPECT_EQ(store.OTPresentRate, static_cast<float>(earned / 99999.0));
                EXPECT_EQ(store.OTAnnualSalary, 99999);
                EXPECT_EQ(store.OTApprovedPercent, 99);
                EXPECT_EQ(store.OTLimit, limit);
                EXPECT_EQ(store.OTAvailable, limit - earned);
            } else {
                // No total without a salary: the results stay as kept.
                OvertimeStore rowsOnly = earlierStore();
                rowsOnly.OTDate = store.OTDate;
                rowsOnly.OTAmount = store.OTAmount;
                EXPECT_TRUE(sameStore(store, rowsOnly));
            }
        }
}

TEST(OvertimeWeek, UndoShowsTheSavedSalaryWithoutTheDefault)
{
    OvertimeStore store;
    store.OTAnnualSalary = 0;
    store.OTApprovedPercent = 7.5f;
    store.OTDate[25] = "6/24/2005";
    store.OTAmount[25] = "40";
    OvertimeTexts texts = boxes("15600", "15");
    texts.Text1[26] = "typed";
    setEarlierResults(texts);

    // Undo shows the saved salary as it is, even 0, and the saved percentage 7.5. It copies the
    // layout's rows only, and leaves row 26 and the captions untouched.
    showSavedOvertime(store, texts, kBiWeekly);
    EXPECT_EQ(texts.txtAnnual, "0");
    EXPECT_EQ(texts.txtApPercent, "7.5");
    EXPECT_EQ(texts.Text1[25], "6/24/2005");
    EXPECT_EQ(texts.txtOT[25], "40");
    EXPECT_EQ(texts.Text1[26], "typed");
    EXPECT_EQ(texts.lbMax, "$20.00");
}

TEST(OvertimeLayoutRule, WeeklyWhenWeeklyPayIsTrue)
{
    // A weekly-pay value of kTrue or 1 picks the weekly layout, and kFalse picks the bi-weekly
    // one. The two layouts have 52 and 26 rows.
    EXPECT_EQ(overtimeLayout(kTrue), kWeekly);
    EXPECT_EQ(overtimeLayout(1), kWeekly);
    EXPECT_EQ(overtimeLayout(kFalse), kBiWeekly);
    EXPECT_EQ(rowCount(kWeekly), 52);
    EXPECT_EQ(rowCount(kBiWeekly), 26);
}

// --- What the settings writer writes for a filled tracker ---

class OvertimeSaveTest : public wdtest::TempFolderTest {};

namespace {

// The first two lines of a file.
std::string firstTwoLines(const std::string &bytes)
{
    // Finds the second CRLF by searching again from just past the first one; the substring keeps
    // that CRLF.
    const auto end = bytes.find("\r\n", bytes.find("\r\n") + 2);
    return bytes.substr(0, end + 2);
}

// Each empty row is written as a quoted empty date line followed by an amount line of 0.
std::string emptyRows(int count)
{
    std::string out;
    for (int i = 0; i < count; ++i)
        out += "\"\"\r\n0\r\n";
    return out;
}

}  // namespace

TEST_F(OvertimeSaveTest, SettingsAndRowsOfAFilledBiWeeklyTracker)
{
    OvertimeStore store;
    // Amounts typed as "1 500" and "12-3" count as 1500 and 12, and the empty box counts as 0.
    OvertimeTexts texts = boxes("48000.1", "10", {"100", "", "12.5", "1 500", "12-3"});
    texts.Text1[0] = "1/7/2005";
    texts.Text1[1] = "1/21/2005";
    texts.Text1[3] = "2/18/2005";
    texts.txtOT[26] = "";  // outside the layout: neither filled nor written
    ASSERT_EQ(cmdADD_Click(store, texts, kBiWeekly), std::nullopt);
    // 100 + 0 + 12.5 + 1500 + 12 of a limit of 10 % of 48000.1.
    EXPECT_EQ(texts.lbEarned, "$1,624.50");
    EXPECT_EQ(texts.lbMax, "$4,800.01");
    EXPECT_EQ(texts.lbAvail, "$3,175.51");
    // The box is emptied after TOTAL so that the test shows takeForSettings zero-filling it again,
    // in the box and in the store alike.
    texts.txtOT[1] = "";  // emptied again after TOTAL

    // takeForSettings copies the layout's rows to the store and gives the rows, the row count and
    // the values the writers need.
    const OvertimeForSettings save = takeForSettings(store, texts, kBiWeekly);
    EXPECT_EQ(save.rows, 26);
    EXPECT_EQ(texts.txtOT[1], "0");
    EXPECT_EQ(texts.txtOT[26], "");
    EXPECT_EQ(store.OTAmount[1], "0");
    // The store keeps the amount as typed; only the written file turns it into the number 1500.
    EXPECT_EQ(store.OTAmount[3], "1 500");
    EXPECT_EQ(store.OTDate[1], "1/21/2005");

    ProfileSettings profile;
    const auto use = at("staff1.use");
    wdtest::saveFile(userSettingsFileBytes(use, profile, store, save.annualSalary, save.approvedPercent, save.limit,
                                           save.available));
    // Salary and limit as typed and shown, not as their singles
    // (48000.1015625, 4800.009765625); the rate 0.0338... by "##.##".
    EXPECT_EQ(firstTwoLines(wdtest::slurp(use)),
              "1624.5,4800.01,3175.51\r\n"
              "48000.1,10,0.03\r\n");

    const auto ovb = at("staff1.ovb");
    // The file holds 26 rows, each a quoted date and then a number: the five filled rows followed
    // by 21 empty ones.
    wdtest::saveFile(overtimeFileBytes(ovb, save.dates, save.amounts, save.rows));
    EXPECT_EQ(wdtest::slurp(ovb),
              "\"1/7/2005\"\r\n100\r\n"
              "\"1/21/2005\"\r\n0\r\n"
              "\"\"\r\n12.5\r\n"
              "\"2/18/2005\"\r\n1500\r\n"
              "\"\"\r\n12\r\n" +
                  emptyRows(21));
}

// The limit and available are written as their captions show them, to the
// cent, whatever painting did to the captions since TOTAL kept them.
TEST_F(OvertimeSaveTest, TheLimitIsWrittenAsItsCaptionShowsIt)
{
    OvertimeStore store;
    // 5 % of 39002.5 is 1950.125, a single held exactly, with half a cent that the caption must
    // round away.
    OvertimeTexts texts = boxes("39002.5", "5", {"100"});
    ASSERT_EQ(cmdADD_Click(store, texts, kBiWeekly), std::nullopt);
    ASSERT_EQ(store.OTLimit, 1950.125f);
    const std::string shown = texts.lbMax;
    // Both captions are emptied to show that the value written does not depend on their text at
    // save time.
    texts.lbMax = texts.lbAvail = "";  // as a painting of other boxes might leave them
    const OvertimeForSettings save = takeForSettings(store, texts, kBiWeekly);
    EXPECT_EQ(dollarText(static_cast<float>(save.limit)), shown);
    // The saved limit equals the caption's text read back as a number, so the half cent is gone.
    EXPECT_EQ(save.limit, legacy::toDouble(shown));
}

TEST_F(OvertimeSaveTest, WeeklyRowsAndResultsNeverComputed)
{
    // A tracker loaded without being shown: no painting, so no results.
    OvertimeStore store;
    store.OTEarned = 20;
    store.OTLimit = 2340;
    store.OTAvailable = -3.25f;
    store.OTAmount[51] = "7.25";
    store.OTDate[51] = "12/30/2005";
    OvertimeTexts texts;
    Form_Load(store, texts, kWeekly);
    ASSERT_EQ(texts.lbMax, "");

    // With empty captions, takeForSettings takes the limit and available from the store as they
    // are, including the negative available.
    const OvertimeForSettings save = takeForSettings(store, texts, kWeekly);
    EXPECT_EQ(save.limit, 2340);
    EXPECT_EQ(save.available, -3.25);

    ProfileSettings profile;
    const auto use = at(".use");
    wdtest::saveFile(userSettingsFileBytes(use, profile, store, save.annualSalary, save.approvedPercent, save.limit,
                                           save.available));
    // The second line is the salary of 15600 that Form_Load put in the box, followed by percentage
    // 0 and rate 0.
    EXPECT_EQ(firstTwoLines(wdtest::slurp(use)),
              "20,2340,-3.25\r\n"
              "15600,0,0\r\n");

    const auto ovw = at(".ovw");
    wdtest::saveFile(overtimeFileBytes(ovw, save.dates, save.amounts, save.rows));
    // A weekly file holds all 52 rows: 51 empty ones and then row 51.
    EXPECT_EQ(wdtest::slurp(ovw), emptyRows(51) + "\"12/30/2005\"\r\n7.25\r\n");
}

TEST_F(OvertimeSaveTest, ABoxBeyondADoubleStopsTheSaveBeforeAnythingChanges)
{
    OvertimeStore store = earlierStore();
    // 1 followed by 400 zeros is beyond a double, about 1.8E308.
    OvertimeTexts texts = boxes("15600", "15", {"1" + std::string(400, '0')});
    // Row 1 is empty and row 0 has a typed date, so any zero-filling or copying before the throw
    // would show in the comparisons below.
    texts.txtOT[1] = "";
    texts.Text1[0] = "typed";
    const OvertimeTexts before = texts;
    // takeForSettings throws legacy::OverflowError while reading the amounts, before it changes
    // either the boxes or the store.
    EXPECT_THROW(takeForSettings(store, texts, kWeekly), legacy::OverflowError);
    EXPECT_EQ(texts, before);
    EXPECT_TRUE(sameStore(store, earlierStore()));
}

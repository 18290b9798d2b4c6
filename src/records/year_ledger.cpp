/*
 * Moves numbers between the ledger grid's texts and the year store and recomputes the totals.
 * Update parses the cell and box texts into the store. AddAnnual sums the store into the totals
 * and formats them back into the totals boxes, and UpdateAndAdd chains the two. PasteMe, DeleteRow
 * and ClearAll edit copies of the store and screen through editThenRecompute, which runs
 * UpdateAndAdd and commits only when every step succeeds. Tables of member pointers pair each row
 * column with its total or box, so one loop handles every column.
 */
#include "records/year_ledger.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "legacy/numerics.h"

namespace wagedesk::payrecords {

namespace {

using legacy::Currency;

using legacy::toSingle;

// The value of a cell or box text, in single precision.
float valueOf(const std::string &text) { return toSingle(legacy::val(text)); }
// Currency::fromDouble throws OverflowError for a value beyond its range, and Update turns that
// into false.
Currency fixedValueOf(const std::string &text) { return Currency::fromDouble(legacy::val(text)); }

// The running single total is kept at seven significant digits: the sum
// goes through its text after every addition.
float addSingle(float total, float value)
{
    // With seven-digit rounding, 1234567 + 0.4 gives the float 1234567.375, whose text is
    // "1234567", so the total stays 1234567.
    const float sum = total + value;
    return legacy::toFloat(legacy::floatToText(sum));
}

// The fixed-point sum is exact; its trip through text keeps 15 digits.
Currency addFixed(Currency total, float value)
{
    // A sum beyond the Currency range throws OverflowError here, and AddAnnual turns that into
    // false.
    const Currency sum = total + Currency::fromDouble(value);
    return Currency::fromDouble(legacy::toDouble(legacy::doubleToText(sum.toDouble())));
}

// A label text that is a number (thousands separators allowed) in the
// ledger's pattern; any other text as it stands.
std::string reformat(const std::string &text) { return legacy::formatText(text, kLedgerPattern); }

// The amount a label shows, rounded to cents; 0 for a text that is none.
float centsOf(const std::string &text)
{
    double value = 0;
    try {
        value = legacy::toDouble(text);
    } catch (const legacy::NumberFormatError &) {
        // A text that is not a number, such as an empty label, counts as 0 instead of failing the
        // paste.
        return 0;
    }
    // Formats the value with the ledger pattern and reads it back, which rounds it to two
    // decimals.
    return legacy::toFloat(legacy::format(value, kLedgerPattern));
}

// Pairs a row column with its single-precision total, so AddAnnual can handle every column in one
// loop.
struct SingleTotal {
    float YearRow::*value;
    float YearTotals::*total;
};
// The eleven single columns are summed with seven-digit rounding. SDI, SUI and cafeteria are not
// in this table; sumUnstoredTotals sums them.
constexpr std::array<SingleTotal, 11> kSingleTotals{{
    {&YearRow::Fed, &YearTotals::TotFed},
    {&YearRow::SS, &YearTotals::TotSS},
    {&YearRow::Medi, &YearTotals::TotMedi},
    {&YearRow::State, &YearTotals::TotState},
    {&YearRow::City, &YearTotals::TotCity},
    {&YearRow::Muni, &YearTotals::TotMuni},
    {&YearRow::Bond, &YearTotals::TotBond},
    {&YearRow::Dues, &YearTotals::TotDues},
    {&YearRow::Pen, &YearTotals::TotPen},
    {&YearRow::Misc, &YearTotals::TotMisc},
    {&YearRow::Kplan, &YearTotals::TotKplan},
}};

struct FixedTotal {
    float YearRow::*value;
    Currency YearTotals::*total;
};
// Overtime, tips, gross and net, summed in Currency over the active rows.
constexpr std::array<FixedTotal, 4> kFixedTotals{{
    {&YearRow::OT, &YearTotals::TotOT},
    {&YearRow::Tips, &YearTotals::TotTips},
    {&YearRow::Gross, &YearTotals::TotGross},
    {&YearRow::Net, &YearTotals::TotNet},
}};

// The boxes Update takes in, with their totals.
struct SingleBox {
    std::string YearTotBoxes::*box;
    float YearTotals::*total;
};
constexpr std::array<SingleBox, 11> kSingleBoxes{{
    {&YearTotBoxes::txtTotFed, &YearTotals::TotFed},
    {&YearTotBoxes::txtTotSS, &YearTotals::TotSS},
    {&YearTotBoxes::txtTotMedi, &YearTotals::TotMedi},
    {&YearTotBoxes::txtTotState, &YearTotals::TotState},
    {&YearTotBoxes::txtTotCity, &YearTotals::TotCity},
    {&YearTotBoxes::txtTotMuni, &YearTotals::TotMuni},
    {&YearTotBoxes::txtTotBond, &YearTotals::TotBond},
    {&YearTotBoxes::txtTotDues, &YearTotals::TotDues},
    {&YearTotBoxes::txtTotPen, &YearTotals::TotPen},
    {&YearTotBoxes::txtTotMisc, &YearTotals::TotMisc},
    {&YearTotBoxes::txtTotKplan, &YearTotals::TotKplan},
}};

struct FixedBox {
    std::string YearTotBoxes::*box;
    Currency YearTotals::*total;
};
// These boxes are read through fixedValueOf, so a box beyond the Currency range makes Update fail.
constexpr std::array<FixedBox, 4> kFixedBoxes{{
    {&YearTotBoxes::txtTotOT, &YearTotals::TotOT},
    {&YearTotBoxes::txtTotTips, &YearTotals::TotTips},
    {&YearTotBoxes::txtTotNet, &YearTotals::TotGross},
    {&YearTotBoxes::txtTotGross, &YearTotals::TotNet},
}};

// Guards indexing into the 52-element arrays only. It does not check the frequency, so rows 26 to
// 51 pass under bi-weekly pay.
void checkRow(int row)
{
    if (row < 0 || row >= kYearRows)
        throw std::out_of_range("year-to-date row " + std::to_string(row) + " is not 0 to 51");
}

void setRowCells(YearCells &cells, const std::string &text)
{
    // The date cell is cleared too, so a deleted row's date becomes "0".
    cells.txtDate = text;
    for (const AmountColumn &c : kAmountColumns)
        cells.*c.cell = text;
}

// Runs `edit` on copies of the store and the screen and keeps both only
// when the recomputation after it succeeds.
template <typename Edit>
bool editThenRecompute(YearLedger &ledger, YearScreen &screen, PayFrequency frequency, Edit edit)
{
    YearLedger nextLedger = ledger;
    YearScreen nextScreen = screen;
    try {
        edit(nextLedger, nextScreen);
    } catch (const legacy::OverflowError &) {
        return false;
    }
    // UpdateAndAdd parses the edited texts back into the copied store before it recomputes the
    // totals.
    if (!UpdateAndAdd(nextLedger, nextScreen, frequency))
        return false;
    ledger = std::move(nextLedger);
    screen = std::move(nextScreen);
    return true;
}

}  // namespace

bool AddAnnual(YearLedger &ledger, YearScreen &screen, std::int16_t weeklyPay)
{
    // The sums go into a copy of the totals, so a failure leaves the ledger and the screen
    // untouched.
    YearTotals t = ledger.totals;
    try {
        for (const SingleTotal &c : kSingleTotals)
            t.*c.total = 0;
        for (const FixedTotal &c : kFixedTotals)
            t.*c.total = Currency();
        // Only the active rows count toward these fifteen totals; under bi-weekly pay, rows 26 to
        // 51 are skipped.
        const int rows = activeRows(weeklyPay);
        for (int i = 0; i < rows; ++i) {
            const YearRow &row = ledger.rows[i];
            for (const SingleTotal &c : kSingleTotals)
                t.*c.total = addSingle(t.*c.total, row.*c.value);
            for (const FixedTotal &c : kFixedTotals)
                t.*c.total = addFixed(t.*c.total, row.*c.value);
        }
    } catch (const legacy::OverflowError &) {
        return false;
    }
    // The three unstored totals are summed afterwards over all 52 rows, and they can still fail
    // the whole call.
    if (!sumUnstoredTotals(ledger.rows, t))
        return false;
    ledger.totals = t;
    // The totals boxes are rewritten only after every sum has succeeded.
    screen.totals = formattedTotals(t);
    return true;
}

bool sumUnstoredTotals(const std::array<YearRow, kYearRows> &rows, YearTotals &totals)
{
    // SDI, SUI and cafeteria have no cells, so every entry counts,
    // whatever the frequency, in plain single arithmetic.
    float sdi = 0, sui = 0, cafe = 0;
    // Plain float addition with no text rounding, unlike addSingle.
    for (const YearRow &row : rows) {
        sdi += row.SDI;
        sui += row.SUI;
        cafe += row.Cafe;
    }
    // A sum that overflows to infinity means failure; the three totals are assigned only after all
    // of them pass this check.
    if (!std::isfinite(sdi) || !std::isfinite(sui) || !std::isfinite(cafe))
        return false;
    totals.TotSDI = sdi;
    totals.TotSUI = sui;
    totals.TotCafe = cafe;
    return true;
}

bool Update(YearLedger &ledger, const YearScreen &screen, bool optWeek)
{
    YearLedger next = ledger;
    try {
        // The row count here comes from optWeek, not from WeeklyPay, so it can differ from the
        // rows that AddAnnual sums.
        const int rows = optWeek ? 52 : 26;
        for (int i = 0; i < rows; ++i) {
            const YearCells &cells = screen.rows[i];
            YearRow &row = next.rows[i];
            row.Date = cells.txtDate;
            for (const AmountColumn &c : kAmountColumns)
                row.*c.value = valueOf(cells.*c.cell);
        }
        // When Update is called through UpdateAndAdd, AddAnnual then overwrites every total read
        // from the boxes with sums of the rows.
        for (const SingleBox &b : kSingleBoxes)
            next.totals.*b.total = valueOf(screen.totals.*b.box);
        for (const FixedBox &b : kFixedBoxes)
            next.totals.*b.total = fixedValueOf(screen.totals.*b.box);
    } catch (const legacy::OverflowError &) {
        return false;
    }
    ledger = std::move(next);
    return true;
}

bool UpdateAndAdd(YearLedger &ledger, YearScreen &screen, PayFrequency frequency)
{
    YearLedger next = ledger;
    // Update takes the row count from optWeek, while AddAnnual takes it from WeeklyPay.
    if (!Update(next, screen, frequency.optWeek))
        return false;
    // AddAnnual writes the screen only when it succeeds.
    if (!AddAnnual(next, screen, frequency.WeeklyPay))
        return false;
    ledger = std::move(next);
    return true;
}

bool PasteMe(YearLedger &ledger, YearScreen &screen, int row, const PastePeriod &period, PayFrequency frequency)
{
    // The row is checked before any copy is made, so a bad row throws instead of returning false.
    checkRow(row);
    return editThenRecompute(ledger, screen, frequency, [&](YearLedger &l, YearScreen &s) {
        static constexpr std::array<std::string YearCells::*, 11> kLabelCells{
            &YearCells::txtFed,  &YearCells::txtSS,   &YearCells::txtMedi, &YearCells::txtState,
            &YearCells::txtCity, &YearCells::txtMuni, &YearCells::txtBond, &YearCells::txtDues,
            &YearCells::txtPen,  &YearCells::txtMisc, &YearCells::txtKplan};
        YearCells &cells = s.rows[row];
        cells.txtDate = period.txtWeek;
        // lbTaxDed indexes 0 to 10 line up with kLabelCells in the same order, federal through K
        // plan.
        for (std::size_t k = 0; k < kLabelCells.size(); ++k)
            cells.*kLabelCells[k] = reformat(period.lbTaxDed[k]);
        cells.txtOT = legacy::format(period.TotalOt, kLedgerPattern);
        cells.txtTips = legacy::format(period.TotalTips, kLedgerPattern);
        cells.txtNet = legacy::format(period.GrossPay, kLedgerPattern);
        cells.txtGross = legacy::format(period.NetPay, kLedgerPattern);
        YearRow &stored = l.rows[row];
        // SDI, SUI and cafeteria have no cells, so they go straight into the copied store row;
        // Update leaves them alone afterwards.
        stored.SDI = centsOf(period.lbSDI);
        stored.SUI = centsOf(period.lbSUI);
        stored.Cafe = centsOf(period.lbCafe);
    });
}

bool DeleteRow(YearLedger &ledger, YearScreen &screen, int row, PayFrequency frequency)
{
    checkRow(row);
    return editThenRecompute(ledger, screen, frequency, [&](YearLedger &l, YearScreen &s) {
        setRowCells(s.rows[row], "0");
        // These entries are zeroed in the store because the cells cleared above do not cover them.
        l.rows[row].SDI = l.rows[row].SUI = l.rows[row].Cafe = 0;
    });
}

bool ClearAll(YearLedger &ledger, YearScreen &screen, PayFrequency frequency)
{
    return editThenRecompute(ledger, screen, frequency, [&](YearLedger &l, YearScreen &s) {
        // Cells are cleared only for the WeeklyPay rows, but the store entries below are cleared
        // in all 52 rows.
        const int rows = activeRows(frequency.WeeklyPay);
        for (int i = 0; i < rows; ++i)
            setRowCells(s.rows[i], "0");
        l.totals.TotSDI = l.totals.TotSUI = l.totals.TotCafe = 0;
        l.totals.TotTips = Currency();
        // With every entry zeroed, the sums that UpdateAndAdd recomputes for SDI, SUI and
        // cafeteria come out as 0.
        for (YearRow &r : l.rows)
            r.SDI = r.SUI = r.Cafe = 0;
        s.totals.txtTotSdi = s.totals.txtTotSui = s.totals.txtTotCafe = s.totals.txtTotTips = "0";
    });
}

}  // namespace wagedesk::payrecords

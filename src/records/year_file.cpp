/*
 * Serializes the year ledger to its sequential file and back, and builds the ledger's load and
 * save steps on top of that. yearFileBytes writes four records for each active row, then three
 * records of totals. readYearFile reads the same layout into a copy of the ledger and commits only
 * at the end, so a thrown FileError leaves the caller's ledger untouched. LoadYearToDate
 * recomputes the totals first, then reads the file; on a read error it empties the ledger and
 * builds a message through problemText. SaveAnnual recomputes on copies and commits them only
 * after the write callback returns.
 */
#include "records/year_file.h"

#include <array>
#include <utility>

#include "core/profile_files.h"
#include "legacy/durable.h"
#include "legacy/numerics.h"
#include "legacy/seqfile.h"
#include "records/year_ledger.h"

namespace wagedesk::payrecords {

namespace {

using legacy::Currency;

// The value of a grid cell as the file takes it.
double cellValue(const std::string &text) { return legacy::val(text); }

// A single total is stored as the number its seven-digit text denotes,
// written as a double (plain digits up to fifteen).
double storedSingle(float total) { return legacy::toDouble(legacy::floatToText(total)); }

// Reads the next number as fixed point; a value beyond the Currency range is reported through the
// reader's damaged call rather than escaping as an overflow.
Currency fixedItem(legacy::SeqReader &r)
{
    const double value = r.number();
    try {
        return Currency::fromDouble(value);
    } catch (const legacy::OverflowError &) {
        r.damaged("a total is beyond the range of the currency type");
    }
}

// Builds the window's message for a failed read. Only a format error keeps a copy of the file
// through keepCopyOf; an access error gives just the file's name and the error text.
std::string problemText(const std::filesystem::path &file, const legacy::FileError &error)
{
    const std::string name = "The year-to-date file \"" + file.filename().string() + "\"";
    if (!dynamic_cast<const legacy::FileFormatError *>(&error))
        return name + " is damaged or incomplete and was not read.\r\n" + error.what() + "\r\nThe ledger starts empty.";
    const DamagedCopy copy = keepCopyOf(file);
    // Too large or unreadable: the copy's line says why.
    if (copy.leftAsItIs)
        return name + " was not read.\r\n" + copyLine(copy) + "\r\nThe ledger starts empty.";
    return name + " is damaged or incomplete and was not read.\r\n" + error.what() +
           "\r\nThe ledger starts empty.\r\n" + copyLine(copy);
}

}  // namespace

std::string yearFileName(const std::string &currentUser, std::int16_t weeklyPay)
{
    // Only the stored True value picks the weekly extension; any other value, 0 included, gives
    // the bi-weekly one. For example, user "u1" with -1 gives "u1.yrw".
    return currentUser + (weeklyPay == kTrue ? kYearWeeklyExt : kYearBiWeeklyExt);
}

legacy::FileBytes yearFileBytes(const std::filesystem::path &file, const YearLedger &ledger, const YearScreen &screen,
                                std::int16_t weeklyPay)
{
    legacy::SeqWriter w(file);
    // There is no count in the file, so a file written for one frequency lines up only when it is
    // read with the same one.
    const int rows = activeRows(weeklyPay);
    for (int i = 0; i < rows; ++i) {
        const YearRow &row = ledger.rows[i];
        const YearCells &c = screen.rows[i];
        // The date comes from the store row, but every amount comes from the grid's text, so the
        // cells decide what is saved. The records hold the date and four numbers, then five, five
        // and four numbers, as readYearFile expects.
        w.text(row.Date, "Date, week " + std::to_string(i + 1)).number(cellValue(c.txtFed));
        w.number(cellValue(c.txtSS)).number(cellValue(c.txtMedi)).number(cellValue(c.txtState)).endRecord();
        w.number(cellValue(c.txtCity)).number(cellValue(c.txtMuni)).number(cellValue(c.txtBond));
        w.number(cellValue(c.txtDues)).number(cellValue(c.txtPen)).endRecord();
        w.number(cellValue(c.txtMisc)).number(cellValue(c.txtKplan)).number(cellValue(c.txtOT));
        w.number(cellValue(c.txtNet)).number(cellValue(c.txtGross)).endRecord();
        // SDI, SUI and cafeteria have no grid cells, so their values are taken from the store row.
        w.number(row.SDI).number(row.SUI).number(row.Cafe).number(cellValue(c.txtTips)).endRecord();
    }
    const YearTotals &t = ledger.totals;
    // A single total goes through storedSingle, so a float of 1234.5670166 is written as 1234.567
    // and not as its full binary value.
    w.number(storedSingle(t.TotFed)).number(storedSingle(t.TotSS)).number(storedSingle(t.TotMedi));
    w.number(storedSingle(t.TotState)).number(storedSingle(t.TotCity)).endRecord();
    w.number(storedSingle(t.TotMuni)).number(storedSingle(t.TotBond)).number(storedSingle(t.TotDues));
    w.number(storedSingle(t.TotPen)).number(storedSingle(t.TotMisc)).endRecord();
    // From overtime on, the totals are Currency values written as doubles; TotKplan is still a
    // single.
    w.number(storedSingle(t.TotKplan)).number(t.TotOT.toDouble()).number(t.TotGross.toDouble());
    w.number(t.TotNet.toDouble()).number(t.TotTips.toDouble()).endRecord();
    return w.finished();
}

void readYearFile(const std::filesystem::path &file, YearLedger &ledger, std::int16_t weeklyPay)
{
    legacy::SeqReader r(file);
    // Rows past the active count keep the copy's values, and the copy replaces the ledger only
    // after every read succeeds.
    YearLedger next = ledger;
    const int rows = activeRows(weeklyPay);
    for (int i = 0; i < rows; ++i) {
        YearRow &row = next.rows[i];
        // The lines as the writer ends them: the date and four figures,
        // five, five, four.
        r.line(5);
        row.Date = r.text();
        for (float *v : {&row.Fed, &row.SS, &row.Medi, &row.State})
            *v = r.numberF();
        r.line(5);
        for (float *v : {&row.City, &row.Muni, &row.Bond, &row.Dues, &row.Pen})
            *v = r.numberF();
        r.line(5);
        for (float *v : {&row.Misc, &row.Kplan, &row.OT, &row.Gross, &row.Net})
            *v = r.numberF();
        r.line(4);
        for (float *v : {&row.SDI, &row.SUI, &row.Cafe, &row.Tips})
            *v = r.numberF();
    }
    YearTotals &t = next.totals;
    // No line stores these three totals: they are the rows' sums, so a year
    // just read counts its cafeteria plan as its gross.
    if (!sumUnstoredTotals(next.rows, t))
        r.damaged("the SDI, SUI or cafeteria amounts add up beyond the range of a single");
    r.line(5);
    for (float *v : {&t.TotFed, &t.TotSS, &t.TotMedi, &t.TotState, &t.TotCity})
        *v = r.numberF();
    r.line(5);
    for (float *v : {&t.TotMuni, &t.TotBond, &t.TotDues, &t.TotPen, &t.TotMisc})
        *v = r.numberF();
    r.line(5);
    // TotKplan shares a record with four fixed-point totals, which go through fixedItem so that
    // their range is checked.
    t.TotKplan = r.numberF();
    t.TotOT = fixedItem(r);
    t.TotGross = fixedItem(r);
    t.TotNet = fixedItem(r);
    t.TotTips = fixedItem(r);
    // Runs before the commit, so a failure here also leaves the ledger unchanged.
    r.end();
    ledger = std::move(next);
}

LoadResult LoadYearToDate(YearLedger &ledger, YearScreen &screen, const std::filesystem::path &file,
                          std::int16_t weeklyPay)
{
    LoadResult result;
    // A failed recomputation is only recorded, and the load still goes on to read the file.
    result.totalsFailed = !AddAnnual(ledger, screen, weeklyPay);
    if (legacy::fileToRead(file)) {
        try {
            readYearFile(file, ledger, weeklyPay);
            result.read = true;
        } catch (const legacy::FileError &error) {
            result.fileProblem = problemText(file, error);
            // After a failed read, the ledger is reset to empty rather than kept as it was
            // recomputed.
            ledger = YearLedger{};
        }
    }
    const int rows = activeRows(weeklyPay);
    // After the read the grid rows get the store's plain texts, but screen.totals still holds the
    // AddAnnual result from before the read.
    for (int i = 0; i < rows; ++i)
        screen.rows[i] = plainCells(ledger.rows[i]);
    return result;
}

LoadResult fillBoxes(YearLedger &ledger, YearScreen &screen, const std::filesystem::path &file, std::int16_t weeklyPay)
{
    // Overwrites the plain texts just written by LoadYearToDate with formatted ones, for the same
    // active rows.
    LoadResult result = LoadYearToDate(ledger, screen, file, weeklyPay);
    const int rows = activeRows(weeklyPay);
    for (int i = 0; i < rows; ++i)
        screen.rows[i] = formattedCells(ledger.rows[i]);
    return result;
}

bool SaveAnnual(YearLedger &ledger, YearScreen &screen, const std::filesystem::path &file, std::int16_t weeklyPay,
                const std::function<void(legacy::FileBytes)> &write)
{
    // The recomputation and the byte build run on copies; the ledger and screen are replaced only
    // after write returns.
    YearLedger next = ledger;
    YearScreen shown = screen;
    if (!AddAnnual(next, shown, weeklyPay))
        return false;
    try {
        write(yearFileBytes(file, next, shown, weeklyPay));
    } catch (const legacy::OverflowError &) {
        // The OverflowError comes from yearFileBytes before write is called, so nothing has been
        // written.
        return false;
    }
    ledger = std::move(next);
    screen = std::move(shown);
    return true;
}

}  // namespace wagedesk::payrecords

/*
 * Writes and reads a profile's state, city and non-resident table files as lines of items, and
 * keeps a run-wide record of which files their last reading found damaged. Writers end each record
 * themselves; readers go through TableReader, which declares each line's item count before taking
 * its items and turns a value that cannot be held into a FileFormatError. The read…File functions
 * read into copies seeded with built-in values, drop everything the file gave when it proves
 * damaged, and hand the copy back unless the file was missing. readWithBuiltIns notes each outcome
 * in damagedFiles(), which damageFound and anyDamageFound consult by absolute path.
 */
#include "tables/table_files.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <variant>

#include "core/profile_files.h"
#include "legacy/durable.h"
#include "legacy/numerics.h"
#include "tables/table_defaults.h"

namespace wagedesk::tables {

std::string stateTableFileName(std::string_view user) { return std::string(user) + ".sta"; }
std::string cityTableFileName(std::string_view user) { return std::string(user) + ".cti"; }
std::string nonResidentTableFileName(std::string_view user) { return std::string(user) + ".nci"; }

std::array<std::string, 4> corruptedFileLines(std::string_view fileName)
{
    return {"You have corupted a file.", "Find file,", std::string(fileName), "and delete it."};
}

std::string damageLineText(const legacy::FileFormatError &damage)
{
    if (damage.line() == 0)
        return {};
    return "The damage is in line " + std::to_string(damage.line()) + ".";
}

namespace {

// Items as the table files need them. A number item that is not a number
// (or is empty) reads 0, as the files were always read; what cannot be held
// by its variable, or a switch a check box cannot show, is a damaged file.
class TableReader {
public:
    explicit TableReader(legacy::SeqReader &in) : in_(in) {}

    // A double item is taken as is, a boolean true reads -1 and false 0, and text is converted:
    // "12.5" gives 12.5, "abc" gives 0, and a text too large for a double is damage.
    double number()
    {
        const legacy::Variant item = in_.variant();
        if (const double *v = std::get_if<double>(&item))
            return *v;
        if (const bool *b = std::get_if<bool>(&item))
            return *b ? -1 : 0;
        const std::string *text = std::get_if<std::string>(&item);
        if (!text)
            return 0;  // empty item
        double v = 0;
        try {
            v = legacy::toDouble(*text);  // a quoted number still counts
        } catch (const legacy::NumberFormatError &) {
            return 0;
        } catch (const legacy::OverflowError &) {
            // damaged() never returns, so the return below is reached only after a good
            // conversion.
            damaged("number out of range");
        }
        return v;
    }

    // A number beyond the float range, such as 1e40, is damage rather than an infinity.
    float single()
    {
        try {
            return legacy::toSingle(number());
        } catch (const legacy::OverflowError &) {
            damaged("number out of range");
        }
    }

    // A value beyond 16 bits, such as 40000, is damage.
    std::int16_t integer()
    {
        try {
            return legacy::toInt16(number());
        } catch (const legacy::OverflowError &) {
            damaged("integer out of range");
        }
    }

    // A check box value: 0, 1 or 2 (grayed).
    std::int16_t flag()
    {
        // A boolean true item reads -1 and so fails this check.
        const std::int16_t v = integer();
        if (v < 0 || v > 2)
            damaged("switch value out of range");
        return v;
    }

    std::string text() { return in_.text(); }

    // Same order as writeRow writes them: minimum, amount, percentage.
    void row(BracketRow &r)
    {
        r.minimum = single();
        r.amount = single();
        r.percentage = single();
    }

    [[noreturn]] void damaged(const std::string &what) const { in_.damaged(what); }

    // The next `items` items make one line of the file.
    void line(std::size_t items) { in_.line(items); }
    // Called after the last line so that any item left over counts as damage.
    void end() { in_.end(); }

private:
    legacy::SeqReader &in_;
};

// Ends no record: the caller ends it after both rows, giving six items a line.
void writeRow(legacy::SeqWriter &out, const BracketRow &r)
{
    out.number(r.minimum).number(r.amount).number(r.percentage);
}

// Lines 1 to 10 (a Single and a Married line each), the switch, then the
// allowance lines: the layout the state and city files share.
void writeTables(legacy::SeqWriter &out, const WithholdingTable &table, std::int16_t noTax,
                 const AllowanceTable &allowance)
{
    // Ten six-item lines, a one-item switch line, then one two-item line per allowance row;
    // readTables must declare exactly these counts in this order.
    for (std::size_t r = 0; r < 10; ++r) {
        writeRow(out, table.single[r]);
        writeRow(out, table.married[r]);
        out.endRecord();
    }
    out.number(noTax).endRecord();
    for (const AllowanceRow &a : allowance)
        out.number(a.single).number(a.married).endRecord();
}

void readTables(TableReader &in, WithholdingTable &table, std::int16_t &noTax, AllowanceTable &allowance)
{
    for (std::size_t r = 0; r < 10; ++r) {
        in.line(6);
        in.row(table.single[r]);
        in.row(table.married[r]);
    }
    in.line(1);
    noTax = in.flag();
    for (AllowanceRow &a : allowance) {
        in.line(2);
        a.single = in.single();
        a.married = in.single();
    }
}

// The caller gets the bytes from finished(); write must emit every record before it returns.
template <class Write> legacy::FileBytes bytesOf(const std::filesystem::path &file, Write write)
{
    legacy::SeqWriter out(file);
    write(out);
    return out.finished();
}

}  // namespace

// Only a failed fileToRead or a FileAccessError gives nothing; any other exception from opening,
// such as FileFormatError, reaches the caller.
std::optional<legacy::SeqReader> openTableFile(const std::filesystem::path &file)
{
    if (!legacy::fileToRead(file))
        return std::nullopt;
    try {
        return legacy::SeqReader(file);
    } catch (const legacy::FileAccessError &) {
        return std::nullopt;
    }
}

void writeStateTable(legacy::SeqWriter &out, const StateSettings &s, const ProfileSettings &p)
{
    writeTables(out, s.StateTable, s.NoStateTax, s.StateAllowance);
    // The first record holds nine items (four rates and bases, the adjustment, two base switches,
    // two profile switches), matching the nine-item line readStateTable declares.
    out.number(s.SDIPercent).number(s.SUIPercent).number(s.SDIWageBase).number(s.SUIWageBase);
    out.number(s.StateAdjust).number(s.SDIUseBase).number(s.SUIUseBase);
    out.number(p.SSMediExempt).number(p.SpecialAlabama).endRecord();
    // The second record holds eleven items, matching the eleven-item line read back.
    out.number(s.SpecialAriz).number(s.SpecialLouis).number(s.SpecialIowa);
    out.number(p.StateExemptions).text(p.StateStatus).number(p.FedExempt).number(p.FedAdditional);
    out.number(s.SpecialMass).number(s.SpecialOregon).number(s.SpecialKentucky).number(s.SpecialMissouri);
    out.endRecord();
}

void readStateTable(legacy::SeqReader &reader, StateSettings &s, ProfileSettings &p)
{
    TableReader in(reader);
    readTables(in, s.StateTable, s.NoStateTax, s.StateAllowance);
    in.line(9);
    s.SDIPercent = in.single();
    s.SUIPercent = in.single();
    s.SDIWageBase = in.single();
    s.SUIWageBase = in.single();
    s.StateAdjust = in.single();
    s.SDIUseBase = in.flag();
    s.SUIUseBase = in.flag();
    p.SSMediExempt = in.flag();
    p.SpecialAlabama = in.flag();
    in.line(11);
    s.SpecialAriz = in.flag();
    s.SpecialLouis = in.flag();
    s.SpecialIowa = in.flag();
    // Read as a plain integer first, because its allowed range is 0 to 9 rather than a switch's 0
    // to 2.
    const std::int16_t exemptions = in.integer();
    // The count indexes the allowance tables and picks a list entry.
    if (exemptions < 0 || exemptions > 9)
        in.damaged("state exemption count out of range");
    p.StateExemptions = exemptions;
    p.StateStatus = filingStatus(in.text(), true);
    p.FedExempt = in.flag();
    p.FedAdditional = in.single();
    s.SpecialMass = in.flag();
    s.SpecialOregon = in.flag();
    s.SpecialKentucky = in.flag();
    s.SpecialMissouri = in.flag();
    in.end();
}

void writeCityTable(legacy::SeqWriter &out, const StateSettings &s)
{
    writeTables(out, s.CityTable, s.NoLocalTax, s.CityAllowance);
}

void readCityTable(legacy::SeqReader &reader, StateSettings &s)
{
    TableReader in(reader);
    readTables(in, s.CityTable, s.NoLocalTax, s.CityAllowance);
    in.end();
}

void writeNonResidentTable(legacy::SeqWriter &out, const NonResidentTable &t)
{
    // weekly is indexed by the same i as biWeekly, so it must hold at least as many rows; each
    // line carries four items.
    for (std::size_t i = 0; i < t.biWeekly.size(); ++i) {
        out.number(t.biWeekly[i].minimum).number(t.biWeekly[i].subtract);
        out.number(t.weekly[i].minimum).number(t.weekly[i].subtract).endRecord();
    }
    out.number(t.percentage).endRecord();
}

void readNonResidentTable(legacy::SeqReader &reader, NonResidentTable &t)
{
    TableReader in(reader);
    for (std::size_t i = 0; i < t.biWeekly.size(); ++i) {
        in.line(4);
        t.biWeekly[i].minimum = in.single();
        t.biWeekly[i].subtract = in.single();
        t.weekly[i].minimum = in.single();
        t.weekly[i].subtract = in.single();
    }
    in.line(1);
    t.percentage = in.single();
    in.end();
}

namespace {

// The table files found damaged by their last reading.
std::map<std::filesystem::path, legacy::FileFormatError> &damagedFiles()
{
    // One map for the whole run, keyed by absolute path, so a name seen from two folders gives two
    // entries.
    static std::map<std::filesystem::path, legacy::FileFormatError> files;
    return files;
}

void noteReading(const std::filesystem::path &file, const legacy::FileFormatError *damage)
{
    auto &files = damagedFiles();
    // insert_or_assign replaces damage noted by an earlier reading of the same file.
    if (damage)
        files.insert_or_assign(legacy::absoluteOf(file), *damage);
    else if (!files.empty())  // the common case asks nothing of the file system
        files.erase(legacy::absoluteOf(file));
}

// Missing and Whole clear the file's entry, Damaged records it; only FileFormatError is caught, so
// any other exception leaves the record unchanged.
template <class Read> FileRead readWithBuiltIns(const std::filesystem::path &file, Read read)
{
    try {
        std::optional<legacy::SeqReader> in = openTableFile(file);
        if (!in) {
            noteReading(file, nullptr);
            return FileRead::Missing;
        }
        read(*in);
    } catch (const legacy::FileFormatError &e) {
        // Also a file too large to be one.
        noteReading(file, &e);
        return FileRead::Damaged;
    }
    noteReading(file, nullptr);
    return FileRead::Whole;
}

}  // namespace

FileRead readStateTableFile(const std::filesystem::path &file, StateSettings &settings, ProfileSettings &profile)
{
    // Copies, so the caller's settings change only once the outcome is known; the built-ins go in
    // first so that a whole file's items overwrite them.
    StateSettings s = settings;
    ProfileSettings p = profile;
    builtInStateFileItems(s, p);
    const FileRead read = readWithBuiltIns(file, [&](legacy::SeqReader &in) { readStateTable(in, s, p); });
    if (read == FileRead::Damaged) {
        // What it gave before the damage is let go too.
        s = settings;
        p = profile;
        builtInStateFileItems(s, p);
    }
    // A missing file leaves the caller's values untouched; a whole file gives its items, a damaged
    // one the built-ins.
    if (read != FileRead::Missing) {
        settings = s;
        profile = p;
    }
    return read;
}

FileRead readCityTableFile(const std::filesystem::path &file, StateSettings &settings)
{
    StateSettings s = settings;
    builtInCityFileItems(s);
    const FileRead read = readWithBuiltIns(file, [&](legacy::SeqReader &in) { readCityTable(in, s); });
    if (read == FileRead::Damaged) {
        s = settings;
        builtInCityFileItems(s);
    }
    if (read != FileRead::Missing)
        settings = s;
    return read;
}

FileRead readNonResidentTableFile(const std::filesystem::path &file, NonResidentTable &table)
{
    // Starts from the built-in table rather than the caller's, since the file holds every item of
    // the table.
    NonResidentTable t = nonResidentTable(kNonResidentTexts);
    const FileRead read = readWithBuiltIns(file, [&](legacy::SeqReader &in) { readNonResidentTable(in, t); });
    if (read == FileRead::Damaged)
        t = nonResidentTable(kNonResidentTexts);
    if (read != FileRead::Missing)
        table = t;
    return read;
}

bool anyDamageFound() { return !damagedFiles().empty(); }

std::optional<legacy::FileFormatError> damageFound(const std::filesystem::path &file)
{
    const auto &files = damagedFiles();
    // An empty map answers without asking the file system for the absolute path.
    if (files.empty())
        return std::nullopt;
    const auto found = files.find(legacy::absoluteOf(file));
    if (found == files.end())
        return std::nullopt;
    return found->second;
}

legacy::FileBytes stateTableFileBytes(const std::filesystem::path &file, const StateSettings &settings,
                                      const ProfileSettings &profile)
{
    return bytesOf(file, [&](legacy::SeqWriter &out) { writeStateTable(out, settings, profile); });
}

legacy::FileBytes cityTableFileBytes(const std::filesystem::path &file, const StateSettings &settings)
{
    return bytesOf(file, [&](legacy::SeqWriter &out) { writeCityTable(out, settings); });
}

legacy::FileBytes nonResidentTableFileBytes(const std::filesystem::path &file, const NonResidentTable &table)
{
    return bytesOf(file, [&](legacy::SeqWriter &out) { writeNonResidentTable(out, table); });
}

}  // namespace wagedesk::tables

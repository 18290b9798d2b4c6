#include "core/federal.h"

#include <system_error>

#include "legacy/durable.h"
#include "legacy/numerics.h"
#include "legacy/resolved_read.h"
#include "legacy/seqfile.h"

namespace wagedesk {

namespace {

// A block's 28 cells on their six lines: the first bracket's four (Over,
// NotOver, ExcessOver, Rate), five for each of the next four, then the
// last bracket's four (Over, ExcessOver, Rate, Plus).
void readTable(legacy::SeqReader &in, FederalBracketTable &table)
{
    std::size_t cell = 1;
    for (std::size_t items : {4, 5, 5, 5, 5, 4}) {
        in.line(items);
        for (std::size_t i = 0; i < items; ++i)
            table[cell++] = in.numberF();
    }
}

// A bracket's amount, worked in double and stored as a 32-bit float.
float bracketTax(float wages, float excessOver, float rate, float plus)
{
    return legacy::toSingle((static_cast<double>(wages) - excessOver) * rate + plus);
}

}  // namespace

FederalTables readFederalFile(const std::filesystem::path &file)
{
    legacy::SeqReader in(file);
    return readFederalFile(in);
}

FederalTables readFederalFile(legacy::SeqReader &in)
{
    FederalTables t;
    try {
        for (FederalBracketTable *table : {&t.FedSingleBi, &t.FedSingleWk, &t.FedMarriedBi, &t.FedMarriedWk}) {
            readTable(in, *table);
            in.line(1).skip();  // the heading of the next block
        }
        // The twenty allowances three a line, the version after the last two.
        for (std::size_t i = 0; i < t.FedAllowance.size(); ++i) {
            if (i % 3 == 0)
                in.line(3);
            t.FedAllowance[i] = in.numberF();
        }
        t.TaxVersion = in.text();
        in.end();
    } catch (const legacy::OverflowError &e) {
        // A number too large for its cell is as damaged as a missing one.
        in.damaged(e.what());
    } catch (const legacy::NumberFormatError &e) {
        in.damaged(e.what());
    }
    return t;
}

std::optional<FederalFile> findFederalFile(const std::filesystem::path &programFolder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path here(kFederalFileName);
    // The folder's own links are followed only inside it; what lies at the
    // end is looked at, never opened.
    if (fs::exists(fs::symlink_status(here, ec)) && !legacy::leadsOutside(here) &&
        fs::is_regular_file(fs::status(here, ec))) {
        const fs::path absolute = fs::absolute(here, ec);
        return FederalFile{ec ? here : absolute, false};
    }
    const fs::path beside = programFolder / kFederalFileName;
    if (!programFolder.empty() && fs::exists(fs::status(beside, ec)))
        return FederalFile{beside, true};
    return std::nullopt;
}

FederalTables readFederalFile(const FederalFile &file)
{
    if (!file.besideProgram)
        return readFederalFile(file.path);
    legacy::SeqReader in(legacy::readResolved(file.path), file.path);
    return readFederalFile(in);
}

float fedTaxFromTable(const FederalBracketTable &t, float w, float fedTaxBefore)
{
    float tax = fedTaxBefore;
    if (t[1] < w && w <= t[2])
        tax = bracketTax(w, t[3], t[4], 0);
    // Brackets 2 to 5: Over, NotOver, ExcessOver, Rate, Plus from cell 5 on.
    for (std::size_t first = 5; first <= 20; first += 5)
        if (t[first] < w && w <= t[first + 1])
            tax = bracketTax(w, t[first + 2], t[first + 3], t[first + 4]);
    if (w > t[25])
        tax = bracketTax(w, t[26], t[27], t[28]);
    return tax;
}

float GetFedTax(const FederalTables &tables, bool single, bool optBiWeek, bool optWeek, float fedWages,
                float fedTaxBefore)
{
    float tax = fedTaxBefore;
    if (optBiWeek)
        tax = fedTaxFromTable(single ? tables.FedSingleBi : tables.FedMarriedBi, fedWages, tax);
    if (optWeek)
        tax = fedTaxFromTable(single ? tables.FedSingleWk : tables.FedMarriedWk, fedWages, tax);
    return tax;
}

void zeroFederalTables(FederalTables &tables)
{
    for (FederalBracketTable *table :
         {&tables.FedSingleBi, &tables.FedSingleWk, &tables.FedMarriedBi, &tables.FedMarriedWk})
        table->fill(0);
    tables.FedAllowance.fill(0);
}

}  // namespace wagedesk

/*
 * Reads and writes a user's profile as sequential record files: the settings file, the details
 * file, the cafeteria file, the weekly or bi-weekly overtime rows and the pay-period files. Each
 * write function emits records through a SeqWriter, and a matching Bytes function opens a writer
 * for a path and returns what it finished with. Each reader works on copies or locals and stores
 * them only after r.end() succeeds, so a failure part-way leaves the targets as they were.
 * readSettingsFiles reads the four profile files in a fixed order and gathers the damaged ones.
 * The name helpers check a profile name before it becomes a file name.
 */
#include "core/profile_files.h"

#include <algorithm>
#include <stdexcept>

#include "legacy/durable.h"
#include "legacy/numerics.h"
#include "legacy/seqfile.h"

namespace wagedesk {

namespace {

// Control means the ASCII range below 0x20 plus DEL. Bytes of 0x80 and above pass, so multi-byte
// UTF-8 names are not refused.
bool isControl(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

// The text is taken by value, so the caller's string is left unchanged.
std::string replaceAll(std::string text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// The stored Booleans are 16-bit: any non-zero value is True.
bool asBool(std::int16_t value) { return value != kFalse; }
std::int16_t fromBool(bool value) { return value ? kTrue : kFalse; }

// rows must lie from 0 to 52 and must not exceed the entries available. For example, 12 rows with
// spans of 10 throws invalid_argument before any record is written or read.
void checkRows(int rows, std::size_t available)
{
    if (rows < 0 || rows > 52 || static_cast<std::size_t>(rows) > available)
        throw std::invalid_argument("overtime rows out of range");
}

}  // namespace

// The extension constant is appended as it stands, with nothing inserted between.
std::string profileFileName(const std::string &user, const char *ext) { return user + ext; }

// The checks run in order and the first match wins. "a/.." reports PathSeparator, while ".." alone
// reports DotName.
std::optional<NameProblem> classifyName(std::string_view name)
{
    if (name == "." || name == "..")
        return NameProblem::DotName;
    if (name.find_first_of("/\\") != std::string_view::npos)
        return NameProblem::PathSeparator;
    if (std::any_of(name.begin(), name.end(), isControl))
        return NameProblem::ControlCharacter;
    // Every profile file adds an extension of four characters, and the copy
    // of one found damaged adds its own ending to that.
    if (!legacy::fileNameFits(std::string(name) + kUserSettingsExt + std::string(legacy::kDamagedCopySuffixMax, 'x')))
        return NameProblem::TooLong;
    return std::nullopt;
}

// For a value outside the four enumerators the switch falls through to an empty text.
std::string nameProblemText(NameProblem problem)
{
    switch (problem) {
    case NameProblem::PathSeparator: return "it contains \"/\" or \"\\\"; a name cannot include a folder.";
    case NameProblem::ControlCharacter: return "it contains a control character such as a tab.";
    case NameProblem::DotName: return "\".\" and \"..\" stand for folders.";
    case NameProblem::TooLong:
        return "it is too long for a file name (at most " + std::to_string(kLongestProfileName) + " bytes).";
    }
    return {};
}

std::optional<std::string> profileNameProblem(std::string_view name)
{
    if (auto problem = classifyName(name))
        return nameProblemText(*problem);
    return std::nullopt;
}

// Three outcomes. If whyLeftAsItIs gives a reason, no copy is attempted and leftAsItIs is set. A
// successful copy gives its absolute path. A failed copy gives an empty path with the reason.
DamagedCopy keepCopyOf(const std::filesystem::path &file)
{
    if (std::optional<std::string> why = legacy::whyLeftAsItIs(file))
        return {{}, std::move(*why), true};
    try {
        return {legacy::absoluteOf(legacy::keepDamagedCopy(file)), {}};
    } catch (const legacy::NoCopyError &e) {
        return {{}, e.why()};
    } catch (const legacy::FileError &e) {
        return {{}, e.what()};
    }
}

// leftAsItIs is tested first, so a left-alone file is never reported as a failed copy. Otherwise
// an empty copy path means no copy could be made.
std::string copyLine(const DamagedCopy &copy)
{
    if (copy.leftAsItIs)
        return "It is left as it is: " + copy.problem +
               ". No copy of it is made, and no save replaces it until it is mended, moved or deleted.";
    if (copy.copy.empty())
        return "No copy of it could be kept: " + copy.problem +
               ". It will not be replaced until a copy of it can be kept.";
    return "A copy of it is kept as \"" + shownFile(copy.copy) + "\".";
}

std::string damagedCopyLine(const std::filesystem::path &file) { return copyLine(keepCopyOf(file)); }

// A file whose folder, after normalisation, is the current directory shows by its name alone;
// anything else shows its absolute path. When ec reports an error, the name alone is shown too.
std::string shownFile(const std::filesystem::path &file)
{
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(file, ec).lexically_normal();
    const std::filesystem::path current = std::filesystem::current_path(ec);
    if (ec || absolute.parent_path() == current.lexically_normal())
        return file.filename().string();
    return absolute.string();
}

// what() carries the first damaged file's message, or a generic text when the list is empty.
SettingsFilesDamaged::SettingsFilesDamaged(std::vector<DamagedFile> damaged)
    : std::runtime_error(damaged.empty() ? std::string("damaged settings files") : damaged.front().error.what()),
      files(std::move(damaged))
{
}

// Only the empty text and "Single" pass unchanged, plus "0" for a state status. Any other text,
// such as "single" in lower case, becomes "Married".
std::string filingStatus(std::string text, bool stateStatus)
{
    if (text.empty() || text == "Single" || (stateStatus && text == "0"))
        return text;
    return "Married";
}

// --- .use ---

void writeUserSettingsFile(legacy::SeqWriter &w, const ProfileSettings &p, const OvertimeStore &o, double annualSalary,
                           double approvedPercent, double otLimit, double otAvailable)
{
    // The limit and the available amount written here come from the parameters, not from the
    // overtime store.
    w.number(o.OTEarned).number(otLimit).number(otAvailable).endRecord();
    // The present rate is stored as the value of its "##.##" text, not as the float itself.
    const double presentRate = legacy::val(legacy::format(o.OTPresentRate, "##.##"));
    w.number(annualSalary).number(approvedPercent).number(presentRate).endRecord();
    w.number(p.PayRate1).number(p.PayRate2).number(p.TipsRate).endRecord();
    w.text(p.FedExemptions).text(p.FedStatus).number(p.PensionPercent).endRecord();
    w.number(p.DeductMuni).number(p.DeductBond).number(p.DeductMisc).endRecord();
    w.number(p.DeductDues).number(p.KPlan).number(p.NonCityResident).endRecord();
    // Both pay-frequency flags are held as 16-bit values and written as Booleans.
    w.boolean(asBool(p.WeeklyPay)).boolean(asBool(p.BiWeeklyPay)).text(p.TaxCaption[5]).endRecord();
    w.text(p.TaxCaption[6]).text(p.TaxCaption[7]).text(p.TaxCaption[8]).text(p.TaxCaption[9]).endRecord();
    // UseReserved is written from indices 1 to 16, four to a record. Index 0 is neither written
    // nor read here.
    for (int line = 0; line < 4; ++line) {
        for (int i = 1; i <= 4; ++i)
            w.variant(p.UseReserved[line * 4 + i]);
        w.endRecord();
    }
}

legacy::FileBytes userSettingsFileBytes(const std::filesystem::path &file, const ProfileSettings &p,
                                        const OvertimeStore &o, double annualSalary, double approvedPercent,
                                        double otLimit, double otAvailable)
{
    legacy::SeqWriter w(file);
    writeUserSettingsFile(w, p, o, annualSalary, approvedPercent, otLimit, otAvailable);
    return w.finished();
}

// Each r.line call gives the field count of the next record and mirrors the records of
// writeUserSettingsFile. Any change to the writer's layout must be made here in the same order.
void readUserSettingsFile(legacy::SeqReader &r, ProfileSettings &profile, OvertimeStore &overtime)
{
    // Copies keep the caller's structures untouched until r.end() has accepted the whole file.
    ProfileSettings p = profile;
    OvertimeStore o = overtime;
    r.line(3);
    o.OTEarned = r.numberF();
    o.OTLimit = r.numberF();
    o.OTAvailable = r.numberF();
    r.line(3);
    o.OTAnnualSalary = r.numberF();
    o.OTApprovedPercent = r.numberF();
    o.OTPresentRate = r.numberF();
    r.line(3);
    p.PayRate1 = r.numberF();
    p.PayRate2 = r.numberF();
    p.TipsRate = r.numberF();
    r.line(3);
    p.FedExemptions = r.text();
    // stateStatus is false here, so a stored "0" becomes "Married".
    p.FedStatus = filingStatus(r.text(), false);
    p.PensionPercent = r.numberF();
    r.line(3);
    p.DeductMuni = r.numberF();
    p.DeductBond = r.numberF();
    p.DeductMisc = r.numberF();
    r.line(3);
    p.DeductDues = r.numberF();
    p.KPlan = r.numberF();
    // NonCityResident is written with number() but read back as a 16-bit integer.
    p.NonCityResident = r.int16();
    r.line(3);
    p.WeeklyPay = fromBool(r.boolean());
    p.BiWeeklyPay = fromBool(r.boolean());
    p.TaxCaption[5] = r.text();
    r.line(4);
    for (int i = 6; i <= 9; ++i)
        p.TaxCaption[i] = r.text();
    for (int line = 0; line < 4; ++line) {
        r.line(4);
        for (int i = 1; i <= 4; ++i)
            p.UseReserved[line * 4 + i] = r.variant();
    }
    r.end();
    profile = std::move(p);
    overtime = std::move(o);
}

void readUserSettingsFile(const std::filesystem::path &file, ProfileSettings &profile, OvertimeStore &overtime)
{
    legacy::SeqReader r(file);
    readUserSettingsFile(r, profile, overtime);
}

// --- .and ---

void writeUserDetailsFile(legacy::SeqWriter &w, const ProfileSettings &p)
{
    // The reserved arrays are used from indices 1, 6, 9 and 11 upward, matching
    // readUserDetailsFile slot for slot.
    w.number(p.CheckHorzOffset).number(p.CheckVertOffset).number(p.SpouseWorks).endRecord();
    w.number(p.CalAllow).number(p.AndReservedF[1]).number(p.AndReservedF[2]).endRecord();
    w.number(p.AndReservedF[3]).number(p.AndReservedF[4]).number(p.AndReservedF[5]).endRecord();
    w.boolean(p.AndReservedB[6]).boolean(p.AndReservedB[7]).boolean(p.AndReservedB[8]).endRecord();
    w.text(p.EmployeeAddress).text(p.EmployeeCityStateZip).text(p.EmployeeSSN).endRecord();
    w.text(p.EmployeeName).text(p.AndReservedS[9]).text(p.AndReservedS[10]).endRecord();
    // This is the only four-field record in the file; the reader expects it with r.line(4).
    w.number(p.RoundState).number(p.SpecialOkla).number(p.SpecialWiscon).number(p.SpecialAlabama).endRecord();
    w.number(p.SpecialNC).number(p.AndReservedI[11]).number(p.AndReservedI[12]).endRecord();
    // The last record has two fields, which the reader expects with r.line(2).
    w.number(p.KPlanIsPercent).number(p.KPlanIsFixed).endRecord();
}

legacy::FileBytes userDetailsFileBytes(const std::filesystem::path &file, const ProfileSettings &p)
{
    legacy::SeqWriter w(file);
    writeUserDetailsFile(w, p);
    return w.finished();
}

// The record order and field counts mirror writeUserDetailsFile. The copy p is stored into profile
// only after r.end().
void readUserDetailsFile(legacy::SeqReader &r, ProfileSettings &profile)
{
    ProfileSettings p = profile;
    r.line(3);
    p.CheckHorzOffset = r.numberF();
    p.CheckVertOffset = r.numberF();
    p.SpouseWorks = r.int16();
    r.line(3);
    p.CalAllow = r.numberF();
    p.AndReservedF[1] = r.numberF();
    p.AndReservedF[2] = r.numberF();
    r.line(3);
    for (int i = 3; i <= 5; ++i)
        p.AndReservedF[i] = r.numberF();
    r.line(3);
    for (int i = 6; i <= 8; ++i)
        p.AndReservedB[i] = r.boolean();
    r.line(3);
    p.EmployeeAddress = r.text();
    p.EmployeeCityStateZip = r.text();
    p.EmployeeSSN = r.text();
    r.line(3);
    p.EmployeeName = r.text();
    p.AndReservedS[9] = r.text();
    p.AndReservedS[10] = r.text();
    r.line(4);
    p.RoundState = r.int16();
    p.SpecialOkla = r.int16();
    p.SpecialWiscon = r.int16();
    p.SpecialAlabama = r.int16();
    r.line(3);
    p.SpecialNC = r.int16();
    p.AndReservedI[11] = r.int16();
    p.AndReservedI[12] = r.int16();
    r.line(2);
    p.KPlanIsPercent = r.int16();
    p.KPlanIsFixed = r.int16();
    r.end();
    profile = std::move(p);
}

void readUserDetailsFile(const std::filesystem::path &file, ProfileSettings &profile)
{
    legacy::SeqReader r(file);
    readUserDetailsFile(r, profile);
}

// --- .cfe ---

void writeCafeteriaFile(legacy::SeqWriter &w, const ProfileSettings &p)
{
    // The file is a single record of three fields.
    w.number(p.CafeteriaPlan).number(p.CafeDeductState).number(p.SelfEmployed).endRecord();
}

legacy::FileBytes cafeteriaFileBytes(const std::filesystem::path &file, const ProfileSettings &p)
{
    legacy::SeqWriter w(file);
    writeCafeteriaFile(w, p);
    return w.finished();
}

// The three fields are read into locals and stored only after r.end(), so a short or extra record
// changes nothing.
void readCafeteriaFile(legacy::SeqReader &r, ProfileSettings &profile)
{
    r.line(3);
    const float plan = r.numberF();
    const std::int16_t cafeState = r.int16();
    const std::int16_t selfEmployed = r.int16();
    r.end();
    profile.CafeteriaPlan = plan;
    profile.CafeDeductState = cafeState;
    profile.SelfEmployed = selfEmployed;
}

void readCafeteriaFile(const std::filesystem::path &file, ProfileSettings &profile)
{
    legacy::SeqReader r(file);
    readCafeteriaFile(r, profile);
}

// --- .ovw / .ovb ---

void writeOvertimeFile(legacy::SeqWriter &w, std::span<const std::string> dates, std::span<const double> amounts,
                       int rows)
{
    // Rows are bounded by the shorter of the two spans, as well as by 52.
    checkRows(rows, std::min(dates.size(), amounts.size()));
    // Each row takes two one-field records: the date text, then the amount.
    for (int i = 0; i < rows; ++i) {
        // The second argument names the field, with weeks counted from 1.
        w.text(dates[i], "Week Ending, week " + std::to_string(i + 1)).endRecord();
        w.number(amounts[i]).endRecord();
    }
}

legacy::FileBytes overtimeFileBytes(const std::filesystem::path &file, std::span<const std::string> dates,
                                    std::span<const double> amounts, int rows)
{
    legacy::SeqWriter w(file);
    writeOvertimeFile(w, dates, amounts, rows);
    return w.finished();
}

void readOvertimeFile(const std::filesystem::path &file, OvertimeStore &overtime, int rows)
{
    legacy::SeqReader r(file);
    readOvertimeFile(r, overtime, rows);
}

void readOvertimeFile(legacy::SeqReader &r, OvertimeStore &overtime, int rows)
{
    // rows is checked against the 52-entry date array. Rows beyond rows keep the texts they held.
    checkRows(rows, overtime.OTDate.size());
    std::array<std::string, 52> dates = overtime.OTDate, amounts = overtime.OTAmount;
    for (int i = 0; i < rows; ++i) {
        dates[i] = r.line(1).text();
        amounts[i] = r.line(1).text();
        // The amount is kept as its text but saved again as its value: one
        // that no number can hold is damage, found now rather than at the save.
        try {
            // The value is discarded; only whether it overflows matters.
            legacy::val(amounts[i]);
        } catch (const legacy::OverflowError &) {
            r.damaged("row " + std::to_string(i + 1) + ": the amount \"" + legacy::textForMessage(amounts[i]) +
                      "\" is too large");
        }
    }
    r.end();
    overtime.OTDate = std::move(dates);
    overtime.OTAmount = std::move(amounts);
}

// --- a new profile ---

ProfileSettings newProfileSettings()
{
    // These defaults are what a profile with no files starts from.
    ProfileSettings p;
    p.DefaultPayRate = 7.5f;
    p.FedExemptions = "0";
    p.FedStatus = p.StateStatus = "Single";
    p.WeeklyPay = kTrue;
    p.BiWeeklyPay = kFalse;
    p.KPlanIsPercent = 1;
    p.KPlanIsFixed = 0;
    p.EmployeeName = "Employee's Name";
    p.EmployeeAddress = "Employee's Address for Check";
    p.EmployeeCityStateZip = "State, City Zip Code";
    p.EmployeeSSN = "Soc Sec #";
    p.TaxCaption[5] = "CrUnion";
    p.TaxCaption[6] = "Bond";
    p.TaxCaption[7] = "Dues";
    p.TaxCaption[8] = "Pension";
    p.TaxCaption[9] = "Misc.";
    return p;
}

// Only the federal tables and the heading carry over from current. Everything else starts from its
// defaults plus the new profile settings.
ProgramState newProfileState(const ProgramState &current, std::string user)
{
    ProgramState st;
    st.CurrentUser = std::move(user);
    st.profile = newProfileSettings();
    st.federal = current.federal;
    // Every profile prints the same heading.
    st.heading = current.heading;
    return st;
}

// --- the four together ---

std::vector<DamagedFile> readSettingsFiles(const std::string &user, ProfileSettings &profile, OvertimeStore &overtime,
                                           const AddedBytes &added)
{
    // Each file is read in turn, and a format error in one is recorded without stopping the
    // others.
    std::vector<DamagedFile> damaged;
    // Each reader takes its file whole or leaves the values alone.
    const auto readOne = [&damaged, &added](const std::string &name, const auto &read) {
        // Bytes supplied by added take the place of the file on disk. A format error in them is
        // not caught here, so it reaches the caller instead of being recorded.
        if (const std::string *bytes = added ? added(name) : nullptr) {
            legacy::SeqReader r(*bytes, name);
            read(r);
            return;
        }
        // A file that fileToRead rejects is skipped, and the values keep what they held.
        if (!legacy::fileToRead(name))
            return;
        try {
            legacy::SeqReader r(name);
            read(r);
        } catch (const legacy::FileFormatError &e) {
            // The damaged file is recorded together with the outcome of keeping a copy of it.
            damaged.push_back({e, keepCopyOf(e.absoluteFile())});
        }
    };
    readOne(profileFileName(user, kUserSettingsExt),
            [&](legacy::SeqReader &r) { readUserSettingsFile(r, profile, overtime); });
    // A settings file found damaged leaves the frequency unknown: the rows
    // read are those of the file the next save writes, so no save replaces
    // intact rows with others.
    const bool settingsDamaged = !damaged.empty();
    // For example, a damaged settings file that left both flags False still reads the weekly
    // overtime file.
    std::int16_t weekly = profile.WeeklyPay;
    if (settingsDamaged && profile.WeeklyPay == kFalse && profile.BiWeeklyPay == kFalse)
        weekly = kTrue;
    readOne(profileFileName(user, kUserDetailsExt), [&](legacy::SeqReader &r) { readUserDetailsFile(r, profile); });
    readOne(profileFileName(user, kCafeteriaExt), [&](legacy::SeqReader &r) { readCafeteriaFile(r, profile); });
    // Both the extension and the row count follow the chosen frequency.
    readOne(profileFileName(user, overtimeExtension(weekly)),
            [&](legacy::SeqReader &r) { readOvertimeFile(r, overtime, overtimeRows(weekly)); });
    return damaged;
}

// --- .prv ---

std::string payPeriodFileName(const std::string &payDateText, const std::string &user)
{
    // Slashes in the date text become underscores, followed by two spaces, the user and the
    // pay-period extension.
    return replaceAll(payDateText, '/', '_') + "  " + user + kPayPeriodExt;
}

void writePayPeriodFile(legacy::SeqWriter &w, const std::array<float, 8> &amounts)
{
    // The file is eight records of one number each, in the array's order.
    for (float amount : amounts)
        w.number(amount).endRecord();
}

legacy::FileBytes payPeriodFileBytes(const std::filesystem::path &file, const std::array<float, 8> &amounts)
{
    legacy::SeqWriter w(file);
    writePayPeriodFile(w, amounts);
    return w.finished();
}

std::array<float, 8> readPayPeriodFile(legacy::SeqReader &r)
{
    // The array starts zeroed, but it is returned only after every amount is read and r.end()
    // passes.
    std::array<float, 8> amounts{};
    for (float &amount : amounts)
        amount = r.line(1).numberF();
    r.end();
    return amounts;
}

std::array<float, 8> readPayPeriodFile(const std::filesystem::path &file)
{
    legacy::SeqReader r(file);
    return readPayPeriodFile(r);
}

// This reverses payPeriodFileName for a date text of eight characters: underscores in the first
// eight characters turn back into slashes. A shorter title is taken whole.
std::string payDateFromFileTitle(const std::string &title) { return replaceAll(title.substr(0, 8), '_', '/'); }

}  // namespace wagedesk

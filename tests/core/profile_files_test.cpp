// The profile settings files and the saved pay periods, on real files in a
// temporary folder, against hand-written bytes.
#include "core/profile_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <variant>

#include "legacy/seqfile.h"

#include "save_files.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace wagedesk;

namespace {

class ProfileFilesTest : public wdtest::TempFolderTest {
protected:
    static void put(const fs::path &file, const std::string &bytes) { wdtest::put(file, bytes); }
    static std::string bytes(const fs::path &file) { return wdtest::slurp(file); }
};

// Reserved items of every kind: text, empty text, numbers, empty, Boolean.
const std::string kUseFile =
    "120.5,2400,2279.5\r\n"
    "48000,5,12.35\r\n"
    "7.5,0,3.25\r\n"
    "\"2\",\"Married\",0.05\r\n"
    "12.5,0,1.1\r\n"
    "20,3.5,1\r\n"
    "#FALSE#,#TRUE#,\"Credit\"\r\n"
    "\"Bond\",\"Dues\",\"Misc\",\"Tax9\"\r\n"
    "\"abc\",1.5,,#TRUE#\r\n"
    ",,,\r\n"
    "\"\",-2,\"x y\",\r\n"
    ",,,0.1\r\n";

const std::string kAndFile =
    "12,-6,1\r\n"
    "0.5,1.25,0\r\n"
    "0,0,3\r\n"
    "#FALSE#,#TRUE#,#FALSE#\r\n"
    "\"12 Main St\",\"Albany, NY 12207\",\"123-45-6789\"\r\n"
    "\"Pat Doe\",\"r9\",\"\"\r\n"
    "1,0,1,0\r\n"
    "0,5,-1\r\n"
    "1,1\r\n";

}  // namespace

// Reads a settings file that holds every kind of item, checks a sample of the fields, then writes
// it out again and expects the same bytes. The write gets the store's own salary, percent, limit
// and available values as its four explicit arguments, so nothing in the output may differ from
// the input.
TEST_F(ProfileFilesTest, UserSettingsFileReadsAndWritesBackByteForByte)
{
    const fs::path file = at("staff1.use");
    put(file, kUseFile);
    ProfileSettings p;
    OvertimeStore o;
    // The read splits the twelve lines between the profile settings and the overtime store.
    readUserSettingsFile(file, p, o);

    EXPECT_FLOAT_EQ(o.OTEarned, 120.5f);
    EXPECT_FLOAT_EQ(o.OTAvailable, 2279.5f);
    EXPECT_FLOAT_EQ(o.OTPresentRate, 12.35f);
    EXPECT_FLOAT_EQ(p.PayRate1, 7.5f);
    EXPECT_EQ(p.FedExemptions, "2");
    EXPECT_EQ(p.FedStatus, "Married");
    EXPECT_FLOAT_EQ(p.PensionPercent, 0.05f);
    EXPECT_EQ(p.NonCityResident, 1);
    EXPECT_EQ(p.WeeklyPay, kFalse);
    EXPECT_EQ(p.BiWeeklyPay, kTrue);
    EXPECT_EQ(p.TaxCaption[5], "Credit");
    EXPECT_EQ(p.TaxCaption[9], "Tax9");
    EXPECT_EQ(p.UseReserved[1], legacy::Variant(std::string("abc")));
    EXPECT_EQ(p.UseReserved[2], legacy::Variant(1.5));
    EXPECT_EQ(p.UseReserved[3], legacy::Variant(legacy::Empty{}));
    EXPECT_EQ(p.UseReserved[4], legacy::Variant(true));
    EXPECT_EQ(p.UseReserved[9], legacy::Variant(std::string()));
    EXPECT_EQ(p.UseReserved[12], legacy::Variant(legacy::Empty{}));

    const fs::path again = at("again.use");
    wdtest::saveFile(
        userSettingsFileBytes(again, p, o, o.OTAnnualSalary, o.OTApprovedPercent, o.OTLimit, o.OTAvailable));
    EXPECT_EQ(bytes(again), kUseFile);
}

TEST_F(ProfileFilesTest, UserSettingsFileOfANewDefaultProfile)
{
    ProfileSettings p;
    p.PayRate1 = 7.5f;
    p.FedExemptions = "0";
    p.FedStatus = "Single";
    p.WeeklyPay = kTrue;  // the caller has made a profile with neither flag weekly
    p.TaxCaption[5] = "Credit";
    OvertimeStore o;
    o.OTEarned = 0.1f;
    o.OTPresentRate = 12.345f;  // "##.##" rounds the half up

    const fs::path file = at(profileFileName("", kUserSettingsExt));
    EXPECT_EQ(file.filename(), ".use");
    wdtest::saveFile(userSettingsFileBytes(file, p, o, 48000.0, 0.1, 1234.56, -3.25));
    // Unset captions 6 to 9 are written as "", and every unset reserved item is written as an
    // empty field. That gives the four ",,," lines.
    EXPECT_EQ(bytes(file),
              "0.1,1234.56,-3.25\r\n"
              "48000,0.1,12.35\r\n"
              "7.5,0,0\r\n"
              "\"0\",\"Single\",0\r\n"
              "0,0,0\r\n"
              "0,0,0\r\n"
              "#TRUE#,#FALSE#,\"Credit\"\r\n"
              "\"\",\"\",\"\",\"\"\r\n"
              ",,,\r\n"
              ",,,\r\n"
              ",,,\r\n"
              ",,,\r\n");
}

// The details file has nine lines of mixed widths, and the cafeteria file has one line of three
// items. Each must come back byte for byte after a read and a write.
TEST_F(ProfileFilesTest, DetailsAndCafeteriaFilesReadAndWriteBackByteForByte)
{
    const fs::path and_ = at("staff1.and");
    put(and_, kAndFile);
    ProfileSettings p;
    readUserDetailsFile(and_, p);
    EXPECT_FLOAT_EQ(p.CheckVertOffset, -6.f);
    EXPECT_EQ(p.SpouseWorks, 1);
    EXPECT_FLOAT_EQ(p.CalAllow, 0.5f);
    EXPECT_EQ(p.EmployeeCityStateZip, "Albany, NY 12207");
    EXPECT_EQ(p.EmployeeName, "Pat Doe");
    EXPECT_EQ(p.SpecialWiscon, 1);
    EXPECT_EQ(p.SpecialNC, 0);
    EXPECT_EQ(p.KPlanIsPercent, 1);
    EXPECT_EQ(p.KPlanIsFixed, 1);
    wdtest::saveFile(userDetailsFileBytes(at("again.and"), p));
    EXPECT_EQ(bytes(at("again.and")), kAndFile);

    const std::string cfeBytes = "25.5,1,0\r\n";
    put(at("staff1.cfe"), cfeBytes);
    readCafeteriaFile(at("staff1.cfe"), p);
    EXPECT_FLOAT_EQ(p.CafeteriaPlan, 25.5f);
    EXPECT_EQ(p.CafeDeductState, 1);
    EXPECT_EQ(p.SelfEmployed, 0);
    wdtest::saveFile(cafeteriaFileBytes(at("again.cfe"), p));
    EXPECT_EQ(bytes(at("again.cfe")), cfeBytes);
}

// A biweekly overtime file has 26 rows, and each row is two lines: the date quoted as text, then
// the amount as a number.
TEST_F(ProfileFilesTest, OvertimeRowsWrittenAsDateAndNumberReadBackAsText)
{
    std::array<std::string, 52> dates{};
    std::array<double, 52> amounts{};
    dates[0] = "01/07/05";
    amounts[0] = 12.5;
    dates[1] = "01/14/05";
    amounts[1] = 0.1;
    const fs::path file = at(std::string("staff1") + overtimeExtension(kFalse));
    wdtest::saveFile(overtimeFileBytes(file, dates, amounts, overtimeRows(kFalse)));

    std::string expected = "\"01/07/05\"\r\n12.5\r\n\"01/14/05\"\r\n0.1\r\n";
    // Rows 2 to 25 were never set, so each is written as an empty date and a 0 amount.
    for (int i = 2; i < 26; ++i)
        expected += "\"\"\r\n0\r\n";
    EXPECT_EQ(file.filename(), "staff1.ovb");
    EXPECT_EQ(bytes(file), expected);

    OvertimeStore o;
    o.OTDate[30] = "kept";
    // Amounts come back as the text written, "12.5", not as numbers. Slots past the 26 rows read
    // are left alone.
    readOvertimeFile(file, o, 26);
    EXPECT_EQ(o.OTDate[0], "01/07/05");
    EXPECT_EQ(o.OTAmount[0], "12.5");
    EXPECT_EQ(o.OTAmount[1], "0.1");
    EXPECT_EQ(o.OTAmount[25], "0");
    EXPECT_EQ(o.OTDate[30], "kept");

    // 26 rows are too few for a weekly reader.
    EXPECT_THROW(readOvertimeFile(file, o, 52), legacy::FileFormatError);
    EXPECT_EQ(o.OTDate[30], "kept");
}

// Each damaged file is read into a store primed with known values. The error must name the file,
// and every primed value must survive, so a read either takes the whole file or nothing.
TEST_F(ProfileFilesTest, DamagedFilesLeaveTheStoreUnchanged)
{
    const std::string useWrongKind = [] {
        std::string s = kUseFile;
        // The replaced text is exactly 10 characters long, so the pay rate's number becomes a
        // quoted text.
        s.replace(s.find("7.5,0,3.25"), 10, "\"abc\",0,3.25");
        return s;
    }();
    const std::string andWrongKind = [] {
        std::string s = kAndFile;
        s.replace(s.find("1,0,1,0"), 7, "1,\"x\",1,0");
        return s;
    }();
    struct Case {
        const char *what;
        const char *name;
        std::string contents;
    };
    const Case cases[] = {
        {"short .use (11 lines)", "s.use", kUseFile.substr(0, kUseFile.rfind(",,,0.1"))},
        {"text for a rate", "w.use", useWrongKind},
        {"Boolean line of texts", "b.use",
         [] {
             std::string s = kUseFile;
             s.replace(s.find("#FALSE#,#TRUE#"), 14, "\"no\",\"yes\"");
             return s;
         }()},
        {"short .and", "s.and", kAndFile.substr(0, kAndFile.size() - 5)},
        {"text for a switch", "w.and", andWrongKind},
        {"short .cfe", "s.cfe", "25.5,1\r\n"},
        {"empty .use", "e.use", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = at(c.name);
        put(file, c.contents);
        ProfileSettings p;
        p.PayRate1 = 9.f;
        p.CheckHorzOffset = 4.f;
        p.CafeteriaPlan = 3.f;
        p.UseReserved[1] = std::string("old");
        OvertimeStore o;
        o.OTEarned = 77.f;
        try {
            const std::string ext = file.extension().string();
            if (ext == ".use")
                readUserSettingsFile(file, p, o);
            else if (ext == ".and")
                readUserDetailsFile(file, p);
            else
                readCafeteriaFile(file, p);
            ADD_FAILURE() << "no error";
        } catch (const legacy::FileFormatError &e) {
            EXPECT_EQ(e.file(), file);
        }
        EXPECT_FLOAT_EQ(o.OTEarned, 77.f);
        EXPECT_FLOAT_EQ(p.PayRate1, 9.f);
        EXPECT_FLOAT_EQ(p.CheckHorzOffset, 4.f);
        EXPECT_FLOAT_EQ(p.CafeteriaPlan, 3.f);
        EXPECT_EQ(p.UseReserved[1], legacy::Variant(std::string("old")));
        // The details file would set the employee name, so an empty name shows nothing of a
        // damaged .and was taken.
        EXPECT_TRUE(p.EmployeeName.empty());
    }
}

// Each file's items make the lines its writer writes: an item more or
// fewer on a line, or a line after the last, is damage naming the line,
// never the items after it read one place along.
TEST_F(ProfileFilesTest, ALineWithMoreOrFewerItemsIsDamageNamingIt)
{
    const auto withLine = [](const std::string &text, std::size_t line, const std::string &value) {
        std::size_t at = 0;
        for (std::size_t i = 1; i < line; ++i)
            at = text.find("\r\n", at) + 2;
        return text.substr(0, at) + value + text.substr(text.find("\r\n", at));
    };
    std::string ovw;
    // 52 weekly rows make 104 lines.
    for (int i = 0; i < 52; ++i)
        ovw += "\"01/07/05\"\r\n250.5\r\n";
    // Eight amounts, one to a line, as a pay period file holds them.
    const std::string prv = "8\r\n0\r\n0\r\n2.5\r\n0\r\n0\r\n0\r\n125.75\r\n";
    const struct {
        const char *name, *file;
        std::string bytes;
        std::size_t line;
    } cases[] = {
        {".use: an item too many on line 1", "a.use", withLine(kUseFile, 1, "120.5,2400,2279.5,0"), 1},
        {".use: an item too few on line 7", "b.use", withLine(kUseFile, 7, "#FALSE#,#TRUE#"), 7},
        {".use: a reserved item too many", "c.use", withLine(kUseFile, 10, ",,,,"), 10},
        {".use: a line after the last", "d.use", kUseFile + "0\r\n", 13},
        {".and: an item too many on line 7", "a.and", withLine(kAndFile, 7, "1,0,1,0,0"), 7},
        {".and: an item too few on the last line", "b.and", withLine(kAndFile, 9, "1"), 9},
        {".cfe: an item too many", "a.cfe", "25.5,1,0,0\r\n", 1},
        {".cfe: an item too few", "b.cfe", "25.5,1\r\n", 1},
        {".ovw: a date and its amount on one line", "a.ovw",
         "\"01/07/05\",250.5\r\n" + ovw.substr(ovw.find("250.5") + 7), 1},
        {".ovw: a row after the last", "b.ovw", ovw + "\"\"\r\n0\r\n", 105},
        {".prv: two amounts on a line", "a.prv", withLine(prv, 3, "0,0"), 3},
        {".prv: a line after the last", "b.prv", prv + "0\r\n", 9},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = at(c.file);
        put(file, c.bytes);
        ProfileSettings p;
        p.PayRate1 = 9.f;
        OvertimeStore o;
        o.OTDate[0] = "kept";
        try {
            const std::string ext = file.extension().string();
            if (ext == ".use")
                readUserSettingsFile(file, p, o);
            else if (ext == ".and")
                readUserDetailsFile(file, p);
            else if (ext == ".cfe")
                readCafeteriaFile(file, p);
            else if (ext == ".ovw")
                readOvertimeFile(file, o, 52);
            else
                readPayPeriodFile(file);
            ADD_FAILURE() << "no error";
        } catch (const legacy::FileFormatError &e) {
            // The line must be both in the error's field and in its message as "line N".
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find("line " + std::to_string(c.line)), std::string::npos) << e.what();
        }
        EXPECT_FLOAT_EQ(p.PayRate1, 9.f);
        EXPECT_EQ(o.OTDate[0], "kept");
    }

    // An overtime amount no number can hold names its line too.
    put(at("big.ovw"), withLine(ovw, 4, "1e400"));
    try {
        OvertimeStore o;
        readOvertimeFile(at("big.ovw"), o, 52);
        ADD_FAILURE() << "no error";
    } catch (const legacy::FileFormatError &e) {
        EXPECT_EQ(e.line(), 4u) << e.what();
    }
}

TEST_F(ProfileFilesTest, PayPeriodFileNamingWritingAndReading)
{
    // The slashes of the date become underscores, and two spaces separate the date from the user.
    EXPECT_EQ(payPeriodFileName("01/07/05", "staff1"), "01_07_05  staff1.prv");
    EXPECT_EQ(payPeriodFileName("01/07/05", ""), "01_07_05  .prv");
    EXPECT_EQ(payPeriodFileName("1/7/2005/x", "a"), "1_7_2005_x  a.prv");
    EXPECT_EQ(payDateFromFileTitle("01_07_05  staff1.prv"), "01/07/05");
    EXPECT_EQ(payDateFromFileTitle("1_7_2005  staff1.prv"), "1/7/2005");  // only eight characters come back
    // A title shorter than eight characters comes back whole, its underscores turned to slashes,
    // extension and all.
    EXPECT_EQ(payDateFromFileTitle("1_7.prv"), "1/7.prv");

    const fs::path file = at(payPeriodFileName("01/07/05", "staff1"));
    wdtest::saveFile(payPeriodFileBytes(file, {9, 9, 9, 9, 9, 9, 9, 1234567.f}));
    wdtest::saveFile(payPeriodFileBytes(file, {8, 0.1f, 0, 2.5f, 0, 0, 0, 125.75f}));  // replaces the first
    // Floats are written in their shortest form, so 0.1f is written as 0.1, and the second save
    // leaves none of the first's bytes.
    EXPECT_EQ(bytes(file), "8\r\n0.1\r\n0\r\n2.5\r\n0\r\n0\r\n0\r\n125.75\r\n");
    const std::array<float, 8> back = readPayPeriodFile(file);
    EXPECT_EQ(back, (std::array<float, 8>{8, 0.1f, 0, 2.5f, 0, 0, 0, 125.75f}));

    // A byte-order mark an editor put before the first amount is skipped.
    put(at("marked.prv"), "\xEF\xBB\xBF" + bytes(file));
    EXPECT_EQ(readPayPeriodFile(at("marked.prv")), back);

    // Seven amounts are one too few.
    put(at("short.prv"), "8\r\n0\r\n0\r\n2.5\r\n0\r\n0\r\n0\r\n");
    EXPECT_THROW(readPayPeriodFile(at("short.prv")), legacy::FileFormatError);
    put(at("text.prv"), "8\r\n\"x\"\r\n0\r\n2.5\r\n0\r\n0\r\n0\r\n1\r\n");
    EXPECT_THROW(readPayPeriodFile(at("text.prv")), legacy::FileFormatError);
}

TEST(ProfileFileNames, DefaultProfileAndFrequency)
{
    EXPECT_EQ(profileFileName("", kUserSettingsExt), ".use");
    EXPECT_EQ(profileFileName("", kUserDetailsExt), ".and");
    EXPECT_EQ(profileFileName("", kCafeteriaExt), ".cfe");
    EXPECT_EQ(profileFileName("staff 1", ".use"), "staff 1.use");
    EXPECT_EQ(profileFileName("", overtimeExtension(kTrue)), ".ovw");
    EXPECT_EQ(profileFileName("", overtimeExtension(kFalse)), ".ovb");
    EXPECT_EQ(overtimeRows(kTrue), 52);
    EXPECT_EQ(overtimeRows(kFalse), 26);
}

// Only "." and ".." count as dot names, so "..." and ".x" pass. DEL (0x7F) counts as a control
// character, like tab and newline.
TEST(ProfileFileNames, UnsafeNamesAreRefused)
{
    const struct {
        const char *name;
        std::optional<NameProblem> problem;
    } cases[] = {
        {"", std::nullopt},
        {"staff 1", std::nullopt},
        {"...", std::nullopt},
        {".x", std::nullopt},
        {"01_07_05  staff1.prv", std::nullopt},
        {"a/b", NameProblem::PathSeparator},
        {"a\\b", NameProblem::PathSeparator},
        {"/etc", NameProblem::PathSeparator},
        {"..", NameProblem::DotName},
        {".", NameProblem::DotName},
        {"x\ty", NameProblem::ControlCharacter},
        {"x\ny", NameProblem::ControlCharacter},
        {"x\x7Fy", NameProblem::ControlCharacter},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classifyName(c.name), c.problem);
        // A message exists exactly when classifyName finds a problem, and it is never empty.
        EXPECT_EQ(profileNameProblem(c.name).has_value(), c.problem.has_value());
        if (c.problem) {
            EXPECT_FALSE(profileNameProblem(c.name)->empty());
        }
    }
    // The string is built with an explicit length and a NUL appended, since a NUL inside a literal
    // would end the text before it.
    std::string withNul("a", 1);
    withNul += '\0';
    EXPECT_EQ(classifyName(withNul), NameProblem::ControlCharacter);
}

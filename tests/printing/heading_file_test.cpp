// The print heading's file "Header.sav" on real files in a temporary folder,
// against hand-written bytes; the heading dialog's default names.
#include "printing/heading_file.h"

#include <gtest/gtest.h>

#include <string>

#include "core/state.h"
#include "legacy/seqfile.h"

#include "save_files.h"
#include "temp_folder.h"

namespace fs = std::filesystem;
using namespace wagedesk;
using namespace wagedesk::printing;
using wdtest::put;
using wdtest::slurp;

namespace {

// Each test reads and writes the heading file at the path file() gives inside the fixture's
// temporary folder.
class HeadingFileTest : public wdtest::TempFolderTest {
protected:
    fs::path file() const { return at(kPrintHeadingFile); }
};

}  // namespace

TEST_F(HeadingFileTest, OneLineOfFourQuotedTexts)
{
    // The third text has blanks around it and the fourth is empty; the expected bytes show both
    // kept as they are, each text quoted, joined by commas, and ended by CR LF.
    const PrintHeading heading{"Acme, Inc.", "12 Main St", " 1 ", ""};
    wdtest::saveFile(headerFileBytes(file(), heading));
    EXPECT_EQ(slurp(file()), "\"Acme, Inc.\",\"12 Main St\",\" 1 \",\"\"\r\n");
    // Commas and blanks inside a line survive.
    EXPECT_EQ(readHeaderFile(file()), heading);
}

TEST_F(HeadingFileTest, WritingReplacesTheWholeFile)
{
    // The old file has a longer line and a second line; after the save only the new line is left,
    // with no old bytes after it.
    put(file(), "\"A much longer company name\",\"and a long address\",\"zip\",\"id\"\r\nmore\r\n");
    wdtest::saveFile(headerFileBytes(file(), {"Co", "", "", "7"}));
    EXPECT_EQ(slurp(file()), "\"Co\",\"\",\"\",\"7\"\r\n");
}

TEST_F(HeadingFileTest, DoubleQuoteIsStoredAsSingleQuote)
{
    // The writer puts a single quote where the text had a double one, so reading back gives 'Best'
    // Tools, not the text that was saved.
    wdtest::saveFile(headerFileBytes(file(), {"\"Best\" Tools", "Main St", "Zip", "ID"}));
    EXPECT_EQ(slurp(file()), "\"'Best' Tools\",\"Main St\",\"Zip\",\"ID\"\r\n");
    EXPECT_EQ(readHeaderFile(file()).HeadingLine1, "'Best' Tools");
}

// The four items make the one line the writer writes; a line end alone
// or none after it reads too. Spread over other lines, or followed by more,
// the file is damaged where the line is wrong.
TEST_F(HeadingFileTest, TheFourItemsMakeOneLine)
{
    // A blank before the third item and a bare LF at the end still read as the same four items.
    put(file(), "\"Acme\",\"12 Main St\", \"Albany NY\",\"ID 7\"\n");
    EXPECT_EQ(readHeaderFile(file()), (PrintHeading{"Acme", "12 Main St", "Albany NY", "ID 7"}));
    put(file(), "\"Acme\",\"12 Main St\",\"Albany NY\",\"ID 7\"");
    EXPECT_EQ(readHeaderFile(file()).HeadingLine4, "ID 7");

    const std::pair<const char *, std::size_t> damaged[] = {
        {"\"Acme\"\r\n\"12 Main St\"\n\"Albany NY\",\"ID 7\"\r\n", 1},
        {"\"Acme\",\"12 Main St\",\"Albany NY\",\"ID 7\",\"x\"\r\n", 1},
        {"\"Acme\",\"12 Main St\",\"Albany NY\",\"ID 7\"\r\n\"x\"\r\n", 2},
    };
    for (const auto &[bytes, line] : damaged) {
        SCOPED_TRACE(bytes);
        put(file(), bytes);
        // A try/catch, not EXPECT_THROW, so that the caught error's line() can be checked.
        try {
            readHeaderFile(file());
            ADD_FAILURE() << "no error";
        } catch (const legacy::FileFormatError &e) {
            EXPECT_EQ(e.line(), line) << e.what();
        }
    }
}

TEST_F(HeadingFileTest, FewerThanFourItemsIsDamage)
{
    // An empty file, a lone line end and three items all fail to read, yet the file still counts
    // as existing.
    for (const char *bytes : {"", "\r\n", "\"Acme\",\"12 Main St\",\"Albany NY\"\r\n"}) {
        put(file(), bytes);
        EXPECT_TRUE(HeaderFileExists(file()));
        EXPECT_THROW(readHeaderFile(file()), legacy::FileFormatError) << bytes;
    }
}

TEST_F(HeadingFileTest, OnlyAReadableFileExists)
{
    EXPECT_FALSE(HeaderFileExists(file()));
    EXPECT_THROW(readHeaderFile(file()), legacy::FileAccessError);

    // A folder under the file's name is not a readable file; it is removed so that the save below
    // can create the file.
    fs::create_directory(file());
    EXPECT_FALSE(HeaderFileExists(file()));
    fs::remove(file());

    wdtest::saveFile(headerFileBytes(file(), {}));
    EXPECT_TRUE(HeaderFileExists(file()));
    EXPECT_EQ(slurp(file()), "\"\",\"\",\"\",\"\"\r\n");
}

// Only empty lines take their default names; a line holding one blank keeps it.
TEST(HeadingDefaults, OnlyEmptyLinesTakeTheirNames)
{
    PrintHeading empty;
    fillDefaultHeading(empty);
    EXPECT_EQ(empty, (PrintHeading{"Company", "Address", "Zip Code", "ID Number"}));

    PrintHeading some{"Acme", "", " ", ""};
    fillDefaultHeading(some);
    EXPECT_EQ(some, (PrintHeading{"Acme", "Address", " ", "ID Number"}));
}

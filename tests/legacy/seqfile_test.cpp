/*
 * Checks a comma-separated record format from both sides. SeqWriter chains typed items into
 * records and hands back the file's name with its bytes; SeqReader takes such bytes and a name to
 * report, and hands the items back in written order, typed or as a Variant, until atEnd(). Damage
 * is thrown as FileFormatError: its message starts with the file name and names the line and item,
 * and line() and file() give the same. When a caller declares with line(n) how many items the next
 * line holds and closes with end(), a line with items too many or too few is caught where it lies.
 */
#include "legacy/seqfile.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using legacy::Empty;
using legacy::FileAccessError;
using legacy::FileFormatError;
using legacy::SeqReader;
using legacy::SeqWriter;
using legacy::Variant;

namespace {

// Every item kind, as the writer must put it and the reader must take it.
const std::string kFixture =
    "\"Doe, Jane\",0.0525,1234.56789012345,-7,100000,#TRUE#,#FALSE#,\r\n"
    ",,,\r\n"
    "\"x\",2.5,#FALSE#,\r\n"
    "\"say 'hi'\"\r\n";

TEST(SeqFileFormat, RoundTripWritesExactBytesAndReadsThemBack)
{
    // The writer gives this name back unchanged in finished(), and the reader puts it at the head
    // of its messages.
    const fs::path file = "Fixture.dat";
    {
        SeqWriter w(file);
        // The float 0.0525f must come out as 0.0525, not the longer digits of its double value;
        // the int16 and int32 carry no decimal point; booleans become #TRUE# and #FALSE#; the
        // closing empty() leaves a comma before the line end.
        w.text("Doe, Jane")
            .number(0.0525f)
            .number(1234.56789012345)
            .number(std::int16_t{-7})
            .number(std::int32_t{100000})
            .boolean(true)
            .boolean(false)
            .empty()
            .endRecord();
        // Four empties come out as three commas and a line end, since an empty item is nothing
        // between separators.
        w.empty().empty().empty().empty().endRecord();
        // Each alternative is written as its typed counterpart would be: the string quoted, 2.5 as
        // a number, false as #FALSE#, and Empty as nothing after the last comma.
        w.variant(std::string("x")).variant(2.5).variant(false).variant(Empty{}).endRecord();
        // The fixture shows the inner double quotes stored as single quotes; no endRecord()
        // follows, so finished() must add the last line end.
        w.text("say \"hi\"");  // the record is ended by finished()
        const legacy::FileBytes made = w.finished();
        EXPECT_EQ(made.file, file);
        // Byte-exact: CRLF ends every record, the last one included.
        EXPECT_EQ(made.bytes, kFixture);
    }

    // Read back in written order; each call takes the next item, whatever line it is on.
    SeqReader r(kFixture, file);
    EXPECT_EQ(r.text(), "Doe, Jane");
    // The exact comparison needs the text 0.0525 to parse back to the very float that was written.
    EXPECT_EQ(r.numberF(), 0.0525f);
    EXPECT_EQ(r.number(), 1234.56789012345);
    EXPECT_EQ(r.int16(), -7);
    // The int32 comes back through number() as a double; 100000 is exact there.
    EXPECT_EQ(r.number(), 100000.0);
    EXPECT_TRUE(r.boolean());
    EXPECT_FALSE(r.boolean());
    EXPECT_EQ(r.variant(), Variant(Empty{}));
    // The second record's four empty items.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(r.variant(), Variant(Empty{})) << i;
    EXPECT_EQ(r.variant(), Variant(std::string("x")));
    EXPECT_EQ(r.variant(), Variant(2.5));
    EXPECT_EQ(r.variant(), Variant(false));
    EXPECT_EQ(r.variant(), Variant(Empty{}));
    // The single quotes the writer stored come back; the double quotes are not restored.
    EXPECT_EQ(r.text(), "say 'hi'");
    EXPECT_TRUE(r.atEnd());
}

// One table row: the input bytes and the items variant() must give; an empty list means the reader
// is at its end at once.
struct ReadCase {
    const char *name;
    std::string input;
    std::vector<Variant> items;  // read with variant() until atEnd()
};

// Lets a row name the string alternative explicitly rather than leaving a bare literal to convert.
Variant s(const char *t) { return std::string(t); }
const Variant E = Empty{};

TEST(SeqReaderCut, ItemsAsTheReaderTakesThem)
{
    // A lone CR or LF ends a line as CRLF does; a trailing comma yields one more Empty, while
    // blanks after the last line end yield none; a byte-order mark is skipped only at the very
    // start; a quoted "5" stays text.
    const std::vector<ReadCase> cases = {
        {"LF alone", "1\n2\n", {1.0, 2.0}},
        {"CR alone", "1\r2", {1.0, 2.0}},
        {"line end separates", "a,b\r\nc", {s("a"), s("b"), s("c")}},
        {"leading dot", ".0525,-.5,+.5", {0.0525, -0.5, 0.5}},
        {"exponent", "1E+20,1e-05,-2.5E3", {1e20, 1e-05, -2500.0}},
        {"quoted commas", "\"a, b\",c", {s("a, b"), s("c")}},
        {"blanks after a closing quote", "\"a\" \t,\"b\"\t\r\n\"c\"  ", {s("a"), s("b"), s("c")}},
        {"closing quote at the end of the data", "1,\"a\"", {1.0, s("a")}},
        // A line end pasted into a box, as earlier versions wrote it: read
        // as the blank the writer now stores, each CR or LF as one.
        {"a text over two lines", "\"1 Main St\r\nApt 2\",\"b\"\r\n", {s("1 Main St  Apt 2"), s("b")}},
        {"LF alone inside", "\"a\nb\"\n2", {s("a b"), 2.0}},
        {"CR alone inside", "\"a\rb\"\r2", {s("a b"), 2.0}},
        {"line ends at either end and blanks", "\"\n a, b; \r\n\" ,1", {s("  a, b;   "), 1.0}},
        {"a text that is a line end", "\"\r\n\"\r\n", {s("  ")}},
        {"byte-order mark before a text", "\xEF\xBB\xBF\"ACME Corp\",\"b\"\r\n", {s("ACME Corp"), s("b")}},
        {"byte-order mark before a number", "\xEF\xBB\xBF-.5,2\n", {-0.5, 2.0}},
        {"byte-order mark alone", "\xEF\xBB\xBF", {}},
        {"a mark after the start is text", "1,\xEF\xBB\xBFx", {1.0, s("\xEF\xBB\xBFx")}},
        {"empty middle", "1,,3", {1.0, E, 3.0}},
        {"four empties then more", ",,,\r\n5\r\n", {E, E, E, E, 5.0}},
        {"four empties at end", ",,,", {E, E, E, E}},
        {"trailing comma promises an item", "a,", {s("a"), E}},
        {"empty line is one item", "1\r\n\r\n2\r\n", {1.0, E, 2.0}},
        {"blanks around items", "  1 ,\t\"x\" , y z \r\n", {1.0, s("x"), s("y z")}},
        {"blanks after last line end", "1\r\n \t", {1.0}},
        {"booleans", "#TRUE#,#FALSE#", {true, false}},
        {"not numbers stay text", "1.2.3,inf,.,-,1e", {s("1.2.3"), s("inf"), s("."), s("-"), s("1e")}},
        {"quoted number is text", "\"5\"", {s("5")}},
        {"nothing", "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SeqReader r(c.input, "case");
        std::vector<Variant> got;
        // The size bound stops a reader that never reaches atEnd() one item past the expected
        // list, so a bad row fails instead of looping.
        while (!r.atEnd() && got.size() <= c.items.size())
            got.push_back(r.variant());
        EXPECT_EQ(got, c.items);
    }
}

TEST(SeqReaderKinds, TypedReadsConvert)
{
    SeqReader r(",#TRUE#,0,-1,,12.5,13.5,-.5,3.4028235e38", "kinds");
    EXPECT_EQ(r.number(), 0.0);     // empty reads 0
    EXPECT_EQ(r.text(), "#TRUE#");  // unquoted text as it stands
    // Here 0 reads as false and the next item, -1, as true, so boolean() takes numbers as well as
    // #TRUE# and #FALSE#.
    EXPECT_FALSE(r.boolean());
    EXPECT_TRUE(r.boolean());
    EXPECT_FALSE(r.boolean());  // empty
    EXPECT_EQ(r.int16(), 12);   // half to even
    // 13.5 goes up to 14, its even neighbour, where 12.5 went down to 12.
    EXPECT_EQ(r.int16(), 14);
    EXPECT_EQ(r.numberF(), -0.5f);
    // 3.4028235e38 is the largest finite float, so it must not be refused as out of range.
    EXPECT_EQ(r.numberF(), 3.4028235e38f);
    EXPECT_TRUE(r.atEnd());
}

TEST(SeqReaderErrors, ShortFileAndWrongKindNameTheFile)
{
    struct Case {
        const char *name;
        std::string input;
        std::function<void(SeqReader &)> read;
        const char *says;
    };
    // Each row reads past what it may: a third number from a line of two, a fifth skip over four
    // empties, or a kind the item cannot give. 1e999 overflows a double and is reported as not a
    // number; 1e39 is reported against float.
    const std::vector<Case> cases = {
        {"short", "1,2\r\n",
         [](SeqReader &r) {
             r.number();
             r.number();
             r.number();
         },
         "ends too early"},
        {"short after four empties", ",,,\r\n",
         [](SeqReader &r) {
             // skip() uses up an item just as a typed read does, so the fifth call runs off the
             // end.
             for (int i = 0; i < 5; ++i)
                 r.skip();
         },
         "ends too early"},
        {"quoted as number", "\"5\"", [](SeqReader &r) { r.number(); }, "not a number"},
        {"true as number", "#TRUE#", [](SeqReader &r) { r.number(); }, "not a number"},
        {"text as number", "abc", [](SeqReader &r) { r.number(); }, "not a number"},
        {"quoted as boolean", "\"#TRUE#\"", [](SeqReader &r) { r.boolean(); }, "true or false"},
        {"int16 range", "40000", [](SeqReader &r) { r.int16(); }, "16-bit"},
        {"float range", "1e39", [](SeqReader &r) { r.numberF(); }, "float"},
        {"double range", "1e999", [](SeqReader &r) { r.number(); }, "not a number"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every message must begin with this name and a colon, and file() must return it as a
        // path.
        SeqReader r(c.input, "Profile7.dat");
        try {
            c.read(r);
            ADD_FAILURE() << "no error";
        } catch (const FileFormatError &e) {
            std::string what = e.what();
            // rfind from position 0 matches only at the start, so this checks a prefix.
            EXPECT_EQ(what.rfind("Profile7.dat: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            EXPECT_EQ(e.file(), fs::path("Profile7.dat"));
        }
    }
    // The message points at the line of the bad item.
    SeqReader r("1\r\n2\nx", "f");
    r.skip();
    r.skip();
    try {
        r.number();
        ADD_FAILURE() << "no error";
    } catch (const FileFormatError &e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
}

// A quoted item ends at its closing quote on its own line, and only blanks
// and the item's end may follow: a mistyped separator, a quote left open or
// stray text is damage naming the line, never items read out of place.
TEST(SeqReaderQuotes, AQuotedItemNotClosedOrNotEndedIsDamageNamingTheLine)
{
    struct Case {
        const char *name;
        std::string input;
        std::size_t line;
        const char *says;
    };
    const std::vector<Case> cases = {
        {"a semicolon for the comma", "1,2\r\n\"1 Main St\";\"State, City Zip Code\",\"Soc Sec #\"\r\n", 2,
         "line 2, item 3: the quoted text \"1 Main St\" is followed by ';\"State, City Zip Code\",\"Soc Sec #\"' "
         "where a comma or the line's end must come"},
        {"its closing quote left out", "\"1 Main St,\"State, City Zip Code\",\"Soc Sec #\"\r\n", 1,
         "item 1: the quoted text \"1 Main St,\" is followed by 'State, City Zip Code\",\"Soc Sec #\"'"},
        {"open to the line's end", "\"a\",\"b\r\n\"c\"\r\n", 1,
         "line 1, item 2: the quoted text \"b  \" (closed on line 2) is followed by 'c\"'"},
        {"open over lines of numbers", "\"a\r\n1,2\r\n\"\"\r\n", 1,
         "line 1, item 1: the quoted text \"a  1,2  \" (closed on line 3) is followed by '\"'"},
        {"open to the end of the data", "1\r\n\"abc\r\n2\r\n", 2,
         "line 2, item 2: the quoted text 'abc' has no closing quote"},
        {"a quote alone", "1,\"", 1, "the quoted text '' has no closing quote"},
        {"a text over two lines, then a semicolon", "1\r\n\"1 Main St\r\nApt 2\";\"City\"\r\n", 2,
         "line 2, item 2: the quoted text \"1 Main St  Apt 2\" (closed on line 3) is followed by ';\"City\"'"},
        // No writer puts a double quote in an unquoted item.
        {"a quote in an unquoted item", "Address;\"City, State Zip Code\",\"Soc Sec #\"\r\n", 1,
         "line 1, item 1: 'Address;\"City, State Zip Code\",\"Soc Sec ...' holds a double quote outside a quoted "
         "text"},
        {"a quote after a number", "1,2 \"x\"\r\n", 1, "item 2: '2 \"x\"' holds a double quote"},
        {"a quote ending an item", "\"a\"\r\nb\"\r\n", 2, "line 2, item 2: 'b\"' holds a double quote"},
        {"text after blanks", "\"a\" b,2", 1, "is followed by 'b,2'"},
        {"a second quoted text", "\"a\"\"b\"", 1, "is followed by '\"b\"'"},
        {"after a byte-order mark", "\xEF\xBB\xBF\"a\"x", 1, "is followed by 'x'"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SeqReader r(c.input, "Emp.and");
        try {
            // Skipping is enough to reach each damage; only the throw or atEnd() ends the loop.
            while (!r.atEnd())
                r.skip();
            ADD_FAILURE() << "no error";
        } catch (const FileFormatError &e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("Emp.and: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            // line() must give the number the message shows.
            EXPECT_EQ(e.line(), c.line) << what;
        }
    }

    // A text with a quote or a line end, as a box may hold after a paste, is
    // written so that it reads back whole.
    SeqWriter w("Header.sav");
    // Inside text, each double quote becomes a single quote and each CR or LF a blank, so CRLF
    // turns into two blanks, as the reader also takes line ends inside quotes.
    w.text("ACME \"Corp\"\r\nand\nSons\r").text("b").endRecord();
    EXPECT_EQ(w.contents(), "\"ACME 'Corp'  and Sons \",\"b\"\r\n");
    SeqReader r(w.contents(), "Header.sav");
    // line(2) declares two items on the first line; storableText must give the text as the writer
    // stored it.
    EXPECT_EQ(r.line(2).text(), legacy::storableText("ACME \"Corp\"\r\nand\nSons\r"));
    EXPECT_EQ(r.text(), "b");
    // end() passes because both declared items were read and nothing follows them.
    EXPECT_NO_THROW(r.end());
}

// A reader that knows its format's lines finds a line with an item too many
// or too few where it lies, instead of reading every later item one place
// along; items split over other lines than written are damage too.
TEST(SeqReaderLines, ALineWithMoreOrFewerItemsIsDamageNamingTheLine)
{
    // The format: a line of three numbers, a line of one text, a line of two.
    const auto read = [](SeqReader &r) {
        // line(n) comes before a line's first item and states how many items that line holds;
        // end() then checks that nothing follows the last line.
        r.line(3);
        r.number();
        r.number();
        r.number();
        // line() returns the reader, so the read can chain onto it.
        r.line(1).text();
        r.line(2);
        r.number();
        r.number();
        r.end();
    };
    struct Case {
        const char *name;
        std::string input;
        std::size_t line;  // 0: read whole
        const char *says;
    };
    const std::vector<Case> cases = {
        {"as written", "1,2,3\r\n\"a, b\"\r\n4,5\r\n", 0, ""},
        {"LF alone, no last line end", "1,2,3\n\"a\"\n4,5", 0, ""},
        {"empty lines after the last", "1,2,3\r\n\"a\"\r\n4,5\r\n\r\n \r\n", 0, ""},
        {"an item too many", "1,2,3,0\r\n\"a\"\r\n4,5\r\n", 1, "line 1 holds 4 items where its kind of file has 3"},
        {"an empty item too many", "1,2,3,\r\n\"a\"\r\n4,5\r\n", 1, "holds 4 items"},
        {"an item too few", "1,2\r\n\"a\"\r\n4,5\r\n", 1, "line 1 holds 2 items where its kind of file has 3"},
        {"too few on the last line", "1,2,3\r\n\"a\"\r\n4\r\n", 3, "line 3 holds 1 item where"},
        {"too many on the last line", "1,2,3\r\n\"a\"\r\n4,5,6,7\r\n", 3, "line 3 holds 4 items"},
        {"split over two lines", "1,2\r\n3\r\n\"a\"\r\n4,5\r\n", 1, "line 1 holds 2 items"},
        {"joined onto one line", "1,2,3,\"a\"\r\n4,5\r\n", 1, "line 1 holds 4 items"},
        {"an empty line between", "1,2,3\r\n\r\n\"a\"\r\n4,5\r\n", 3, "line 3 holds 1 item"},
        {"a line after the last", "1,2,3\r\n\"a\"\r\n4,5\r\n6\r\n", 4, "goes on after its last line"},
        {"a line missing", "1,2,3\r\n\"a\"\r\n", 3, "ends too early"},
        // A text over lines is one item of the line where it began.
        {"a text over two lines", "1,2,3\r\n\"a\r\nb\"\r\n4,5\r\n", 0, ""},
        {"a text over lines, an item too many", "1,2,3\r\n\"a\r\nb\",6\r\n4,5\r\n", 2, "line 2 holds 2 items"},
        {"a text over lines, the next line joined", "1,2,3\r\n\"a\r\n\",4,5\r\n", 2, "line 2 holds 3 items"},
        {"the last line after a text over lines", "1,2,3\r\n\"a\nb\nc\"\r\n4\r\n", 5, "line 5 holds 1 item"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SeqReader r(c.input, "t.sta");
        // An empty expected message marks a row that must read whole without error.
        if (*c.says == '\0') {
            EXPECT_NO_THROW(read(r));
            continue;
        }
        try {
            read(r);
            ADD_FAILURE() << "no error";
        } catch (const FileFormatError &e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("t.sta: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            if (c.line != 0) {
                EXPECT_EQ(e.line(), c.line) << what;
            }
        }
    }
}

// A reader that cannot take an item it has read (a value beyond its
// variable) reports the damage at that item's line.
TEST(SeqReaderLines, DamageFoundInAnItemNamesItsLine)
{
    SeqReader r("1,2\r\n\r\n  3,\"x\"\r\n", "t.ovw");
    r.line(2).number();
    r.number();
    r.line(1).text();
    r.line(2).number();
    try {
        // damaged() names the last item read, 3, not the unread "x": item 4 counts from the start
        // of the file (1, 2, the empty item, 3), and its line is 3.
        r.damaged("the amount is too large");
        ADD_FAILURE() << "no error";
    } catch (const FileFormatError &e) {
        EXPECT_EQ(e.line(), 3u);
        EXPECT_EQ(std::string(e.what()), "t.ovw: line 3, item 4: the amount is too large");
    }
}

}  // namespace

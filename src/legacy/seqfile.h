// Sequential text files: which bytes a profile file holds. One record per
// line ending CR LF; text items between double quotes with no escape;
// numbers as decimal text with a period; "#TRUE#" and "#FALSE#"; an empty
// variant as nothing between commas. The bytes come from durable.h's
// readWholeFile and go to the disk through its save; only which bytes a
// file holds is decided here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "legacy/files.h"

namespace legacy {

// A variant item as read: empty, text, number or Boolean. Written back as
// it was read.
struct Empty {
    bool operator==(const Empty &) const = default;
};
using Variant = std::variant<Empty, std::string, double, bool>;

// A character as a text item holds it: a double quote would end the text,
// and a line end would split its line (a reader takes it as a blank), so
// they are written as a single quote and a space.
constexpr char storableChar(char c)
{
    if (c == '"')
        return '\'';
    return c == '\r' || c == '\n' ? ' ' : c;
}
// The text as the file will hold it (storableChar), for a window that keeps
// in memory what its file will.
std::string storableText(std::string text);

// Makes a file's bytes, record by record, for a save (durable.h) to write.
class SeqWriter {
public:
    // `file` names where the save will write it.
    explicit SeqWriter(std::filesystem::path file) : file_(std::move(file))
    {
        // Room for most of the program's files at once: every press makes
        // them all, and growing a few bytes at a time would move each of
        // them many times.
        buffer_.reserve(8192);
    }

    // Items of the current record; a comma goes between items.
    // A double quote inside a text is written as a single quote and a line
    // end as a space (storableChar), since the format cannot hold them. The
    // label names where the text comes from (a box, say), for the message
    // when the file would be too large.
    SeqWriter &text(std::string_view value, std::string_view label = {});
    SeqWriter &number(float value);   // seven significant digits
    SeqWriter &number(double value);  // fifteen significant digits
    SeqWriter &number(std::int16_t value);
    SeqWriter &number(std::int32_t value);
    SeqWriter &boolean(bool value);  // "#TRUE#" / "#FALSE#"
    SeqWriter &empty();              // nothing between the commas
    SeqWriter &variant(const Variant &value);
    // Ends the record with CR LF.
    SeqWriter &endRecord();

    // The file as a save writes it, an unfinished record ended; throws
    // FileTooLargeError when it is larger than kMaxFileSize, which no
    // reader would take back.
    FileBytes finished() const;
    // Throws FileTooLargeError as finished() would.
    void checkSize() const;

    const std::filesystem::path &file() const { return file_; }
    // The bytes the file will hold.
    std::string contents() const { return recordStarted_ ? buffer_ + "\r\n" : buffer_; }

private:
    void separate();

    std::filesystem::path file_;
    std::string buffer_;
    bool recordStarted_ = false;
    std::string longestLabel_;  // of the longest text item
    std::size_t longestText_ = 0;
};

// Reads items in order; a comma and a line end are alike. Accepts LF alone
// (and CR alone) as a line end and leading-dot numbers (".0525", "-.5").
// A UTF-8 byte-order mark at the very start of the data is skipped.
//
// How the items are cut:
// - Spaces and tabs before an item are skipped.
// - A quoted item runs to the next double quote (commas inside are part of
//   the text). A line end inside, as earlier versions wrote one pasted into
//   a box, is read as a blank, each CR or LF as one (storableChar): the item
//   is one item of the line where it began, and that line's count goes on
//   where it closes. Only spaces and tabs may follow the closing quote,
//   then the comma or line end, which is consumed, or the end of the data.
//   Anything else after it, or no closing quote at all, is damage:
//   FileFormatError naming the line where the item began.
// - An unquoted item runs to the next comma or line end, which is consumed;
//   spaces and tabs at its end are dropped. It may be empty. It never holds
//   a double quote (no writer puts one there): one is damage naming the
//   line.
// So every comma and every line end closes exactly one item: ",,,\r\n" is
// four empty items, "a,b\r\nc" is three items, "1,,3" has an empty middle,
// and an empty line is one empty item. At the end of the data, a line end
// (or nothing) promises no further item, so a file ending in "\r\n" has no
// extra item; a comma does, so "a," holds "a" and one empty item. Trailing
// spaces and tabs after the last line end are ignored.
class SeqReader {
public:
    // Reads the whole file at once (readWholeFile in durable.h): only a
    // regular file of at most kMaxFileSize bytes. Throws FileAccessError when
    // it is not there or is not a regular file, FileFormatError when it is
    // too large or is there but cannot be read.
    explicit SeqReader(std::filesystem::path file);
    // Reads from memory; name is used in error messages.
    SeqReader(std::string contents, std::filesystem::path name);

    // Each throws FileFormatError when the file has no item left, the item
    // is damaged (a quoted item, above) or cannot be taken as the asked kind.
    std::string text();    // a quoted text, or an unquoted item as it stands
    double number();       // a number item; an empty item reads 0
    float numberF();       // number() rounded to float (range checked)
    std::int16_t int16();  // number() rounded half to even to 16 bits
    bool boolean();        // "#TRUE#" / "#FALSE#", or a number (non-zero is true)
    Variant variant();     // the item as it stands
    void skip();           // one item of any kind

    // The next `items` items make up one whole line of the file's format:
    // reading them throws FileFormatError, naming the line, when the line
    // holds more or fewer, so that a damaged line is found rather than its
    // items and every later one read one place along. Called where a line
    // starts, as the writer's endRecord() ends one.
    SeqReader &line(std::size_t items);
    // The file holds nothing after the items read but empty lines; anything
    // else throws FileFormatError.
    void end();
    // Throws FileFormatError naming the line and place of the item read
    // last: for a reader that finds an item it cannot take (a value beyond
    // what its variable holds).
    [[noreturn]] void damaged(const std::string &what) const;

    bool atEnd() const;
    const std::filesystem::path &file() const { return file_; }

private:
    struct Item {
        std::string value;
        bool quoted = false;
        std::size_t start = 0;  // offset in the data, for messages
    };
    Item next();
    void skipByteOrderMark();
    double toNumber(const Item &item) const;
    [[noreturn]] void fail(const std::string &what, std::size_t at) const;
    [[noreturn]] void wrongKind(const Item &item, const std::string &kind) const;
    [[noreturn]] void wrongLength(std::size_t held) const;
    std::size_t lineOf(std::size_t offset) const;
    std::size_t itemsLeftOnLine() const;

    std::filesystem::path file_;
    std::string data_;
    std::size_t pos_ = 0;
    std::size_t items_ = 0;      // items read so far
    std::size_t lastStart_ = 0;  // offset of the item read last
    bool afterComma_ = false;    // the last item ended with a comma
    std::size_t lineItems_ = 0;  // of the line being read (line()), 0 for none
    std::size_t lineLeft_ = 0;   // its items not read yet
    std::size_t lineStart_ = 0;  // its offset in the data
};

}  // namespace legacy

// Sequential text files: the writer's bytes and the reader's items.
#include "legacy/seqfile.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "legacy/durable.h"
#include "legacy/numerics.h"

namespace legacy {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTrue = "#TRUE#";
constexpr std::string_view kFalse = "#FALSE#";

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isLineEnd(char c) { return c == '\r' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the character ends an unquoted item (a comma or a line end), or
// is a double quote, which none may hold. All four lie at or below ',':
// one compare passes over digits, points, signs and letters.
bool endsUnquoted(char c) { return static_cast<unsigned char>(c) <= ',' && (c == ',' || c == '"' || isLineEnd(c)); }

// Whether data[from, to) holds a CR or an LF. Both lie at or below '\r':
// one compare passes over nearly every byte of a text.
bool hasLineEnd(const std::string &data, std::size_t from, std::size_t to)
{
    for (const char *c = data.data() + from, *end = data.data() + to; c < end; ++c)
        if (static_cast<unsigned char>(*c) <= '\r' && isLineEnd(*c))
            return true;
    return false;
}

// What data holds from `from` up to the end of its line, for a message.
std::string_view restOfLine(const std::string &data, std::size_t from)
{
    std::size_t end = from;
    while (end < data.size() && !isLineEnd(data[end]))
        ++end;
    return std::string_view(data).substr(from, end - from);
}

// A UTF-8 byte-order mark, which some editors put at the start of a file
// they save; it is no part of the first item.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string quoteForMessage(std::string_view value, bool quoted)
{
    // Fuzzed or damaged files can hold huge items; a message needs only a hint.
    const std::string shown = textForMessage(value);
    return quoted ? '"' + shown + '"' : "'" + shown + "'";
}

// Parses a whole unquoted item as a finite number. Leading-dot forms are
// rewritten for from_chars, which (like the C locale's strtod) wants a
// digit before the point and no "+" sign.
bool parseNumber(std::string_view text, double &out)
{
    std::string buf;
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size())
        return false;
    if (text[i] == '.') {
        if (i + 1 >= text.size() || !isDigit(text[i + 1]))
            return false;
        buf = "0";
    } else if (!isDigit(text[i])) {
        return false;  // also keeps out "inf" and "nan"
    }
    buf.append(text.substr(i));
    const char *first = buf.data();
    const char *last = buf.data() + buf.size();
    double value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || ptr != last || !std::isfinite(value))
        return false;
    out = negative ? -value : value;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- writer

namespace {

// Every character storableChar changes lies at or below '"': one compare
// passes over the rest, which is nearly every one.
void makeStorable(char *first, char *last)
{
    for (; first != last; ++first)
        if (static_cast<unsigned char>(*first) <= '"')
            *first = storableChar(*first);
}

}  // namespace

std::string storableText(std::string text)
{
    makeStorable(text.data(), text.data() + text.size());
    return text;
}

void SeqWriter::separate()
{
    if (recordStarted_)
        buffer_ += ',';
    recordStarted_ = true;
}

SeqWriter &SeqWriter::text(std::string_view value, std::string_view label)
{
    separate();
    if (value.size() > longestText_) {
        longestText_ = value.size();
        longestLabel_ = label;
    }
    buffer_ += '"';
    const std::size_t from = buffer_.size();
    buffer_ += value;
    makeStorable(buffer_.data() + from, buffer_.data() + buffer_.size());
    buffer_ += '"';
    return *this;
}

SeqWriter &SeqWriter::number(float value)
{
    separate();
    buffer_ += floatToText(value);
    return *this;
}

SeqWriter &SeqWriter::number(double value)
{
    separate();
    buffer_ += doubleToText(value);
    return *this;
}

SeqWriter &SeqWriter::number(std::int16_t value)
{
    separate();
    buffer_ += std::to_string(value);
    return *this;
}

SeqWriter &SeqWriter::number(std::int32_t value)
{
    separate();
    buffer_ += std::to_string(value);
    return *this;
}

SeqWriter &SeqWriter::boolean(bool value)
{
    separate();
    buffer_ += value ? kTrue : kFalse;
    return *this;
}

SeqWriter &SeqWriter::empty()
{
    separate();
    return *this;
}

SeqWriter &SeqWriter::variant(const Variant &value)
{
    std::visit(
        [this](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Empty>)
                empty();
            else if constexpr (std::is_same_v<T, std::string>)
                text(v);
            else if constexpr (std::is_same_v<T, double>)
                number(v);
            else
                boolean(v);
        },
        value);
    return *this;
}

SeqWriter &SeqWriter::endRecord()
{
    buffer_ += "\r\n";
    recordStarted_ = false;
    return *this;
}

void SeqWriter::checkSize() const
{
    if (contents().size() > kMaxFileSize)
        throw FileTooLargeError(file_, longestLabel_, longestText_);
}

FileBytes SeqWriter::finished() const
{
    checkSize();
    return {file_, contents()};
}

// ---------------------------------------------------------------- reader

SeqReader::SeqReader(fs::path file) : file_(std::move(file)), data_(readWholeFile(file_)) { skipByteOrderMark(); }

SeqReader::SeqReader(std::string contents, fs::path name) : file_(std::move(name)), data_(std::move(contents))
{
    skipByteOrderMark();
}

void SeqReader::skipByteOrderMark()
{
    if (std::string_view(data_).starts_with(kByteOrderMark))
        pos_ = kByteOrderMark.size();
}

bool SeqReader::atEnd() const
{
    std::size_t p = pos_;
    while (p < data_.size() && isBlank(data_[p]))
        ++p;
    return p >= data_.size() && !afterComma_;
}

void SeqReader::fail(const std::string &what, std::size_t at) const
{
    const std::size_t line = lineOf(at);
    throw FileFormatError(file_, "line " + std::to_string(line) + what, line);
}

void SeqReader::wrongKind(const Item &item, const std::string &kind) const
{
    fail(", item " + std::to_string(items_) + ": " + quoteForMessage(item.value, item.quoted) + " is not " + kind,
         item.start);
}

void SeqReader::damaged(const std::string &what) const
{
    fail(", item " + std::to_string(items_) + ": " + what, lastStart_);
}

void SeqReader::wrongLength(std::size_t held) const
{
    fail(" holds " + std::to_string(held) + (held == 1 ? " item" : " items") + " where its kind of file has " +
             std::to_string(lineItems_),
         lineStart_);
}

std::size_t SeqReader::lineOf(std::size_t offset) const
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset && i < data_.size(); ++i) {
        if (data_[i] == '\n' || (data_[i] == '\r' && (i + 1 >= data_.size() || data_[i + 1] != '\n')))
            ++line;
    }
    return line;
}

// The items after the last one read up to the end of its line, for a
// message: the reading goes on over a copy.
std::size_t SeqReader::itemsLeftOnLine() const
{
    SeqReader rest(*this);
    rest.lineItems_ = rest.lineLeft_ = 0;
    std::size_t count = 0;
    while (rest.afterComma_) {
        rest.next();
        ++count;
    }
    return count;
}

SeqReader &SeqReader::line(std::size_t items)
{
    // The item before ended the line before it, unless a line was read
    // without being told its length and holds more.
    if (afterComma_)
        fail(" holds more items than its kind of file has", pos_);
    lineItems_ = lineLeft_ = items;
    lineStart_ = pos_;
    return *this;
}

void SeqReader::end()
{
    std::size_t p = pos_;
    while (p < data_.size() && (isBlank(data_[p]) || isLineEnd(data_[p])))
        ++p;
    if (p < data_.size() || afterComma_)
        fail(": the file goes on after its last line", p);
}

SeqReader::Item SeqReader::next()
{
    const std::size_t size = data_.size();
    while (pos_ < size && isBlank(data_[pos_]))
        ++pos_;

    Item item;
    item.start = lastStart_ = pos_;
    if (pos_ >= size) {
        if (!afterComma_)
            fail(": the file ends too early (item " + std::to_string(items_ + 1) + " is missing)", pos_);
        // A final comma still promised one (empty) item.
        afterComma_ = false;
        ++items_;
        return item;
    }

    // Consumes the comma or line end at pos_, if any, and notes which it was.
    auto endItem = [this, size] {
        afterComma_ = false;
        if (pos_ >= size)
            return;
        if (data_[pos_] == ',') {
            afterComma_ = true;
            ++pos_;
        } else if (data_[pos_] == '\r') {
            ++pos_;
            if (pos_ < size && data_[pos_] == '\n')
                ++pos_;
        } else if (data_[pos_] == '\n') {
            ++pos_;
        }
    };

    if (data_[pos_] == '"') {
        item.quoted = true;
        const std::size_t open = pos_ + 1;
        const std::size_t close = data_.find('"', open);
        if (close == std::string::npos) {
            fail(", item " + std::to_string(items_ + 1) + ": the quoted text " +
                     quoteForMessage(restOfLine(data_, open), false) + " has no closing quote",
                 item.start);
        }
        item.value.assign(data_, open, close - open);
        // Earlier versions wrote a line end pasted into a box as it was: it
        // is read as the blank the writer now stores (storableChar).
        const bool spansLines = hasLineEnd(data_, open, close);
        if (spansLines)
            makeStorable(item.value.data(), item.value.data() + item.value.size());
        pos_ = close + 1;
        while (pos_ < size && isBlank(data_[pos_]))
            ++pos_;
        // Only the item's end may follow its closing quote: anything else
        // (a mistyped separator, a stray quote, the text after a quote left
        // open) would shift every later item. The line named is the item's
        // first, where a quote left open lies.
        if (pos_ < size && data_[pos_] != ',' && !isLineEnd(data_[pos_])) {
            fail(", item " + std::to_string(items_ + 1) + ": the quoted text " + quoteForMessage(item.value, true) +
                     (spansLines ? " (closed on line " + std::to_string(lineOf(close)) + ")" : std::string()) +
                     " is followed by " + quoteForMessage(restOfLine(data_, pos_), false) +
                     " where a comma or the line's end must come",
                 item.start);
        }
        endItem();
    } else {
        std::size_t end = pos_;
        while (end < size && !endsUnquoted(data_[end]))
            ++end;
        // No writer puts a double quote outside a quoted text: one in an
        // unquoted item is a quoted text mistyped or cut, and reading on
        // would shift the items after it.
        if (end < size && data_[end] == '"') {
            fail(", item " + std::to_string(items_ + 1) + ": " + quoteForMessage(restOfLine(data_, pos_), false) +
                     " holds a double quote outside a quoted text",
                 item.start);
        }
        std::size_t last = end;
        while (last > pos_ && isBlank(data_[last - 1]))
            --last;
        item.value.assign(data_, pos_, last - pos_);
        pos_ = end;
        endItem();
    }
    ++items_;
    if (lineLeft_ > 0) {
        --lineLeft_;
        // A line end before the last item of the line, or a comma after it.
        if (!afterComma_ && lineLeft_ > 0)
            wrongLength(lineItems_ - lineLeft_);
        if (afterComma_ && lineLeft_ == 0)
            wrongLength(lineItems_ + itemsLeftOnLine());
    }
    return item;
}

std::string SeqReader::text() { return next().value; }

double SeqReader::toNumber(const Item &item) const
{
    if (item.quoted)
        wrongKind(item, "a number");
    if (item.value.empty())
        return 0;
    double value = 0;
    if (!parseNumber(item.value, value))
        wrongKind(item, "a number");
    return value;
}

double SeqReader::number() { return toNumber(next()); }

float SeqReader::numberF()
{
    Item item = next();
    const double value = toNumber(item);
    try {
        return toSingle(value);
    } catch (const OverflowError &) {
    }
    wrongKind(item, "within the range of a float");
}

std::int16_t SeqReader::int16()
{
    Item item = next();
    double value = toNumber(item);
    try {
        return toInt16(value);
    } catch (const OverflowError &) {
    } catch (const NumberFormatError &) {
    }
    wrongKind(item, "a 16-bit integer");
}

bool SeqReader::boolean()
{
    Item item = next();
    if (item.quoted)
        wrongKind(item, "true or false");
    if (item.value == kTrue)
        return true;
    if (item.value == kFalse)
        return false;
    if (item.value.empty())
        return false;
    double value = 0;
    if (!parseNumber(item.value, value))
        wrongKind(item, "true or false");
    return value != 0;
}

Variant SeqReader::variant()
{
    Item item = next();
    if (item.quoted)
        return std::move(item.value);
    if (item.value.empty())
        return Empty{};
    if (item.value == kTrue)
        return true;
    if (item.value == kFalse)
        return false;
    double value = 0;
    if (parseNumber(item.value, value))
        return value;
    return std::move(item.value);
}

void SeqReader::skip() { next(); }

}  // namespace legacy

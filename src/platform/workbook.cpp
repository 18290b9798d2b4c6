/*
 * Holds a sheet of cells in memory and writes it as a workbook file through libxlsxwriter. Cells
 * are kept by (row, column), and setCell turns text that reads as a plain or comma-grouped number
 * into a number cell. Layout settings (frozen rows, fit to pages, margins, header, footer) are
 * checked when set and applied only in save. save builds the workbook in a file beside the target,
 * under the "C" locale, and replaces the target only when every library call succeeded; any
 * failure becomes a WorkbookError naming the file.
 */
#include "platform/workbook.h"

#include <xlsxwriter.h>

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <tuple>

#include "legacy/numerics.h"
#include "platform/filebeside.h"

namespace platform {

namespace fs = std::filesystem;

WorkbookError::WorkbookError(fs::path file, const std::string &why)
    : std::runtime_error("The workbook \"" + file.string() + "\" cannot be written: " + why), file_(std::move(file))
{
}

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }
bool digit(char c) { return c >= '0' && c <= '9'; }

// Characters as shown: UTF-8 code points, not bytes.
std::size_t shownLength(std::string_view text)
{
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "é", two bytes,
    // counts as one character.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string twoDecimals(double value)
{
    // Fixed notation of the largest double needs a bit over 300 digits, plus a sign and two
    // decimals, so 400 characters are enough; a failed conversion gives "", which counts as length
    // 0.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

// "&" starts a code in header and footer texts.
std::string headerPart(const std::string &text)
{
    // Doubling each "&" makes it print as itself: "R&D" becomes "R&&D".
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

std::string headerText(const std::string &left, const std::string &centre, const std::string &right)
{
    // "&L", "&C" and "&R" open the left, centre and right sections, and an empty part is left out:
    // ("A", "", "B") gives "&LA&RB", and three empty parts give "", which save then skips.
    std::string out;
    if (!left.empty())
        out += "&L" + headerPart(left);
    if (!centre.empty())
        out += "&C" + headerPart(centre);
    if (!right.empty())
        out += "&R" + headerPart(right);
    return out;
}

// libxlsxwriter prints numbers with the C library, which follows the
// thread's locale: the write runs in the "C" locale, whatever the process
// has set.
class CNumbers {
public:
    // c_ is set before previous_ because the members are declared in that order. uselocale
    // switches only the calling thread and returns the locale it replaces; when newlocale fails,
    // c_ is null and the locale is left unchanged.
    CNumbers()
        : c_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))),
          previous_(c_ ? uselocale(c_) : static_cast<locale_t>(nullptr))
    {
    }
    ~CNumbers()
    {
        // Restores and frees only when the switch took place.
        if (c_) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    // A copy would restore the locale and free c_ a second time.
    CNumbers(const CNumbers &) = delete;
    CNumbers &operator=(const CNumbers &) = delete;

private:
    locale_t c_;
    locale_t previous_;
};

}  // namespace

std::optional<double> cellNumber(std::string_view text)
{
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b]))
        ++b;
    while (e > b && blank(text[e - 1]))
        --e;
    const std::string_view t = text.substr(b, e - b);

    std::size_t i = 0;
    // One sign, then an optional "$": "-$1,234.50" passes, but "$-1" does not, since the sign must
    // come first.
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        ++i;
    if (i < t.size() && t[i] == '$')
        ++i;
    // Integer part: plain digits, or groups of three after a first group
    // of one to three.
    std::size_t digits = 0;
    std::size_t group = 0;
    bool grouped = false;
    // "1,234,567" passes: the first group has one digit, each later group three. "12,34" fails at
    // the end because the last group has two digits, "1234,567" fails because the first group has
    // four, and "1,,2" fails on an empty group.
    for (; i < t.size(); ++i) {
        if (digit(t[i])) {
            ++digits;
            ++group;
        } else if (t[i] == ',') {
            if (group == 0 || group > 3 || (grouped && group != 3))
                return std::nullopt;
            grouped = true;
            group = 0;
        } else {
            break;
        }
    }
    if (grouped && group != 3)
        return std::nullopt;
    // Fraction digits count too, so ".5" and "5." are numbers, while "." alone has no digits and
    // stays text.
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && digit(t[i]); ++i)
            ++digits;
    }
    // Anything left over, such as letters, an exponent or a second point, keeps the text as text.
    if (i != t.size() || digits == 0)
        return std::nullopt;
    try {
        const double value = legacy::toDouble(t);
        if (!std::isfinite(value))
            return std::nullopt;
        // -0 compares equal to 0, so "-0.00" is stored as +0.
        return value == 0 ? 0.0 : value;  // no negative zero
    } catch (const std::exception &) {
        return std::nullopt;  // too large for a number: kept as text
    }
}

Workbook::Cell &Workbook::at(int row, int column)
{
    // Rows and columns start at 1; save subtracts one for the library's 0-based indices. at()
    // makes the cell when it is absent, so setBold on an untouched spot adds an entry.
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        throw std::out_of_range("cell row " + std::to_string(row) + ", column " + std::to_string(column) +
                                " lies outside the sheet");
    return cells_[{row, column}];
}

void Workbook::setText(int row, int column, std::string text)
{
    Cell &c = at(row, column);
    // Empty text is stored as an Empty cell, and the number is reset so that no earlier value
    // lingers.
    c.kind = text.empty() ? Cell::Kind::Empty : Cell::Kind::Text;
    c.text = std::move(text);
    c.number = 0;
}

void Workbook::setNumber(int row, int column, double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("a cell cannot hold an infinite or undefined number");
    Cell &c = at(row, column);
    c.kind = Cell::Kind::Number;
    c.text.clear();
    c.number = value == 0 ? 0.0 : value;
}

void Workbook::setCell(int row, int column, std::string_view text)
{
    // "1,000" becomes the number 1000, while "1,00" stays text.
    if (const auto value = cellNumber(text))
        setNumber(row, column, *value);
    else
        setText(row, column, std::string(text));
}

void Workbook::setBold(int row, int column, bool on) { at(row, column).bold = on; }
// Only the low 24 bits are kept. Black (0) is still stored as a colour, so such a cell gets a
// format of its own.
void Workbook::setFontColour(int row, int column, std::uint32_t rgb) { at(row, column).colour = rgb & 0xFFFFFF; }

void Workbook::freezeRows(int rows)
{
    // 0 means no frozen rows, since save freezes only when the count is above 0; freezing every
    // row is refused.
    if (rows < 0 || rows >= kMaxRows)
        throw std::out_of_range("cannot freeze " + std::to_string(rows) + " rows");
    frozenRows_ = rows;
}

void Workbook::fitToPages(int wide, int tall)
{
    // 0 leaves that direction free, and both 0 skip fitting in save; 65535 keeps the later cast to
    // 16 bits exact.
    if (wide < 0 || tall < 0 || wide > 65535 || tall > 65535)
        throw std::out_of_range("a page count must be from 0 to 65535");
    fitWide_ = wide;
    fitTall_ = tall;
}

void Workbook::setMargins(const Margins &margins)
{
    // NaN fails isfinite, a negative margin is refused, and 0 is allowed.
    for (double m : {margins.left, margins.right, margins.top, margins.bottom, margins.header, margins.footer})
        if (!std::isfinite(m) || m < 0)
            throw std::invalid_argument("a margin must be a number of inches from 0 up");
    margins_ = margins;
}

void Workbook::setHeader(std::string left, std::string centre, std::string right)
{
    header_ = headerText(left, centre, right);
}

void Workbook::setFooter(std::string left, std::string centre, std::string right)
{
    footer_ = headerText(left, centre, right);
}

const Workbook::Cell *Workbook::cell(int row, int column) const
{
    // Coordinates outside the sheet or never touched give nullptr; nothing is thrown here.
    const auto found = cells_.find({row, column});
    return found == cells_.end() ? nullptr : &found->second;
}

std::optional<double> Workbook::columnWidth(int column) const
{
    // Numbers are measured as the "0.00" format shows them: 1234.5 gives "1234.50", seven
    // characters, so the width is 8. Each call scans every cell.
    std::size_t longest = 0;
    for (const auto &[where, c] : cells_) {
        if (where.second != column)
            continue;
        if (c.kind == Cell::Kind::Text)
            longest = std::max(longest, shownLength(c.text));
        else if (c.kind == Cell::Kind::Number)
            longest = std::max(longest, twoDecimals(c.number).size());
    }
    // A column with only empty cells keeps the library's default width.
    if (longest == 0)
        return std::nullopt;
    // The sheet's widest column is 255 characters.
    return std::min(255.0, static_cast<double>(longest) + 1);
}

void Workbook::save(const fs::path &file) const
{
    std::error_code ec;
    // "out/" has an empty file name.
    if (file.filename().empty())
        throw WorkbookError(file, "no file name");
    // symlink_status does not follow a link, so a link to a folder is judged as a link. When the
    // status cannot be read, ec holds the error and the check fails.
    if (fs::is_directory(fs::symlink_status(file, ec)))
        throw WorkbookError(file, "it is a folder");

    std::optional<FileBeside> temp;
    try {
        temp.emplace(file);
    } catch (const FileBesideError &e) {
        throw WorkbookError(file, e.what());
    }
    std::string failure;
    {
        // The guard lasts until workbook_close has written the file, so every library call runs
        // under "C".
        const CNumbers cLocale;
        lxw_workbook *book = workbook_new(temp->path().c_str());
        if (!book)
            throw WorkbookError(file, "the workbook cannot be made");
        // Only the first error is kept; later calls still run, and workbook_close below always
        // frees the workbook.
        auto check = [&failure](lxw_error err) {
            if (err != LXW_NO_ERROR && failure.empty())
                failure = lxw_strerror(err);
        };
        lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
        if (!sheet)
            failure = "the worksheet cannot be made";

        // One format per combination the cells use.
        std::map<std::tuple<bool, std::optional<std::uint32_t>, bool>, lxw_format *> formats;
        // A plain text or empty cell with neither bold nor colour takes the library default
        // (nullptr). Every number cell gets "0.00", so 3 shows as 3.00. Cells with the same (bold,
        // colour, number) share one format.
        auto formatFor = [&](const Cell &c) -> lxw_format * {
            const bool number = c.kind == Cell::Kind::Number;
            if (!number && !c.bold && !c.colour)
                return nullptr;
            auto &f = formats[{c.bold, c.colour, number}];
            if (!f) {
                f = workbook_add_format(book);
                if (c.bold)
                    format_set_bold(f);
                if (c.colour)
                    format_set_font_color(f, *c.colour);
                if (number)
                    format_set_num_format(f, "0.00");
            }
            return f;
        };

        if (sheet) {
            for (const auto &[where, c] : cells_) {
                const auto row = static_cast<lxw_row_t>(where.first - 1);
                const auto col = static_cast<lxw_col_t>(where.second - 1);
                lxw_format *format = formatFor(c);
                switch (c.kind) {
                // An empty cell is written only when it has a format, so its bold or colour is
                // kept; a plain empty cell writes nothing.
                case Cell::Kind::Empty:
                    if (format)
                        check(worksheet_write_blank(sheet, row, col, format));
                    break;
                case Cell::Kind::Text: check(worksheet_write_string(sheet, row, col, c.text.c_str(), format)); break;
                case Cell::Kind::Number: check(worksheet_write_number(sheet, row, col, c.number, format)); break;
                }
            }
            // Widths are set for columns 1 up to the last column any cell uses.
            int lastColumn = 0;
            for (const auto &[where, c] : cells_)
                lastColumn = std::max(lastColumn, where.second);
            for (int column = 1; column <= lastColumn; ++column)
                if (const auto width = columnWidth(column))
                    check(worksheet_set_column(sheet, static_cast<lxw_col_t>(column - 1),
                                               static_cast<lxw_col_t>(column - 1), *width, nullptr));
            if (frozenRows_ > 0)
                worksheet_freeze_panes(sheet, static_cast<lxw_row_t>(frozenRows_), 0);
            if (landscape_)
                worksheet_set_landscape(sheet);
            if (fitWide_ > 0 || fitTall_ > 0)
                worksheet_fit_to_pages(sheet, static_cast<std::uint16_t>(fitWide_),
                                       static_cast<std::uint16_t>(fitTall_));
            worksheet_set_margins(sheet, margins_.left, margins_.right, margins_.top, margins_.bottom);
            if (!header_.empty())
                check(worksheet_set_header(sheet, header_.c_str()));
            if (!footer_.empty())
                check(worksheet_set_footer(sheet, footer_.c_str()));
            // The library's header and footer setters refuse a margin of 0,
            // which a sheet printed without margins needs; it writes these
            // fields as they stand.
            sheet->margin_header = margins_.header;
            sheet->margin_footer = margins_.footer;
            if (centreHorizontally_)
                worksheet_center_horizontally(sheet);
            if (centreVertically_)
                worksheet_center_vertically(sheet);
        }
        // properties.title is a plain char pointer, so a writable copy is taken.
        std::string title = title_;  // the library wants a writable text
        if (!title.empty()) {
            // Zero-initialised, so every property but the title is left unset.
            lxw_doc_properties properties{};
            properties.title = title.data();
            check(workbook_set_properties(book, &properties));
        }
        // Closing writes the file and frees the workbook, also after a
        // failure above.
        const lxw_error closed = workbook_close(book);
        // A closing error is reported only when no earlier one was recorded.
        if (failure.empty() && closed != LXW_NO_ERROR)
            failure = lxw_strerror(closed);
    }
    // On failure the target is left as it was; the locale has already been restored.
    if (!failure.empty())
        throw WorkbookError(file, failure);

    try {
        // The target is replaced only after the whole workbook has been written.
        temp->replaceTarget();
    } catch (const FileBesideError &e) {
        throw WorkbookError(file, e.what());
    }
}

}  // namespace platform

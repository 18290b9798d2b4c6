#include "platform/textprinter.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPixmap>
#include <QPrinter>
#include <QWidget>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

#include "legacy/disk.h"
#include "platform/filebeside.h"

namespace platform {

namespace {

// The longest start of a rule's text that ends within `room`: the text's
// advance grows with its length.
std::string fitted(const TextMetrics &metrics, const PageFont &font, const std::string &text, double room)
{
    std::size_t fits = 0, over = text.size() + 1;
    while (over - fits > 1) {
        const std::size_t mid = fits + (over - fits) / 2;
        if (metrics.advance(font, text.substr(0, mid)) <= room)
            fits = mid;
        else
            over = mid;
    }
    return text.substr(0, fits);
}

// The page on pages of the given size, lines at the fonts' own spacing.
TextLayout layOut(const legacy::TextPage &page, const TextMetrics &metrics, double pageWidth, double pageHeight)
{
    TextLayout out;
    out.pageWidth = std::isfinite(pageWidth) ? pageWidth : 0;
    out.pageHeight = pageHeight;
    PageFont font;
    double x = 0;
    double y = 0;
    int sheet = 0;
    int line = 0;
    bool lineBegun = false;

    // A line takes its place when its first text is printed or when it is
    // ended empty; the first line of a page always fits, however tall.
    auto beginLine = [&] {
        if (lineBegun)
            return;
        if (line > 0 && y + metrics.lineHeight(font) > pageHeight) {
            ++sheet;
            line = 0;
            y = 0;
        }
        lineBegun = true;
    };
    auto endLine = [&] {
        beginLine();
        y += metrics.lineHeight(font);
        ++line;
        x = 0;
        lineBegun = false;
    };

    const auto &items = page.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const legacy::PageItem &item = items[i];
        switch (item.kind) {
        case legacy::PageItem::Kind::FontName:
            if (!item.text.empty())
                font.name = item.text;
            break;
        case legacy::PageItem::Kind::FontSize:
            // A size no font can have leaves the current one.
            if (std::isfinite(item.size) && item.size > 0)
                font.points = item.size;
            break;
        case legacy::PageItem::Kind::EndLine: endLine(); break;
        case legacy::PageItem::Kind::Text:
        case legacy::PageItem::Kind::Rule: {
            const double columnWidth = metrics.columnWidth(font);
            if (item.column != legacy::kNoTab) {
                const double target = (std::max(item.column, 1) - 1) * columnWidth;
                // A text ending exactly on the column stays on its line;
                // the tolerance absorbs the rounding of the sums.
                if (target < x - 1e-9 * std::max(1.0, x))
                    endLine();
                x = target;
            }
            beginLine();
            PlacedText placed;
            placed.item = i;
            placed.page = sheet;
            placed.line = line;
            placed.x = x;
            placed.y = y;
            placed.column = columnWidth > 0 ? 1 + x / columnWidth : 1;
            placed.text = item.kind == legacy::PageItem::Kind::Rule && std::isfinite(pageWidth)
                              ? fitted(metrics, font, item.text, pageWidth - x)
                              : item.text;
            placed.width = metrics.advance(font, placed.text);
            placed.height = metrics.lineHeight(font);
            placed.font = font;
            x += placed.width;
            out.pages = std::max(out.pages, sheet + 1);
            out.texts.push_back(std::move(placed));
            break;
        }
        }
    }
    return out;
}

}  // namespace

TextLayout layoutTextPage(const legacy::TextPage &page, const TextMetrics &metrics, double pageHeight, double pageWidth)
{
    if (!page.oneSheet())
        return layOut(page, metrics, pageWidth, pageHeight);
    // All on one page first, then drawn closer together: the scale that
    // keeps every text's line within the page. Empty lines after the last
    // text print nothing and need no room.
    TextLayout out = layOut(page, metrics, pageWidth, std::numeric_limits<double>::infinity());
    out.pageHeight = pageHeight;
    double scale = 1;
    for (const PlacedText &t : out.texts)
        if (t.y > 0 && t.y + t.height > pageHeight)
            scale = std::min(scale, std::max(pageHeight - t.height, 0.0) / t.y);
    if (scale < 1)
        for (PlacedText &t : out.texts)
            t.y *= scale;
    return out;
}

namespace {

QFont toQFont(const PageFont &font)
{
    // Asked for by name; fontconfig puts a metric-compatible face in place
    // of one that is not installed ("Arial" becomes "Liberation Sans").
    QFont f(QString::fromStdString(font.name));
    f.setPointSizeF(font.points);
    return f;
}

}  // namespace

double averageCharacterWidth(const QFontMetricsF &metrics)
{
    // The lowercase letters and the space, weighted by how often they occur
    // in English text (per thousand).
    static constexpr int kWeights[26] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                         56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
    static constexpr int kSpaceWeight = 166;
    double sum = kSpaceWeight * metrics.horizontalAdvance(QLatin1Char(' '));
    for (int i = 0; i < 26; ++i)
        sum += kWeights[i] * metrics.horizontalAdvance(QLatin1Char(char('a' + i)));
    return sum / 1000;
}

namespace {

// The fonts' measures at the printer's resolution.
class PrinterMetrics : public TextMetrics {
public:
    explicit PrinterMetrics(const QPaintDevice *device) : device_(device) {}

    double columnWidth(const PageFont &font) const override { return averageCharacterWidth(metrics(font)); }
    double lineHeight(const PageFont &font) const override { return metrics(font).lineSpacing(); }
    double advance(const PageFont &font, const std::string &text) const override
    {
        return metrics(font).horizontalAdvance(QString::fromStdString(text));
    }
    double ascent(const PageFont &font) const { return metrics(font).ascent(); }

private:
    const QFontMetricsF &metrics(const PageFont &font) const
    {
        for (const auto &[known, m] : cache_)
            if (known == font)
                return m;
        cache_.emplace_back(font, QFontMetricsF(toQFont(font), device_));
        return cache_.back().second;
    }

    const QPaintDevice *device_;
    // A page uses a handful of fonts.
    mutable std::vector<std::pair<PageFont, QFontMetricsF>> cache_;
};

bool toFile(const QPrinter &printer) { return printer.outputFormat() == QPrinter::PdfFormat; }

QString destination(const QPrinter &printer)
{
    return toFile(printer) ? QDir::toNativeSeparators(printer.outputFileName()) : printer.printerName();
}

QString startFailure(const QPrinter &printer)
{
    if (toFile(printer)) {
        if (printer.outputFileName().isEmpty())
            return QStringLiteral("No file was chosen to print to.");
        return QStringLiteral("The file \"%1\" cannot be written.").arg(destination(printer));
    }
    if (printer.printerName().isEmpty())
        return QStringLiteral("No printer is available.");
    return QStringLiteral("The printer \"%1\" cannot be started.").arg(destination(printer));
}

QString printFailure(const QPrinter &printer)
{
    return toFile(printer) ? QStringLiteral("Printing to the file \"%1\" failed.").arg(destination(printer))
                           : QStringLiteral("Printing on \"%1\" failed.").arg(destination(printer));
}

// The whole file, read back through its own descriptor; nothing when it
// cannot be read (`err` set).
std::optional<std::string> readBack(const std::filesystem::path &file, int &err)
{
    int fd = -1;
    if ((err = legacy::disk().open(legacy::Step::Read, file, O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0, fd)) != 0)
        return std::nullopt;
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            err = errno;
            ::close(fd);
            return std::nullopt;
        }
    }
    ::close(fd);
    return bytes;
}

// A document printed to a PDF file: the printer writes it beside the file
// chosen, and it takes the file's place only once it is whole and on disk.
// The printer is given the name chosen back however the document ends.
class PdfAside {
public:
    explicit PdfAside(QPrinter &printer) : printer_(printer), chosen_(printer.outputFileName()) {}
    ~PdfAside()
    {
        if (file_)
            printer_.setOutputFileName(chosen_);
    }
    PdfAside(const PdfAside &) = delete;
    PdfAside &operator=(const PdfAside &) = delete;

    // Points the printer at a file beside the one chosen: "" or why the
    // chosen file cannot be written.
    QString begin()
    {
        if (chosen_.isEmpty())
            return QStringLiteral("No file was chosen to print to.");
        const QFileInfo target(QDir::current().absoluteFilePath(chosen_));
        // A link at the name is replaced, as it would be by any file put
        // there; what else lies there is no file to replace.
        if (target.exists() && !target.isSymLink() && !target.isFile())
            return QStringLiteral("The file \"%1\" cannot be written: %2.")
                .arg(shown(), target.isDir() ? QStringLiteral("it is a folder") : QStringLiteral("it is not a file"));
        existed_ = target.exists() || target.isSymLink();
        try {
            file_.emplace(target.absoluteFilePath().toStdString());
        } catch (const FileBesideError &e) {
            return QStringLiteral("The file \"%1\" cannot be written: %2.").arg(shown(), QString::fromUtf8(e.what()));
        }
        printer_.setOutputFileName(QString::fromStdString(file_->path().string()));
        return {};
    }

    // Once the document has ended: the file checked whole, flushed and put
    // in its place. "" or why not.
    QString finish()
    {
        int err = 0;
        const std::optional<std::string> bytes = readBack(file_->path(), err);
        if (!bytes)
            return failed(QStringLiteral("it cannot be read back: %1").arg(QString::fromUtf8(std::strerror(err))));
        if (const std::string fault = pdfFault(*bytes); !fault.empty())
            return failed(QStringLiteral("it could not be written whole: %1 (%2 reached the disk, which may be full)")
                              .arg(QString::fromStdString(fault), bytes->size() == 1
                                                                      ? QStringLiteral("1 byte")
                                                                      : QStringLiteral("%1 bytes").arg(bytes->size())));
        try {
            file_->replaceTarget();
        } catch (const FileBesideError &e) {
            if (file_->placed())
                return QStringLiteral("The file \"%1\" was printed, but %2. It may be lost should the power fail.")
                    .arg(shown(), QString::fromUtf8(e.what()));
            return failed(QString::fromUtf8(e.what()));
        }
        return {};
    }

    // The document failed before its end.
    QString failed(const QString &why) const
    {
        return QStringLiteral("Printing to the file \"%1\" failed%2.\r\n%3")
            .arg(shown(), why.isEmpty() ? QString() : QStringLiteral(": ") + why,
                 existed_ ? QStringLiteral("The file is left as it was.")
                          : QStringLiteral("No file was made under its name."));
    }

private:
    QString shown() const { return QDir::toNativeSeparators(chosen_); }

    QPrinter &printer_;
    const QString chosen_;
    std::optional<FileBeside> file_;
    bool existed_ = false;
};

// Begins a document: when the printer prints to a file, the PDF is
// written aside (PdfAside). "" or why it cannot begin.
QString beginDocument(std::optional<PdfAside> &pdf, QPrinter &printer)
{
    if (!toFile(printer))
        return {};
    pdf.emplace(printer);
    return pdf->begin();
}

// Ends a document whose pages are painted: "" once it is printed (a PDF
// whole and in its place), else why not.
QString endDocument(QPainter &painter, QPrinter &printer, std::optional<PdfAside> &pdf)
{
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return pdf ? pdf->failed({}) : printFailure(printer);
    return pdf ? pdf->finish() : QString();
}

PrintedDocument &printed()
{
    static PrintedDocument last;
    return last;
}

// Puts the printer's page setup back when the document is done.
class PageSetupKept {
public:
    explicit PageSetupKept(QPrinter &printer) : printer_(printer), before_(printer.pageLayout()) {}
    ~PageSetupKept() { printer_.setPageLayout(before_); }
    PageSetupKept(const PageSetupKept &) = delete;
    PageSetupKept &operator=(const PageSetupKept &) = delete;

private:
    QPrinter &printer_;
    QPageLayout before_;
};

}  // namespace

const PrintedDocument &lastPrinted() { return printed(); }

void forgetLastPrinted() { printed() = PrintedDocument{}; }

PrintOutcome printTextPage(const legacy::TextPage &page, QPrinter &printer)
{
    PrintOutcome out;
    if (printer.printerState() == QPrinter::Active) {
        out.error = QStringLiteral("The printer \"%1\" is busy with another document.").arg(destination(printer));
        return out;
    }
    std::optional<PdfAside> pdf;
    if (const QString why = beginDocument(pdf, printer); !why.isEmpty()) {
        out.error = why;
        return out;
    }
    // The page setup takes effect for the document that begins next.
    const PageSetupKept kept(printer);
    if (page.landscape())
        printer.setPageOrientation(QPageLayout::Landscape);
    // Columns and lines count from the corner of the printer's printable
    // area, as on the printers these pages were laid out for: margins of
    // Qt's or of the page setup would move the check on its pre-printed
    // sheet and leave too little room for the check and both stubs on
    // Letter paper. The printer's own limits are the margins it cannot
    // print in, so they go after the orientation, which turns them.
    QPageLayout printable = printer.pageLayout();
    printable.setMode(QPageLayout::StandardMode);
    printable.setMargins(printable.minimumMargins());
    printer.setPageLayout(printable);

    QPainter painter;
    if (!painter.begin(&printer)) {
        out.error = pdf ? pdf->failed({}) : startFailure(printer);
        return out;
    }
    const PrinterMetrics metrics(&printer);
    // The painter's origin is the top left of the printable area, whose
    // size the printer's device metrics give.
    out.layout = layoutTextPage(page, metrics, printer.height(), printer.width());

    int current = 0;
    bool fontSet = false;
    PageFont font;
    bool ok = true;
    for (const PlacedText &t : out.layout.texts) {
        while (ok && current < t.page) {
            ok = printer.newPage();
            ++current;
        }
        if (!ok)
            break;
        if (t.text.empty())
            continue;
        if (!fontSet || !(t.font == font)) {
            font = t.font;
            painter.setFont(toQFont(font));
            fontSet = true;
        }
        painter.drawText(QPointF(t.x, t.y + metrics.ascent(t.font)), QString::fromStdString(t.text));
    }
    if (!ok) {
        printer.abort();
        painter.end();
        out.error = pdf ? pdf->failed({}) : printFailure(printer);
        return out;
    }
    out.error = endDocument(painter, printer, pdf);
    if (!out.error.isEmpty())
        return out;
    out.ok = true;
    printed() = PrintedDocument{page, out.layout};
    return out;
}

PrintOutcome printWindowImage(QWidget *window, QPrinter &printer)
{
    PrintOutcome out;
    if (!window)
        return out;
    std::optional<PdfAside> pdf;
    if (const QString why = beginDocument(pdf, printer); !why.isEmpty()) {
        out.error = why;
        return out;
    }
    const QPixmap image = window->grab();
    QPainter painter;
    if (!painter.begin(&printer)) {
        out.error = pdf ? pdf->failed({}) : startFailure(printer);
        return out;
    }
    // The printer's device metrics are its printable area, where the
    // painter's origin sits.
    const QSize page(printer.width(), printer.height());
    const QSize size = image.deviceIndependentSize().toSize().scaled(page, Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRect(QPoint(0, 0), size), image);
    out.error = endDocument(painter, printer, pdf);
    if (!out.error.isEmpty())
        return out;
    out.ok = true;
    return out;
}

namespace {

bool pdfBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' || c == '\0'; }
bool pdfDigit(char c) { return c >= '0' && c <= '9'; }

// Blanks skipped from `at`; then the digits there, as a number (at most
// 18 of them), with `at` past them. Nothing when there are none.
std::optional<std::uint64_t> pdfNumber(std::string_view bytes, std::size_t &at)
{
    while (at < bytes.size() && pdfBlank(bytes[at]))
        ++at;
    const std::size_t from = at;
    std::uint64_t value = 0;
    while (at < bytes.size() && pdfDigit(bytes[at]) && at - from < 18)
        value = value * 10 + std::uint64_t(bytes[at++] - '0');
    if (at == from || (at < bytes.size() && pdfDigit(bytes[at])))
        return std::nullopt;
    return value;
}

// "N G obj" begins at `at`, N the object's number when given.
bool objectAt(std::string_view bytes, std::size_t at, std::optional<std::uint64_t> number = std::nullopt)
{
    if (at >= bytes.size() || !pdfDigit(bytes[at]))
        return false;
    const std::optional<std::uint64_t> n = pdfNumber(bytes, at);
    const std::optional<std::uint64_t> generation = n ? pdfNumber(bytes, at) : std::nullopt;
    while (generation && at < bytes.size() && pdfBlank(bytes[at]))
        ++at;
    return generation && (!number || *n == *number) && bytes.substr(at).starts_with("obj");
}

}  // namespace

std::string pdfFault(std::string_view bytes)
{
    if (!bytes.starts_with("%PDF-"))
        return "it does not begin as a PDF file does";
    std::size_t end = bytes.size();
    while (end > 0 && pdfBlank(bytes[end - 1]))
        --end;
    const std::string_view body = bytes.substr(0, end);
    if (!body.ends_with("%%EOF"))
        return "it is cut short";
    const std::size_t startxref = body.rfind("startxref");
    std::size_t at = startxref + 9;
    const std::optional<std::uint64_t> table = startxref == std::string_view::npos ? std::nullopt : pdfNumber(body, at);
    if (!table || body.substr(at).find_first_not_of(" \r\n\t\f") != body.size() - 5 - at)
        return "it is cut short";
    if (*table >= startxref)
        return "its parts are not where its table says";
    if (objectAt(body, *table))
        return {};  // a cross-reference stream
    if (!body.substr(*table).starts_with("xref"))
        return "its parts are not where its table says";
    at = *table + 4;
    // Subsections: the first object's number and a count, then that many
    // entries of an offset, a generation and "n" (in use) or "f" (free).
    for (;;) {
        std::size_t next = at;
        while (next < startxref && pdfBlank(body[next]))
            ++next;
        if (body.substr(next).starts_with("trailer"))
            return {};
        const std::optional<std::uint64_t> first = pdfNumber(body, at);
        const std::optional<std::uint64_t> count = first ? pdfNumber(body, at) : std::nullopt;
        if (!count || at >= startxref)
            return "its cross-reference table is damaged";
        for (std::uint64_t i = 0; i < *count; ++i) {
            const std::optional<std::uint64_t> offset = pdfNumber(body, at);
            const std::optional<std::uint64_t> generation = offset ? pdfNumber(body, at) : std::nullopt;
            while (generation && at < startxref && pdfBlank(body[at]))
                ++at;
            if (!generation || at >= startxref || (body[at] != 'n' && body[at] != 'f'))
                return "its cross-reference table is damaged";
            if (body[at++] == 'n' && (*offset >= *table || !objectAt(body, *offset, *first + i)))
                return "its parts are not where its table says";
        }
    }
}

}  // namespace platform

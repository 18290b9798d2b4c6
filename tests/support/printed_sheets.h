// Whether a printed document stayed on its sheets: every text of the text
// printer's recording within the printable area, its rules up to the edge,
// every word of a PDF file within its page's width as poppler's pdftotext
// places it, and the number of pages of a PDF file as pdfinfo counts them.
#pragma once

#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/textprinter.h"

namespace wdtest {

// The papers the program is printed on: Letter in the United States, A4
// nearly everywhere else.
struct Paper {
    QPageSize::PageSizeId id;
    const char *name;
};
inline constexpr Paper kPapers[] = {{QPageSize::Letter, "Letter"}, {QPageSize::A4, "A4"}};

// Every text lies within the printable area the layout was made for, on
// the pages the layout counts; the bottom may be reached up to rounding.
inline void expectWithinPages(const platform::TextLayout &layout, int pages)
{
    EXPECT_EQ(layout.pages, pages);
    ASSERT_GT(layout.pageWidth, 0);
    for (const platform::PlacedText &t : layout.texts) {
        EXPECT_LT(t.page, pages) << t.text;
        EXPECT_GE(t.y, 0) << t.text;
        EXPECT_LE(t.y + t.height, layout.pageHeight * (1 + 1e-12)) << t.text;
        EXPECT_LE(t.x + t.width, layout.pageWidth) << t.text << " (from " << t.x << ")";
    }
}

// Every rule of the document runs to the right edge of the printable area:
// it is printed whole, or one more of its characters would pass the edge.
inline void expectRulesToTheEdge(const platform::PrintedDocument &printed)
{
    const auto &items = printed.page.items();
    for (const platform::PlacedText &t : printed.layout.texts) {
        const legacy::PageItem &item = items.at(t.item);
        if (item.kind != legacy::PageItem::Kind::Rule)
            continue;
        SCOPED_TRACE("the rule at column " + std::to_string(item.column) + " of line " + std::to_string(t.line));
        ASSERT_FALSE(t.text.empty());
        EXPECT_EQ(t.text, item.text.substr(0, t.text.size()));
        if (t.text.size() < item.text.size()) {
            const double character = t.width / double(t.text.size());
            EXPECT_GT(t.x + t.width + character, printed.layout.pageWidth) << "stops short of the edge";
        }
    }
}

// Every word printed in a PDF file ends within its page's width, as poppler's
// pdftotext places it (a text the printer would cut at the edge of the paper
// ends past it); nothing is checked when pdftotext is not installed.
inline void expectPdfWithinWidth(const QString &file)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return;
    QProcess p;
    p.start(tool, {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString boxes = QString::fromUtf8(p.readAllStandardOutput());
    const QRegularExpression page(QStringLiteral("<page width=\"([0-9.]+)\""));
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"[0-9.-]+\" yMin=\"[0-9.-]+\" "
                       "xMax=\"([0-9.-]+)\" yMax=\"[0-9.-]+\">([^<]*)</word>"));
    double width = 0;
    int words = 0;
    for (const QString &line : boxes.split(QLatin1Char('\n'))) {
        if (const auto m = page.match(line); m.hasMatch())
            width = m.captured(1).toDouble();
        if (const auto m = word.match(line); m.hasMatch()) {
            ++words;
            // The file's coordinates are written to a hundredth of a point.
            EXPECT_LE(m.captured(1).toDouble(), width + 0.01)
                << m.captured(2).toStdString() << " on a page " << width << " pt wide";
        }
    }
    EXPECT_GT(words, 0) << boxes.toStdString();
}

// The pages of a PDF file; nothing when pdfinfo is not installed.
inline std::optional<int> pdfPages(const QString &file)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (tool.isEmpty())
        return std::nullopt;
    QProcess p;
    p.start(tool, {file});
    EXPECT_TRUE(p.waitForFinished(30000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    EXPECT_TRUE(m.hasMatch()) << info.toStdString() << p.readAllStandardError().toStdString();
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace wdtest

// The date picker control on its own: dates typed into display formats of
// other orders and widths, what it shows while a date is being typed, and
// the keys it leaves to the date edit.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "picker_keys.h"
#include "platform/datepicker.h"

namespace {

using wdtest::Cursor;

// A picker on a window of its own, on view and focused, at 3/10/05 within
// 12/1/04 to 12/31/05 unless a test says otherwise.
class DatePickerTyping : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        picker = new platform::DatePicker;
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(picker);
        picker->setRange(QDate(2004, 12, 1), QDate(2005, 12, 31));
        picker->setDate(QDate(2005, 3, 10));
        window->show();
        QApplication::setActiveWindow(window.get());
        picker->setFocus();
    }

    QLineEdit *editor() const { return wdtest::editorOf(*picker); }

    std::unique_ptr<QWidget> window;
    platform::DatePicker *picker = nullptr;
};

// Every case is typed twice: on the picker, where the keyboard sends it
// (the picker holds the focus for its editor), and on the editor itself.
TEST_F(DatePickerTyping, TakesADateTypedInAnyNumericFormat)
{
    const struct {
        const char *format;
        Cursor cursor;
        const char *keys;
        QDate date;
    } cases[] = {
        {"M/d/yyyy", Cursor::Start, "01/14/2005", QDate(2005, 1, 14)},
        {"M/d/yyyy", Cursor::Focused, "1142005", QDate(2005, 11, 4)},
        {"dd.MM.yy", Cursor::Start, "14.01.05", QDate(2005, 1, 14)},
        {"dd.MM.yy", Cursor::End, "140105", QDate(2005, 1, 14)},
        {"dd.MM.yy", Cursor::Start, "5.7.05", QDate(2005, 7, 5)},
        // Any separator moves on.
        {"MM/dd/yy", Cursor::Start, "1-14-05", QDate(2005, 1, 14)},
        {"yyyy-MM-dd", Cursor::Middle, "2004-12-24", QDate(2004, 12, 24)},
        // A separator with nothing typed before it passes over its section.
        {"MM/dd/yy", Cursor::Start, "/20", QDate(2005, 3, 20)},
        // A year typed part way is the year of its digits.
        {"MM/dd/yy", Cursor::Focused, "12/1/4", QDate(2004, 12, 1)},
    };
    for (const bool onEditor : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(::testing::Message() << c.format << ", " << c.cursor << ", " << c.keys
                                              << (onEditor ? ", on the editor" : ", on the picker"));
            picker->setDisplayFormat(QLatin1String(c.format));
            picker->setDate(QDate(2005, 3, 10));
            window->adjustSize();
            wdtest::putCursor(*picker, c.cursor);
            QTest::keyClicks(onEditor ? static_cast<QWidget *>(editor()) : picker, QLatin1String(c.keys));
            EXPECT_EQ(picker->date(), c.date);
            QTest::keyClick(picker, Qt::Key_Return);
            EXPECT_EQ(picker->date(), c.date);
            EXPECT_EQ(editor()->text(), c.date.toString(QLatin1String(c.format)));
        }
    }
}

// While what is typed is no date within the range, the editor shows it as
// typed, the section being typed selected, and the picker keeps the date
// the entry began on, not one typed on the way; once the last section is
// typed, a date refused shows that date again. A four-digit year goes into
// the two-digit one. Keys typed on past a whole date are a date taken only
// once whole.
TEST_F(DatePickerTyping, ShowsWhatIsTypedUntilItIsADateWithinTheRange)
{
    picker->setDisplayFormat(QStringLiteral("M/d/yy"));
    wdtest::putCursor(*picker, Cursor::Start);
    const QDate began(2005, 3, 10);
    const struct {
        const char *keys;
        const char *shown, *selected;
        QDate date;
    } steps[] = {
        {"0", "0/10/05", "0", began},  // no month 0
        {"1", "1/10/05", "10", QDate(2005, 1, 10)},
        {"/", "1/10/05", "10", QDate(2005, 1, 10)},
        {"3", "1/3/05", "3", QDate(2005, 1, 3)},
        {"1", "1/31/05", "05", QDate(2005, 1, 31)},
        {"2", "1/31/2", "2", began},  // 2002: outside the range
        {"0", "1/31/20", "20", began},
        {"0", "1/31/200", "200", began},
        {"5", "1/31/05", "05", QDate(2005, 1, 31)},
        // Typed on past the whole date: the next entry, begun on 1/31/05,
        // is taken only once it is whole.
        {"0", "0/31/05", "0", QDate(2005, 1, 31)},
        {"2", "2/31/05", "31", QDate(2005, 1, 31)},  // no February 31
        {"/", "2/31/05", "31", QDate(2005, 1, 31)},
        {"3", "2/3/05", "3", QDate(2005, 1, 31)},  // not whole yet
        {"0", "2/30/05", "05", QDate(2005, 1, 31)},
        {"/0", "2/30/0", "0", QDate(2005, 1, 31)},
        {"5", "1/31/05", "05", QDate(2005, 1, 31)},  // refused: shown again
        {"2/3/05", "2/3/05", "05", QDate(2005, 2, 3)},
        {"5", "5/3/05", "3", QDate(2005, 2, 3)},  // a slip past it
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.keys);
        QTest::keyClicks(picker, QLatin1String(step.keys));
        EXPECT_EQ(editor()->text().toStdString(), step.shown);
        EXPECT_EQ(editor()->selectedText().toStdString(), step.selected);
        EXPECT_EQ(picker->date(), step.date);
    }
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_EQ(editor()->text(), QStringLiteral("2/3/05"));
    EXPECT_EQ(picker->date(), QDate(2005, 2, 3));
}

// An entry left part way while it is no date within the range is not read
// by the date edit's own rules either (a day past the month's end made its
// last, a year past the range made its end): Enter, a click into another
// section or the focus leaving shows the date the entry began on again.
TEST_F(DatePickerTyping, AnEntryLeftPartWayIsNotTaken)
{
    picker->setDisplayFormat(QStringLiteral("M/d/yy"));
    const struct {
        const char *keys, *shown;
    } cases[] = {
        {"2/30", "2/30/05"},         // no February 30
        {"12/31/20", "12/31/20"},    // 2020, or a four-digit year begun
        {"12/31/200", "12/31/200"},  // no year yet
        {"13", "13/10/05"},          // no month 13
        {"1/31/0", "1/31/0"},        // 2000: before the range
    };
    const struct {
        const char *name;
        std::function<void()> leave;
    } ways[] = {
        {"Enter", [this] { QTest::keyClick(picker, Qt::Key_Return); }},
        {"a click on the month",
         [this] { QTest::mouseClick(editor(), Qt::LeftButton, {}, wdtest::pointAt(editor(), 0)); }},
        {"the focus leaving", [this] { picker->clearFocus(); }},
    };
    for (const auto &way : ways) {
        for (const auto &c : cases) {
            SCOPED_TRACE(::testing::Message() << c.keys << ", " << way.name);
            picker->setDate(QDate(2005, 3, 10));
            picker->setFocus();
            wdtest::putCursor(*picker, Cursor::Start);
            QTest::keyClicks(picker, QLatin1String(c.keys));
            EXPECT_EQ(editor()->text().toStdString(), c.shown);
            way.leave();
            EXPECT_EQ(editor()->text(), QStringLiteral("3/10/05"));
            EXPECT_EQ(picker->date(), QDate(2005, 3, 10));
        }
    }
}

// The arrow keys step the section being typed, or the one clicked; the keys
// typed after them begin a new entry in the section they left selected.
TEST_F(DatePickerTyping, ArrowKeysStepTheSectionBeingTyped)
{
    picker->setDisplayFormat(QStringLiteral("M/d/yy"));
    wdtest::putCursor(*picker, Cursor::Start);
    QTest::keyClick(picker, '1');
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(picker->date(), QDate(2005, 2, 10));
    QTest::keyClick(picker, '5');
    EXPECT_EQ(picker->date(), QDate(2005, 5, 10));
    QTest::keyClick(picker, Qt::Key_Down);
    EXPECT_EQ(picker->date(), QDate(2005, 5, 9)) << "the entry had moved on to the day";
    wdtest::putCursor(*picker, Cursor::Middle);
    QTest::keyClick(picker, Qt::Key_Up);
    EXPECT_EQ(picker->date(), QDate(2005, 5, 10));
    QTest::keyClicks(picker, QStringLiteral("2"));
    EXPECT_EQ(picker->date(), QDate(2005, 5, 2));
}

// A separator that needs Shift on the keyboard: the Shift key alone is no
// key of the entry's.
TEST_F(DatePickerTyping, ShiftBeforeASeparatorKeepsTheEntry)
{
    picker->setDisplayFormat(QStringLiteral("M/d/yy"));
    wdtest::putCursor(*picker, Cursor::Start);
    QTest::keyClicks(picker, QStringLiteral("01"));
    QTest::keyPress(picker, Qt::Key_Shift);
    QTest::keyClick(picker, Qt::Key_Slash, Qt::ShiftModifier);
    QTest::keyRelease(picker, Qt::Key_Shift);
    QTest::keyClick(picker, '4');
    EXPECT_EQ(picker->date(), QDate(2005, 1, 4));
}

// A click begins a new entry where it puts the cursor, on the date typed
// so far; so does the window's showing again, even before the focus comes
// back to the picker.
TEST_F(DatePickerTyping, AClickOrAHidingBeginsANewEntry)
{
    picker->setDisplayFormat(QStringLiteral("M/d/yy"));
    wdtest::putCursor(*picker, Cursor::Start);
    QTest::keyClicks(picker, QStringLiteral("01/1"));
    EXPECT_EQ(picker->date(), QDate(2005, 1, 1));
    wdtest::putCursor(*picker, Cursor::Start);
    QTest::keyClick(picker, '6');
    EXPECT_EQ(picker->date(), QDate(2005, 6, 1));

    wdtest::putCursor(*picker, Cursor::Start);
    QTest::keyClick(picker, '1');
    window->hide();
    window->show();
    QTest::keyClick(picker, '2');
    EXPECT_EQ(picker->date(), QDate(2005, 2, 1)) << "not the month 12 of one entry";
}

}  // namespace

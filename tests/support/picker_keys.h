// Typing into a date picker as the user does: the cursor put by a click
// (or the selection a shift-click or the focus leaves), then the
// keys, one by one, on the picker's editor.
#pragma once

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

namespace wdtest {

// Where the cursor is when typing begins.
enum class Cursor {
    Focused,      // the focus come by Tab: the first section selected
    Start,        // a click left of the first digit
    Middle,       // a click on the middle of the text
    End,          // a click right of the last digit
    DaySelected,  // the day selected by a click and a shift-click
};

inline std::ostream &operator<<(std::ostream &os, Cursor c)
{
    const char *names[] = {"focused", "start", "middle", "end", "day selected"};
    return os << names[int(c)];
}

inline QLineEdit *editorOf(QDateEdit &picker) { return picker.findChild<QLineEdit *>(); }

// The point of the editor whose click puts the cursor at `position`.
inline QPoint pointAt(QLineEdit *edit, int position)
{
    const int y = edit->height() / 2;
    for (int x = 0; x < edit->width(); ++x)
        if (edit->cursorPositionAt(QPoint(x, y)) == position)
            return QPoint(x, y);
    ADD_FAILURE() << "no point of the editor puts the cursor at " << position;
    return QPoint(0, y);
}

inline void putCursor(QDateEdit &picker, Cursor where)
{
    QWidget *window = picker.window();
    QApplication::setActiveWindow(window);
    QLineEdit *edit = editorOf(picker);
    ASSERT_NE(edit, nullptr);
    const QString text = edit->text();
    switch (where) {
    case Cursor::Focused:
        picker.clearFocus();
        picker.setFocus(Qt::TabFocusReason);
        ASSERT_EQ(picker.currentSection(), picker.sectionAt(0));
        break;
    case Cursor::Start:
        QTest::mouseClick(edit, Qt::LeftButton, {}, pointAt(edit, 0));
        ASSERT_EQ(edit->cursorPosition(), 0);
        break;
    case Cursor::Middle:
        QTest::mouseClick(edit, Qt::LeftButton, {}, pointAt(edit, int(text.size() / 2)));
        ASSERT_EQ(edit->cursorPosition(), text.size() / 2);
        break;
    case Cursor::End:
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 1, edit->height() / 2));
        ASSERT_EQ(edit->cursorPosition(), text.size());
        break;
    case Cursor::DaySelected: {
        // Not a double click: the line edit would take a click soon after
        // it near the same place for a triple click.
        const qsizetype day = text.indexOf(QLatin1Char('/')) + 1;
        const qsizetype end = text.indexOf(QLatin1Char('/'), day);
        QTest::mouseClick(edit, Qt::LeftButton, {}, pointAt(edit, int(day)));
        QTest::mouseClick(edit, Qt::LeftButton, Qt::ShiftModifier, pointAt(edit, int(end)));
        ASSERT_EQ(edit->selectionStart(), day);
        ASSERT_EQ(edit->selectedText(), text.sliced(day, end - day));
        break;
    }
    }
}

// Puts the cursor, then types the keys on the picker's editor.
inline void typeDate(QDateEdit &picker, Cursor where, const QString &keys)
{
    putCursor(picker, where);
    if (::testing::Test::HasFatalFailure())
        return;
    QTest::keyClicks(editorOf(picker), keys);
}

}  // namespace wdtest

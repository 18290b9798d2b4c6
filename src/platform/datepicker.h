// The date picker control: a date edit with a calendar popup, shown and
// read as "MM/dd/yy" with two-digit years in 2000-2099.
//
// A date is typed as in a desktop date field, into a display format of
// numeric month, day and year sections ("M/d/yy", "MM/dd/yy" and the like):
// the digits typed fill the section the cursor or the selection is in, the
// first digit replacing what it held, and move on to the next section when
// it is full (two digits, four for "yyyy", or one that no second digit
// could follow: a month of 2 to 9, a day of 4 to 9); a separator typed
// moves on too, and is taken as already typed right after a section that
// moved on by itself, so "01/14/05", "1/14/05" and "011405" give the same
// date. A date typed beyond the last section was typed whole from where the
// cursor was, so it is read again from the first section: a whole date goes
// in wherever the click put the cursor. Keys typed on past a whole date begin
// the next date, which is taken only once it is whole (its last section
// typed): until then, and when it is left part way, the date typed before
// it stays, so a key typed past a date by a slip (12/31/20055, 12/31/055)
// never makes another date. Two-digit years are 2000-2099; a
// year typed with four digits into them (12/31/2005) is that year, when it
// begins with 20 or 19. The picker takes what has been typed whenever it
// is a date within the range; otherwise (a date outside it, or one that
// does not exist: 02/30/05, 13/01/05) the editor shows what was typed while
// the entry goes on, and the picker keeps the date the entry began on,
// which it shows again as soon as the last section is typed, and which
// Enter, OK and leaving the field show too. A click, a move of the cursor,
// any other key, a change of the date by other means (the calendar, the
// arrow keys) or the picker's hiding starts a new entry.
#pragma once

#include <QDate>
#include <QDateEdit>
#include <QString>
#include <QValidator>

class QKeyEvent;

namespace platform {

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    static constexpr const char *kFormat = "MM/dd/yy";

    explicit DatePicker(QWidget *parent = nullptr);

    // The allowed dates; a date outside them is moved to the nearest end.
    void setRange(const QDate &min, const QDate &max) { setDateRange(min, max); }

    // The shown date as "MM/dd/yy".
    QString text() const;

    // "M/d/yy" or "MM/dd/yy" (one or two digits for the month and the day,
    // two for the year; surrounding blanks allowed) as a date in 2000-2099;
    // invalid when the text is no such date.
    static QDate parse(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // The window that holds the picker may be shown again without the picker
    // losing the focus.
    void hideEvent(QHideEvent *event) override;
    // What the entry shows that the picker has not taken is no text of the
    // date edit's to read or mend (it would make 02/30/05 02/28/05, or a
    // date past the range its end): Enter, a click or leaving the field puts
    // the picker's date back in its place.
    QValidator::State validate(QString &input, int &position) const override;
    void fixup(QString &input) const override;
    // Keys and clicks that reach the line edit itself, not through the
    // picker, are taken the same way.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Takes a digit or a separator into the entry; false for any other key,
    // which ends the entry (but Shift and the like, alone) and is left to
    // the date edit.
    bool takeKey(const QKeyEvent *event);
    bool typeKey(const QKeyEvent *event);
    void endEntry();

    bool entering_ = false;   // an entry is under way
    bool continued_ = false;  // it went on past a whole date: taken only once whole
    bool showing_ = false;    // the picker is changing its own text and date
    QString keys_;            // the entry's keys since it (last) began
    int firstSection_ = 0;    // the section it began in
    QDate base_;              // the date it began on
    QString untaken_;         // the entry's text while it is no date taken
};

}  // namespace platform

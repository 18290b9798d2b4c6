#include "platform/datepicker.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStringView>

#include <algorithm>
#include <array>

namespace platform {

DatePicker::DatePicker(QWidget *parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QLatin1String(kFormat));
    setDate(QDate(2000, 1, 1));
    lineEdit()->installEventFilter(this);
    // Whatever moves the cursor or changes the date, but the entry itself,
    // starts the next entry afresh.
    connect(lineEdit(), &QLineEdit::cursorPositionChanged, this, [this] {
        if (!showing_)
            endEntry();
    });
    connect(lineEdit(), &QLineEdit::selectionChanged, this, [this] {
        if (!showing_)
            endEntry();
    });
    connect(this, &QDateEdit::dateChanged, this, [this] {
        if (!showing_)
            endEntry();
    });
    // Text the user changes by other keys (Backspace, Delete) is the date
    // edit's own again.
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (!showing_)
            untaken_.clear();
    });
}

QString DatePicker::text() const { return date().toString(QLatin1String(kFormat)); }

namespace {

// One to maxDigits ASCII digits, the whole of the part; -1 otherwise.
int digits(QStringView part, qsizetype maxDigits)
{
    if (part.isEmpty() || part.size() > maxDigits)
        return -1;
    int value = 0;
    for (const QChar c : part) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The first two digits of a four-digit year a user may type into a
// two-digit one: the century of the two-digit years, or the one before.
bool isCentury(QStringView digits) { return digits == u"20" || digits == u"19"; }

// The display format as the entry sees it: three numeric sections, month,
// day and year in some order, with a separator between each two.
struct Field {
    enum Kind { Month, Day, Year } kind;
    int letters;  // in the format: 1 or 2 ("M", "dd"), 2 or 4 ("yy", "yyyy")

    int maxDigits() const { return kind == Year ? letters : 2; }
    int maxValue() const { return kind == Month ? 12 : kind == Day ? 31 : letters == 2 ? 99 : 9999; }
};

struct Format {
    std::array<Field, 3> field{};
    std::array<QString, 2> separator;  // after the first and the second section
    bool ok = false;
};

// Any other format (names of months, times, text of its own) is left to the
// date edit's own typing.
Format numericFormat(const QString &format)
{
    Format out;
    int count = 0;
    bool seen[3] = {false, false, false};
    QString literal;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        qsizetype n = 1;
        while (i + n < format.size() && format[i + n] == c)
            ++n;
        if (c.isLetterOrNumber() || c == QLatin1Char('\'')) {
            Field field{Field::Month, int(n)};
            if (c == QLatin1Char('M') && n <= 2)
                field.kind = Field::Month;
            else if (c == QLatin1Char('d') && n <= 2)
                field.kind = Field::Day;
            else if (c == QLatin1Char('y') && (n == 2 || n == 4))
                field.kind = Field::Year;
            else
                return {};
            // Each section once, separated from the one before, none before
            // the first.
            if (count == 3 || seen[field.kind] || (count == 0) != literal.isEmpty())
                return {};
            if (count > 0)
                out.separator[count - 1] = literal;
            literal.clear();
            seen[field.kind] = true;
            out.field[count++] = field;
        } else {
            literal += QString(n, c);
        }
        i += n;
    }
    out.ok = count == 3 && literal.isEmpty();
    return out;
}

// The section of the text a position lies in: the one whose separator it
// has not passed.
int fieldAt(const Format &f, const QString &text, qsizetype position)
{
    qsizetype from = 0;
    for (int k = 0; k < 2; ++k) {
        const qsizetype at = text.indexOf(f.separator[k], from);
        if (at < 0 || position <= at)
            return k;
        from = at + f.separator[k].size();
    }
    return 2;
}

struct Span {
    qsizetype start = 0, length = 0;
};

Span spanOf(const Format &f, const QString &text, int section)
{
    qsizetype from = 0;
    for (int k = 0; k < section; ++k) {
        const qsizetype at = text.indexOf(f.separator[k], from);
        if (at < 0)
            return {text.size(), 0};
        from = at + f.separator[k].size();
    }
    const qsizetype end = section < 2 ? text.indexOf(f.separator[section], from) : -1;
    return {from, (end < 0 ? text.size() : end) - from};
}

// Where the keys of an entry have got to.
struct Entry {
    std::array<int, 3> value{};  // by section: what was typed, or the date it began on
    int current = 0;             // the section the next digit goes to; 3 past the last
    QString typed;               // the digits typed into it
    bool movedOn = false;        // it was reached by filling the one before
    bool overflow = false;       // the keys went on past the last section
};

Entry enter(const Format &f, const QString &keys, int first, const std::array<int, 3> &base)
{
    Entry e;
    e.value = base;
    e.current = first;
    const auto next = [&e](bool filled) {
        if (e.current == 3) {
            e.overflow = true;
            return;
        }
        ++e.current;
        e.typed.clear();
        e.movedOn = filled;
    };
    for (const QChar c : keys) {
        if (!isDigit(c)) {
            // A separator right after a section that moved on by itself is
            // the one that moving on stands for.
            if (e.typed.isEmpty() && e.movedOn)
                e.movedOn = false;
            else
                next(false);
        } else if (e.current == 3) {
            e.overflow = true;
        } else {
            // A month or a day typed too far stays as typed, no date: the
            // entry is refused whole rather than made another date.
            const Field &field = f.field[e.current];
            e.typed += c;
            const int v = e.typed.toInt();
            const bool shortYear = field.kind == Field::Year && field.letters == 2;
            // A year typed with its century into a two-digit year goes on to
            // four digits (12/31/2005); three of them are no year yet (0).
            const bool longYear = shortYear && e.typed.size() >= 2 && isCentury(QStringView(e.typed).first(2));
            if (!longYear)
                e.value[e.current] = shortYear ? 2000 + v : v;
            else
                e.value[e.current] = e.typed.size() == 4 ? v : 0;
            e.movedOn = false;
            if (e.typed.size() >= (longYear ? 4 : field.maxDigits()) || (!shortYear && v * 10 > field.maxValue()))
                next(true);
        }
        if (e.overflow)
            break;
    }
    return e;
}

std::array<int, 3> valuesOf(const Format &f, const QDate &date)
{
    std::array<int, 3> out{};
    for (int k = 0; k < 3; ++k)
        out[k] = f.field[k].kind == Field::Month ? date.month()
                 : f.field[k].kind == Field::Day ? date.day()
                                                 : date.year();
    return out;
}

// The entry's date; invalid when it is none (02/30/05, 13/01/05).
QDate dateOf(const Format &f, const Entry &e)
{
    int year = 0, month = 0, day = 0;
    for (int k = 0; k < 3; ++k)
        (f.field[k].kind == Field::Month ? month : f.field[k].kind == Field::Day ? day : year) = e.value[k];
    // Year 0 is none either.
    return QDate(year, month, day);
}

// The entry as typed: the section being typed with its digits so far, the
// others in the format's own form.
QString entryText(const Format &f, const Entry &e)
{
    QString out;
    for (int k = 0; k < 3; ++k) {
        if (k > 0)
            out += f.separator[k - 1];
        if (k == e.current && !e.typed.isEmpty()) {
            out += e.typed;
            continue;
        }
        const Field &field = f.field[k];
        const int shown = field.kind == Field::Year && field.letters == 2 ? e.value[k] % 100 : e.value[k];
        out += QStringLiteral("%1").arg(shown, field.letters, 10, QLatin1Char('0'));
    }
    return out;
}

}  // namespace

void DatePicker::endEntry()
{
    entering_ = false;
    continued_ = false;
    keys_.clear();
}

bool DatePicker::typeKey(const QKeyEvent *event)
{
    const QString key = event->text();
    const bool plain = !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    if (!plain || key.size() != 1 || isReadOnly())
        return false;
    const QChar c = key.front();
    // Enter and Tab are no separators.
    if (!c.isPrint() || (!isDigit(c) && !c.isPunct() && !c.isSymbol() && !c.isSpace()))
        return false;
    const Format f = numericFormat(displayFormat());
    if (!f.ok)
        return false;

    QLineEdit *edit = lineEdit();
    if (!entering_) {
        entering_ = true;
        firstSection_ = fieldAt(f, edit->text(),
                                edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition());
        base_ = date();
    }
    keys_ += c;
    Entry e = enter(f, keys_, firstSection_, valuesOf(f, base_));
    if (e.overflow && firstSection_ > 0) {
        firstSection_ = 0;
        e = enter(f, keys_, 0, valuesOf(f, base_));
    }
    if (e.overflow) {
        // A whole date typed, and more: the next one begins. Until it is
        // whole it is not taken, so a key typed past the date by a slip
        // (12/31/20055) never makes another date of it.
        keys_ = isDigit(c) ? QString(c) : QString();
        base_ = date();
        continued_ = true;
        e = enter(f, keys_, 0, valuesOf(f, base_));
    }

    const bool wasShowing = showing_;
    showing_ = true;
    // What is no date within the range is not taken: the picker keeps the
    // date the entry began on, never a neighbour of what was typed, and a
    // whole date refused shows that date again at once.
    const QDate typed = dateOf(f, e);
    const bool taken = typed.isValid() && typed >= minimumDate() && typed <= maximumDate() &&
                       (!continued_ || e.current == 3);
    const QDate kept = taken ? typed : base_;
    if (date() != kept)
        setDate(kept);
    const QString shown = taken || e.current == 3 ? locale().toString(kept, displayFormat()) : entryText(f, e);
    const QString untaken = taken || e.current == 3 ? QString() : shown;
    if (edit->text() != shown) {
        // The date edit reads its text again when the cursor goes to another
        // section, putting its date back in place of what is no date; the
        // cursor the new text leaves at the end must find the last section
        // current already. What it reads there is the text shown so far,
        // which untaken_ names until the new text goes in.
        setCurrentSectionIndex(sectionCount() - 1);
        untaken_ = untaken;
        edit->setText(shown);
    }
    untaken_ = untaken;
    // The date edit may have written the text its own way ("3/10/01").
    const Span span = spanOf(f, edit->text(), std::min(e.current, 2));
    edit->setSelection(int(span.start), int(span.length));
    showing_ = wasShowing;
    return true;
}

namespace {

// Shift and the like, pressed on their own before the key they change.
bool modifierAlone(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock: return true;
    default: return false;
    }
}

}  // namespace

bool DatePicker::takeKey(const QKeyEvent *event)
{
    if (typeKey(event))
        return true;
    if (!modifierAlone(event))
        endEntry();
    return false;
}

void DatePicker::keyPressEvent(QKeyEvent *event)
{
    if (!takeKey(event))
        QDateEdit::keyPressEvent(event);
}

void DatePicker::focusInEvent(QFocusEvent *event)
{
    endEntry();
    QDateEdit::focusInEvent(event);
}

void DatePicker::mousePressEvent(QMouseEvent *event)
{
    endEntry();
    QDateEdit::mousePressEvent(event);
}

void DatePicker::hideEvent(QHideEvent *event)
{
    endEntry();
    QDateEdit::hideEvent(event);
}

bool DatePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            if (takeKey(static_cast<QKeyEvent *>(event)))
                return true;
        } else if (event->type() == QEvent::MouseButtonPress) {
            endEntry();
        }
    }
    return QDateEdit::eventFilter(watched, event);
}

QValidator::State DatePicker::validate(QString &input, int &position) const
{
    if (!untaken_.isEmpty() && input == untaken_)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, position);
}

void DatePicker::fixup(QString &input) const
{
    if (untaken_.isEmpty() || input != untaken_)
        QDateEdit::fixup(input);
}

QDate DatePicker::parse(const QString &text)
{
    // By hand: Qt's own "yy" gives 19xx, and 02/29/00 must be a valid day.
    const QString trimmed = text.trimmed();
    const QStringView all(trimmed);
    const qsizetype first = all.indexOf(QLatin1Char('/'));
    const qsizetype second = first < 0 ? -1 : all.indexOf(QLatin1Char('/'), first + 1);
    if (second < 0)
        return {};
    const int month = digits(all.first(first), 2);
    const int day = digits(all.sliced(first + 1, second - first - 1), 2);
    const QStringView yearPart = all.sliced(second + 1);
    const int year = yearPart.size() == 2 ? digits(yearPart, 2) : -1;
    if (month < 0 || day < 0 || year < 0)
        return {};
    // QDate is invalid for a month or day that does not exist.
    return QDate(2000 + year, month, day);
}

}  // namespace platform

// What a file or a box holds is shown as it is, never read as markup: a
// label left to guess takes "<img src=...>" for a picture and loads it
// (a pipe there hangs the program, a device fills its memory), and
// "<b>Bob</b>" for bold. Every label of a form is plain text
// (Forms::get makes it so when the form is built), as are the message and
// input boxes' (Ui); only a label of the program's own, fixed text that
// holds markup opts out (showOwnMarkup).
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace platform {

// Every label of `root` (and `root`, when it is one) shows its text as
// plain text, but for those marked by showOwnMarkup.
void showPlainText(QWidget *root);

// A label whose text is the program's own, fixed, with markup in it: rich
// text, and left so by showPlainText.
void showOwnMarkup(QLabel *label);
bool holdsOwnMarkup(const QLabel *label);

// The title that shows `text` as it is: a window title takes "[*]" for the
// place of its "modified" mark, and shows a doubled one as one.
QString literalTitle(const QString &text);

}  // namespace platform

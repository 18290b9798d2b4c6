// What the three table editors share: reading and showing the numbers of
// the boxes, the messages of the table files, and the rule that an error
// never leaves a command's handler.
#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/numbers.h"
#include "legacy/files.h"

class QLabel;
class QLineEdit;

namespace wagedesk::tables {

// A box whose text is not a number where the settings store needs one, or
// one too large for a 32-bit float.
class TableBoxError : public std::runtime_error {
public:
    TableBoxError(QLineEdit *box, NumberProblem problem);
    QLineEdit *box;
    NumberProblem problem;
};

// Tells the user about the box and puts the focus there: the editor's own
// message for a text that is not a number, one naming the box (its
// accessible name) for a number too large.
void tellBoxError(const TableBoxError &error, const std::function<void()> &notANumberMessage);

// A number box of a table: element i of the control array `name` is named
// "name(i)".
QLineEdit *tableBox(const char *name, int index);

// Strict reading: the whole text is one number that a 32-bit float holds.
// Throws TableBoxError.
float strictBox(QLineEdit *box);
// Lenient reading: the leading number, 0 when there is none. Throws
// TableBoxError for a number a 32-bit float cannot hold.
float lenientBox(QLineEdit *box);
// A stored value as box text: at most seven significant digits ("0.0525").
QString boxText(float value);
void setBox(QLineEdit *box, std::string_view text);
// Fills the box only when its text is exactly empty.
void fillBlank(QLineEdit *box, std::string_view text);

// "You have corupted a file.", "Find file,", the file, "and delete it.", the
// line where the damage lies, and where a copy of its bytes is kept now (the
// copy is made here). The damage is the one the file's last reading found
// (damageFound), or `error` when given.
QStringList corruptedMessage(const std::string &fileName, const legacy::FileError *error = nullptr);
void tellCorrupted(const std::string &fileName, const legacy::FileError *error = nullptr);
// A command refused because a table file it would compute from or write
// over was found damaged and still is: what() is that message, its lines
// joined as a message box joins them.
class TableFileDamaged : public std::runtime_error {
public:
    explicit TableFileDamaged(const std::string &fileName);
};
// "Check your numbers", "No blanks", "Only numbers".
void tellCheckNumbers();
// What a save does with a table file that cannot be written: the
// profile's saves tell it and go on without it (its old file stays whole);
// an editor's own SAVE, whose file it is, is refused.
enum class TableFileFailure { TellAndGoOn, RefuseTheSave };

// Adds a table file to the save open (SaveTransaction::ongoing()), written
// (or failing) with the rest of it. A file that cannot be written is left
// out and reported once the rest is written, and the save goes on; with
// RefuseTheSave its legacy::FileError refuses the save (thrown by the
// commit) and is not reported here.
void writeTableFile(legacy::FileBytes file, TableFileFailure failure = TableFileFailure::TellAndGoOn);

// Runs a command: whatever it throws is reported, never passed on to Qt.
void guarded(const std::function<void()> &command);

// A label in red (warnings and the red switches).
QLabel *redLabel(const char *name, const char *caption);
QLabel *label(const char *name, const char *caption);

}  // namespace wagedesk::tables

// The profile's settings as the windows hold them: the one settings writer
// (SaveOT) and the one reader (LoadUserSettings), and the strict readings of
// the boxes with the messages that name them.
#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/numbers.h"

class QLineEdit;
class QComboBox;

namespace wagedesk {

// A box whose text is not a number where one is required, or one too large
// for the value it goes to.
class BoxError : public std::runtime_error {
public:
    BoxError(const QString &box, const QString &text, NumberProblem problem = NumberProblem::NotANumber);
    QString message() const;  // for the message box, naming the box
    QString box, text;
    NumberProblem problem;
};

// A profile name that cannot be used as a file name.
class NameError : public std::runtime_error {
public:
    NameError(const std::string &name, const std::string &reason);
    QString message() const;
    std::string name, reason;
};

// The readings of core/numbers.h for a box; label names it in the message.
float strictFloat(const QLineEdit *box, const QString &label);
std::int16_t strictInt16(const QComboBox *box, const QString &label);
float lenientFloat(const QLineEdit *box, const QString &label);
double lenientValue(const QLineEdit *box, const QString &label);

// Throws NameError for a name that is not a plain file name.
void checkProfileName(const std::string &name);

// The settings writer: takes the name from the save-user dialog, the rates
// from the user information window, the overtime rows from the tracker, and
// adds the .use, .and, .cfe and overtime files to the save open
// (SaveTransaction::ongoing()), written with the rest of it. Throws
// BoxError, NameError or legacy::FileError.
void SaveOT();
// Before a calculation loads anything: throws legacy::DamagedFileError when
// one of the current profile's settings files was found damaged and still
// has no copy (legacy::keepCopyOrRefuse), whatever the save would write:
// the loads would tell it again, and the save refuse it. Reads and changes
// nothing else.
void checkDamagedSettingsFiles();

// The settings reader: reads the profile's four files (each only when it
// exists, each on its own) and shows the values. A damaged file costs only
// its own values: the others are read and shown, then SettingsFilesDamaged
// reports it (its copy is kept already).
// How a reading of the settings files treats the overtime tracker's store.
enum class SettingsRead {
    // The re-reads of the windows' loads, in a calculation, a save or a
    // printout: values the user put into the tracker since the files were
    // last read or written stay, and an open tracker keeps what it shows.
    KeepTracker,
    // The tracker's Undo: the tracker takes the files' values.
    Refill,
    // File Open: as Refill, but a profile with a damaged settings file is
    // not taken at all: SettingsFilesDamaged comes before anything changes.
    Open,
};
void LoadUserSettings(SettingsRead read = SettingsRead::KeepTracker);

// A message for an error of the profile commands, naming the file or box.
QString describeError(const std::exception &error);

// The files of the profile `user` in the current folder, by name: its
// settings files and every subsystem's (TableEditors, Records); with
// `shared`, also those kept there for every profile (Printouts).
std::vector<std::string> profileFiles(const std::string &user, bool shared);
// The files of the folder the program can neither read nor write, one line
// each naming it and why: a link that leads out of the folder (and where
// to), a folder, a pipe or anything else that is no file. Empty when each
// of `files` is a file, a link to one of the folder, or missing. Nothing is
// opened.
QStringList filesNotUsable(const std::vector<std::string> &files);
// Start-up and File Open: tells in one message every such file of the
// profile `user` and of its folder. The readers take each as missing,
// without a word, and no save writes one (legacy::SaveBatch refuses a link
// that leads out, and a target that is no file).
void tellLinksLeadingOut(const std::string &user);

}  // namespace wagedesk

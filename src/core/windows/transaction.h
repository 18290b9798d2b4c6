// One command's save, from before the command takes anything from its
// windows into the program's stores to the commit that writes its files: a
// save refused anywhere on the way leaves the program, its windows and every
// file as they were, so a Cancel after it, a calculation or a later save
// read nothing the user let go.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "legacy/files.h"

class QWidget;

namespace wagedesk {

// Made by a command before it takes its windows' boxes into the stores.
// It is the one owner of the command's save (a legacy::SaveBatch): every
// file the program writes is added to the transaction open (ongoing()),
// whichever writer makes it. While it is open it is the current one: a
// transaction made inside it (a command pressed from another, as the
// save-user Save is by a calculation and by User Info's OK, or a window's
// load that writes its files back) joins it. The first commit, by whichever
// part, writes all the files added, all or nothing; the transaction is
// closed then, and what it took stays. Joining it, or adding to it, once it
// is closed throws std::logic_error: that file would never be written.
//
// Ended without a commit that succeeded (a box that is not a number, a
// refused save, an exception, a return), it writes no file and puts back,
// as they were when it was opened: the settings store `state()` whole (only
// when something in it changed), the records' own stores (the leave
// record), the main window's deduction captions and table notice, the
// boxes of a hidden user information window (it shows the store again),
// the controls of every window kept with keep(), and then whatever the
// command asked for with onRefusal(), the last asked for first.
class SaveTransaction {
public:
    SaveTransaction();
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction &) = delete;
    SaveTransaction &operator=(const SaveTransaction &) = delete;

    // The innermost transaction open, or nullptr.
    static SaveTransaction *current();
    // The transaction open, for a writer; throws std::logic_error when none
    // is: a file written outside a command's save would be a save of its
    // own, which nothing puts back.
    static SaveTransaction &ongoing();
    // Made inside another, whose save it is part of.
    bool joined() const { return outer_ != nullptr; }

    // What becomes of a file that cannot be written or replaced: it refuses
    // the whole save, or it is left out (its old file stays whole) and told
    // once the rest is written, in one message with every other file left
    // out.
    enum class IfNotWritten { RefuseTheSave, LeaveOutAndTell };
    // Adds files to the save. `written` runs once they are on disk.
    void add(std::vector<legacy::FileBytes> files, std::function<void()> written = {},
             IfNotWritten ifNot = IfNotWritten::RefuseTheSave);
    void add(legacy::FileBytes file, IfNotWritten ifNot = IfNotWritten::RefuseTheSave);

    // For a command whose files make one whole (File New's profile): from
    // now on a file that cannot be written refuses the whole save, also
    // one that its writer would leave out.
    void allOrNothing();

    // For a command whose parts read back files that other parts of it
    // added (File New: the state editor's load reads the new profile's
    // settings files, which are on disk only once the save is made): from
    // now on, added() gives the bytes the save will write to such a file,
    // as the disk would once they were written.
    void readBackWhatIsAdded();
    // Those bytes, for `file` as it was added; nullptr when none were added
    // or the command did not ask for them.
    const std::string *added(const std::filesystem::path &file) const;

    // Writes every file added so far, all or nothing. Throws what the
    // batch's commit throws (a legacy::FileError): the save is refused
    // then, and the transaction puts back what was taken when it ends.
    // Once it has succeeded, the transaction is closed: a later commit of
    // it does nothing.
    void commit();
    // Commits unless joined: a window's load that writes its files back
    // leaves them to the command whose save it joined.
    void commitUnlessJoined();

    // A window's controls as they are now (texts, checks, selections), put
    // back when the save is refused; a window is kept once, as it was
    // before its first taking. Nothing is kept once the transaction is
    // closed.
    void keep(QWidget *window);
    // A window's own part of what the command changes, put back when the
    // save is refused, after the stores and the windows kept.
    void onRefusal(std::function<void()> putBack);

private:
    struct Open;
    Open *open_;
    SaveTransaction *outer_;
};

}  // namespace wagedesk

// A save's commit, all or nothing under refusals, faults and crashes (see
// SaveBatch in durable.h).
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <exception>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "legacy/durable_io.h"
#include "legacy/durable_journal.h"

namespace legacy {

namespace fs = std::filesystem;
using namespace durable;

namespace {

SaveBatch *&batchBeingMade()
{
    static SaveBatch *batch = nullptr;
    return batch;
}

// Why an existing regular target may not be replaced, or nothing: its
// owner must be able to write it, and so must the process.
std::optional<std::string> whyNotWritable(const fs::path &target, const struct stat &old)
{
    // The rename would replace the file whatever its mode, and root
    // passes every access() test, so the owner's write bit decides.
    if ((old.st_mode & S_IWUSR) == 0)
        return "the file is write-protected";
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return errnoText(errno);
    return std::nullopt;
}

// One file of the save on its way to disk, and how far it has got: one
// state, recorded before each step it names is taken, so that whatever
// stops the save in between (a fault, an exception) finds it named.
enum class Stage {
    Unchanged,  // its target holds its bytes already, or its group is left out: nothing is made
    Planned,    // to be written: its names given, nothing made
    Written,    // its temporary made: it goes when the save does not happen
    Copied,     // and a copy of its old file made (a file system that cannot swap)
    Replacing,  // its target being replaced: whether it was is read from the file
    Swapped,    // replaced; its old file under the temporary's name
    Renamed,    // replaced; its old file under the copy's name (none for a file the save made)
    Gone,       // put back, or what it made removed: nothing of it is left
};

struct Replacement {
    const FileBytes *in = nullptr;
    bool viaLink = false;  // its name is a link of the folder, followed to `through`
    fs::path through;      // where that link leads
    fs::path target;       // the final target, absolute, once the save is to change it
    bool existed = false;
    struct stat old {};
    Stage stage = Stage::Unchanged;
    fs::path temp, copy;  // as the journal names them
    Descriptor tempFd, copyFd;
    Descriptor oldFd;  // the old file's lock while it is kept aside

    bool replaced() const { return stage == Stage::Replacing || stage == Stage::Swapped || stage == Stage::Renamed; }
    // Where the old bytes are once the target is replaced.
    const fs::path &kept() const { return stage == Stage::Swapped ? temp : copy; }
    // The final target as looked at: the file's own path unless it is a link
    // (most files are none: their path is not copied).
    const fs::path &looked() const { return viaLink ? through : in->file; }
};

using Kept = UnfinishedSaveError::Kept;

struct GroupState {
    std::vector<Replacement> files;
    bool mayFail = false;
    std::exception_ptr failure;
};

// The commit of one batch, step by step.
class Commit {
public:
    Commit(std::vector<GroupState> groups, fs::path folder) : groups_(std::move(groups)), folder_(std::move(folder)) {}
    ~Commit() { dropAll(); }

    std::vector<std::exception_ptr> run();

private:
    void inspect(Replacement &r);
    void refuseSecondName(Replacement &r);
    Descriptor createNamed(Replacement &r, fs::path Replacement::*name);
    void makeTemporary(Replacement &r);
    void keepByCopy(Replacement &r);
    void replace(Replacement &r);
    template <class Files> void putBack(Files files);
    void putBackAll();
    void drop(Replacement &r) noexcept;
    void dropAll() noexcept;
    [[noreturn]] void refuse(const fs::path &file, const std::string &why);
    [[noreturn]] void stopped(const FileBytes &first);
    void planNames(Replacement &r);
    JournalEntry entryOf(const Replacement &r) const;
    std::vector<JournalEntry> journalEntries();
    void replaceAll();
    void markDone(const FileBytes &first);
    bool anyReplaced() const;
    // Each file of the groups not left out whose bytes change.
    template <class Visit> void eachGroup(Visit visit);

    std::vector<GroupState> groups_;
    fs::path folder_;   // the save's files' folder, absolute once it writes
    fs::path journal_;  // written, and not yet removed
    // The journal stays, and every temporary with it: a file is not put
    // back, a put-back may not be on disk, or the save stopped.
    bool keepJournal_ = false;
    int linksSeen_ = 0;  // files of the save reached through a link, so far
};

void Commit::inspect(Replacement &r)
{
    const FileBytes &f = *r.in;
    if (f.bytes.size() > kMaxFileSize)
        throw FileTooLargeError(f.file, "", 0);
    // A link is followed only to a file of the folder: one that leads
    // elsewhere refuses the save (LinkOutsideError).
    r.viaLink = &finalTarget(f.file, r.old, r.through) != &f.file;
    // The program's own files of the folder (the journal, the lock, a
    // temporary), reached through a link, are no file a save replaces.
    const std::string_view whole = r.looked().native();
    const std::string_view name = whole.substr(whole.rfind('/') + 1);
    if (!maySave(name))
        cannotWrite(f.file, "it leads to \"" + std::string(name) + "\", a file the program keeps for itself");
    if (r.old.st_mode == 0) {
        r.stage = Stage::Planned;
        return;
    }
    if (S_ISDIR(r.old.st_mode))
        cannotWrite(f.file, "it is a folder");
    if (!S_ISREG(r.old.st_mode))
        cannotWrite(f.file, "it is not a regular file");
    r.existed = true;
    // Most saves write what is there already: the disk is left alone.
    r.stage = holdsExactly(r.looked(), r.old, f.bytes) ? Stage::Unchanged : Stage::Planned;
}

// One file reached by two names of the save (a link to another of its
// files) would be written twice, each time as something else: the second
// name is refused, before anything is written. Two names lead to one file
// only through a link (the program names each file one way): a save
// without one compares nothing.
void Commit::refuseSecondName(Replacement &r)
{
    linksSeen_ += r.viaLink ? 1 : 0;
    if (linksSeen_ == 0)
        return;
    const auto finalName = [](const Replacement &x) {
        const std::string_view whole = x.looked().native();
        return whole.substr(whole.rfind('/') + 1);
    };
    const std::string_view name = finalName(r);
    for (const GroupState &g : groups_)
        for (const Replacement &before : g.files) {
            if (&before == &r)
                return;
            if ((!r.viaLink && !before.viaLink) || finalName(before) != name)
                continue;
            r.stage = Stage::Unchanged;
            cannotWrite(r.in->file, "it leads to \"" + std::string(name) + "\", which the same save writes as \"" +
                                        before.in->file.filename().string() + "\"");
        }
}

void Commit::planNames(Replacement &r)
{
    // Every file of the save lies in one folder, whose journal names them
    // by name.
    r.target = folder_ / r.looked().filename();
    r.temp = folder_ / temporaryName(r.target.filename().native(), randomName());
    if (r.existed)
        r.copy = folder_ / temporaryName(r.target.filename().native(), randomName());
}

JournalEntry Commit::entryOf(const Replacement &r) const
{
    return {r.target.filename(), r.temp.filename(),  r.existed ? r.copy.filename().native() : "",
            r.existed,           r.in->bytes.size(), hashBytes(r.in->bytes)};
}

// What the journal says of the files to be written, as named now.
std::vector<JournalEntry> Commit::journalEntries()
{
    std::vector<JournalEntry> entries;
    eachGroup([this, &entries](Replacement &r) { entries.push_back(entryOf(r)); });
    return entries;
}

Descriptor Commit::createNamed(Replacement &r, fs::path Replacement::*name)
{
    for (int attempt = 0;; ++attempt) {
        int err = 0;
        Descriptor fd(createLocked(r.*name, err));
        if (fd.get() >= 0)
            return fd;
        // A name taken, or a file a cleanup took at once: another name,
        // which the journal knows before the file is made.
        if ((err != EEXIST && err != EBUSY) || attempt == 15)
            cannotWrite(r.in->file, errnoText(err));
        r.*name = folder_ / temporaryName(r.target.filename().native(), randomName());
        if (const int jerr = writeJournal(journal_, journalEntries(), true))
            cannotWrite(r.in->file, "the save's journal could not be written: " + errnoText(jerr));
    }
}

void Commit::makeTemporary(Replacement &r)
{
    // Made: it goes again if the save does not happen. (Its name is in the
    // journal before; a name found taken is another's file, never ours.)
    r.tempFd = createNamed(r, &Replacement::temp);
    r.stage = Stage::Written;
    if (r.existed)
        (void)disk().chmod(Step::CreateTemporary, r.tempFd.get(), r.old.st_mode & 07777, r.temp);  // best effort
    int err = writeAll(r.tempFd.get(), r.in->bytes, r.temp);
    // The data must be on disk before the name points at it, or a power cut
    // can leave a file of the right size full of zero bytes.
    if (err == 0)
        err = flushFile(r.tempFd.get(), r.temp);
    if (err != 0)
        cannotWrite(r.in->file, errnoText(err));
}

// Keeps a copy of the old file on disk under the copy's name, where the
// file system cannot swap it with its temporary: its bytes flushed, then
// its name with the folder, before the target changes. (Not a second link
// to it: in a shared folder with the sticky bit, a link to another user's
// file could not be removed again.)
void Commit::keepByCopy(Replacement &r)
{
    struct stat info {};
    std::string why;
    Descriptor source(openRegular(r.target, info, why));
    int err = 0;
    if (source.get() >= 0) {
        r.copyFd = createNamed(r, &Replacement::copy);
        r.stage = Stage::Copied;
        (void)disk().chmod(Step::CreateTemporary, r.copyFd.get(), info.st_mode & 07777, r.copy);
        err = copyBytes(source.get(), r.copyFd.get(), r.copy);
        if (err == 0)
            err = flushFile(r.copyFd.get(), r.copy);
        if (err == 0)
            err = flushFolder(folder_);
        if (err != 0)
            why = errnoText(err);
    }
    if (source.get() < 0 || err != 0)
        cannotWrite(r.in->file, "the file it would replace could not be kept until the save is complete: " + why);
}

void Commit::replace(Replacement &r)
{
    if (r.existed && r.stage != Stage::Copied) {
        // Locked before it is swapped out, the old file is never taken for a
        // stale temporary while it is kept.
        r.oldFd = Descriptor(openLocked(r.target));
        r.stage = Stage::Replacing;
        const int err = disk().exchange(Step::Replace, r.temp, r.target);
        if (err == 0) {
            r.stage = Stage::Swapped;
            r.tempFd.reset();
            return;
        }
        r.stage = Stage::Written;
        r.oldFd.reset();
        if (err != EINVAL && err != ENOSYS && err != EOPNOTSUPP)
            cannotWrite(r.in->file, errnoText(err));
        // A file system (or kernel) that cannot swap: the old file is kept
        // by a copy, on disk with its name before the target changes.
        keepByCopy(r);
    }
    const Stage before = r.stage;
    r.stage = Stage::Replacing;
    if (const int err = disk().rename(Step::Replace, r.temp, r.target)) {
        r.stage = before;
        cannotWrite(r.in->file, errnoText(err));
    }
    r.stage = Stage::Renamed;
    // The lock goes with the descriptor, after the rename. The flush before
    // it has reported any write error: closing has nothing left to tell.
    r.tempFd.reset();
}

// Puts back the files given that the save replaced (see durable::putBack):
// what the save knows of each, and what their targets hold for the one
// being replaced when it stopped. A file that cannot be put back stays as
// it is, and so does where its old bytes are: the journal, which names
// both, stays for the next save, reading or start, and so does every
// temporary. Every such file is named in the PutBackError thrown. A
// put-back that may not be on disk (the folder's flush failed) keeps the
// journal too, for the next save, reading or start to make sure.
template <class Files> void Commit::putBack(Files files)
{
    std::vector<Replacement *> replaced;
    std::vector<ToPutBack> undo;
    files([&](Replacement &r) {
        if (!r.replaced())
            return;
        replaced.push_back(&r);
        ToPutBack &u = undo.emplace_back();
        u.entry = entryOf(r);
        if (r.stage != Stage::Replacing) {
            u.knownReplaced = true;
            u.oldAt = r.existed ? r.kept() : fs::path();
        }
    });
    if (undo.empty())
        return;
    const PutBackResult result = durable::putBack(folder_, undo);
    const FileBytes *firstLeft = nullptr;
    for (std::size_t i = 0; i < undo.size(); ++i) {
        Replacement &r = *replaced[i];
        switch (undo[i].outcome) {
        case ToPutBack::Outcome::NotReplaced: r.stage = r.copyFd.get() >= 0 ? Stage::Copied : Stage::Written; break;
        case ToPutBack::Outcome::PutBack:
            // Renamed back (or removed): nothing lies at its names now.
            r.stage = Stage::Gone;
            r.oldFd.reset();
            break;
        case ToPutBack::Outcome::Left: firstLeft = firstLeft ? firstLeft : r.in; break;
        }
    }
    if (result.flushErr != 0 || firstLeft)
        keepJournal_ = true;
    if (firstLeft)
        throw PutBackError(firstLeft->file, result.why, result.left);
}

void Commit::putBackAll()
{
    putBack([this](auto visit) {
        for (GroupState &g : groups_)
            for (Replacement &r : g.files)
                visit(r);
    });
}

// Removes what a file not replaced left: its temporary and its copy, each
// unlinked under its lock, so no remover is at it; and lets go of its
// descriptors. What a file still replaced left is the journal's.
void Commit::drop(Replacement &r) noexcept
{
    const bool made = r.stage == Stage::Written || r.stage == Stage::Copied;
    if (made && !keepJournal_) {
        const auto remove = [](const fs::path &file) {
            const int err = disk().unlink(Step::Remove, file);
            return err == 0 || err == ENOENT;
        };
        bool gone = remove(r.temp);
        if (r.stage == Stage::Copied)
            gone = remove(r.copy) && gone;
        // One that stays is the journal's to remove at the next start.
        if (!gone)
            keepJournal_ = true;
        r.stage = Stage::Gone;
    }
    r.tempFd.reset();
    r.copyFd.reset();
    r.oldFd.reset();
}

bool Commit::anyReplaced() const
{
    for (const GroupState &g : groups_)
        for (const Replacement &r : g.files)
            if (r.replaced())
                return true;
    return false;
}

void Commit::dropAll() noexcept
{
    // A file still replaced, not put back, is the journal's to undo: after
    // any failure once the first target changed, the journal stays, and
    // every temporary with it.
    if (anyReplaced())
        keepJournal_ = true;
    for (GroupState &g : groups_)
        for (Replacement &r : g.files)
            drop(r);
    if (!journal_.empty() && !keepJournal_)
        (void)disk().unlink(Step::Remove, journal_);
    journal_.clear();
}

void Commit::refuse(const fs::path &file, const std::string &why)
{
    putBackAll();
    dropAll();
    cannotWrite(file, why);
}

// Anything but a failure of a file once the first target is being
// replaced (memory, say): nothing more is tried, for it may fail again.
// The journal and every temporary stay for the next command or start to
// put back; the save is told as not made, and why.
void Commit::stopped(const FileBytes &first)
{
    keepJournal_ = true;
    const std::exception_ptr cause = std::current_exception();
    std::string why;
    try {
        std::rethrow_exception(cause);
    } catch (const std::bad_alloc &) {
        why = "the program ran out of memory";
    } catch (const std::exception &e) {
        why = e.what();
    } catch (...) {
        why = "an unknown failure";
    }
    std::vector<Kept> kept;
    eachGroup([&kept](Replacement &r) {
        if (r.stage == Stage::Swapped || r.stage == Stage::Renamed)
            kept.push_back(r.existed ? Kept{r.target, r.kept(), Kept::Where::KeptAs}
                                     : Kept{r.target, {}, Kept::Where::Made});
        else if (r.stage == Stage::Replacing)
            kept.push_back({r.target, r.existed ? r.temp : fs::path(), Kept::Where::MayBeIn});
    });
    throw SaveStoppedError(first.file, why, std::move(kept));
}

template <class Visit> void Commit::eachGroup(Visit visit)
{
    for (GroupState &g : groups_)
        if (!g.failure)
            for (Replacement &r : g.files)
                if (r.stage != Stage::Unchanged)
                    visit(r);
}

// The targets, in order; a group that may fail, and fails, is put back
// alone.
void Commit::replaceAll()
{
    for (GroupState &g : groups_) {
        if (g.failure)
            continue;
        try {
            for (Replacement &r : g.files)
                if (r.stage != Stage::Unchanged)
                    replace(r);
        } catch (const FileError &) {
            if (!g.mayFail) {
                putBackAll();
                dropAll();
                throw;
            }
            try {
                putBack([&g](auto visit) {
                    for (Replacement &r : g.files)
                        visit(r);
                });
            } catch (const PutBackError &) {
                // Not even this group is as it was: the save is refused,
                // and every other file goes back too.
                try {
                    putBackAll();
                } catch (const PutBackError &) {
                }
                throw;
            }
            for (Replacement &r : g.files)
                drop(r);
            g.failure = std::current_exception();
        }
    }
}

// The renames on disk, then the journal marked done, and the mark on disk:
// from here the save stands, also after a crash, and only from here is it
// told as made.
void Commit::markDone(const FileBytes &first)
{
    const fs::path &file = first.file;
    if (const int err = flushFolder(folder_))
        refuse(file, "the folder could not be flushed to disk: " + errnoText(err));
    const fs::path done = folder_ / kDoneJournalName;
    if (const int err = disk().rename(Step::MarkDone, journal_, done))
        refuse(file, "the save's journal could not be completed: " + errnoText(err));
    if (const int err = flushFolder(folder_)) {
        // Whether the mark reached the disk is unknown. Taken back, the
        // journal is pending again and the files go back: as they were
        // either way.
        const int back = disk().rename(Step::TakeBackMark, done, journal_);
        if (back == 0)
            refuse(file, "the folder could not be flushed to disk: " + errnoText(err));
        // Neither: whether the next start finds the save made or undone
        // depends on what reached the disk. Either way each file is whole;
        // but the save is not told as made. The journal stays, marked, and
        // so does what it kept aside.
        journal_ = done;
        keepJournal_ = true;
        cannotWrite(file, "the folder could not be flushed to disk (" + errnoText(err) +
                              "), nor the save taken back (" + errnoText(back) +
                              "): the next start finds every file of it saved, or every file as it was");
    }
    journal_ = done;
}

std::vector<std::exception_ptr> Commit::run()
{
    const FileBytes *first = nullptr;
    for (const GroupState &g : groups_)
        for (const Replacement &r : g.files)
            if (!first)
                first = r.in;
    if (!first)
        return std::vector<std::exception_ptr>(groups_.size());
    // A save an earlier one left unfinished in the folder (its put-back
    // failed) is undone first, before this one looks at any file, and what
    // one made left to remove goes, before this one's journal takes the
    // name of that one's. One that cannot be refuses this save.
    if (journalIn(folder_))
        recoverUnfinishedSave(folder_);

    // Every file is looked at before any is written. A group that may
    // fail is left out alone; anything else refuses the whole save.
    for (GroupState &g : groups_) {
        try {
            for (Replacement &r : g.files) {
                inspect(r);
                refuseSecondName(r);
                if (r.stage != Stage::Unchanged && r.existed)
                    refuseIfDamagedWithoutCopy(r.in->file, r.looked(), r.old);
                if (r.stage != Stage::Unchanged && r.existed)
                    if (const std::optional<std::string> why = whyNotWritable(r.looked(), r.old))
                        cannotWrite(r.in->file, *why);
            }
        } catch (const DamagedFileError &) {
            throw;
        } catch (const FileTooLargeError &) {
            throw;
        } catch (const LinkOutsideError &) {
            throw;
        } catch (const FileError &) {
            if (!g.mayFail)
                throw;
            g.failure = std::current_exception();
        }
    }
    std::size_t changing = 0;
    eachGroup([&](Replacement &) { ++changing; });
    std::vector<std::exception_ptr> failures;
    const auto failuresSoFar = [this, &failures] {
        failures.clear();
        for (const GroupState &g : groups_)
            failures.push_back(g.failure);
        return failures;
    };
    if (changing == 0)
        return failuresSoFar();
    // The names the save makes are absolute from here on; a save that
    // changes nothing never asks where it is.
    folder_ = absoluteOf(folder_);

    journal_ = folder_ / kJournalName;

    // The journal, before anything else is made.
    eachGroup([this](Replacement &r) { planNames(r); });
    if (const int err = writeJournal(journal_, journalEntries())) {
        journal_.clear();
        cannotWrite(first->file, "the save's journal could not be written: " + errnoText(err));
    }

    // Every temporary written and on disk, with its name, before any target
    // changes.
    for (GroupState &g : groups_) {
        if (g.failure)
            continue;
        try {
            for (Replacement &r : g.files)
                if (r.stage != Stage::Unchanged)
                    makeTemporary(r);
        } catch (const FileError &) {
            for (Replacement &r : g.files)
                drop(r);
            if (!g.mayFail) {
                dropAll();
                throw;
            }
            g.failure = std::current_exception();
        }
    }
    if (const int err = flushFolder(folder_)) {
        dropAll();
        cannotWrite(first->file, "the folder could not be flushed to disk: " + errnoText(err));
    }

    try {
        replaceAll();
        if (!anyReplaced()) {
            dropAll();
            return failuresSoFar();
        }
        markDone(*first);
    } catch (const FileError &) {
        throw;  // refused: every file put back as it was
    } catch (const UnfinishedSaveError &) {
        throw;  // refused: what could not be put back is named
    } catch (...) {
        stopped(*first);
    }

    // What was kept aside goes; the journal last, so a crash before leaves
    // the rest named for the next start.
    bool allGone = true;
    eachGroup([&allGone](Replacement &r) {
        if ((r.stage == Stage::Swapped || r.stage == Stage::Renamed) && r.existed &&
            disk().unlink(Step::Remove, r.kept()) != 0)
            allGone = false;
        r.stage = Stage::Gone;
        r.oldFd.reset();
        r.copyFd.reset();
    });
    keepJournal_ = !allGone;
    dropAll();
    return failuresSoFar();
}

}  // namespace

SaveBatch::SaveBatch() : uncaught_(std::uncaught_exceptions())
{
    if (batchBeingMade())
        throw std::logic_error("a save is made while another is being made: it would be written on its own");
    batchBeingMade() = this;
}

SaveBatch::~SaveBatch()
{
    // Files silently dropped are a save that never happened.
    assert(ended_ || std::uncaught_exceptions() > uncaught_);
    if (batchBeingMade() == this)
        batchBeingMade() = nullptr;
}

void SaveBatch::add(std::vector<FileBytes> files, Written written, Failed failed)
{
    if (ended_)
        throw std::logic_error("a file is added to a save that has ended: it would never be written");
    for (const FileBytes &f : files) {
        const std::string name = f.file.filename().native();
        if (name.size() > kFileNameMax)
            throw FileAccessError(f.file, "cannot be written: the file name is longer than " +
                                              std::to_string(kFileNameMax) + " bytes");
        if (name.empty())
            throw FileAccessError(f.file, "cannot be written: it is a folder");
    }
    // Written twice, a file would hold what was written last. (The names
    // are compared as given: the program names each file one way.)
    for (const FileBytes &added : files)
        for (Group &g : groups_)
            std::erase_if(g.files, [&](const FileBytes &f) { return f.file.native() == added.file.native(); });
    groups_.push_back({std::move(files), std::move(written), std::move(failed)});
}

void SaveBatch::add(FileBytes file, Written written, Failed failed)
{
    std::vector<FileBytes> files;
    files.push_back(std::move(file));
    add(std::move(files), std::move(written), std::move(failed));
}

const std::string *SaveBatch::added(const fs::path &file) const
{
    if (ended_)
        return nullptr;
    for (const Group &g : groups_)
        for (const FileBytes &f : g.files)
            if (f.file.native() == file.native())
                return &f.bytes;
    return nullptr;
}

void SaveBatch::end(const char *howAgain)
{
    if (ended_)
        throw std::logic_error(std::string("a save that has ended is ") + howAgain);
    ended_ = true;
    if (batchBeingMade() == this)
        batchBeingMade() = nullptr;
}

void SaveBatch::discard()
{
    end("discarded");
    groups_.clear();
}

void SaveBatch::commit()
{
    end("committed again");
    std::vector<GroupState> states;
    // One journal, in the files' folder, names them all. The program names
    // the files of a save one way: their folders are compared as written.
    const FileBytes *first = nullptr;
    fs::path folder;
    for (const Group &g : groups_) {
        GroupState &s = states.emplace_back();
        s.mayFail = static_cast<bool>(g.failed);
        for (const FileBytes &f : g.files) {
            s.files.emplace_back().in = &f;
            if (!first) {
                first = &f;
                folder = folderOf(f.file);
            } else if (folderAsWritten(f.file) != folderAsWritten(first->file) &&
                       absoluteOf(folderOf(f.file)) != absoluteOf(folder)) {
                throw std::logic_error("a save's files lie in more than one folder: " + f.file.string());
            }
        }
    }
    const std::vector<std::exception_ptr> failures = Commit(std::move(states), folder).run();
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (!failures[i] && groups_[i].written)
            groups_[i].written();
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (!failures[i])
            continue;
        try {
            std::rethrow_exception(failures[i]);
        } catch (const FileError &e) {
            groups_[i].failed(e);
        }
    }
}

}  // namespace legacy

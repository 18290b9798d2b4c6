/*
 * Keeps one command's save open across every part that writes files. The outermost SaveTransaction
 * allocates an Open holding the batch and snapshots of the store, the captions and the kept
 * windows; each transaction made inside it shares that Open through a process-wide innermost
 * pointer. Writers reach it through ongoing(), and the first successful commit() closes it for
 * every part. If the outermost ends without one, it discards the batch unless the commit already
 * ended it, then putBack() restores the snapshots. Transactions must end in the reverse order of
 * their making, since each destructor hands the pointer back to its outer one.
 */
#include "core/windows/transaction.h"

#include <QLabel>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/state.h"
#include "core/windows/form1.h"
#include "core/windows/profile.h"
#include "core/windows/program.h"
#include "core/windows/services.h"
#include "core/windows/taxinfo.h"
#include "legacy/durable.h"
#include "platform/designstate.h"
#include "platform/ui.h"

namespace wagedesk {

using platform::Forms;

// What the outermost transaction holds for all its parts.
struct SaveTransaction::Open {
    // The store is held by value, and keepStores() returns the call that puts the records' stores
    // back; both are taken before any part of the command changes them.
    Open() : state(wagedesk::state()), records(wagedesk::records().keepStores()) {}

    ProgramState state;
    std::function<void()> records;
    // False when the main window was not loaded at the opening: putBack then leaves its captions
    // alone.
    bool captionsKept = false;
    std::array<QString, 5> captions;
    QString notice;
    // QPointer turns null when a window is deleted, so putBack skips a window gone since keep().
    std::vector<std::pair<QPointer<QWidget>, platform::DesignState>> windows;
    std::vector<std::function<void()>> onRefusal;
    legacy::SaveBatch batch;
    std::vector<QString> leftOut;  // why each file left out was
    bool committed = false;
    // Set only when commit() threw; the batch counts a tried commit as ended, so the destructor
    // does not discard it again.
    bool refused = false;
    bool readsBack = false;
    bool allOrNothing = false;

    void putBack();
};

namespace {

SaveTransaction *&innermost()
{
    // One pointer for the whole process: the innermost open transaction, or nullptr when none is
    // open.
    static SaveTransaction *open = nullptr;
    return open;
}

}  // namespace

SaveTransaction::SaveTransaction() : open_(nullptr), outer_(innermost())
{
    if (outer_) {
        if (outer_->open_->committed || outer_->open_->refused)
            throw std::logic_error("a save is made inside one that has ended: its files would never be written");
        // A joined transaction only borrows the outer Open; only the outermost frees it.
        open_ = outer_->open_;
    } else {
        open_ = new Open;
        if (Forms::isLoaded<Form1>()) {
            const Form1 &main = Forms::get<Form1>();
            // Entries 5 to 9 of lbTaxTag, five captions in all, are the ones putBack restores.
            for (int i = 0; i < 5; ++i)
                open_->captions[i] = main.lbTaxTag[5 + i]->text();
            open_->notice = main.lbTableNotice->text();
            open_->captionsKept = true;
        }
    }
    innermost() = this;
}

SaveTransaction::~SaveTransaction()
{
    innermost() = outer_;
    if (outer_)
        return;
    // The unique_ptr frees the Open on every path below, including the early return after a
    // commit.
    const std::unique_ptr<Open> open(open_);
    if (open->committed)
        return;
    if (!open->refused)
        open->batch.discard();
    open->putBack();
}

void SaveTransaction::Open::putBack()
{
    // Most refusals come before anything was taken: the store and the
    // window that shows it are left alone then.
    const bool taken = wagedesk::state() != state;
    // Assigned only when it differs, so a refusal made before anything was taken leaves the store
    // untouched.
    if (taken)
        wagedesk::state() = state;
    if (records)
        records();
    if (captionsKept && Forms::isLoaded<Form1>()) {
        Form1 &main = Forms::get<Form1>();
        for (int i = 0; i < 5; ++i)
            main.lbTaxTag[5 + i]->setText(captions[i]);
        main.lbTableNotice->setText(notice);
    }
    // Hidden, the user information window shows the store, which the
    // calculation and the next save read through it.
    if (taken && Forms::isLoaded<frmTaxInfo>()) {
        // showSettings(true) shows the restored store in its boxes again; a visible window is left
        // as the user sees it.
        frmTaxInfo &info = Forms::get<frmTaxInfo>();
        if (!info.isVisible())
            info.showSettings(true);
    }
    for (const auto &[window, controls] : windows)
        if (window)
            controls.restoreControls();
    // Run in reverse, the last asked first, after the store, the captions and the kept windows are
    // back.
    for (auto it = onRefusal.rbegin(); it != onRefusal.rend(); ++it)
        (*it)();
}

SaveTransaction *SaveTransaction::current() { return innermost(); }

SaveTransaction &SaveTransaction::ongoing()
{
    if (!innermost())
        throw std::logic_error("a file is written outside any save");
    return *innermost();
}

void SaveTransaction::add(std::vector<legacy::FileBytes> files, std::function<void()> written, IfNotWritten ifNot)
{
    if (open_->committed || open_->refused)
        throw std::logic_error("a file is added to a save that has ended: it would never be written");
    legacy::SaveBatch::Failed failed;
    // allOrNothing is read at adding time: a group added before it was called keeps its handler.
    // Without a handler, that file's failure refuses the whole save.
    if (ifNot == IfNotWritten::LeaveOutAndTell && !open_->allOrNothing)
        failed = [open = open_](const legacy::FileError &e) { open->leftOut.push_back(describeError(e)); };
    open_->batch.add(std::move(files), std::move(written), std::move(failed));
}

void SaveTransaction::add(legacy::FileBytes file, IfNotWritten ifNot)
{
    std::vector<legacy::FileBytes> files;
    files.push_back(std::move(file));
    add(std::move(files), {}, ifNot);
}

void SaveTransaction::allOrNothing() { open_->allOrNothing = true; }

void SaveTransaction::readBackWhatIsAdded() { open_->readsBack = true; }

const std::string *SaveTransaction::added(const std::filesystem::path &file) const
{
    // Unless readBackWhatIsAdded() was called, every part gets nullptr and reads the disk.
    return open_->readsBack ? open_->batch.added(file) : nullptr;
}

void SaveTransaction::commit()
{
    // A later commit, such as an outer part's after a joined part committed, does nothing.
    if (open_->committed)
        return;
    // A part whose save was refused has told it; its command stops there.
    if (open_->refused)
        throw std::logic_error("a refused save is committed");
    try {
        open_->batch.commit();
    } catch (...) {
        // Marked refused so that the destructor puts back what was taken and any later commit
        // throws.
        open_->refused = true;
        throw;
    }
    open_->committed = true;
    // One press, one message, however many files were left out.
    if (!open_->leftOut.empty()) {
        const QStringList reports(open_->leftOut.begin(), open_->leftOut.end());
        open_->leftOut.clear();
        // The reports are separated by a blank line (CRLF twice).
        platform::Ui::message(reports.join(QStringLiteral("\r\n\r\n")), platform::Buttons::Ok,
                              platform::Icon::Exclamation);
    }
}

void SaveTransaction::commitUnlessJoined()
{
    if (!joined())
        commit();
}

void SaveTransaction::keep(QWidget *window)
{
    // After a commit nothing is ever put back, so nothing is captured.
    if (!window || open_->committed)
        return;
    auto &kept = open_->windows;
    // Compared by pointer: a window kept again keeps its first capture, its state before the first
    // taking.
    if (std::none_of(kept.begin(), kept.end(), [window](const auto &k) { return k.first == window; }))
        kept.emplace_back(window, platform::DesignState::capture(window));
}

void SaveTransaction::onRefusal(std::function<void()> putBack)
{
    if (!open_->committed)
        open_->onRefusal.push_back(std::move(putBack));
}

}  // namespace wagedesk

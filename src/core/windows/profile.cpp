/*
 * Turns the text of the windows' boxes into numbers and profile names, and turns a failure into an
 * error that names the box. It builds the message the profile commands show for each kind of file,
 * journal or save error, lists the files a profile uses, and reports those in the folder that
 * cannot be used. SaveOT and LoadUserSettings write and read the four settings files. SaveOT only
 * builds file bytes and adds them to the save already open, which writes them later and then runs
 * the callback that marks the tracker's values as on file. LoadUserSettings reads into copies and
 * commits them to the program state, refreshes Form1 and frmTaxInfo, tells the records, and only
 * then reports damaged files.
 */
#include "core/windows/profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <system_error>

#include "core/federal.h"
#include "core/paycalc.h"
#include "core/profile_files.h"
#include "core/windows/form1.h"
#include "core/windows/program.h"
#include "core/windows/saveuser.h"
#include "core/windows/services.h"
#include "core/windows/taxinfo.h"
#include "core/windows/transaction.h"
#include "legacy/durable.h"
#include "legacy/seqfile.h"
#include "platform/ui.h"

namespace wagedesk {

using platform::Forms;

// what() and message() are both built by numberMessage from the same box, text and problem, so the
// two read alike.
BoxError::BoxError(const QString &b, const QString &t, NumberProblem p)
    : std::runtime_error(numberMessage(b.toStdString(), p, t.toStdString())), box(b), text(t), problem(p)
{
}

QString BoxError::message() const
{
    // Rebuilt from the public fields rather than taken from what(), so it follows any change made
    // to them after construction.
    return QString::fromStdString(numberMessage(box.toStdString(), problem, text.toStdString()));
}

NameError::NameError(const std::string &n, const std::string &r)
    : std::runtime_error("bad profile name: " + n), name(n), reason(r)
{
}

QString NameError::message() const
{
    // what() carries only the name; the message box also needs the reason that profileNameProblem
    // gave.
    return QStringLiteral("\"%1\" cannot be used as a name: %2")
        .arg(QString::fromStdString(name), QString::fromStdString(reason));
}

namespace {

// Runs a core/numbers.h reader on the text and rethrows its NumberError as a BoxError carrying the
// label, the raw text and the same problem. Any other exception passes through untouched, and the
// result has the reader's type.
template <class Read> auto boxReading(const QString &text, const QString &label, Read read)
{
    try {
        return read(text.toStdString());
    } catch (const NumberError &e) {
        throw BoxError(label, text, e.problem);
    }
}

}  // namespace

float strictFloat(const QLineEdit *box, const QString &label)
{
    // Whatever strictSingle refuses in a box labelled "Hourly Rate 1" comes back as
    // BoxError("Hourly Rate 1", the text, the problem).
    return boxReading(box->text(), label, [](const std::string &t) { return strictSingle(t); });
}

std::int16_t strictInt16(const QComboBox *box, const QString &label)
{
    // The combo box's shown text is read. The call is qualified so that it reaches the string
    // reading and not this combo-box function of the same name.
    return boxReading(box->currentText(), label, [](const std::string &t) { return wagedesk::strictInt16(t); });
}

float lenientFloat(const QLineEdit *box, const QString &label)
{
    // The lenient readings differ from the strict ones only in the core/numbers.h reader they
    // call.
    return boxReading(box->text(), label, [](const std::string &t) { return lenientSingle(t); });
}

double lenientValue(const QLineEdit *box, const QString &label)
{
    return boxReading(box->text(), label, [](const std::string &t) { return lenientDouble(t); });
}

void checkProfileName(const std::string &name)
{
    // profileNameProblem gives a reason only for a name it refuses; an empty result lets the name
    // through.
    if (auto problem = profileNameProblem(name))
        throw NameError(name, *problem);
}

namespace {

// Each shown name is built from the error's absolute file, so the message does not depend on the
// current folder.
QString shown(const legacy::FileError &e) { return QString::fromStdString(shownFile(e.absoluteFile())); }
QString shown(const legacy::UnfinishedSaveError &e) { return QString::fromStdString(shownFile(e.absoluteFile())); }
QString shownPath(const std::filesystem::path &file) { return QString::fromStdString(shownFile(file)); }
// A folder by its whole path, without the trailing separator.
QString shownFolder(const std::filesystem::path &folder)
{
    // cleanPath drops a trailing separator and any redundant parts, and toNativeSeparators gives
    // the platform's separator; on Windows, "C:/Pay/" shows as "C:\Pay".
    return QDir::toNativeSeparators(QDir::cleanPath(QString::fromStdString(legacy::absoluteOf(folder).string())));
}

// Text taken from a file, as it can be shown: a control character (a line
// break, a NUL byte) is shown by its code, never acted on.
QString visible(const std::string &text)
{
    QString out;
    for (const QChar c : QString::fromStdString(text))
        out += c.category() == QChar::Other_Control ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                                                    : QString(c);
    return out;
}

// Each file of a save that is not as it was, and where its old contents
// are; "" when none is.
QString keptLines(const legacy::UnfinishedSaveError &e)
{
    using Where = legacy::UnfinishedSaveError::Kept::Where;
    QStringList lines;
    for (const legacy::UnfinishedSaveError::Kept &k : e.keptFiles()) {
        // Names a journal gave: shown, never acted on as line breaks.
        const QString file = visible(shownFile(k.file)), kept = visible(shownFile(k.kept));
        // A MayBeIn entry can lack either its file or its kept copy, and each case has its own
        // wording.
        switch (k.where) {
        case Where::KeptAs:
            lines << QStringLiteral("\"%1\" holds the new contents; its old contents are kept as \"%2\".")
                         .arg(file, kept);
            break;
        case Where::Missing:
            lines << QStringLiteral("\"%1\" holds the new contents; its old contents are missing.").arg(file);
            break;
        case Where::Made: lines << QStringLiteral("\"%1\" was made by that save and is still there.").arg(file); break;
        case Where::MayBeIn:
            if (k.file.empty())
                lines << QStringLiteral("\"%1\" may hold the old contents of one of its files.").arg(kept);
            else if (k.kept.empty())
                lines << QStringLiteral("What \"%1\" holds cannot be told.").arg(file);
            else
                lines << QStringLiteral("What \"%1\" holds cannot be told; its old contents may be kept as \"%2\".")
                             .arg(file, kept);
            break;
        }
    }
    // With no kept files the result is "", and withLines then adds nothing.
    return lines.join(QStringLiteral("\r\n"));
}

// The lines, each on a line of its own after `before`.
QString withLines(const QString &before, const QString &lines)
{
    return lines.isEmpty() ? before : before + QStringLiteral("\r\n") + lines;
}

QString damagedText(const legacy::FileFormatError &e, const DamagedCopy &copy)
{
    // Too large or unreadable: the copy's line says why.
    if (copy.leftAsItIs)
        return QStringLiteral("The file \"%1\" was not read.\r\n%2")
            .arg(shown(e), QString::fromStdString(copyLine(copy)));
    return QStringLiteral("The file \"%1\" is damaged or too short.\r\n%2\r\n%3")
        .arg(shown(e), QString::fromUtf8(e.what()), QString::fromStdString(copyLine(copy)));
}

}  // namespace

// The error types are tried in a fixed order and the first match gives the message. An unmatched
// error falls back to its what() text.
QString describeError(const std::exception &error)
{
    if (auto *e = dynamic_cast<const BoxError *>(&error))
        return e->message();
    if (auto *e = dynamic_cast<const NameError *>(&error))
        return e->message();
    if (auto *e = dynamic_cast<const StateBoxError *>(&error))
        return QString::fromStdString(e->message());
    if (auto *e = dynamic_cast<const legacy::FileTooLargeError *>(&error)) {
        QString text = QStringLiteral(
                           "The file \"%1\" was not saved: it would be larger than %2 MiB, more than "
                           "the program can read back.")
                           .arg(shown(*e))
                           .arg(legacy::kMaxFileSize >> 20);
        // An item is named only when a single box made the file too large, so the user knows what
        // to shorten.
        if (!e->item().empty())
            text += QStringLiteral("\r\nThe box \"%1\" holds %2 characters: shorten it, then save again.")
                        .arg(QString::fromStdString(e->item()))
                        .arg(e->itemLength());
        return text + QStringLiteral("\r\nNothing was written.");
    }
    if (auto *e = dynamic_cast<const legacy::DamagedFileError *>(&error))
        return QStringLiteral(
                   "The file \"%1\" was not saved: it was found damaged, and no copy of it could be "
                   "kept (%2), so its bytes would be lost.\r\nMake room for a copy, or move the file "
                   "elsewhere, then save again.\r\nNothing was written.")
            .arg(shown(*e), QString::fromStdString(e->why()));
    if (auto *e = dynamic_cast<const legacy::PutBackError *>(&error)) {
        // A save left unfinished keeps the folder blocked and is retried. Otherwise the save was
        // not made, and the files are put back before the next profile command.
        if (e->leftUnfinished())
            return withLines(QStringLiteral("The folder \"%1\" holds a save that did not finish, and its files could "
                                            "not all be put back as they were: %2.")
                                 .arg(shownFolder(e->absoluteFile()), QString::fromStdString(e->why())),
                             keptLines(*e)) +
                   QStringLiteral(
                       "\r\nNothing is read from the folder or saved in it until they are put back. The "
                       "program tries again before every command that reads or saves a profile, and when "
                       "it starts again.");
        // The first kept file is named when there is one; otherwise the error's own file is named.
        const QString first = e->keptFiles().empty() ? shown(*e) : shownPath(e->keptFiles().front().file);
        return withLines(QStringLiteral("The save was not made, and \"%1\" could not be put back as it was: %2.")
                             .arg(first, QString::fromStdString(e->why())),
                         keptLines(*e)) +
               QStringLiteral(
                   "\r\nThey will be put back before the next command that reads or saves a profile, or "
                   "when the program starts again; until then nothing is read from the folder or saved "
                   "in it.");
    }
    if (auto *e = dynamic_cast<const legacy::SaveStoppedError *>(&error))
        return withLines(QStringLiteral("The save was not made: it stopped while it was replacing files (%1).")
                             .arg(QString::fromStdString(e->why())),
                         keptLines(*e)) +
               QStringLiteral(
                   "\r\nThey will be put back before the next command that reads or saves a profile, or "
                   "when the program starts again; until then nothing is read from the folder or saved "
                   "in it.");
    if (auto *e = dynamic_cast<const legacy::DamagedJournalError *>(&error)) {
        // The lines are computed once. Whether they are empty chooses both the closing sentence of
        // the first paragraph and the advice at the end.
        const QString lines = keptLines(*e);
        return withLines(QStringLiteral("The folder \"%1\" holds the journal of a save that did not finish, \"%2\", "
                                        "and it cannot be trusted: %3.\r\nNothing it names has been put back or "
                                        "removed, and the files of that save may be part saved. %4")
                             .arg(shownFolder(e->absoluteFile().parent_path()),
                                  QString::fromStdString(e->absoluteFile().filename().string()), visible(e->why()),
                                  lines.isEmpty()
                                      ? QStringLiteral("No file of the folder keeps old contents of that save.")
                                      : QStringLiteral("Where the old contents of its files are:")),
                         lines) +
               QStringLiteral("\r\nNothing is read from the folder or saved in it while the journal is there. %1")
                   .arg(lines.isEmpty() ? QStringLiteral("Check the profile's files, then remove the journal.")
                                        : QStringLiteral("Check the profile's files, copy back from the files named "
                                                         "what they need, then remove the journal."));
    }
    if (auto *e = dynamic_cast<const legacy::JournalNotRemovedError *>(&error))
        return QStringLiteral(
                   "The folder \"%1\" holds the journal of a save that did not finish, \"%2\", and it "
                   "could not be removed: %3.\r\nEvery file of that save is as it was, but nothing is read "
                   "from the folder or saved in it while the journal is there. The program tries again "
                   "before every command that reads or saves a profile, and when it starts again.")
            .arg(shownFolder(e->absoluteFile().parent_path()),
                 QString::fromStdString(e->absoluteFile().filename().string()), QString::fromStdString(e->why()));
    if (auto *e = dynamic_cast<const legacy::LinkOutsideError *>(&error))
        return QStringLiteral(
                   "The file \"%1\" is a link that leads outside the profile's folder, to \"%2\": nothing is "
                   "read or written through it.\r\nNothing was written.")
            .arg(shown(*e), QString::fromStdString(e->leadsTo().string()));
    if (auto *e = dynamic_cast<const legacy::FileAccessError *>(&error))
        return QStringLiteral("The file \"%1\" could not be written or read.\r\n%2")
            .arg(shown(*e), QString::fromUtf8(e->what()));
    if (auto *e = dynamic_cast<const legacy::FileFormatError *>(&error))
        return damagedText(*e, keepCopyOf(e->absoluteFile()));
    if (auto *e = dynamic_cast<const SettingsFilesDamaged *>(&error)) {
        QStringList reports;
        for (const DamagedFile &f : e->files)
            reports << damagedText(f.error, f.copy);
        // Each damaged file gets its own report, with a blank line between reports.
        return reports.join(QStringLiteral("\r\n\r\n"));
    }
    return QString::fromUtf8(error.what());
}

std::vector<std::string> profileFiles(const std::string &user, bool shared)
{
    std::vector<std::string> files;
    // Both overtime files are listed whatever the pay period, so each one is covered by the
    // checks.
    for (const char *ext : {kUserSettingsExt, kUserDetailsExt, kCafeteriaExt, kOvertimeWeeklyExt, kOvertimeBiWeeklyExt})
        files.push_back(profileFileName(user, ext));
    // The subsystems' lists follow the settings files. Printouts' shared files are added only with
    // `shared`; otherwise an empty list adds nothing.
    for (std::vector<std::string> more : {tableEditors().profileFiles(user), records().profileFiles(user),
                                          shared ? printouts().sharedFiles() : std::vector<std::string>{}})
        files.insert(files.end(), more.begin(), more.end());
    return files;
}

QStringList filesNotUsable(const std::vector<std::string> &files)
{
    namespace fs = std::filesystem;
    QStringList lines;
    for (const std::string &file : files) {
        const QString name = QString::fromStdString(file);
        // A link leading out is reported with its target and is not looked at further.
        if (const std::optional<fs::path> to = legacy::leadsOutside(file)) {
            lines << QStringLiteral("\"%1\" is a link that leads outside the folder, to \"%2\".")
                         .arg(name, QString::fromStdString(to->string()));
            continue;
        }
        // Links of the folder are followed to their file, which is then
        // looked at, never opened: a pipe is not waited on.
        std::error_code ec;
        const fs::file_status st = fs::status(file, ec);
        // A missing file is skipped before ec is looked at, so it is never listed as unreachable.
        if (st.type() == fs::file_type::not_found)
            continue;
        if (ec)
            lines << QStringLiteral("\"%1\" cannot be reached: %2.").arg(name, QString::fromStdString(ec.message()));
        else if (fs::is_directory(st))
            lines << QStringLiteral("\"%1\" is a folder, not a file.").arg(name);
        else if (fs::is_fifo(st))
            lines << QStringLiteral("\"%1\" is a pipe, not a file.").arg(name);
        else if (fs::exists(st) && !fs::is_regular_file(st))
            lines << QStringLiteral("\"%1\" is not a file.").arg(name);
    }
    return lines;
}

void tellLinksLeadingOut(const std::string &user)
{
    // The profile's own files and the shared ones are checked together with the federal table.
    // When none of them is unusable, nothing is shown.
    QStringList lines = filesNotUsable(profileFiles(user, true));
    // The folder's federal table, when it lies there, comes before the one
    // beside the program, which is read in its place.
    const QStringList federal = filesNotUsable({kFederalFileName});
    if (lines.isEmpty() && federal.isEmpty())
        return;
    QStringList after{QStringLiteral("Move them away, or put the profile's own files in their place.")};
    if (!federal.isEmpty())
        after << QStringLiteral("The federal table file beside the program is read in place of \"%1\".")
                     .arg(QString::fromLatin1(kFederalFileName));
    // The folder named is the current one, the folder the profile's files are taken from.
    platform::Ui::message(QStringList{QStringLiteral("These files of the folder \"%1\" are neither read nor written:")
                                          .arg(QDir::toNativeSeparators(QDir::currentPath()))} +
                              lines + federal + after,
                          platform::Buttons::Ok, platform::Icon::Exclamation);
}

void SaveOT()
{
    // A save must already be open: SaveOT only adds to it and writes nothing itself.
    SaveTransaction &save = SaveTransaction::ongoing();
    ProgramState &st = state();
    ProfileSettings &p = st.profile;
    // The name in the save-user dialog's box; a dialog not loaded would
    // load with the current name in it, so that is the name then.
    const std::string name = Forms::isLoaded<frmSaveUser>()
                                 ? Forms::get<frmSaveUser>().txtSaveUser->text().toStdString()
                                 : st.CurrentUser;
    // A refused name throws before CurrentUser changes, so the state is left as it was.
    checkProfileName(name);
    st.CurrentUser = name;

    frmTaxInfo &info = Forms::get<frmTaxInfo>();
    // All three rates are read before any is stored, so a bad box leaves PayRate1, PayRate2 and
    // TipsRate unchanged.
    const float rate1 = strictFloat(info.txtHourRate, QStringLiteral("Hourly Rate 1"));
    const float rate2 = strictFloat(info.txtHourRate2, QStringLiteral("Hourly Rate 2"));
    const float tips = strictFloat(info.txtTipsRate, QStringLiteral("Tips Rate"));
    p.PayRate1 = rate1;
    p.PayRate2 = rate2;
    p.TipsRate = tips;

    // Computed before the flags are given defaults, with the same default: when both flags are
    // false, weekly is true and the overtime is reckoned over 52 rows.
    const bool weekly = p.WeeklyPay != kFalse || p.BiWeeklyPay == kFalse;
    const OvertimeForSave ot = records().overtimeForSave(state().overtime, weekly ? 52 : 26);

    // A profile with neither pay period set is saved as weekly, and the window's option shows it.
    if (p.WeeklyPay == kFalse && p.BiWeeklyPay == kFalse) {
        p.WeeklyPay = kTrue;
        info.optWeek->setChecked(true);
    }
    // With neither 401(k) flag set, percent is chosen, and its check box shows it.
    if (p.KPlanIsPercent == 0 && p.KPlanIsFixed == 0) {
        p.KPlanIsPercent = 1;
        info.ckKpPer->setChecked(true);
    }

    // The row count follows the flag as defaulted above: weekly gives 52 rows and bi-weekly 26,
    // matching the overtime file chosen by overtimeExtension.
    const int rows = p.WeeklyPay != kFalse ? 52 : 26;

    // All four files are made before any is written, so a value that cannot
    // be written, or a file too large to read back, stops the save before
    // it has begun.
    const std::string &user = st.CurrentUser;
    std::vector<legacy::FileBytes> files;
    files.push_back(userSettingsFileBytes(profileFileName(user, kUserSettingsExt), p, st.overtime, ot.annualSalary,
                                          ot.approvedPercent, ot.limit, ot.available));
    files.push_back(userDetailsFileBytes(profileFileName(user, kUserDetailsExt), p));
    files.push_back(cafeteriaFileBytes(profileFileName(user, kCafeteriaExt), p));
    files.push_back(
        overtimeFileBytes(profileFileName(user, overtimeExtension(p.WeeklyPay)), ot.dates, ot.amounts, rows));
    // The tracker's values are on file once the files are.
    save.add(std::move(files), [&st, onFile = st.overtime] { st.overtimeOnFile = onFile; });

    // The details file holds the two flags as they were before this.
    if (p.KPlanIsPercent == 1) {
        info.ckKpPer->setChecked(true);
        p.KPlanIsFixed = 0;
    } else if (p.KPlanIsFixed == 1) {
        info.ckKpFix->setChecked(true);
        p.KPlanIsPercent = 0;
    }
}

void checkDamagedSettingsFiles()
{
    const ProgramState &st = state();
    // Only the overtime file of the current pay period is checked, alongside the three other
    // settings files.
    for (const char *ext : {kUserSettingsExt, kUserDetailsExt, kCafeteriaExt, overtimeExtension(st.profile.WeeklyPay)})
        legacy::keepCopyOrRefuse(profileFileName(st.CurrentUser, ext));
}

void LoadUserSettings(SettingsRead read)
{
    ProgramState &st = state();
    // The reading goes into copies, so an Open refused for damage leaves the state untouched.
    ProfileSettings profile = st.profile;
    OvertimeStore overtime = st.overtime;
    // A command that reads back what its save will write reads that.
    AddedBytes added;
    // During a save, bytes the save will write are read in place of the files on disk.
    if (const SaveTransaction *save = SaveTransaction::current())
        added = [save](const std::string &file) { return save->added(file); };
    std::vector<DamagedFile> damaged = readSettingsFiles(st.CurrentUser, profile, overtime, added);
    if (read == SettingsRead::Open && !damaged.empty())
        throw SettingsFilesDamaged(std::move(damaged));

    const OvertimeStore before = st.overtime;
    // The tracker has unsaved values when its store differs from the one last read or written.
    const bool unsaved = st.overtime != st.overtimeOnFile;
    st.profile = std::move(profile);
    st.overtime = std::move(overtime);
    // With KeepTracker and unsaved values, the user's store is put back and the on-file mark stays
    // as it was. In every other case the store just read becomes both the current store and the
    // on-file one.
    if (read == SettingsRead::KeepTracker && unsaved)
        st.overtime = before;
    else
        st.overtimeOnFile = st.overtime;

    Forms::get<Form1>().showTableNotice();

    Forms::get<frmTaxInfo>().showSettings(false);

    // The records get the store as it was before the reading, and whether the tracker took the
    // files' values.
    records().settingsRead(before, read != SettingsRead::KeepTracker);
    // What the damaged files held is lost to this reading only: the intact
    // files are read and shown first.
    if (!damaged.empty())
        throw SettingsFilesDamaged(std::move(damaged));
}

}  // namespace wagedesk

/*
 * Reads the federal withholding tables into the store and, when they cannot be used, tells the
 * user in one exclamation box why and that no federal tax is withheld meanwhile. LoadFederalTables
 * finds the file first, then reads it whole.
 */
#include "core/windows/federal_load.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include "core/federal.h"
#include "legacy/seqfile.h"
#include "platform/ui.h"

namespace wagedesk {

namespace {

void tellUser(const QStringList &lines)
{
    platform::Ui::message(lines, platform::Buttons::Ok, platform::Icon::Exclamation, platform::Ui::kNoTitle);
}

// Paths are shown with the system's own separators.
QString native(const std::filesystem::path &path)
{
    return QDir::toNativeSeparators(QString::fromStdString(path.string()));
}

// Without the tables no federal income tax is withheld; say so.
const char *const kConsequence = "No federal tax is withheld until the file can be read.";

}  // namespace

bool LoadFederalTables(ProgramState &state, const std::filesystem::path &programFolder)
{
    const std::optional<FederalFile> file = findFederalFile(programFolder);
    if (!file) {
        // The message names both places searched: the current folder, then the program's folder.
        tellUser({QStringLiteral("The federal table file \"%1\" is missing: it is neither in the folder \"%2\" nor "
                                 "beside the program, in \"%3\".")
                      .arg(QString::fromLatin1(kFederalFileName), QDir::toNativeSeparators(QDir::currentPath()),
                           native(programFolder)),
                  QString::fromLatin1(kConsequence)});
        return false;
    }
    try {
        // Assigned only after the whole read returns, so a throw leaves the old tables and
        // TaxVersion in place.
        state.federal = readFederalFile(*file);
    } catch (const legacy::FileFormatError &e) {
        tellUser(
            {QStringLiteral("The federal table file \"%1\" is damaged and cannot be read.").arg(native(file->path)),
             QString::fromUtf8(e.what()), QString::fromLatin1(kConsequence)});
        return false;
    } catch (const legacy::FileError &e) {
        // Any other legacy::FileError is reported as unreadable rather than damaged.
        tellUser({QStringLiteral("The federal table file \"%1\" cannot be read.").arg(native(file->path)),
                  QString::fromUtf8(e.what()), QString::fromLatin1(kConsequence)});
        return false;
    }
    return true;
}

}  // namespace wagedesk

/*
 * Shared helpers for the table editors. Number boxes are read strictly or leniently, and a failed
 * reading becomes a TableBoxError that carries the box and the problem, which tellBoxError then
 * reports. The damaged-file message is built once for both the message box and the
 * TableFileDamaged exception. Table files join the save already open, and guarded turns any
 * std::exception a command throws into a message.
 */
#include "tables/windows/editor_boxes.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>

#include <memory>
#include <optional>

#include "core/profile_files.h"
#include "core/windows/entry.h"
#include "core/windows/profile.h"
#include "core/windows/transaction.h"
#include "legacy/numerics.h"
#include "legacy/seqfile.h"
#include "platform/ui.h"
#include "tables/table_files.h"

namespace wagedesk::tables {

using platform::Buttons;
using platform::Icon;
using platform::Ui;

// what() names the box by its objectName; tellBoxError names it to the user by its accessibleName
// instead.
TableBoxError::TableBoxError(QLineEdit *b, NumberProblem p)
    : std::runtime_error(numberMessage(b->objectName().toStdString(), p, b->text().toStdString())), box(b), problem(p)
{
}

void tellBoxError(const TableBoxError &e, const std::function<void()> &notANumberMessage)
{
    // Only NotANumber gets the caller's own wording; every other problem gets the generic number
    // message.
    if (e.problem == NumberProblem::NotANumber)
        notANumberMessage();
    else
        Ui::message(QString::fromStdString(
                        numberMessage(e.box->accessibleName().toStdString(), e.problem, e.box->text().toStdString())),
                    Buttons::Ok, Icon::Exclamation);
    // Focus moves to the box in either branch, so the user lands on the text to correct.
    e.box->setFocus();
}

QLineEdit *tableBox(const char *name, int index)
{
    auto *box = named<QLineEdit>(indexed(name, index));
    makeNumericEntry(box);
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(80);
    box->setMaximumWidth(84);
    return box;
}

float strictBox(QLineEdit *box)
{
    try {
        return strictSingle(box->text().toStdString());
    } catch (const NumberError &e) {
        // The parser's NumberError is rethrown with the box attached, so the caller knows which
        // box to report and focus.
        throw TableBoxError(box, e.problem);
    }
}

float lenientBox(QLineEdit *box)
{
    try {
        return lenientSingle(box->text().toStdString());
    } catch (const NumberError &e) {
        throw TableBoxError(box, e.problem);
    }
}

QString boxText(float value) { return QString::fromStdString(legacy::floatToText(value)); }

void setBox(QLineEdit *box, std::string_view text)
{
    // The explicit size means the view need not end in a null character.
    box->setText(QString::fromUtf8(text.data(), qsizetype(text.size())));
}

void fillBlank(QLineEdit *box, std::string_view text)
{
    // Text of only spaces counts as filled and is left alone.
    if (box->text().isEmpty())
        setBox(box, text);
}

QStringList corruptedMessage(const std::string &fileName, const legacy::FileError *error)
{
    QStringList lines;
    for (const std::string &line : corruptedFileLines(fileName))
        lines << QString::fromStdString(line);
    // The damage line comes from `error` only when it is a FileFormatError. With no error it comes
    // from the last reading's record. Any other FileError gives no damage line.
    std::optional<legacy::FileFormatError> damage;
    if (auto *format = dynamic_cast<const legacy::FileFormatError *>(error))
        damage = *format;
    else if (!error)
        damage = damageFound(fileName);
    if (damage) {
        // An empty location text adds no line.
        if (const std::string where = damageLineText(*damage); !where.empty())
            lines << QString::fromStdString(where);
    }
    lines << QString::fromStdString(damagedCopyLine(fileName));
    return lines;
}

void tellCorrupted(const std::string &fileName, const legacy::FileError *error)
{
    Ui::message(corruptedMessage(fileName, error), Buttons::Ok, Icon::Exclamation);
}

// No error is passed, so the damage line is the one the file's last reading found.
TableFileDamaged::TableFileDamaged(const std::string &fileName)
    : std::runtime_error(corruptedMessage(fileName).join(QStringLiteral("\r\n")).toStdString())
{
}

void tellCheckNumbers()
{
    Ui::message(
        QStringList{QStringLiteral("Check your numbers"), QStringLiteral("No blanks"), QStringLiteral("Only numbers")},
        Buttons::Ok, Icon::Exclamation);
}

void writeTableFile(legacy::FileBytes file, TableFileFailure failure)
{
    SaveTransaction::ongoing().add(std::move(file), failure == TableFileFailure::TellAndGoOn
                                                        ? SaveTransaction::IfNotWritten::LeaveOutAndTell
                                                        : SaveTransaction::IfNotWritten::RefuseTheSave);
}

void guarded(const std::function<void()> &command)
{
    // Only std::exception is caught; anything else thrown still leaves the handler.
    try {
        command();
    } catch (const std::exception &e) {
        Ui::message(describeError(e), Buttons::Ok, Icon::Exclamation);
    }
}

QLabel *label(const char *name, const char *caption)
{
    return named<QLabel>(QLatin1String(name), QString::fromUtf8(caption));
}

QLabel *redLabel(const char *name, const char *caption)
{
    QLabel *l = label(name, caption);
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

}  // namespace wagedesk::tables

/*
 * Switches a widget tree's labels to plain text, sparing those a dynamic property marks as holding
 * the program's own markup, and doubles "[*]" so a window title shows it literally.
 */
#include "platform/plaintext.h"

#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace platform {

namespace {
const char *const kOwnMarkup = "wagedeskOwnMarkup";
}  // namespace

void showPlainText(QWidget *root)
{
    if (!root)
        return;
    auto plain = [](QLabel *label) {
        if (!holdsOwnMarkup(label))
            label->setTextFormat(Qt::PlainText);
    };
    // findChildren leaves out root itself, so a root that is a label is checked here.
    if (auto *label = qobject_cast<QLabel *>(root))
        plain(label);
    for (QLabel *label : root->findChildren<QLabel *>())
        plain(label);
}

void showOwnMarkup(QLabel *label)
{
    label->setProperty(kOwnMarkup, true);
    label->setTextFormat(Qt::RichText);
}

bool holdsOwnMarkup(const QLabel *label) { return label->property(kOwnMarkup).toBool(); }

QString literalTitle(const QString &text)
{
    QString title = text;
    // The replace works on the copy, leaving the caller's text untouched.
    return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

}  // namespace platform

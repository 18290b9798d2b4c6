// What a file or a box holds is shown as it is: markup in a caption read
// from a profile, in a profile's name or typed into a box is shown as
// typed, and nothing it names is opened. A pipe named by the markup (in the
// folder, and outside it by its whole path) is watched: an open of it is
// seen, and let go, so a fault fails the test instead of hanging it.
#include <QApplication>
#include <QDialog>
#include <QWindow>

#include "pipe_watch.h"
#include "platform/plaintext.h"
#include "records/windows/ledger.h"
#include "records_fixture.h"
#include "when_modal_shows.h"

namespace wagedesk::testing {
namespace {

using platform::Forms;
using platform::Ui;

class ShownText : public RecordsTest {
protected:
    // Every window on view laid out and painted, as on a screen.
    static void render()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible()) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                (void)w->grab();
            }
    }
    // The label holds the text and shows every character of it.
    static void expectShownAsText(const QLabel *label, const QString &text)
    {
        EXPECT_EQ(label->text().toStdString(), text.toStdString());
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(text))
            << label->objectName().toStdString();
    }
    // Every label of every window loaded shows plain text, but for one of
    // the program's own markup.
    static void expectEveryLabelPlain()
    {
        for (const std::string &name : Forms::loaded())
            for (const QLabel *l : Forms::get(name).findChildren<QLabel *>())
                EXPECT_TRUE(l->textFormat() == Qt::PlainText || platform::holdsOwnMarkup(l))
                    << name << " " << l->objectName().toStdString();
    }
};

// Captions of ".use" line 7 read at the start: shown as text in the main
// window and the ledger, the pipes they name never opened.
TEST_F(ShownText, MarkupInACaptionReadFromAProfileIsShownAsText)
{
    QTemporaryDir outside;
    wdtest::PipeWatch inFolder(path(QStringLiteral("pipe")).toStdString());
    const QString elsewhere = QDir(outside.path()).filePath(QStringLiteral("pipe"));
    wdtest::PipeWatch outOfFolder(elsewhere.toStdString());
    start();
    Forms::unloadAll();
    QByteArray use = read(QStringLiteral(".use"));
    const QString inCaption = QStringLiteral("<img src=pipe>");
    const QString outCaption = QStringLiteral("<img src=%1>").arg(elsewhere);
    ASSERT_TRUE(use.contains("\"Bond\",\"Dues\""));
    use.replace("\"Bond\",\"Dues\"", QStringLiteral("\"%1\",\"%2\"").arg(inCaption, outCaption).toUtf8());
    write(QStringLiteral(".use"), use);

    Form1 &f = restart();
    f.show();
    render();
    expectShownAsText(f.lbTaxTag[6], inCaption);
    expectShownAsText(f.lbTaxTag[7], outCaption);
    f.mnuYear->trigger();
    render();
    frmYearTot &totals = Forms::get<frmYearTot>();
    expectShownAsText(totals.Label7to11[1], inCaption);
    expectShownAsText(totals.Label7to11[2], outCaption);
    expectEveryLabelPlain();
    EXPECT_FALSE(inFolder.opened());
    EXPECT_FALSE(outOfFolder.opened());
}

// File Open of a profile whose name is markup: its name shown as it is in
// the title and at the foot, the pipe never opened; "[*]", which a window
// title takes for its "modified" mark, shown too.
TEST_F(ShownText, AProfileNamedWithMarkupOpensShowingItsName)
{
    const QString name = QStringLiteral("<img src=pipe> [*]");
    startPaid();
    saveAs(name);
    ASSERT_TRUE(exists(name + QStringLiteral(".use")));
    wdtest::PipeWatch pipe(path(QStringLiteral("pipe")).toStdString());
    Form1 &f = restart();
    f.show();
    open(name);
    render();
    EXPECT_EQ(state().CurrentUser, name.toStdString());
    expectShownAsText(f.lbUser, name);
    EXPECT_EQ(f.windowHandle()->title().toStdString(), "  User:  " + name.toStdString());
    EXPECT_FALSE(pipe.opened());
}

// Typed into a box: a caption (of at most seven characters) and a
// profile's name shown as typed, not in bold.
TEST_F(ShownText, MarkupTypedIntoABoxIsShownAsTyped)
{
    Form1 &f = startPaid();
    f.show();
    const QString caption = QStringLiteral("<b>Bob");
    userInfo([&caption](frmTaxInfo &info) { type(info.txtTax5, caption); });
    calculate(f);
    render();
    expectShownAsText(f.lbTaxTag[5], caption);
    const QString name = QStringLiteral("<b>Bob <i>Smith");
    saveAs(name);
    render();
    EXPECT_EQ(state().CurrentUser, name.toStdString()) << messages().join(QStringLiteral(" | ")).toStdString();
    expectShownAsText(f.lbUser, name);
    expectEveryLabelPlain();
}

// Every label of every window is plain text, whatever it is given later,
// but for one of the program's own markup.
TEST_F(ShownText, EveryLabelOfEveryWindowIsPlainText)
{
    start();
    for (const std::string &name : Forms::defined()) {
        try {
            Forms::get(name);
        } catch (const std::exception &e) {
            ADD_FAILURE() << name << ": " << e.what();
        }
    }
    EXPECT_EQ(Forms::loaded().size(), Forms::defined().size());
    expectEveryLabelPlain();
}

// A question's text and title are shown as text too: the input box's and
// the message box's, shown for real.
TEST_F(ShownText, TheQuestionsShowTheirTextsAsText)
{
    const QString text = QStringLiteral("<b>Bob</b> [*]");
    const auto ask = [&text](const std::function<void()> &question) {
        QStringList shown;
        wdtest::whenModalShows([&shown](QWidget *w) {
            shown << w->windowHandle()->title();
            for (const QLabel *l : w->findChildren<QLabel *>())
                if (l->textFormat() == Qt::PlainText)
                    shown << l->text();
            static_cast<QDialog *>(w)->reject();
        });
        question();
        EXPECT_EQ(shown.count(text), 2) << "the title and the text: "
                                        << shown.join(QStringLiteral(" | ")).toStdString();
    };
    Ui::setScripted(false);
    ask([&text] { Ui::input(text, text); });
    ask([&text] { Ui::message(text, platform::Buttons::Ok, platform::Icon::None, text); });
    Ui::setScripted(true);
}

}  // namespace
}  // namespace wagedesk::testing

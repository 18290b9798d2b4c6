/*
 * Tests platform::Ui's scripted and real dialog paths, its help viewer, and platform::DatePicker.
 * The UiTest fixture runs each test in its own temporary current folder and resets Ui, turns
 * scripting on and sets an application title. In scripted mode, answers queued with Ui::script are
 * taken in queue order by message, input, openFile, printerDialog, showModal and openDocument.
 * Each question lands in Ui::asked. HelpViewerTest adds a file writer and closes the help viewer
 * after each test. RealDialogs turns scripting off and answers the real dialogs from
 * wdtest::whenModalShows callbacks.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/datepicker.h"
#include "platform/ui.h"
#include "test_disk.h"
#include "when_modal_shows.h"

// Readable dates in failure messages.
void PrintTo(const QDate &date, std::ostream *out) { *out << date.toString(Qt::ISODate).toStdString(); }

namespace {

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::Question;
using platform::Ui;

// Every test starts scripted with an empty script, in its own current folder.
class UiTest : public ::testing::Test {
protected:
    // The folder is checked before it becomes current, and the old path is kept for TearDown.
    // reset empties both the answer queue and the record, and scripting is then switched on so no
    // real dialog blocks a test. The title is set so tests can see the program's title used when a
    // question gives none.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        Ui::reset();
        Ui::setScripted(true);
        Ui::setAppTitle(QStringLiteral("Paycheck Test"));
    }
    // Mirrors SetUp and leaves scripting on. The previous folder is restored before the fixture's
    // QTemporaryDir member is destroyed, so the folder being removed is no longer current.
    void TearDown() override
    {
        Ui::reset();
        Ui::setScripted(true);
        Ui::setAppTitle(QString());
        QDir::setCurrent(previous);
    }
    // Creates an empty file, making any missing parent folders first. For example, "users/.use"
    // creates "users". It returns the absolute path, which is the form Ui::openFile is expected to
    // give back.
    QString make(const QString &relative) const
    {
        const QString path = QDir(folder.path()).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return QFileInfo(path).absoluteFilePath();
    }

    // Removed with all its files when the fixture is destroyed.
    QTemporaryDir folder;
    QString previous;
};

// Five answers of five different kinds are queued, then asked for in the same order, so each is
// taken by the matching question.
TEST_F(UiTest, ScriptedAnswersAreTakenInOrderAndEveryQuestionIsRecorded)
{
    QWidget window;
    window.setObjectName(QStringLiteral("frmWindow"));
    window.setWindowTitle(QStringLiteral("Window"));
    const QString chosen = make(QStringLiteral("pat.use"));
    bool shownDuringAction = false;

    Ui::script(Answer::Yes);
    Ui::script(QStringLiteral("staff1"));
    Ui::script(std::optional<QString>(chosen));
    Ui::script(false);
    // The action is handed the shown window and records whether it is this window and visible at
    // that moment.
    Ui::script(Ui::ModalAction([&](QWidget *w) { shownDuringAction = w == &window && w->isVisible(); }));
    ASSERT_EQ(Ui::pendingAnswers(), 5u);

    EXPECT_EQ(Ui::message(QStringList{QStringLiteral("SAVE?"), QStringLiteral("Now")}, Buttons::YesNo, Icon::Question),
              Answer::Yes);
    EXPECT_EQ(Ui::input(QStringLiteral("Enter new user:"), QStringLiteral("File New")), QStringLiteral("staff1"));
    EXPECT_EQ(Ui::openFile(QStringLiteral("Saved Files (*.use)|*.use")), chosen);
    QPrinter printer;
    EXPECT_FALSE(Ui::printerDialog(printer));
    Ui::showModal(&window);
    EXPECT_TRUE(shownDuringAction);
    EXPECT_FALSE(window.isVisible()) << "a scripted modal window is hidden after its action";
    EXPECT_EQ(Ui::pendingAnswers(), 0u);

    const std::vector<Question> &asked = Ui::asked();
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[0].kind, Question::Kind::Message);
    EXPECT_EQ(asked[0].title, QStringLiteral("Paycheck Test"));
    // The message's lines are joined with "\r\n" in the record, while a real box shows them joined
    // with "\n".
    EXPECT_EQ(asked[0].text, QStringLiteral("SAVE?\r\nNow"));
    EXPECT_EQ(asked[0].buttons, Buttons::YesNo);
    EXPECT_EQ(asked[0].icon, Icon::Question);
    EXPECT_EQ(asked[1].kind, Question::Kind::Input);
    EXPECT_EQ(asked[1].title, QStringLiteral("File New"));
    EXPECT_EQ(asked[1].text, QStringLiteral("Enter new user:"));
    EXPECT_EQ(asked[2].kind, Question::Kind::OpenFile);
    EXPECT_EQ(asked[2].text, QStringLiteral("Saved Files (*.use)|*.use"));
    EXPECT_EQ(asked[3].kind, Question::Kind::Printer);
    EXPECT_EQ(asked[4].kind, Question::Kind::Modal);
    // A modal question records the window's object name as its text.
    EXPECT_EQ(asked[4].text, QStringLiteral("frmWindow"));

    // The queued Ok is never asked for; reset drops it along with the record.
    Ui::script(Answer::Ok);
    Ui::reset();
    EXPECT_EQ(Ui::pendingAnswers(), 0u);
    EXPECT_TRUE(Ui::asked().empty());
}

// A null title falls back to the program's title, a given title is kept, and kNoTitle is recorded
// as an empty title, for both message and input.
TEST_F(UiTest, TitlesAreTheProgramsWhenNoneIsGivenAndBlankForNoTitle)
{
    const struct {
        QString given;
        QString shown;
    } cases[] = {
        {QString(), QStringLiteral("Paycheck Test")},
        {QStringLiteral("Save?"), QStringLiteral("Save?")},
        {Ui::kNoTitle, QString()},
    };
    for (const auto &c : cases) {
        // Only the record is cleared, so each case's two questions sit at indexes 0 and 1. The
        // queue needs no clearing because each case uses up both of its answers.
        Ui::clearAsked();
        Ui::script(Answer::Ok);
        Ui::message(QStringLiteral("text"), Buttons::Ok, Icon::None, c.given);
        Ui::script(QString());
        Ui::input(QStringLiteral("prompt"), c.given);
        ASSERT_EQ(Ui::asked().size(), 2u);
        EXPECT_EQ(Ui::asked()[0].title, c.shown) << c.given.toStdString();
        EXPECT_EQ(Ui::asked()[1].title, c.shown) << c.given.toStdString();
    }
}

TEST_F(UiTest, AQuestionWithoutAFittingAnswerThrowsNamingItsText)
{
    // Returns the what() text of an UnansweredQuestion, or "nothing thrown" when ask returns. Any
    // other exception escapes and fails the test.
    auto thrownText = [](const std::function<void()> &ask) {
        try {
            ask();
        } catch (const platform::UnansweredQuestion &e) {
            return std::string(e.what());
        }
        return std::string("nothing thrown");
    };
    auto yesNo = [](const char *text) { return [text] { Ui::message(QString::fromLatin1(text), Buttons::YesNo); }; };
    // Nothing queued.
    EXPECT_NE(thrownText(yesNo("NO ANSWER HERE")).find("NO ANSWER HERE"), std::string::npos);
    // The next answer is of another kind: it stays queued for its own question.
    Ui::script(QStringLiteral("typed"));
    // The queued string cannot answer a message box, so the box throws and the string stays
    // queued; the input call right after takes it.
    EXPECT_NE(thrownText(yesNo("WRONG KIND")).find("WRONG KIND"), std::string::npos);
    EXPECT_EQ(Ui::pendingAnswers(), 1u);
    EXPECT_EQ(Ui::input(QStringLiteral("prompt")), QStringLiteral("typed"));
    // An answer that is none of the box's buttons.
    Ui::script(Answer::Yes);
    // Yes is not a button of an OkCancel box, so the box throws and the Yes is left in the queue,
    // as the count of 1 shows.
    EXPECT_NE(thrownText([] { Ui::message(QStringLiteral("OK OR CANCEL"), Buttons::OkCancel); }).find("OK OR CANCEL"),
              std::string::npos);
    EXPECT_EQ(Ui::pendingAnswers(), 1u);
    Ui::reset();
    QWidget window;
    // With nothing queued, showModal throws, and the window must not be left shown.
    EXPECT_NE(thrownText([&] { Ui::showModal(&window); }), "nothing thrown");
    EXPECT_FALSE(window.isVisible());
    // The failed questions were still recorded.
    EXPECT_EQ(Ui::asked().size(), 1u);
}

// With nothing queued, an Ok-only box returns Ok. A queued No is left for a later box, while a
// queued Ok at the head is consumed.
TEST_F(UiTest, AnOkOnlyBoxAnswersItselfAndTakesOnlyAnOkThatIsNext)
{
    EXPECT_EQ(Ui::message(QStringLiteral("Saved.")), Answer::Ok);
    Ui::script(Answer::No);
    EXPECT_EQ(Ui::message(QStringLiteral("Saved.")), Answer::Ok);
    EXPECT_EQ(Ui::pendingAnswers(), 1u) << "the No waits for its own box";
    Ui::reset();
    Ui::script(Answer::Ok);
    Ui::message(QStringLiteral("Saved."));
    EXPECT_EQ(Ui::pendingAnswers(), 0u);
}

// The file dialog gives the file's whole path and leaves the working
// folder alone, whatever is chosen.
TEST_F(UiTest, ChoosingAFileLeavesTheCurrentFolderAlone)
{
    // The file's name begins with a dot, and make gives its absolute path.
    const QString chosen = make(QStringLiteral("users/.use"));
    const QString current = QDir::currentPath();
    // An empty optional is a cancelled dialog, and openFile then gives nullopt.
    Ui::script(std::optional<QString>());
    EXPECT_EQ(Ui::openFile(QStringLiteral("Saved Files (*.use)|*.use")), std::nullopt);
    EXPECT_EQ(QDir::currentPath(), current);

    // A relative path is read against the current folder.
    Ui::script(std::optional<QString>(QStringLiteral("users/.use")));
    EXPECT_EQ(Ui::openFile(QStringLiteral("Saved Files (*.use)|*.use")), chosen);
    EXPECT_EQ(QDir::currentPath(), current);
}

TEST_F(UiTest, FileFiltersTakeQtsForm)
{
    const struct {
        const char *legacy;
        const char *qt;
    } cases[] = {
        {"Saved Files (*.use)|*.use", "Saved Files (*.use)"},
        {"Text|*.txt;*.doc", "Text (*.txt *.doc)"},
        {"Saved Files (*.use)|*.use|All Files (*.*)|*.*", "Saved Files (*.use);;All Files (*.*)"},
        {"Old (*.a)|*.a;*.b", "Old (*.a) (*.a *.b)"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::qtFileFilter(QString::fromLatin1(c.legacy)), QString::fromLatin1(c.qt)) << c.legacy;
}

// The action deletes the window during showModal, which must then return without touching it; the
// QPointer turning null confirms the deletion.
TEST_F(UiTest, AModalActionMayDestroyTheWindow)
{
    QPointer<QWidget> window = new QWidget;
    Ui::script(Ui::ModalAction([](QWidget *w) { delete w; }));
    Ui::showModal(window);
    EXPECT_TRUE(window.isNull());
}

// The caller hears of every document that was not opened: a scripted
// failure, and a missing file whatever the answer; a missing file starts
// no opener.
TEST_F(UiTest, ADocumentNotOpenedIsReported)
{
    // The missing path is built without creating a file.
    const QString help = make(QStringLiteral("Help.html"));
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("Missing.html"));
    int failures = 0;
    const auto failed = [&failures] { ++failures; };
    // Failures add up across the cases: a successful open adds none, a scripted failure adds one,
    // and a missing file adds one even though true is scripted.
    const struct {
        const QString &path;
        bool opens;
        int failures;
    } cases[] = {{help, true, 0}, {help, false, 1}, {missing, true, 2}};
    for (const auto &c : cases) {
        Ui::script(c.opens);
        Ui::openDocument(c.path, failed);
        EXPECT_EQ(failures, c.failures) << c.path.toStdString() << " " << c.opens;
    }
    // All three queued answers are used up, including the one for the missing file.
    EXPECT_EQ(Ui::pendingAnswers(), 0u);
    ASSERT_EQ(Ui::asked().size(), 3u);
    EXPECT_EQ(Ui::asked()[0].kind, Question::Kind::Help);
    EXPECT_EQ(Ui::asked()[0].text, help);

    // Unscripted, a missing file is still reported, and openersRunning staying 0 shows no opener
    // was started for it.
    Ui::setScripted(false);
    Ui::openDocument(missing, failed);
    EXPECT_EQ(failures, 3);
    EXPECT_EQ(Ui::openersRunning(), 0u);
}

// The help viewer window, when one exists.
QTextBrowser *helpViewer()
{
    // Finds the viewer among the top-level widgets by object name; qobject_cast gives null if that
    // widget is not a QTextBrowser.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("HelpViewer"))
            return qobject_cast<QTextBrowser *>(w);
    return nullptr;
}

// Clicks the link whose text is linkText, as the user would.
void clickLink(QTextBrowser *viewer, const QString &linkText)
{
    // find selects the first occurrence of the text in the document.
    const QTextCursor found = viewer->document()->find(linkText);
    ASSERT_FALSE(found.isNull()) << linkText.toStdString();
    QTextCursor inside(viewer->document());
    // One character into the match, the cursor rectangle lies inside the link rather than on its
    // left edge, where it could still belong to the text before.
    inside.setPosition(found.selectionStart() + 1);
    const QPoint at = viewer->cursorRect(inside).center();
    // Checking for an anchor first makes a miss fail with a message instead of clicking plain text
    // silently.
    ASSERT_FALSE(viewer->anchorAt(at).isEmpty()) << "no link under " << linkText.toStdString();
    // QTextBrowser takes its mouse events on its viewport, so the click goes there.
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, {}, at);
}

class HelpViewerTest : public UiTest {
protected:
    // Closes the viewer before the base teardown; a later test's helpViewer() finding no window
    // depends on this.
    void TearDown() override
    {
        Ui::closeHelp();
        UiTest::TearDown();
    }
    // Unlike make, creates no parent folders, so the name must lie directly in the temporary
    // folder; returns the absolute path.
    QString write(const QString &name, const QByteArray &html) const
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
        return QFileInfo(path).absoluteFilePath();
    }
};

TEST_F(HelpViewerTest, TheHelpOpensInTheProgramsViewerAtItsStartAndFollowsItsLinks)
{
    QByteArray body =
        "<html><head><title>Test Help</title></head><body>"
        "<h1 id=\"contents\">Contents</h1>"
        "<p><a href=\"#last\">Last part</a></p>"
        "<p><a href=\"other.html\">Other page</a></p>"
        "<p><a href=\"https://example.com/page\">Web page</a></p>";
    // The 200 filler paragraphs make the page taller than the viewer, so jumping to the last
    // heading must move the scroll bar.
    for (int i = 0; i < 200; ++i)
        body += "<p>Filler paragraph " + QByteArray::number(i) + "</p>";
    body += "<h2 id=\"last\">The last part</h2></body></html>";
    const QString help = write(QStringLiteral("Help.html"), body);
    const QString other = write(QStringLiteral("other.html"), "<html><body><p>Elsewhere</p></body></html>");

    // Showing help records a Help question but uses no scripted answer, as the pending count of 0
    // shows.
    ASSERT_TRUE(Ui::showHelp(help));
    QTextBrowser *viewer = helpViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_FALSE(viewer->isModal());
    EXPECT_EQ(viewer->source(), QUrl::fromLocalFile(help));
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Test Help"));
    EXPECT_EQ(viewer->verticalScrollBar()->value(), 0);
    ASSERT_EQ(Ui::asked().size(), 1u);
    EXPECT_EQ(Ui::asked()[0].kind, Question::Kind::Help);
    EXPECT_EQ(Ui::asked()[0].text, help);
    EXPECT_EQ(Ui::pendingAnswers(), 0u);

    // A place in the document: the viewer scrolls there.
    clickLink(viewer, QStringLiteral("Last part"));
    EXPECT_EQ(viewer->source().fragment(), QStringLiteral("last"));
    EXPECT_GT(viewer->verticalScrollBar()->value(), 0);

    // Asked again: the same window, back at the start.
    ASSERT_TRUE(Ui::showHelp(help));
    EXPECT_EQ(helpViewer(), viewer);
    EXPECT_EQ(viewer->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(viewer->isBackwardAvailable());

    // Another local file opens in the viewer; asked again, the help is back.
    clickLink(viewer, QStringLiteral("Other page"));
    EXPECT_EQ(viewer->source(), QUrl::fromLocalFile(other));
    ASSERT_TRUE(Ui::showHelp(help));
    EXPECT_EQ(viewer->source(), QUrl::fromLocalFile(help));

    // A web link goes to the desktop (scripted: only recorded).
    Ui::clearAsked();
    clickLink(viewer, QStringLiteral("Web page"));
    // The web link is recorded with its URL as the text, and the viewer stays on the help page.
    EXPECT_EQ(viewer->source(), QUrl::fromLocalFile(help));
    ASSERT_EQ(Ui::asked().size(), 1u);
    EXPECT_EQ(Ui::asked()[0].kind, Question::Kind::Help);
    EXPECT_EQ(Ui::asked()[0].text, QStringLiteral("https://example.com/page"));
}

// The viewer is kept for the run: closed by the user and asked for again,
// as often as he likes, it still tells the application of a focus change
// once (for the input method).
TEST_F(HelpViewerTest, TheViewerClosedAndOpenedAgainTellsTheApplicationOfAFocusChangeOnce)
{
    const QString help = write(QStringLiteral("Help.html"), "<html><body><p>Words</p></body></html>");
    // Opens, waits for activation and closes the viewer three times before the focus-change count
    // is taken.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Ui::showHelp(help));
        ASSERT_TRUE(QTest::qWaitForWindowActive(helpViewer()));
        ASSERT_TRUE(helpViewer()->close());
    }
    ASSERT_TRUE(Ui::showHelp(help));
    QTextBrowser *viewer = helpViewer();
    ASSERT_TRUE(QTest::qWaitForWindowActive(viewer));
    // Focus is cleared first so that setFocus is a real change.
    viewer->clearFocus();

    int told = 0;
    QObject counter;
    // The connection belongs to counter and ends when counter is destroyed at the end of the test.
    QObject::connect(qApp, &QGuiApplication::focusObjectChanged, &counter, [&] { ++told; });
    viewer->setFocus();
    EXPECT_EQ(told, 1);
}

TEST_F(HelpViewerTest, AHelpFileThatCannotBeReadShowsNothing)
{
    // Neither a missing file nor a folder creates a viewer, yet both attempts are still recorded.
    EXPECT_FALSE(Ui::showHelp(QDir(folder.path()).filePath(QStringLiteral("Missing.html"))));
    EXPECT_FALSE(Ui::showHelp(folder.path())) << "a folder is no document";
    EXPECT_EQ(helpViewer(), nullptr);
    ASSERT_EQ(Ui::asked().size(), 2u);
    EXPECT_EQ(Ui::asked()[0].kind, Question::Kind::Help);

    // The viewer shows the document read afresh, also when it is the same path.
    const QString help = write(QStringLiteral("Help.html"), "<html><body><p>First words</p></body></html>");
    ASSERT_TRUE(Ui::showHelp(help));
    // The same path is rewritten; the second showHelp must show the new contents, not the earlier
    // ones.
    write(QStringLiteral("Help.html"), "<html><body><p>Second words</p></body></html>");
    ASSERT_TRUE(Ui::showHelp(help));
    EXPECT_EQ(helpViewer()->toPlainText(), QStringLiteral("Second words"));
}

// Nothing larger than the bound is read: a document or a picture over it
// (sparse files, which claim the size) is not even opened.
TEST_F(HelpViewerTest, NothingOverTheBoundIsRead)
{
    // 8 << 20 is 8,388,608 bytes, and both files below are resized to one byte more without
    // writing the data.
    constexpr std::uintmax_t bound = 8 << 20;
    const QString huge = write(QStringLiteral("Huge.html"), "<p>Words</p>");
    std::filesystem::resize_file(huge.toStdString(), bound + 1);
    const QString big = write(QStringLiteral("big.png"), "");
    std::filesystem::resize_file(big.toStdString(), bound + 1);
    const QString help = write(QStringLiteral("Help.html"),
                               "<html><body><p>Words</p><img src=\"big.png\"></body></html>");
    // The Open records in disk.calls are checked below to see which files were opened.
    wdtest::TestDisk disk;
    EXPECT_FALSE(Ui::showHelp(huge));
    ASSERT_TRUE(Ui::showHelp(help));
    (void)helpViewer()->grab();
    EXPECT_TRUE(helpViewer()->toPlainText().startsWith(QStringLiteral("Words")));
    std::vector<std::string> opened;
    for (const wdtest::TestDisk::Record &r : disk.calls)
        if (r.call == wdtest::TestDisk::Call::Open)
            opened.push_back(r.file.filename().string());
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "big.png"), 0);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "Huge.html"), 0);
    // The readable help page itself was opened at least once.
    EXPECT_GT(std::count(opened.begin(), opened.end(), "Help.html"), 0);
}

// The real dialogs, answered by a timer once they show.
class RealDialogs : public UiTest {
protected:
    // Scripting is turned off after the base setup, so real dialogs show and each test's
    // whenModalShows callback answers them.
    void SetUp() override
    {
        UiTest::SetUp();
        Ui::setScripted(false);
    }
};

// kNoTitle shows a single space as the window title, while a null title falls back to the
// program's title.
TEST_F(RealDialogs, MessageBoxesShowTheirTitleTextAndButtons)
{
    const struct {
        QString title;
        QString windowTitle;
        Buttons buttons;
        QMessageBox::StandardButton press;
        Answer answer;
    } cases[] = {
        {QString(), QStringLiteral("Paycheck Test"), Buttons::YesNo, QMessageBox::No, Answer::No},
        {Ui::kNoTitle, QStringLiteral(" "), Buttons::YesNoCancel, QMessageBox::Cancel, Answer::Cancel},
        {QStringLiteral("Save?"), QStringLiteral("Save?"), Buttons::OkCancel, QMessageBox::Ok, Answer::Ok},
    };
    for (const auto &c : cases) {
        QString title, text;
        QMessageBox::StandardButtons buttons;
        wdtest::whenModalShows([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            buttons = box->standardButtons();
            // Presses the case's button, and the box's answer must map it to the matching Answer.
            box->button(c.press)->click();
        });
        EXPECT_EQ(Ui::message(QStringList{QStringLiteral("one"), QStringLiteral("two")}, c.buttons, Icon::Exclamation,
                              c.title),
                  c.answer);
        EXPECT_EQ(title, c.windowTitle);
        EXPECT_EQ(text, QStringLiteral("one\ntwo"));
        EXPECT_TRUE(buttons & c.press);
    }
    // Only a scripted run fills the record.
    EXPECT_TRUE(Ui::asked().empty()) << "a real run keeps no record growing with every question";
}

// A question whose No lets something go: Esc and the close button answer
// Cancel, not No; a plain Yes/No box still takes them for No.
TEST_F(RealDialogs, EscAndTheCloseButtonCancelOnlyWhereAskedTo)
{
    // An Esc key press and a close through the close button should both give Cancel on a
    // YesNoEscCancels box.
    const auto escape = [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); };
    const auto closeButton = [](QMessageBox *box) { box->close(); };
    const auto yes = [](QMessageBox *box) { box->button(QMessageBox::Yes)->click(); };
    const auto no = [](QMessageBox *box) { box->button(QMessageBox::No)->click(); };
    const struct {
        const char *name;
        Buttons buttons;
        std::function<void(QMessageBox *)> act;
        Answer answer;
    } cases[] = {
        {"Esc", Buttons::YesNoEscCancels, escape, Answer::Cancel},
        {"close button", Buttons::YesNoEscCancels, closeButton, Answer::Cancel},
        {"Yes", Buttons::YesNoEscCancels, yes, Answer::Yes},
        {"No", Buttons::YesNoEscCancels, no, Answer::No},
        {"Esc on a plain Yes/No box", Buttons::YesNo, escape, Answer::No},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QMessageBox::StandardButtons shown;
        wdtest::whenModalShows([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            ASSERT_NE(box, nullptr);
            shown = box->standardButtons();
            c.act(box);
        });
        // Both kinds of box show exactly Yes and No; only the answer to Esc or closing differs.
        EXPECT_EQ(Ui::message(QStringLiteral("     Do you want to save YTD"), c.buttons), c.answer);
        EXPECT_EQ(shown, QMessageBox::Yes | QMessageBox::No) << "no button is added";
    }
}

TEST_F(RealDialogs, CancellingAnInputBoxGivesNothing)
{
    wdtest::whenModalShows([](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->textValue(), QStringLiteral("draft"));
        dialog->reject();
    });
    // The third argument prefills the box, and rejecting it gives an empty QString.
    EXPECT_EQ(Ui::input(QStringLiteral("Enter new user:"), QString(), QStringLiteral("draft")), QString());
}

TEST_F(RealDialogs, TheFileDialogShowsDotFilesAndKeepsTheCurrentFolder)
{
    const QString chosen = make(QStringLiteral("users/.use"));
    const QString current = QDir::currentPath();
    wdtest::whenModalShows([&](QWidget *w) {
        auto *dialog = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(dialog, nullptr);
        // The Hidden filter lets the dot file be listed, and the non-native dialog is the one this
        // callback can reach as a QFileDialog. Its single name filter is the Qt form of the legacy
        // filter.
        EXPECT_TRUE(dialog->filter() & QDir::Hidden);
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_EQ(dialog->nameFilters(), QStringList{QStringLiteral("Saved Files (*.use)")});
        dialog->selectFile(chosen);
        static_cast<QDialog *>(dialog)->accept();  // QFileDialog hides its accept()
    });
    EXPECT_EQ(Ui::openFile(QStringLiteral("Saved Files (*.use)|*.use")), chosen);
    EXPECT_EQ(QDir::currentPath(), current);
}

TEST_F(RealDialogs, AModalWindowReturnsWhenHiddenOrDestroyed)
{
    QWidget window;
    // Hiding the window ends showModal, which then restores the window's own modality.
    wdtest::whenModalShows([](QWidget *w) { w->hide(); });
    Ui::showModal(&window);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::NonModal) << "the modality is the window's own again";

    QPointer<QWidget> doomed = new QWidget;
    // Destroying the window ends showModal as well.
    wdtest::whenModalShows([](QWidget *w) { delete w; });
    Ui::showModal(doomed);
    EXPECT_TRUE(doomed.isNull());
}

// parse takes one or two digits for the month and the day, exactly two for the year, slashes
// between them, and blanks only around the whole text. The year maps to 2000 plus the two digits,
// so "12/31/99" gives 2099-12-31. "02/29/00" is valid because 2000 is a leap year, while "2/29/05"
// is not. Any unreadable text or impossible date gives a null QDate.
TEST(DatePicker, ReadsShortAndFullMonthDayYearInThisCentury)
{
    const struct {
        const char *text;
        QDate date;
    } cases[] = {
        // The full form, and two-digit years in 2000-2099.
        {"03/18/05", QDate(2005, 3, 18)},
        {"02/29/00", QDate(2000, 2, 29)},
        {"12/31/99", QDate(2099, 12, 31)},
        // One digit for the month, the day, or both; blanks around.
        {"1/7/05", QDate(2005, 1, 7)},
        {"3/18/05", QDate(2005, 3, 18)},
        {"01/7/05", QDate(2005, 1, 7)},
        {"1/07/05", QDate(2005, 1, 7)},
        {" 01/07/06 ", QDate(2006, 1, 7)},
        {"\t1/7/05  ", QDate(2005, 1, 7)},
        // Days and months that do not exist.
        {"13/1/05", QDate()},
        {"2/30/05", QDate()},
        {"2/29/05", QDate()},
        {"00/00/05", QDate()},
        {"0/7/05", QDate()},
        {"1/0/05", QDate()},
        // Not one of the two forms.
        {"", QDate()},
        {"1/7/5", QDate()},
        {"1/7/2005", QDate()},
        {"001/7/05", QDate()},
        {"1/007/05", QDate()},
        {"1//05", QDate()},
        {"/7/05", QDate()},
        {"1/7/", QDate()},
        {"1/7", QDate()},
        {"1/7/05/", QDate()},
        {"1/7/05x", QDate()},
        {"+1/7/05", QDate()},
        {"1 /7/05", QDate()},
        {"1-7-05", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::DatePicker::parse(QString::fromLatin1(c.text)), c.date) << c.text;
    // Digits of other scripts are not month or day digits.
    EXPECT_EQ(platform::DatePicker::parse(QStringLiteral("\u0661/7/05")), QDate());
}

TEST(DatePicker, ShowsMonthDayYearAndKeepsToItsRange)
{
    platform::DatePicker picker;
    // A date set outside the range is clamped, so the 2026 date below becomes the maximum,
    // 2006-01-07.
    picker.setRange(QDate(2004, 12, 1), QDate(2006, 1, 7));
    EXPECT_TRUE(picker.calendarPopup());
    picker.setDate(QDate(2005, 3, 8));
    EXPECT_EQ(picker.text(), QStringLiteral("03/08/05"));
    picker.setDate(QDate(2026, 12, 10));
    EXPECT_EQ(picker.date(), QDate(2006, 1, 7));

    // Typed by the user (each section moves on after two digits), the year
    // is read as 20xx, also where the range would allow the 1900s.
    picker.setDate(QDate(2005, 1, 1));
    picker.show();
    picker.setSelectedSection(QDateTimeEdit::MonthSection);
    // Starting at the month section, "07" fills the month, "04" the day and "05" the year, giving
    // 2005-07-04.
    QTest::keyClicks(&picker, QStringLiteral("070405"));
    picker.interpretText();
    EXPECT_EQ(picker.date(), QDate(2005, 7, 4));

    // This picker has no range set, and typing "99" in its year section must still give 2099, not
    // 1999.
    platform::DatePicker open;
    open.show();
    open.setSelectedSection(QDateTimeEdit::YearSection);
    QTest::keyClicks(&open, QStringLiteral("99"));
    open.interpretText();
    EXPECT_EQ(open.date(), QDate(2099, 1, 1));
}

}  // namespace

/*
 * Builds the vacation, holiday and sick window and moves texts between its controls and
 * payrecords::LeaveTexts, leaving the arithmetic and the leave file to the payrecords functions.
 * Each of its three frames has a start box, a balance label and twenty pairs of days-taken and
 * date boxes. On load, the window reads its controls into texts, runs payrecords::Form_Load on the
 * shared leave record and the profile's ".hol" file, writes the texts back and only then reports a
 * damaged file. While showTexts writes the controls, the showing_ flag stops the per-keystroke
 * balance recompute. Save unloads the window only after a committed SaveTransaction.
 */
#include "records/windows/leave_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/windows/entry.h"
#include "core/windows/form1.h"
#include "core/windows/profile.h"
#include "core/windows/program.h"
#include "core/windows/transaction.h"
#include "platform/ui.h"
#include "records/windows/service.h"

namespace wagedesk {

using platform::Buttons;
using platform::Forms;
using platform::Icon;
using platform::Ui;

namespace {

QString q(const std::string &s) { return QString::fromStdString(s); }

// Copies one frame's controls into the texts the payrecords functions take, row by row over all
// kLeaveRows rows; the label's text is taken too, since SaveVac stores it as the balance.
payrecords::LeaveFrameTexts frameTexts(const DialogVac::Account &a)
{
    payrecords::LeaveFrameTexts f;
    f.txtBal = a.txtBal->text().toStdString();
    f.lbBal = a.lbBal->text().toStdString();
    for (int i = 0; i < payrecords::kLeaveRows; ++i) {
        f.txtCnt[i] = a.txtCnt[i]->text().toStdString();
        f.txtDate[i] = a.txtDate[i]->text().toStdString();
    }
    return f;
}

// The reverse of frameTexts. Writing the start box and the days-taken boxes fires their
// textChanged signals, which is why showTexts wraps these calls.
void showFrame(DialogVac::Account &a, const payrecords::LeaveFrameTexts &f)
{
    showText(a.txtBal, f.txtBal);
    showText(a.lbBal, f.lbBal);
    for (int i = 0; i < payrecords::kLeaveRows; ++i) {
        showText(a.txtCnt[i], f.txtCnt[i]);
        showText(a.txtDate[i], f.txtDate[i]);
    }
}

}  // namespace

DialogVac::DialogVac() : platform::Form(kName)
{
    setWindowTitle(QStringLiteral("Vacation / Holiday / Sick"));
    menuBar = named<QMenuBar>(QStringLiteral("menuBar"));
    mnuHelp = menuBar->addAction(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    connect(mnuHelp, &QAction::triggered, this, [this] { mnuHelp_Click(); });

    Label1 = named<QLabel>(QStringLiteral("Label1"), QStringLiteral("SAVED / ACCUMULATED DAYS"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);

    struct Names {
        const char *frame, *caption, *start, *balance, *taken, *date;
    };
    // Pairs each account member with the object names of its controls, so one loop can build all
    // three frames alike.
    const std::array<std::pair<Account *, Names>, 3> accounts{{
        {&Vac, {"Frame1", "Vacation", "txtVacBal", "lbVacBal", "txtVcnt", "txtVdate"}},
        {&Hol, {"Frame2", "Holiday/Personel", "txtHolBal", "lbHolBal", "txtHcnt", "txtHdate"}},
        {&Sick, {"Frame3", "Sick", "txtSickBal", "lbSickBal", "txtScnt", "txtSdate"}},
    }};
    auto *frames = new QHBoxLayout;
    for (auto &[account, n] : accounts) {
        Account &a = *account;
        a.frame = named<QGroupBox>(QLatin1String(n.frame), QLatin1String(n.caption));
        auto *grid = new QGridLayout(a.frame);
        grid->setVerticalSpacing(1);
        grid->addWidget(new QLabel(QStringLiteral("Start Balance")), 0, 0);
        a.txtBal = named<QLineEdit>(QLatin1String(n.start));
        grid->addWidget(a.txtBal, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Balance")), 1, 0);
        a.lbBal = named<QLabel>(QLatin1String(n.balance));
        a.lbBal->setFrameShape(QFrame::Panel);
        a.lbBal->setFrameShadow(QFrame::Sunken);
        // The longest balances: fifteen significant digits and the sign,
        // plain down to 0.0001 and in exponent form beyond (start and days
        // are singles, so the exponent never has a third digit).
        a.lbBal->setMinimumWidth(
            widthToHold(a.lbBal, {QStringLiteral("-0.000000000000000000"), QStringLiteral("-0.00000000000000E+00")}));
        grid->addWidget(a.lbBal, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("#Taken")), 2, 0);
        grid->addWidget(new QLabel(QStringLiteral("Dates")), 2, 1);
        for (int i = 0; i < payrecords::kLeaveRows; ++i) {
            a.txtCnt[i] = named<QLineEdit>(indexed(n.taken, i));
            a.txtDate[i] = named<QLineEdit>(indexed(n.date, i));
            a.txtCnt[i]->setMaximumWidth(60);
            grid->addWidget(a.txtCnt[i], 3 + i, 0);
            grid->addWidget(a.txtDate[i], 3 + i, 1);
        }
        a.txtBal->setMaximumWidth(60);
        for (QLineEdit *box : a.txtCnt)
            makeNumericEntry(box);
        makeNumericEntry(a.txtBal);
        selectAllOnFocus(a.txtBal);
        for (int i = 0; i < payrecords::kLeaveRows; ++i) {
            selectAllOnFocus(a.txtCnt[i]);
            selectAllOnFocus(a.txtDate[i]);
        }
        // The balance follows every change of the start or a days-taken box.
        auto recompute = [this, account] { updateBalance(*account); };
        connect(a.txtBal, &QLineEdit::textChanged, this, recompute);
        for (QLineEdit *box : a.txtCnt)
            connect(box, &QLineEdit::textChanged, this, recompute);
        frames->addWidget(a.frame);
    }

    OKButton = named<QPushButton>(QStringLiteral("OKButton"), QStringLiteral("Save"));
    cmdClear = named<QPushButton>(QStringLiteral("cmdClear"), QStringLiteral("Clear All"));
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(cmdClear);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(Label1);
    layout->addLayout(frames);
    layout->addLayout(buttons);
}

payrecords::LeaveTexts DialogVac::texts() const { return {frameTexts(Vac), frameTexts(Hol), frameTexts(Sick)}; }

void DialogVac::showTexts(const payrecords::LeaveTexts &t)
{
    // The texts come from Form_Load or clearVac with each balance already set. Without the flag,
    // the first box written would recompute the label from a half-written frame. The label would
    // also be recomputed instead of showing the stored balance.
    showing_ = true;
    showFrame(Vac, t.Vac);
    showFrame(Hol, t.Hol);
    showFrame(Sick, t.Sick);
    showing_ = false;
}

// Reads the whole frame, because the balance depends on the start box and all twenty days-taken
// boxes. For example, a start of "10" and one box of "2.1" give the label "7.90000009536743".
void DialogVac::updateBalance(Account &account)
{
    // The program's own writes come with their balances worked out.
    if (showing_)
        return;
    payrecords::LeaveFrameTexts f = frameTexts(account);
    payrecords::updateBalance(f);
    account.lbBal->setText(q(f.lbBal));
}

void DialogVac::formLoad()
{
    // Starts from what the boxes hold now, because Form_Load works on these texts and gives them
    // back for showTexts.
    payrecords::LeaveTexts t = texts();
    QString damaged;
    try {
        // Only a format error is caught here. The load has already emptied the record and put it
        // into the texts, so the window still opens.
        payrecords::Form_Load(payrecords::leaveRecord(), t, payrecords::leaveFileName(state().CurrentUser));
    } catch (const legacy::FileFormatError &e) {
        // The record starts empty; the load has shown it.
        damaged = describeError(e);
    }
    // Shown before the message, so the emptied record is on screen while the user reads why.
    showTexts(t);
    if (!damaged.isEmpty())
        Ui::message(damaged, Buttons::Ok, Icon::Exclamation);
}

void DialogVac::OKButton_Click()
{
    // Not saved, the record is as it was: a later save with the window
    // closed writes nothing that was let go.
    SaveTransaction save;
    // On an exception, commit is skipped and the early return keeps the window loaded with what
    // was typed.
    try {
        payrecords::saveLeaveRecord();
        save.commit();
    } catch (const legacy::FileError &e) {
        // Not saved: the window stays open with what was typed.
        Ui::message(describeError(e), Buttons::Ok, Icon::Exclamation);
        return;
    } catch (const legacy::UnfinishedSaveError &e) {
        Ui::message(describeError(e), Buttons::Ok, Icon::Exclamation);
        return;
    }
    // Reached only after the commit has succeeded.
    Forms::unload(kName);
}

void DialogVac::cmdClear_Click()
{
    // clearVac sets the fields and the texts alike; the zero balances it gives are shown as they
    // are, without a recompute.
    payrecords::LeaveTexts t = texts();
    payrecords::clearVac(payrecords::leaveRecord(), t);
    showTexts(t);
}

// Help goes through the main window's help item, so this window opens the same help that window
// does.
void DialogVac::mnuHelp_Click() { Forms::get<Form1>().mnuHelpItem_Click(); }

}  // namespace wagedesk

/*
 * Builds the unlock sheet in its single or multi-unlock form and checks what is typed into it. The
 * length of passwordEF's text enables the buttons that need a password. PB_Action verifies the
 * text against `record` with PasswordRecord before keeping it and closing. A wrong password starts
 * a one-shot timer; while it runs, m_pausing holds off every press except Cancel, and endPause
 * then re-runs passwordEF_TextChange to bring the buttons back. The modifier handler shows the
 * caps-lock sign and, with emergencyDelete set, the "I Forgot" button while the chord is held.
 */
#include "locking/EnterPasswordDlg.h"

#include "artwork/Artwork.h"
#include "core/excetptionTracker.h"
#include "framework/ControlPlacement.h"
#include "framework/KeyState.h"
#include "framework/KeyboardAccess.h"
#include "locking/PasswordRecord.h"
#include "locking/PasswordRules.h"
#include "mainwindow/CarbonEvents.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

constexpr int L = ControlPlacement::Left;
constexpr int T = ControlPlacement::Top;
constexpr int R = ControlPlacement::Right;
constexpr int B = ControlPlacement::Bottom;
constexpr int sheetWidth = 409;
constexpr int singleHeight = 167;
constexpr int multiHeight = 197;
// All three modifiers must be down together. Holding only Command and Option, for example, does
// not match.
constexpr int emergencyChord = CarbonEvents::cmdKey | CarbonEvents::optionKey | CarbonEvents::controlKey;

} // namespace

EnterPasswordDlg::EnterPasswordDlg(QWidget* parent)
    : EnterPasswordDlg(QStringLiteral("EnterPasswordDlg"), false, parent)
{
}

EnterPasswordDlg::EnterPasswordDlg(const QString& className, bool multiUnlock, QWidget* parent)
    : PasswordSheet(className, QSize(sheetWidth, multiUnlock ? multiHeight : singleHeight), parent)
{
    // The button row sits lower in the taller multi-unlock sheet: 153 in a sheet 197 high, 124 in
    // one 167 high.
    const int buttonTop = multiUnlock ? 153 : 124;
    // In the multi-unlock sheet these follow the button row when the height changes.
    const int followRow = multiUnlock ? L | B : 0;
    // Hidden and disabled until Event_Activate, with emergencyDelete set, enables it and the
    // modifier handler shows it.
    iForgotPB = addButton(-1, QStringLiteral("I Forgot My Password"), {25, buttonTop, 164, 20}, followRow);
    iForgotPB->hide();
    iForgotPB->setEnabled(false);
    addButton(0, QStringLiteral("Unlock"), {304, buttonTop, 80, 20}, R | B);
    addPadlockAndMessage({25, 19}, {70, 19, 309, 25}, QStringLiteral("Enter your password."));
    addButton(1, QStringLiteral("Cancel"), {214, buttonTop, 80, 20}, R | B);
    keychainCB = addCheckBox(QStringLiteral("Save this password in my keychain"), {65, 90, 227, 19}, L | B);
    passwordEF = addPasswordField(QStringLiteral("passwordEF"), {132, 56, 232, 22}, multiUnlock ? L | B : L | R | B);
    addButton(2, QStringLiteral("Reset"), {25, buttonTop, 62, 20}, L | B);
    StaticText1 = addLabel(QStringLiteral("Password:"), {58, 58, 67, 20}, L | B, Qt::AlignRight | Qt::AlignVCenter);
    addButton(3, QStringLiteral("Delete"), {99, buttonTop, 62, 20}, L | B);
    alreadySavedST = addLabel(QStringLiteral("This password is already saved to your keychain"), {67, 90, 296, 20},
                              followRow, Qt::AlignLeft | Qt::AlignVCenter);
    alreadySavedST->hide();
    if (multiUnlock) {
        UnlockAllCB = addCheckBox(QStringLiteral("Unlock all Libraries that use this password"), {65, 116, 271, 20},
                                  L | B);
        UnlockAllCB->setEnabled(false);
        passwordEF->setMaxLength(PasswordRules::maximumLength);
    }
    CapslockCanvas = addCapsLockSign({365, 58, 20, 20}, R | B);
    PB.at(0)->setDefault(true);
    // The Tab order follows the sheet from top to bottom and ends on the default Unlock button.
    // UnlockAllCB exists only in the multi-unlock form.
    QList<QWidget*> readingOrder = {passwordEF, keychainCB};
    if (UnlockAllCB)
        readingOrder << UnlockAllCB;
    readingOrder << iForgotPB << PB.at(2) << PB.at(3) << PB.at(1) << PB.at(0);
    KeyboardAccess::chain(readingOrder);

    // Unlock, Reset and Delete wait for enough text. Cancel is always enabled.
    for (int i : {0, 2, 3})
        PB.at(size_t(i))->setEnabled(false);
    keychainCB->setEnabled(false);
    for (int i = 0; i < 4; ++i)
        connect(PB.at(size_t(i)), &QPushButton::clicked, this, [this, i] { PB_Action(i); });
    connect(iForgotPB, &QPushButton::clicked, this, [this] { iForgotPB_Action(); });
    connect(passwordEF, &QLineEdit::textChanged, this, [this] { passwordEF_TextChange(); });
    m_pause = new QTimer(this);
    // Single-shot, so each wrong answer leads to exactly one endPause.
    m_pause->setSingleShot(true);
    m_pause->setInterval(wrongAnswerPauseMs);
    connect(m_pause, &QTimer::timeout, this, [this] { endPause(); });
    passwordEF->setFocus();
    Event_Open();
}

void EnterPasswordDlg::Event_Open()
{
    try {
        loadPadlock(0);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, trail() + QStringLiteral(".Open"));
    }
}

void EnterPasswordDlg::Event_Activate()
{
    try {
        repaintMainWindow();
        if (emergencyDelete) {
            // Moves iForgotPB vertically by the gap between its top and Unlock's, so both sit on
            // one row.
            shiftControl(iForgotPB, PB.at(0)->y() - iForgotPB->y(), 0);
            iForgotPB->setEnabled(true);
        }
        // Set here because no modifier event may arrive to report a Caps Lock that was already on.
        CapslockCanvas->setVisible(KeyState::capsLockKey());
        startListening();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, trail() + QStringLiteral(".Activate"));
    }
}

void EnterPasswordDlg::CarbonEvents1_KeyboardRawKeyModifiersChanged(int modifiers)
{
    if (emergencyDelete)
        iForgotPB->setVisible((modifiers & emergencyChord) == emergencyChord);
    CapslockCanvas->setVisible(modifiers & CarbonEvents::alphaLock);
}

// The password buttons follow the length of the text; nothing else is checked here.
void EnterPasswordDlg::passwordEF_TextChange()
{
    const bool enough = !m_pausing && passwordEF->text().size() >= PasswordRules::minimumLength;
    PB.at(0)->setEnabled(enough);
    for (QWidget* follower :
         {static_cast<QWidget*>(PB.at(2)), static_cast<QWidget*>(PB.at(3)), static_cast<QWidget*>(keychainCB)}) {
        // Reset, Delete and the keychain box are enabled only when the caller has left them
        // visible. Hidden ones are left as they are.
        if (follower->isVisibleTo(this))
            follower->setEnabled(enough);
    }
    lockCanvas->setEnabled(enough);
    lockCanvas->update();
    if (UnlockAllCB)
        UnlockAllCB->setEnabled(enough);
}

bool EnterPasswordDlg::fieldKeyDown(QLineEdit* field, const QString& keyText)
{
    const int c = keyText.isEmpty() ? -1 : keyText.at(0).unicode();
    if (c == 13 || c == 3) {
        pressDefaultOrSelect(field);
        return true;
    }
    return filterKey(keyText); // Tab goes on to the next control
}

void EnterPasswordDlg::PB_Action(int index)
{
    result = index;
    // Handled before the pause check, so Cancel still closes the sheet during a pause.
    if (index == Cancel) {
        finish();
        return;
    }
    if (m_pausing)
        return;
    const QString text = passwordEF->text();
    // On a wrong password the sheet stays open. wrongAnswer empties the field and starts the
    // pause.
    if (!PasswordRecord::verifyPassword(record, text)) {
        wrongAnswer();
        return;
    }
    // Kept only after a successful check, before finish() clears the field.
    m_typed = text;
    lockOpeningFile()->play();
    // Opens the padlock from the first frame to the last of padlockImages.
    animatePadlock(0, int(padlockImages.size()) - 1);
    finish();
}

void EnterPasswordDlg::iForgotPB_Action()
{
    result = IForgot;
    finish();
}

// No press is taken for a second after a wrong password; Cancel still is.
void EnterPasswordDlg::wrongAnswer()
{
    WrongAnswer()->play();
    // Set before the field is cleared: clearing fires passwordEF_TextChange, which must already
    // see the pause and turn every button off.
    m_pausing = true;
    passwordEF->clear();
    passwordEF->setEnabled(false);
    m_pause->start();
}

void EnterPasswordDlg::endPause()
{
    // Cleared before passwordEF_TextChange runs. The field is empty after a wrong answer, so the
    // buttons stay off until enough is typed again.
    m_pausing = false;
    passwordEF->setEnabled(true);
    passwordEF->setFocus();
    passwordEF_TextChange();
}

void EnterPasswordDlg::finish()
{
    // Stopping the timer keeps a pending endPause from running on a hidden sheet.
    m_pause->stop();
    passwordEF->clear();
    hide();
}

// The multi-unlock form, built through the protected constructor with multiUnlock set.
EnterPasswordDlg2::EnterPasswordDlg2(QWidget* parent)
    : EnterPasswordDlg(QStringLiteral("EnterPasswordDlg2"), true, parent)
{
}

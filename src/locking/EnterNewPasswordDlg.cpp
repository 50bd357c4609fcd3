/*
 * Builds the new-password sheet and keeps its controls in step as the user types. PasswordEF's
 * length decides whether ConfirmEF can be used, and ConfirmEF_TextChange enables Create, the
 * padlock picture and the keychain box only while both fields match. Key presses and focus changes
 * arrive through the overrides of PasswordSheet's fieldKeyDown and fieldFocusChanged, which also
 * choose which caps-lock sign shows. Create copies the text into m_typed before finish() empties
 * both fields, so the caller reads typed(), not the fields.
 */
#include "locking/EnterNewPasswordDlg.h"

#include "artwork/Artwork.h"
#include "core/excetptionTracker.h"
#include "framework/ControlPlacement.h"
#include "framework/KeyState.h"
#include "framework/KeyboardAccess.h"
#include "locking/PasswordRules.h"
#include "mainwindow/CarbonEvents.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int L = ControlPlacement::Left;
constexpr int R = ControlPlacement::Right;
constexpr int B = ControlPlacement::Bottom;
// The padlock frame the sheet opens on, and the frame Create's animation starts from.
constexpr int openPadlock = 16;
} // namespace

EnterNewPasswordDlg::EnterNewPasswordDlg(QWidget* parent)
    : PasswordSheet(QStringLiteral("EnterNewPasswordDlg"), QSize(401, 226), parent)
{
    addButton(0, QStringLiteral("Create"), {296, 183, 80, 20}, R | B);
    addPadlockAndMessage({25, 25}, {71, 25, 300, 33}, QStringLiteral("Enter an new password, and confirm it below."));
    addButton(1, QStringLiteral("Cancel"), {206, 183, 80, 20}, R | B);
    keychainCB = addCheckBox(QStringLiteral("Save this password in my keychain"), {29, 145, 233, 19}, L | B);
    PasswordEF = addPasswordField(QStringLiteral("PasswordEF"), {118, 80, 228, 22}, L | R | B);
    passwordST = addLabel(QStringLiteral("Password:"), {52, 81, 61, 20}, L | B, Qt::AlignRight | Qt::AlignVCenter);
    ConfirmEF = addPasswordField(QStringLiteral("ConfirmEF"), {118, 108, 228, 22}, L | R | B);
    confirmST = addLabel(QStringLiteral("Confirm:"), {52, 109, 61, 20}, L | B, Qt::AlignRight | Qt::AlignVCenter);
    CapslockCanvas1 = addCapsLockSign({349, 81, 20, 20}, R | B);
    CapslockCanvas2 = addCapsLockSign({349, 109, 20, 20}, R | B);

    // Both fields get the same limit, so a confirmation can never be longer than any password it
    // could match.
    for (QLineEdit* field : {PasswordEF, ConfirmEF})
        field->setMaxLength(PasswordRules::maximumLength);
    // Create stays off until ConfirmEF_TextChange sees two equal texts that are long enough.
    PB.at(0)->setEnabled(false);
    PB.at(0)->setDefault(true);
    KeyboardAccess::chain({PasswordEF, ConfirmEF, keychainCB, PB.at(1), PB.at(0)});
    // The keychain box and the Confirm label start off. ConfirmEF itself is disabled on each
    // Event_Activate.
    keychainCB->setEnabled(false);
    confirmST->setEnabled(false);
    for (int i = 0; i < 2; ++i)
        connect(PB.at(size_t(i)), &QPushButton::clicked, this, [this, i] { PB_Action(i); });
    connect(PasswordEF, &QLineEdit::textChanged, this, [this] { PasswordEF_TextChange(); });
    connect(ConfirmEF, &QLineEdit::textChanged, this, [this] { ConfirmEF_TextChange(); });
    Event_Open();
}

void EnterNewPasswordDlg::Event_Open()
{
    try {
        loadPadlock(openPadlock);
        // With hasFocus at 0, a caps-lock change shows neither sign until a field has taken the
        // focus.
        hasFocus = 0;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("EnterNewPasswordDlg.Open"));
    }
}

void EnterNewPasswordDlg::Event_Activate()
{
    try {
        repaintMainWindow();
        PasswordEF->setFocus();
        ConfirmEF->setEnabled(false);
        startListening();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("EnterNewPasswordDlg.Activate"));
    }
}

void EnterNewPasswordDlg::fieldFocusChanged(QLineEdit* field, bool gotFocus)
{
    // Any field other than PasswordEF maps to the second sign.
    QWidget* sign = field == PasswordEF ? CapslockCanvas1 : CapslockCanvas2;
    if (!gotFocus) {
        sign->hide();
        return;
    }
    hasFocus = field == PasswordEF ? 1 : 2;
    // Selecting everything lets a retyped confirmation replace the old one instead of adding to
    // it.
    if (field == ConfirmEF)
        ConfirmEF->selectAll();
    sign->setVisible(KeyState::capsLockKey());
}

void EnterNewPasswordDlg::CarbonEvents1_KeyboardRawKeyModifiersChanged(int modifiers)
{
    // Both signs are hidden first, so at most one shows: the one beside the field that last had
    // the focus.
    CapslockCanvas1->hide();
    CapslockCanvas2->hide();
    if (modifiers & CarbonEvents::alphaLock) {
        if (hasFocus == 1)
            CapslockCanvas1->show();
        else if (hasFocus == 2)
            CapslockCanvas2->show();
    }
}

void EnterNewPasswordDlg::PasswordEF_TextChange()
{
    // If the password drops below minimumLength, the confirmation is cleared with it, so an old
    // confirmation cannot match a shorter password later.
    if (PasswordEF->text().size() >= PasswordRules::minimumLength) {
        ConfirmEF->setEnabled(true);
    } else if (ConfirmEF->isEnabled()) {
        ConfirmEF->setEnabled(false);
        ConfirmEF->clear();
    }
    confirmST->setEnabled(ConfirmEF->isEnabled());
    // Called directly because an edit in PasswordEF does not emit ConfirmEF's textChanged, yet it
    // can make or break a match.
    ConfirmEF_TextChange();
    PasswordEF->end(false);
}

void EnterNewPasswordDlg::ConfirmEF_TextChange()
{
    const QString password = PasswordEF->text();
    // The length test stops two empty fields from counting as confirmed, since "" == "".
    const bool confirmed = password.size() >= PasswordRules::minimumLength && ConfirmEF->text() == password;
    PB.at(0)->setEnabled(confirmed);
    lockCanvas->setEnabled(confirmed);
    lockCanvas->update();
    keychainCB->setEnabled(confirmed);
}

// Return in the first field moves on to the second before the default button is
// tried; Tab goes on to the next control like any other key the filter lets through.
bool EnterNewPasswordDlg::fieldKeyDown(QLineEdit* field, const QString& keyText)
{
    // Codes 13 and 3 both act as Return. Empty key text gives -1 and goes to filterKey like any
    // other key.
    const int c = keyText.isEmpty() ? -1 : keyText.at(0).unicode();
    if (c != 13 && c != 3)
        return filterKey(keyText);
    if (field == PasswordEF) {
        ConfirmEF->setFocus();
        // Create is clicked only if it is already enabled, that is, if the confirmation already
        // matched.
        if (PB.at(0)->isEnabled())
            PB.at(0)->click();
    } else {
        pressDefaultOrSelect(ConfirmEF);
    }
    // The key is consumed, so the field never receives the Return.
    return true;
}

void EnterNewPasswordDlg::PB_Action(int index)
{
    // result is set before the sheet hides, so a caller woken by the hide sees it.
    result = index;
    if (index == Create) {
        // Taken before finish() clears PasswordEF.
        m_typed = PasswordEF->text();
        lockOpeningFile()->play();
        animatePadlock(openPadlock, 0);
    }
    finish();
}

void EnterNewPasswordDlg::finish()
{
    ConfirmEF->clear();
    PasswordEF->clear();
    hide();
}

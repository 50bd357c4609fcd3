#pragma once

#include "locking/PasswordSheet.h"

// The new-password sheet: a password of 6 to 30 letters and digits, typed twice.
// Create (0) is enabled only while both fields hold the same text of 6 characters
// or more; it closes the padlock and the sheet. Cancel (1) closes at once. The
// caller reads `result`, typed() and keychainCB; the fields are emptied on closing.
class EnterNewPasswordDlg : public PasswordSheet {
    Q_OBJECT
public:
    enum Result { Create = 0, Cancel = 1 };

    EnterNewPasswordDlg(QWidget* parent = nullptr);

    int hasFocus = 0; // the password field that last had the focus: 0 none, 1 PasswordEF, 2 ConfirmEF

    QLineEdit* PasswordEF;
    QLabel* passwordST;
    QLineEdit* ConfirmEF;
    QLabel* confirmST;
    QWidget* CapslockCanvas1;
    QWidget* CapslockCanvas2;

    QString typed() const { return m_typed; } // the new password after Create

    void Event_Activate() override;
    void CarbonEvents1_KeyboardRawKeyModifiersChanged(int modifiers) override;

    void PB_Action(int index);
    void PasswordEF_TextChange();
    void ConfirmEF_TextChange();

protected:
    bool fieldKeyDown(QLineEdit* field, const QString& keyText) override;
    void fieldFocusChanged(QLineEdit* field, bool gotFocus) override;

private:
    void Event_Open();
    void finish();

    QString m_typed;
};

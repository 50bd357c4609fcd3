#pragma once

#include "locking/PasswordSheet.h"

class QTimer;

// The unlock sheet: asks for the current password of a locked library and checks
// it against the library's password record. The buttons: 0 Unlock (or the caller's
// caption), 1 Cancel, 2 Reset, 3 Delete, and "I Forgot My Password" (-100), which
// shows only with emergencyDelete while Command, Option and Control are held.
// 0, 2 and 3 close the sheet only for the right password, after the padlock opens;
// a wrong one plays WrongAnswer, empties the field and holds the field and those
// buttons for a second. Cancel and "I Forgot" close at once, unchecked.
//
// The caller configures the hidden sheet, shows it, then reads `result`, typed()
// and the check boxes. The field is emptied whenever the sheet closes.
class EnterPasswordDlg : public PasswordSheet {
    Q_OBJECT
public:
    enum Result { Unlock = 0, Cancel = 1, Reset = 2, Delete = 3, IForgot = -100 };
    static constexpr int wrongAnswerPauseMs = 1000;

    EnterPasswordDlg(QWidget* parent = nullptr);

    QString record; // the library's password record; the typed text must open it
    bool emergencyDelete = false;

    QPushButton* iForgotPB;
    QLineEdit* passwordEF;
    QLabel* StaticText1;
    QLabel* alreadySavedST;
    QWidget* CapslockCanvas;
    QCheckBox* UnlockAllCB = nullptr; // the multi-unlock sheet's only

    // The text that opened the record (after 0, 2 or 3); empty otherwise.
    QString typed() const { return m_typed; }
    bool pausing() const { return m_pausing; }

    void Event_Activate() override;
    void CarbonEvents1_KeyboardRawKeyModifiersChanged(int modifiers) override;

    void PB_Action(int index);
    void iForgotPB_Action();
    void passwordEF_TextChange();

protected:
    // The multi-unlock sheet: taller, with UnlockAllCB, at most 30 characters.
    EnterPasswordDlg(const QString& className, bool multiUnlock, QWidget* parent);
    bool fieldKeyDown(QLineEdit* field, const QString& keyText) override;

private:
    void Event_Open();
    void wrongAnswer();
    void endPause();
    void finish();

    QString m_typed;
    bool m_pausing = false;
    QTimer* m_pause;
};

// The unlock sheet of the lock button, which can unlock every library sharing the
// password (UnlockAllCB follows the Unlock button's enabling).
class EnterPasswordDlg2 : public EnterPasswordDlg {
    Q_OBJECT
public:
    EnterPasswordDlg2(QWidget* parent = nullptr);
};

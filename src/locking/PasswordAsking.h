#pragma once

#include <QString>

class ListWindow;

// How asking for a library's password ended. Callers act on the outcome, never on
// the returned text: Unlocked and Deleted (the library has no password any more)
// let the library be used; Cancelled and Reset (locked under a new password) don't.
struct UnlockAnswer {
    enum Outcome { Unlocked, Cancelled, Reset, Deleted };
    Outcome outcome = Cancelled;
    QString text;           // after Unlocked: the typed text, or a fresh record when asked for one
    bool unlockAll = false; // the multi-unlock sheet's box, after Unlocked
    int row = -1;           // after Unlocked and Deleted: the row that holds the library now
    bool usable() const { return outcome == Unlocked || outcome == Deleted; }
};

// Asks for the password of the selected row, which is locked, in the unlock sheet
// (the multi-unlock sheet with multiUnlock), and carries out the sheet's answer:
// an unlock saves a fresh record and the keychain copy the sheet asks for, Reset
// sets a new password, Delete removes it. An empty message asks with the default.
// The sheet's library is found again before any of that (ChosenEntry); when it is
// gone, the answer is Cancelled.
UnlockAnswer askForPassword(class ListWindow& window, const QString& msg, bool returnEncoded, bool useKeychain,
                            bool multiUnlock);

// For a command about to use the selected row, which is locked: asks for its
// password, and answers the row that holds the library afterwards, now usable (the
// password typed, or removed in the sheet), or -1 when the command goes no further.
// The caller marks the row unlocked.
int unlockSelectedRow(class ListWindow& window);

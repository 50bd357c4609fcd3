#pragma once

#include "../mainwindow/ListWindowFixture.h"
#include "MemoryKeychain.h"
#include "QtPrinters.h"

#include <QStringList>
#include <functional>

class PasswordSheet;

// A main window in a fresh $HOME with an "SVList" folder, an in-memory keychain,
// and recorders in place of the message box and the sounds. The padlock animation
// runs on a stopped clock that each wait moves on. Password sheets are answered by
// the script: one step per sheet shown, in order.
class PasswordFixture : public ListWindowFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A library row with its entry file; record "" for an unprotected library.
    void addLibrary(const QString& name, const QString& record = {}, bool locked = true, const QString& account = {});
    QString cell(int row, int column) const;
    void select(int row);
    QByteArray resource(const QString& name, int id) const;
    // Lets the savers started so far do their work.
    void runSavers();

    using Step = std::function<void(PasswordSheet&)>;
    void script(std::initializer_list<Step> steps);
    // Steps: type the text (into both fields of the new-password sheet) and press a button.
    static Step press(int button, const QString& text = {}, bool keychainBox = false, bool unlockAll = false);
    // Holds Command, Option and Control and presses "I Forgot My Password".
    static Step forgot();
    // Answers the next warning dialog with a button, once the event loop runs.
    static void answerWarning(int button);

    FolderItem svList;
    MemoryKeychain keychain;
    QStringList messages;
    QStringList sounds;
    QList<double> delays;
    QList<Step> pendingSteps;
    int sheetsShown = 0;
};

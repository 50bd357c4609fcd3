#pragma once

#include "../mainwindow/ListWindowFixture.h"

#include <QImage>
#include <QStringList>
#include <functional>

class WarningDlg;

// A main window over a private list folder "SVList", with the beeps, message
// boxes and the settings the library operations read under the test's control.
class LibraryFixture : public ListWindowFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    QString listFolder() const;
    // A folder under ~/Libraries holding empty files of the given names ("dir/"
    // makes a folder); answers its path.
    QString library(const QString& name, const QStringList& items = {}) const;
    // An entry in the list folder for target, named name (the target's own when empty).
    QString entry(const QString& target, const QString& name = {}) const;
    void setResource(const QString& entryName, int id, const QByteArray& text) const;
    // A JPEG file of the size at a path.
    void writeJpeg(const QString& path, QSize size, const QColor& colour = Qt::darkGreen) const;
    bool exists(const QString& nameInList) const;

    QStringList cells(int column) const; // that cell of every row, in list order
    int rowNamed(const QString& name) const;
    // Refreshes and waits until every thumbnail of the refresh has been delivered.
    void refresh(const QString& select = {}, bool keepLocks = false);

    // Answers the next modal sheet: ticks its checkbox when asked and presses a
    // button; records the sheet's message. Pressing -1 leaves the sheet alone.
    void answerSheet(int button, bool tick = false);

    // Answers each password sheet: the password to type and unlock with, or a null
    // text to cancel. Until a test sets it, every sheet is cancelled.
    QString passwordAnswer;
    int passwordSheets = 0;

    int beeps = 0;
    QStringList messageBoxes;
    QString sheetMessage;
    int sheets = 0;
};

#pragma once

#include "TestHome.h"
#include "mainwindow/ListWindow.h"

#include <QStringList>

// A fresh main window, opened under a given system version, in a fresh $HOME.
class ListWindowFixture : public TestHome {
protected:
    void SetUp() override;
    void TearDown() override;

    // Drops the window made so far and opens a new one under `version`.
    class ListWindow* openWindow(const QString& version);
    // Library rows with the given names (the other cells as a refresh writes them).
    void addRows(const QStringList& names);
    // Rows named "Library 00", "Library 01" ...
    void addNumberedRows(int count);
    // Shows the window at a content size and lets it lay out and paint.
    void showAt(QSize contentSize);

    class ListWindow* window = nullptr;
};

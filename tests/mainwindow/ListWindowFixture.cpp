/*
 * Gives each list-window test a main window in a fresh home, which can be reopened under a chosen
 * system version, filled with library rows, or shown and painted at a size; TearDown deletes the
 * window and clears the version before the home is taken down.
 */
#include "ListWindowFixture.h"

#include "mainwindow/ListBox3.h"
#include "platform/OSVersion.h"

#include <QApplication>

void ListWindowFixture::SetUp()
{
    TestHome::SetUp();
    openWindow({});
}

void ListWindowFixture::TearDown()
{
    delete window;
    OSVersion::setVersionString({});
    TestHome::TearDown();
}

class ListWindow* ListWindowFixture::openWindow(const QString& version)
{
    delete ListWindow();
    OSVersion::setVersionString(version);
    window = ListWindow();
    return window;
}

void ListWindowFixture::addRows(const QStringList& names)
{
    for (const QString& name : names)
        window->LibraryList()->AddRow(
            QStringList{name, QStringLiteral("3/14/09"), QStringLiteral("2"), {}, QStringLiteral("false"), {}, {}});
}

void ListWindowFixture::addNumberedRows(int count)
{
    QStringList names;
    // Two-digit numbers padded with zeros, so up to 100 rows sort as text in numeric order.
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("Library %1").arg(i, 2, 10, QChar('0'));
    addRows(names);
}

void ListWindowFixture::showAt(QSize contentSize)
{
    window->show();
    window->resize(contentSize);
    QApplication::processEvents();
    window->contentArea()->grab(); // paints once, which centres the path-mode segments
}

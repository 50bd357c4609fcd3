/*
 * Builds the diagnostic text window and hands out a single instance of it. The constructor lays
 * out a read-only text field and two buttons on an anchored area and wires each button to its
 * action; DataDumpWindow() builds the window on first need and returns the same one while it
 * lives.
 */
#include "core/DataDumpWindow.h"

#include "core/Menu.h"
#include "framework/AnchoredArea.h"
#include "framework/ControlPlacement.h"
#include "framework/Fonts.h"
#include "framework/GroundColour.h"

#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

namespace {
constexpr QSize contentSize(762, 576);
constexpr int dividerLength = 52;

// A guarded pointer, so it turns null once the window is deleted and the next call builds a fresh
// one.
QPointer<class DataDumpWindow> theWindow;
}

DataDumpWindow::DataDumpWindow()
{
    constexpr int all = ControlPlacement::Left | ControlPlacement::Top | ControlPlacement::Right
                      | ControlPlacement::Bottom;
    constexpr int rightBottom = ControlPlacement::Right | ControlPlacement::Bottom;

    setWindowTitle(QStringLiteral("Data Dump"));
    setMenuBar(Menu()->createMenuBar(this));
    auto* content = new AnchoredArea(contentSize, this);
    content->setAutoFillBackground(true);
    GroundColour::setGround(content, Qt::white);
    content->setMinimumSize(64, 64);
    setCentralWidget(content);

    EditField1 = new QTextEdit(content);
    // The field grows with every side of the area; the buttons stay pinned to its lower right
    // corner.
    content->place(EditField1, {20, 14, 722, 510}, all);
    EditField1->setReadOnly(true);
    EditField1->setAcceptRichText(false);
    EditField1->setFont(systemFont(12));
    EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    PushButton1 = new QPushButton(QStringLiteral("Clear"), content);
    content->place(PushButton1, {662, 536, 80, 20}, rightBottom);
    PushButton1->setFont(systemFont(13));
    connect(PushButton1, &QPushButton::clicked, this, &DataDumpWindow::PushButton1_Action);

    PushButton2 = new QPushButton(QStringLiteral("Divider"), content);
    content->place(PushButton2, {570, 536, 80, 20}, rightBottom);
    setFontInFamily(PushButton2, systemFont(13), QStringLiteral("Lucida Grande"));
    connect(PushButton2, &QPushButton::clicked, this, &DataDumpWindow::PushButton2_Action);

    // The window's height adds the menu bar's to the content's, so the area starts at 762 by 576.
    resize(contentSize.width(), contentSize.height() + menuBar()->sizeHint().height());
}

void DataDumpWindow::PushButton1_Action()
{
    EditField1->clear();
}

void DataDumpWindow::PushButton2_Action()
{
    EditField1->moveCursor(QTextCursor::End);
    // The divider goes at the very end, wherever the cursor was, and scrolling to the maximum
    // keeps it in sight.
    EditField1->insertPlainText('\n' + QString(dividerLength, '-') + '\n');
    EditField1->verticalScrollBar()->setValue(EditField1->verticalScrollBar()->maximum());
}

class DataDumpWindow* DataDumpWindow()
{
    if (!theWindow)
        theWindow = new class DataDumpWindow;
    return theWindow;
}

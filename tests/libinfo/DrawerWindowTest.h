#pragma once

#include "TestHome.h"
#include "WaitUntil.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "libinfo/InfoDrawer.h"
#include "libinfo/Sizer.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/MetalButton.h"

#include <QScreen>

// A test home with a fresh main window whose Info button is on and an empty list folder:
// the drawer shows the selected row's library when asked.
class DrawerWindowTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        delete ListWindow();
        window = ListWindow();
        App()->ListFolder = FolderItem(makeDir("SVList"));
        MainModule::IL = InfoDrawer()->InfoList();
        window->InfoMB()->value = true;
    }
    void TearDown() override
    {
        Sizer::stopAll();
        delete window;
        TestHome::TearDown();
    }

    // The window manager's frame round the window.
    QMargins frame() const
    {
        const QRect outer = window->frameGeometry(), client = window->geometry();
        return {client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                outer.bottom() - client.bottom()};
    }
    // Shows the window maximised for an empty frame, else as a normal window in that frame,
    // and answers whether it came to lie so.
    bool showIn(const QRect& frameGeometry)
    {
        if (frameGeometry.isEmpty()) {
            window->showMaximized();
        } else {
            window->showNormal();
            window->setGeometry(frameGeometry.marginsRemoved(frame()));
        }
        const QRect wanted = frameGeometry.isEmpty() ? window->screen()->availableGeometry() : frameGeometry;
        return waitUntil([&] { return window->frameGeometry() == wanted; });
    }

    class ListWindow* window = nullptr;
};

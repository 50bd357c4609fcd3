#pragma once

#include "TestHome.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "libinfo/InfoDrawer.h"
#include "libinfo/Sizer.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/MetalButton.h"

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

    class ListWindow* window = nullptr;
};

// Launching iWeb and Aperture with a library, and revealing items.
#include "mainwindow/ListWindow.h"

#include "core/MainModulePrefs.h"
#include "core/excetptionTracker.h"
#include "library/LibraryLaunch.h"
#include "platform/Desktop.h"

using namespace MainModule;

void ListWindow::LaunchiWeb(bool useDefault)
{
    try {
        LibraryLaunch::launchOther(*this, useDefault, iWebCreatorCode, iWebApp, QStringLiteral("iWeb Not Found."),
                                   QStringLiteral("Library Registered (other apps)."));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.LaunchiWeb"));
    }
}

void ListWindow::LaunchAperture(bool useDefault)
{
    try {
        LibraryLaunch::launchOther(*this, useDefault, apertureCreatorCode, apertureApp,
                                   QStringLiteral("Aperture Not Found."),
                                   QStringLiteral("Library Registered (Aperture)."));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.LaunchAperture"));
    }
}

// Shows the item in the file manager; an item that is gone is not looked for.
void ListWindow::RevealFolderItem(const FolderItem& item)
{
    try {
        if (item && item.exists())
            Desktop::revealItem(item.posixPath());
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.RevealFolderItem"));
    }
}

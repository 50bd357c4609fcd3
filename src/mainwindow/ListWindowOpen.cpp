// The main window's Open event: the look for the run, the list's column alignment,
// whether iPhoto runs, the marker pictures and the default library.
#include "mainwindow/ListWindow.h"

#include "artwork/Artwork.h"
#include "core/MainModuleLog.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleProcesses.h"
#include "core/MainModuleUtilities.h"
#include "core/excetptionTracker.h"
#include "framework/GroundColour.h"
#include "framework/OwnPalette.h"
#include "framework/Picture.h"
#include "framework/SpecialFolder.h"
#include "mainwindow/CarbonEvents.h"
#include "mainwindow/LeopardGround.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"
#include "mainwindow/VroSlider.h"

#include <QLabel>

namespace {
// A catalogue picture with its mask drawn into it; the catalogue's object is shared,
// so the mask stays with it for every user.
PicturePtr maskedPicture(PicturePtr picture, const PicturePtr& mask)
{
    picture->drawIntoMask(*mask, 0, 0);
    return picture;
}
}

void ListWindow::Event_Open()
{
    try {
        MainModule::makeLogEntry(QStringLiteral("Enter ListWindow.Open"), 1);
        launcherFolder = SpecialFolder::Desktop();
        if (MainModule::dOSVersion() >= 10.5)
            useLeopardLook();
        else
            useMetalLook();
        buildButtons();
        LibraryList()->setColumnAlignment(1, ListBox3::AlignCenter);
        LibraryList()->setColumnAlignment(0, ListBox3::AlignCenter);
        EditMode = false;
        iphotoNow = MainModule::isAppRunning(MainModule::iPhotoCreatorCode);
        CarbonEvents1()->Listen();
        thumbNailMode = false;
        loadMarkerPictures();
        const FolderItem library =
            launcherFolder.parent().child(QStringLiteral("Pictures")).child(QStringLiteral("iPhoto Library"));
        defaultLibrary = library.exists() && library.isDirectory() ? library : FolderItem();
        MainModule::makeLogEntry(QStringLiteral("Exit ListWindow.Open"), -1);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "ListWindow.Open");
    }
}

void ListWindow::useLeopardLook()
{
    MainModule::makeLogEntry(QStringLiteral("10.5 or later"), 0);
    AddMB()->move(AddMB()->x() + 4, AddMB()->y());
    for (int index = 0; index < 4; ++index)
        ModeButton(index)->move(ModeButton(index)->x(), ModeButton(index)->y() - 2);
    // The status line rises with the segments, so that its text stays clear of them.
    WarningST()->move(WarningST()->x(), WarningST()->y() - 2);
    thumbResizer()->resize(thumbResizer()->width(), thumbResizer()->height() - 5);
    SelectMB()->move(SelectMB()->x(), SelectMB()->y() - 2);
    // The window is painted grey (at every paint); what lies on it is drawn for that grey.
    GroundColour::setGround(contentArea(), leopardGround);
    // The status line's red, as dark as it must be to read on the grey.
    const QColor red = WarningST()->palette().color(QPalette::WindowText);
    OwnPalette::setColours(WarningST(), {{QPalette::WindowText,
                                          GroundColour::contrasting(red, {leopardGround}, GroundColour::readable)}});
    leopardLook = true;
}

void ListWindow::useMetalLook()
{
    MainModule::makeLogEntry(QStringLiteral("10.4 or earlier"), 0);
    leopardLook = false;
}

void ListWindow::loadMarkerPictures()
{
    lockedPic = maskedPicture(LockedPadlock(), LockedPadlockMask());
    unlockedPic = maskedPicture(UnlockedPadlock(), UnlockedPadlockMask());
    regiPhotoPic = maskedPicture(iPhotoIconSmall(), iPhotoIconSmallMask());
    regiAppsPic = maskedPicture(iDVDIconSmall(), iDVDIconSmallMask());
    regAperturePic = maskedPicture(ApertureIconSmall(), ApertureIconSmallMask());
    registerOnQuitIcon = maskedPicture(blueDot(), dotMask());
}

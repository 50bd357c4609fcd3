#pragma once

#include "framework/FolderItem.h"
#include "framework/Picture.h"

#include <QList>
#include <QPointer>
#include <QString>

class DataDumpWindow;
class ListBox3;
class QTextEdit;

// The program's settings: global variables that every window reads and writes
// directly, most with a factory-default twin named "FD" + the variable's name.
// They reach the disk only through "SV Prefs" at quit (see PrefsFile).
namespace MainModule {

// General page (0).
inline bool ReturnKeySelect = false, FDReturnKeySelect = false;
inline bool EnterKeySelect = false, FDEnterKeySelect = false;
inline bool DoubleClickSelect = false, FDDoubleClickSelect = false;
inline bool ConfirmDelete = false, FDConfirmDelete = false;
inline bool ColorFeedback = false, FDColorFeedback = false;
inline bool HelpTags = false, FDHelpTags = false;
inline bool QuitOnSelect = false, FDQuitOnSelect = false; // old form of QuitOnSelect2 == 3
inline bool ResetDefault = false, FDResetDefault = false;
inline bool saveIPhotoPrefs = false, FDsaveIPhotoPrefs = false;

// Startup page (1).
inline int OnStartup = 0, FDOnStartup = 0; // 0 ignore, 1 warn, 2 quit iPhoto
inline bool AttemptMountAtStartup = false, FDAttemptMountAtStartup = false;
inline bool checkVersionAtStartup = false, FDcheckVersionAtStartup = false;

// Launch page (2).
inline int OnSelect = 0, FDOnSelect = 0;           // 0 nothing, 1 ask, 2 quit it
inline int QuitOnSelect2 = 0, FDQuitOnSelect2 = 0; // 0 nothing, 1 hide, 2 minimise, 3 quit

// Dock Menu page (3).
inline int DockMenuPrefs = 0, FDDockMenuPrefs = 0;

// Shv Menu page (5).
inline bool ShvMMode = false, FDShvMMode = false;
inline bool ShvMLogin = false, FDShvMLogin = false;

// Settings without a page.
inline int pathMode = 0;            // 0 name, 1 with folder, 2 with volume, 3 full path
inline int minRowHeight = 0;        // row height floor of the current path mode
inline PicturePtr windowBackground; // drawn behind sheets and dialogs
inline bool LockiApps = false;      // retired; always false
inline QString registerOnQuitLib;   // path of the register-on-quit entry's alias file
inline QString FDregisterOnQuitLib;
inline QString searchList; // POSIX folder paths joined by ":"
inline QString FDSearchList;
inline QList<int> librarySortMode{0, 0}; // sort kind of list columns 0 and 1
inline int whichPrefsPage = 0;
inline int launchCount = 0; // runs including this one; 1 is the first
inline bool supressTipEmptyFolder = false;
inline bool supressTipNonLibrary = false;
inline bool supressTipWelcome = false;
inline bool supressTipRegisterQuit = false;
inline bool supressTipAmpersands = false;

// Applications and their creator codes (iLife Apps page, 4).
inline FolderItem iPhotoApp, FDiPhotoApp;
inline FolderItem iMovieApp, FDiMovieApp;
inline FolderItem iDVDApp, FDiDVDApp;
inline FolderItem iWebApp, FDiWebApp;
inline FolderItem apertureApp, FDapertureApp;
inline FolderItem ShvMApp, FDShvMApp;
inline QString iPhotoCreatorCode, iMovieCreatorCode, iDVDCreatorCode, iWebCreatorCode, apertureCreatorCode;
inline QString ShvMCreatorCode;
inline QString FDShvMCreatorCode = QStringLiteral("ShvM");

// The diagnostic window and its text field, made hidden on first use.
DataDumpWindow* ddw();
QTextEdit* ddwEF();
// The information tree; set when the drawer is made (InfoDrawer()), empty before:
// a drawer not made yet has an empty tree, neither shown nor focused.
inline QPointer<ListBox3> IL;

// Fills every factory twin; copies none into its variable except registerOnQuitLib.
void initDefaults();

// Copies the factory values of one preferences page (0 to 5), or of all (-1).
void resetPrefs(int page);

inline QString bStr(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// True exactly for "true" in any letter case.
inline bool bVal(const QString& text)
{
    return text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace MainModule

/*
 * Every lookup here answers empty, and every verify, set and launch call answers false. The
 * exceptions are quitNamedApp, which reports success, resolveAliasForPath, which hands back the
 * path it was given, and activateApp, which does nothing. A caller built on these therefore sees
 * no current libraries, no saved password, no running application and no bundle.
 */
#pragma once
// Replaced when the companions' shared core is built: the operations Shelvana Menu
// takes from it, answering "nothing found" until then.
#include <QString>

namespace CompanionCore {
struct AppPaths {
    QString iPhoto, iMovie, iDVD, iWeb, aperture;
};
inline AppPaths setiAppsFromShelvanasPrefs() { return {}; }
inline QString getReisterOnQuitLibFromShelvanasPrefs() { return {}; }
// The path comes back unchanged, which is the answer an alias resolver gives for a file that is no
// alias.
inline QString resolveAliasForPath(const QString& path) { return path; }
inline QString getPasswordForLibraryAtPath(const QString&) { return {}; }
inline bool verifyPassword(const QString&, const QString&) { return false; }
inline QString getCurrentiPhotoLibrary() { return {}; }
inline QString getCurrentiAppsLibrary() { return {}; }
inline QString getCurrentApertureLibrary() { return {}; }
inline bool setCurrentiPhotoLibrary(const QString&) { return false; }
inline bool setCurrentiAppsLibrary(const QString&) { return false; }
inline bool isAppRunning(const QString&) { return false; }
// It answers true even though nothing was quit, so a caller that waits on a successful quit goes
// ahead.
inline bool quitNamedApp(const QString&) { return true; }
inline bool launchAppAtPath(const QString&) { return false; }
inline QString displayNameForApp(const QString&) { return {}; }
inline bool launchiPhotoWithLibraryAtPath(const QString&, const QString&) { return false; }
inline void activateApp(const QString&) {}
} // namespace CompanionCore

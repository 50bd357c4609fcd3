#pragma once

#include "framework/FolderItem.h"

#include <QString>

// Applications by creator code: their versions, whether they run, the front
// application, and asking one to quit. Creator codes compare ignoring letter case.
namespace MainModule {

// CFBundleShortVersionString of the bundle's Contents/version.plist; "" when unknown.
QString getCFBundleShortVersionString(const FolderItem& app);
bool isAppRunning(const QString& creatorCode);
QString GetFrontApp(); // the front process's code, or ""
void BringAppToFront(const QString& creatorCode);
// Asks the application to quit and waits, keeping events going, until it is gone
// or limit microseconds have passed. True when it was asked and is gone in time.
bool quitApp(const QString& creatorCode, double limit);

} // namespace MainModule

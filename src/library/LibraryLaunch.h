#pragma once

#include "framework/FolderItem.h"

#include <QString>

class ListWindow;

// The steps the launch operations share: register the library, with Command held
// only say so on the status line, else find the application (asking the user to
// locate it), start it and apply QuitOnSelect2.
namespace LibraryLaunch {

struct Target {
    QString creatorCode;
    FolderItem& location;        // the setting that remembers where the application is
    QString registeredText;      // "Library Registered (…)."
    QString notFoundText;        // "… Not Found."
};

// The whole operation: the default library (useDefault) or the selected one.
void launchWithLibrary(class ListWindow& window, const Target& target, bool useDefault);

// The red status line under the list, hidden again by HideTextTimer.
void showRegisteredNotice(class ListWindow& window, const QString& text);

// Looks the application up again (asking the user when it is not found) and keeps
// the answer in target.location. Shows the not-found box and answers false when
// there is none.
bool findApplication(const Target& target);

// Starts the application in front, then hides, minimises or quits the program as
// QuitOnSelect2 says.
void openApplication(class ListWindow& window, const FolderItem& application);

}

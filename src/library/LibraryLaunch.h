#pragma once

#include "core/QuitRegistration.h"
#include "framework/FolderItem.h"

#include <QString>
#include <functional>

class ListWindow;

// The steps the launch operations share: register the library, with Command held
// only say so on the status line, else find the application (asking the user to
// locate it), start it and apply QuitOnSelect2.
namespace LibraryLaunch {

// The whole operation for an application without steps of its own: the default
// library (useDefault) or the selected one is registered; `application` is the
// setting that remembers where the application is.
void launchOther(class ListWindow& window, bool useDefault, const QString& creatorCode, FolderItem& application,
                 const QString& notFoundText, const QString& registeredText);

// Registers the default library (useDefault) or the selected one; tells the user
// what failed (tell), and that the application stays quit when it was quit for this
// launch (QuitForLaunch), and answers whether the library is registered.
bool registerFor(class ListWindow& window, bool useDefault, const QString& creatorCode);
// Whether registerFor can give the application its library; when not, the user
// is told why (LibraryRegistration::refusal: every write prepared beside its
// domain and dropped; after a quit for this launch, that the application stays
// quit) and the caller leaves every domain as it is.
bool mayRegister(class ListWindow& window, bool useDefault, const QString& creatorCode);
// Shows the failure the registration answers, once; answers whether it registered
// the library, and so whether the application may be started on it.
bool tell(const RegistrationOutcome& outcome);

// Shows text on the status line under the list, in the red its palette gives it, until
// HideTextTimer hides the line again.
void showStatus(class ListWindow& window, const QString& text);

// Looks the application up again (asking the user when it is not found) and keeps
// the answer in `application`; shows the not-found box and answers false when
// there is none. Otherwise runs beforeLaunch, starts the application in front and
// applies QuitOnSelect2; an application that cannot be started is told, with the
// reason and the library that stays registered for it.
bool launchApplication(class ListWindow& window, FolderItem& application, const QString& creatorCode,
                       const QString& notFoundText, const std::function<void()>& beforeLaunch = {});

// Hides, minimises or quits the program after a launch, as QuitOnSelect2 says.
void applyQuitOnSelect(class ListWindow& window);

}

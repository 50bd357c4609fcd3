// Registration of libraries in the applications' preferences (library/LibraryRegistration.h).
#include "mainwindow/ListWindow.h"

#include "core/excetptionTracker.h"
#include "library/AppPreferences.h"
#include "library/LibraryRegistration.h"
#include "library/RegistrationTargets.h"

// Forwards to RegistrationValues; like each method below, it escalates any RuntimeException with
// its own context string.
FolderItem ListWindow::GetCurrentLibrary(const QString& code)
{
    try {
        return RegistrationValues::currentLibrary(code);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.GetCurrentLibrary"));
    }
}

// The string is produced entirely by RegistrationValues for f under the given application code;
// nothing is added here.
QString ListWindow::registerLibraryString(const FolderItem& f, const QString& code)
{
    try {
        return RegistrationValues::registerLibraryString(f, code);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.registerLibraryString"));
    }
}

// The store's success flag is returned unchanged.
bool ListWindow::setAppPrefsString(const QString& appID, const QString& key, const QString& value)
{
    try {
        return AppPreferences::setString(appID, key, value);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.setAppPrefsString"));
    }
}

// The stored value comes straight from AppPreferences for the given application ID and key.
QString ListWindow::getAppPrefsString(const QString& appID, const QString& key)
{
    try {
        return AppPreferences::getString(appID, key);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.getAppPrefsString"));
    }
}

// A LibraryRegistration is built over the library list widget on each call, so it works on the
// rows as they are at that moment.
RegistrationOutcome ListWindow::registerLibrary(const FolderItem& f, const QString& code)
{
    try {
        return LibraryRegistration::ofLibraryList(*LibraryList()).registerLibrary(f, code);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.registerLibrary"));
    }
}

// The stored array's strings; an empty list when the key holds no array.
QStringList ListWindow::getAppPrefsArray(const QString& appID, const QString& key)
{
    try {
        QStringList values;
        // The return value of getArray is ignored; values starts empty, and whatever it holds
        // afterwards is returned.
        AppPreferences::getArray(appID, key, values);
        return values;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.getAppPrefsArray"));
    }
}

bool ListWindow::setAppPrefsArray(const QString& appID, const QString& key, const QStringList& values)
{
    try {
        return AppPreferences::setArray(appID, key, values);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.setAppPrefsArray"));
    }
}

// row is an index into the library list; overwrite is passed through unchanged.
void ListWindow::saveIPhotoPrefsForLibraryAtIndex(int row, bool overwrite)
{
    try {
        LibraryRegistration::ofLibraryList(*LibraryList()).saveIPhotoPrefsForRow(row, overwrite);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.saveiPhotoPrefsForLibraryAtIndex"));
    }
}

// The index comes from LibraryRegistration searching the current list for the library registered
// under code.
int ListWindow::GetCurrentLibraryIndex(const QString& code)
{
    try {
        return LibraryRegistration::ofLibraryList(*LibraryList()).currentLibraryIndex(code);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.GetCurrentLibraryIndex"));
    }
}

// The copy is named by the item's entry: an alias file in the list folder, or the
// first row whose entry resolves to the library folder.
void ListWindow::saveIPhotoPrefsForLibrary(const FolderItem& item, bool overwrite)
{
    try {
        LibraryRegistration::ofLibraryList(*LibraryList()).saveIPhotoPrefs(item, overwrite);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, QStringLiteral("ListWindow.saveiPhotoPrefsForLibrary"));
    }
}

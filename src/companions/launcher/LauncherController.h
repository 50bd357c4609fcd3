#pragma once

#include "companions/core/ApplicationPaths.h"
#include "companions/core/LibraryAccess.h"
#include "companions/launcher/LauncherBundle.h"

#include <QObject>
#include <QStringList>
#include <memory>

class PasswordWindow;
class QMessageBox;

// The launcher: opens its one library in iPhoto, after the library's password when
// it is protected, and turns a picture into its own icon. Every run ends by asking
// to quit (quitRequested) except one that waits in the password window or the
// window that says the library was not found.
class LauncherController : public QObject {
    Q_OBJECT
public:
    // Reads the bundle's library entry and finds iPhoto ("SV Prefs" line 3, else by
    // its identifier).
    explicit LauncherController(const LauncherBundle& bundle, QObject* parent = nullptr);
    ~LauncherController() override;

    // Files opened with the launcher, before the start-up decision. The first one
    // that reads as a picture becomes the icon and the run is over (true); a file
    // that is no picture is logged, and the start-up decision then only quits. An
    // icon that cannot be written is told, with the system's reason.
    bool openFiles(const QStringList& paths);

    // The start-up decision, in order: the icon run when "thumbIcon.jpg" reads as a
    // picture; quit after files that were no pictures; the "Library Not Found"
    // window when the library does not resolve; iPhoto already on the library
    // only comes to the front; iPhoto on another library is quit first (and when it
    // does not go in time nothing else happens); a library without password opens;
    // a protected one shows the password window.
    void applicationDidFinishLaunching();

    // Makes the library iPhoto's current one and launches iPhoto; nothing when the
    // library is not found, no launch when the preference could not be written.
    void launchiPhotoWithLibrary();

    void displayPasswordDialog();
    void pwUnlock();
    void pwCancel();

    PasswordWindow* passwordWindow() const { return m_window.get(); }
    // The window that says the library was not found; closing it ends the run.
    QMessageBox* libraryNotFoundWindow() const { return m_notFound.get(); }
    QString notFoundMessage() const;

    static const QString lockedMessage;
    static const QString invalidMessage;

signals:
    void quitRequested();

private:
    void iconRun(const QImage& picture);
    void makeIcon(const QImage& picture);
    // The library's folder; "" when its alias does not resolve.
    QString libraryTarget() const;
    void showLibraryNotFound();

    LauncherBundle m_bundle;
    ApplicationPaths m_apps;
    QString m_fullPathToSelectedAlias;
    LibraryPassword m_password;
    int m_launchMode = 0;
    bool m_iPhotoQuit = false; // for this launch, before any password was asked
    std::unique_ptr<PasswordWindow> m_window;
    std::unique_ptr<QMessageBox> m_notFound;
};

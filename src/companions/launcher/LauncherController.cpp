/*
 * Runs one launch of a library launcher, which either turns a picture into the bundle's icon or
 * opens its library in iPhoto. The constructor reads the alias's password record once. openFiles,
 * when it is called, runs before applicationDidFinishLaunching and sets the launch mode that
 * applicationDidFinishLaunching checks. The library target is resolved again before each launch,
 * so a library that moved while the password window was open is still reported as not found.
 * iPhoto is quit before the password is asked, and m_iPhotoQuit carries that fact into the
 * messages openInIPhoto gives.
 */
#include "companions/launcher/LauncherController.h"

#include "companions/core/AppControl.h"
#include "companions/core/CurrentLibraries.h"
#include "companions/core/LibraryOpening.h"
#include "companions/launcher/LauncherIcon.h"
#include "companions/launcher/PasswordWindow.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/FolderItem.h"
#include "framework/MessageBox.h"
#include "framework/RegularFile.h"
#include "framework/Sound.h"

#include <QFile>
#include <QImageReader>
#include <QMessageBox>

namespace {

// These are the values m_launchMode, an int, takes; it stays Started unless openFiles is called.
enum LaunchMode { Started = 0, OpenedFiles = 1 };

QImage pictureAt(const QString& path)
{
    // The file is opened through RegularFile and read through its descriptor; DontCloseHandle
    // leaves closing it to RegularFile.
    const RegularFile opened(path, RegularFile::Links::Follow);
    QFile file;
    if (!opened.isOpen() || !file.open(opened.descriptor(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    QImageReader reader(&file);
    // This applies the picture's orientation tag, so a rotated photo is read upright.
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

const QString LauncherController::lockedMessage = QStringLiteral(
    "This Library is locked.  Enter the password below to unlock it.");
const QString LauncherController::invalidMessage = QStringLiteral(
    "Invalid password.  Enter the correct password below to unlock this Library.");

LauncherController::LauncherController(const LauncherBundle& bundle, QObject* parent)
    : QObject(parent), m_bundle(bundle), m_fullPathToSelectedAlias(bundle.libraryAlias()),
      m_password(LibraryPassword::read(m_fullPathToSelectedAlias))
{
    m_apps.setiAppsFromShelvanasPrefs(ApplicationPaths::Scope::IPhotoOnly);
}

LauncherController::~LauncherController() = default;

bool LauncherController::openFiles(const QStringList& paths)
{
    // This is set even for an empty list, so a start that brought files ends in a quit instead of
    // opening the library.
    m_launchMode = OpenedFiles;
    if (paths.isEmpty())
        return false;
    // Only the first path is read; any later file is never looked at.
    const QImage picture = pictureAt(paths.first());
    if (picture.isNull()) {
        qWarning("Could not create icon image from: %s", qUtf8Printable(FileName::shown(paths.first())));
        return false;
    }
    makeIcon(picture);
    return true;
}

void LauncherController::applicationDidFinishLaunching()
{
    // A missing or unreadable thumbIcon.jpg gives a null image, and the run moves on to the
    // library.
    const QImage thumb = pictureAt(m_bundle.thumbIcon());
    if (!thumb.isNull())
        return iconRun(thumb);
    // With no Dock to quit it from, a launcher given only files that are no
    // pictures would linger unseen.
    if (m_launchMode != Started)
        return emit quitRequested();
    // A library that moved leaves iPhoto as it is and asks no password.
    const QString target = libraryTarget();
    if (target.isEmpty())
        return showLibraryNotFound();
    // Told before iPhoto is quit or a password asked.
    const QString refusal = CurrentLibraries::iPhotoRefusal(target);
    if (!refusal.isEmpty()) {
        MessageBox::show(refusal);
        return emit quitRequested();
    }

    // iPhoto is looked for by its display name, taken from the path the constructor found.
    const QString name = AppControl::displayNameForApp(m_apps.pathForAppiPhoto);
    if (AppControl::isAppRunning(name)) {
        // When iPhoto already has this library, it only comes to the front and no password is
        // asked.
        if (CurrentLibraries::getCurrentiPhotoLibrary() == target) {
            AppControl::activateApp(m_apps.pathForAppiPhoto);
            return emit quitRequested();
        }
        // If iPhoto did not quit, the launcher ends without writing or launching anything.
        if (!AppControl::quitAndWait(name))
            return emit quitRequested();
        // This is kept so that a refusal or a failed write after the password still tells the user
        // that iPhoto stays quit.
        m_iPhotoQuit = true;
    }
    if (!m_password.isProtected()) {
        launchiPhotoWithLibrary();
        return emit quitRequested();
    }
    displayPasswordDialog();
}

void LauncherController::iconRun(const QImage& picture)
{
    makeIcon(picture);
    // The thumbnail is removed whether or not the icon was written, so the next run opens the
    // library instead of making the icon again.
    FolderItem(m_bundle.thumbIcon()).remove();
    emit quitRequested();
}

void LauncherController::makeIcon(const QImage& picture)
{
    // While the watch exists, it gives through reason() the system's reason for a file call that
    // failed.
    const FileCalls::FailureWatch watch;
    if (LauncherIcon::createICNSFileFromImage(picture, m_bundle))
        return;
    QString text = QStringLiteral("Shelvana could not change the icon of \"%1\"").arg(FileName::shown(m_bundle.name()));
    // For example, an empty reason ends the text with a full stop, while "Permission denied" gives
    // "…of \"X\": Permission denied.".
    text += watch.reason().isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + watch.reason() + u'.';
    qWarning("%s", qUtf8Printable(text));
    MessageBox::show(text);
}

QString LauncherController::libraryTarget() const
{
    const QString target = resolveAliasForPath(m_fullPathToSelectedAlias);
    // resolveAliasForPath returns the path itself for a file that is no alias, and that counts
    // here as not found.
    return target == m_fullPathToSelectedAlias ? QString() : target;
}

QString LauncherController::notFoundMessage() const
{
    return LibraryOpening::notFoundMessage(m_bundle.name(), QStringLiteral(", then create a new Library Launcher"));
}

void LauncherController::showLibraryNotFound()
{
    qWarning("%s: its library %s could not be found", qUtf8Printable(FileName::shown(m_bundle.bundlePath())),
             qUtf8Printable(FileName::shown(m_fullPathToSelectedAlias)));
    // The box is kept in a member and shown modelessly, so the event loop goes on and finished
    // ends the run through quitRequested.
    m_notFound = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QStringLiteral("Library Not Found"),
                                               notFoundMessage(), QMessageBox::Ok);
    m_notFound->setTextFormat(Qt::PlainText);
    m_notFound->setWindowFlag(Qt::WindowStaysOnTopHint);
    connect(m_notFound.get(), &QDialog::finished, this, &LauncherController::quitRequested);
    m_notFound->show();
    m_notFound->raise();
    m_notFound->activateWindow();
}

void LauncherController::launchiPhotoWithLibrary()
{
    const QString target = libraryTarget();
    if (target.isEmpty())
        return;
    QString failure;
    // Only failure is checked: Refused, NotWritten and NotLaunched each fill it, and Launched
    // leaves it empty, so iPhoto is brought to the front only after a launch.
    LibraryOpening::openInIPhoto(m_apps.pathForAppiPhoto, target, &failure, m_iPhotoQuit);
    if (!failure.isEmpty())
        return MessageBox::show(failure);
    AppControl::activateApp(m_apps.pathForAppiPhoto);
}

void LauncherController::displayPasswordDialog()
{
    // The window is made and connected once; connecting again on each call would run pwUnlock more
    // than once per click.
    if (!m_window) {
        m_window = std::make_unique<PasswordWindow>();
        connect(m_window.get(), &PasswordWindow::unlockClicked, this, &LauncherController::pwUnlock);
        connect(m_window.get(), &PasswordWindow::cancelClicked, this, &LauncherController::pwCancel);
    }
    m_window->setMessage(lockedMessage);
    m_window->clearTyped();
    m_window->present();
}

void LauncherController::pwUnlock()
{
    if (m_password.matches(m_window->typed())) {
        m_window->clearTyped();
        m_window->hide();
        // The target is resolved again after the password, because the library may have moved
        // while the window waited.
        if (libraryTarget().isEmpty())
            return showLibraryNotFound();
        launchiPhotoWithLibrary();
        return emit quitRequested();
    }
    // The sound plays only if the bundle's file loads; the window then stays open for another try.
    if (const SoundPtr buzz = Sound::fromFile(m_bundle.resource(QStringLiteral("buzzthruloud.wav"))))
        buzz->play();
    m_window->setMessage(invalidMessage);
    m_window->clearTyped();
}

void LauncherController::pwCancel()
{
    // The field is cleared before the window hides, so the typed password does not stay in it.
    m_window->clearTyped();
    m_window->hide();
    emit quitRequested();
}

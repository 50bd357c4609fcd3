#include "companions/menu/ShvMenuController.h"

#include "companions/core/AppControl.h"
#include "companions/core/CurrentLibraries.h"
#include "companions/core/LibraryOpening.h"
#include "companions/launcher/PasswordWindow.h"
#include "companions/menu/LibraryItemsFill.h"
#include "companions/menu/MenuAboutWindow.h"
#include "companions/menu/MenuDefaults.h"
#include "companions/menu/MenuPictures.h"
#include "companions/menu/PasswordPrompt.h"
#include "companions/menu/PrefsPanel.h"
#include "framework/FileName.h"
#include "framework/MessageBox.h"
#include "framework/Sound.h"
#include "library/EntryTies.h"
#include "library/RegistrationValues.h"
#include "platform/Bundle.h"
#include "platform/TrayIcon.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <memory>

namespace {
constexpr int trayRetryMs = 2000;

QString defaultLibrary()
{
    return RegistrationValues::defaultLibrary().posixPath();
}

QString listFolder()
{
    return QDir::homePath() + QStringLiteral("/Library/Preferences/Shelvana/SVList");
}

QString noLongerListedMessage(const QString& name)
{
    return QStringLiteral("The Library '%1' is no longer in Shelvana's list of libraries.").arg(FileName::shown(name));
}
} // namespace

ShvMenuController::ShvMenuController(QObject* parent) : QObject(parent)
{
    m_menu.setObjectName(QStringLiteral("theMenu"));
    connect(&m_terminations, &TerminationWatcher::terminated, this, &ShvMenuController::someAppDidTerminate);
}

ShvMenuController::~ShvMenuController()
{
    delete m_prefsPanel;
    delete m_aboutWindow;
}

QString ShvMenuController::resources()
{
    const QString own = Bundle::ownBundle();
    return own.isEmpty() ? QApplication::applicationDirPath() + QStringLiteral("/../Resources")
                         : own + QStringLiteral("/Contents/Resources");
}

void ShvMenuController::awakeFromNib()
{
    m_settings.currentRowHeight = MenuDefaults::thumbSize();
    m_settings.showThumbnails = MenuDefaults::showThumbs();
    // Shelvana Menu lives in Shelvana.app/Contents/Resources.
    const QString own = Bundle::ownBundle();
    m_apps.shelvana = own.isEmpty() ? QString() : QDir::cleanPath(own + QStringLiteral("/../../.."));
    buildFixedItems();
    menuNeedsUpdate();
    // A click on the icon opens the same menu as the context click.
    auto install = [this] {
        return TrayIcon::install(
            MenuPictures::statusIcon(resources()), QStringLiteral("Shelvana Menu"),
            [this] {
                menuNeedsUpdate();
                return &m_menu;
            },
            &TrayIcon::popUpMenu);
    };
    // At login the desktop's tray may come up after this program; one that is not
    // there at the first retry either is told, and still waited for.
    if (!install()) {
        auto* retry = new QTimer(this);
        connect(retry, &QTimer::timeout, this, [this, retry, install, told = false]() mutable {
            if (install()) {
                retry->stop();
                retry->deleteLater();
            } else if (!told) {
                told = true;
                emit noTrayYet();
            }
        });
        retry->start(trayRetryMs);
    }
}

void ShvMenuController::buildFixedItems()
{
    for (const FixedItems::Item& item : FixedItems::layout()) {
        if (item.isSeparator()) {
            m_menu.addSeparator();
            continue;
        }
        QAction* action = m_menu.addAction(item.title);
        action->setData(item.tag);
        connect(action, &QAction::triggered, this, [this, item] {
            switch (item.command) {
            case FixedItems::Command::About: showAboutWindow(); break;
            case FixedItems::Command::Preferences: showPrefsPanel(); break;
            case FixedItems::Command::Quit: QApplication::quit(); break;
            case FixedItems::Command::None: launchApp(item.tag); break;
            }
        });
    }
}

FixedItems::Context ShvMenuController::context(const RunningTest& isRunning) const
{
    FixedItems::Context c = m_apps;
    c.pwMode = m_pwMode || m_opening;
    c.isRunning = isRunning;
    return c;
}

ShvMenuController::RunningTest ShvMenuController::runningNow()
{
    QSet<QString> names;
    for (const RunningProcess& process : ProcessList::processes())
        names.insert(process.name);
    return [names](const QString& name) { return !name.isEmpty() && names.contains(name); };
}

LibraryMenu::Inputs ShvMenuController::menuInputs(const RunningTest& isRunning) const
{
    LibraryMenu::Inputs in;
    in.listFolder = listFolder();
    in.defaultLibrary = defaultLibrary();
    in.resources = resources();
    in.iPhotoLibrary = CurrentLibraries::getCurrentiPhotoLibrary();
    in.iAppsLibrary = CurrentLibraries::getCurrentiAppsLibrary();
    in.apertureLibrary = CurrentLibraries::getCurrentApertureLibrary();
    in.registerOnQuitLibrary = resolveAliasForPath(
        EntryTies::listedEntry(getReisterOnQuitLibFromShelvanasPrefs(), in.listFolder));
    in.iPhotoRunning = isRunning(AppControl::displayNameForApp(m_apps.iPhoto));
    in.showThumbnails = m_settings.showThumbnails;
    // One read of an entry's sidecar answers both questions asked of it.
    auto entries = std::make_shared<QHash<QString, LibraryEntryFile>>();
    const auto entry = [entries](const QString& alias) {
        auto found = entries->constFind(alias);
        return found != entries->cend() ? *found : *entries->insert(alias, LibraryEntryFile::read(alias));
    };
    in.resolve = [entry](const QString& alias) { return entry(alias).target; };
    in.password = [entry](const QString& alias) { return entry(alias).password; };
    return in;
}

void ShvMenuController::menuNeedsUpdate()
{
    const RunningTest isRunning = runningNow();
    if (m_pwMode || m_opening) {
        if (m_pwPrompt) {
            m_pwPrompt->window()->raise();
            m_pwPrompt->window()->activateWindow();
        }
    } else {
        rebuildLibraryItems(isRunning);
    }
    validateMenuItems(isRunning);
}

void ShvMenuController::rebuildLibraryItems(const RunningTest& isRunning)
{
    qDeleteAll(m_libraryActions);
    m_libraryActions.clear();
    m_passwordDict.clear();
    m_entries.clear();

    ApplicationPaths paths;
    paths.setiAppsFromShelvanasPrefs();
    m_apps.iPhoto = paths.pathForAppiPhoto;
    m_apps.iMovie = paths.pathForAppiMovie;
    m_apps.iDVD = paths.pathForAppiDVD;
    m_apps.iWeb = paths.pathForAppiWeb;
    m_apps.aperture = paths.pathForAppAperture;
    watchIPhoto();

    const QList<LibraryMenu::Item> items = LibraryMenu::build(menuInputs(isRunning));
    m_libraryActions = libraryItemActions(items, resources(), m_settings.currentRowHeight, !TrayIcon::usesDBusMenu(),
                                          this, &m_thumbnails);
    QAction* first = m_menu.actions().value(0);
    m_menu.insertActions(first, m_libraryActions);
    for (int k = 0; k < items.size(); ++k) {
        if (items[k].alias.isEmpty())
            continue; // the empty-list item
        m_entries << FollowedEntry(listFolder(), items[k].alias);
        if (items[k].password.isProtected())
            m_passwordDict.insert(k, items[k].password);
        connect(m_libraryActions[k], &QAction::triggered, this, [this, k] { openLibrary(k); });
    }
}

void ShvMenuController::validateMenuItems(const RunningTest& isRunning)
{
    const FixedItems::Context c = context(isRunning);
    for (QAction* action : m_menu.actions()) {
        if (action->isSeparator())
            continue;
        const FixedItems::State s = FixedItems::state(action->data().toInt(), c);
        if (!s.title.isEmpty())
            action->setText(s.title);
        action->setEnabled(s.enabled);
    }
}

// Terminations of iPhoto are watched by its bundle; a new iPhoto bundle replaces the old.
void ShvMenuController::watchIPhoto()
{
    if (m_apps.iPhoto == m_watchedIPhoto)
        return;
    if (!m_watchedIPhoto.isEmpty())
        m_terminations.unwatch(m_watchedIPhoto);
    m_watchedIPhoto = m_apps.iPhoto;
    if (!m_watchedIPhoto.isEmpty())
        m_terminations.watch(m_watchedIPhoto);
}

QStringList ShvMenuController::aliasPaths() const
{
    QStringList paths;
    for (const FollowedEntry& entry : m_entries)
        paths << entry.notedPath();
    return paths;
}

// The item's alias file where it is now. An entry deleted and listed again under
// the item's name is the item from then on (the menu opens what the list holds under
// its title), with its own password; "" after telling that the item is listed no more.
QString ShvMenuController::currentAlias(int k, bool* replaced)
{
    const FollowedEntry& entry = m_entries[k];
    if (const QString alias = entry.currentPath(); !alias.isEmpty())
        return alias;
    if (entry.isReplaced()) {
        followReplacement(k);
        if (replaced)
            *replaced = true;
        return m_entries[k].notedPath();
    }
    MessageBox::show(noLongerListedMessage(entry.relativeName(entry.notedPath())));
    return {};
}

void ShvMenuController::followReplacement(int k)
{
    const QString path = m_entries[k].notedPath();
    m_entries[k] = FollowedEntry(listFolder(), path);
    if (const LibraryPassword password = LibraryPassword::read(path); password.isProtected())
        m_passwordDict.insert(k, password);
    else
        m_passwordDict.remove(k);
}

// One opening at a time: an item chosen while another opening waits for iPhoto to
// quit (its menu item disabled meanwhile) is not opened.
void ShvMenuController::openLibrary(int k)
{
    if (!m_opening)
        openItem(k, std::nullopt);
}

// An item already unlocked with a password is opened when that password is its own.
void ShvMenuController::openItem(int k, const std::optional<QString>& unlockedWith)
{
    if (k < 0 || k >= m_entries.size())
        return;
    const QString alias = currentAlias(k);
    if (alias.isEmpty())
        return;
    const FollowedEntry entry = m_entries[k];
    const QString target = resolveAliasForPath(alias);
    if (target == alias)
        return; // no alias
    if (target.isEmpty()) {
        MessageBox::show(LibraryOpening::notFoundMessage(entry.relativeName(alias)));
        return;
    }
    const QString name = AppControl::displayNameForApp(m_apps.iPhoto);
    if (AppControl::isAppRunning(name)
        && LibraryMenu::sameLibrary(CurrentLibraries::getCurrentiPhotoLibrary(), target)) {
        AppControl::activateApp(m_apps.iPhoto);
        return;
    }
    // Told before a password is asked or iPhoto is quit.
    const QString refusal = CurrentLibraries::iPhotoRefusal(target);
    if (!refusal.isEmpty()) {
        MessageBox::show(refusal);
        return;
    }
    if (!m_passwordDict.contains(k) || (unlockedWith && m_passwordDict[k].matches(*unlockedWith))) {
        openInIPhoto(entry, alias);
        return;
    }
    // Titled as the item would be now: its entry may have been renamed or replaced since.
    askPassword(k, LibraryMenu::itemTitle(entry.relativeName(alias), target, defaultLibrary()));
}

// Quits iPhoto, registers the library once it has gone and launches iPhoto. The
// wait runs from the event loop, so that the action returns at once and nothing the
// user does meanwhile runs inside it. The termination of an iPhoto quit here is not
// the user's quit: it is not watched, so no restore of the default library follows
// it. Until the opening is over the menu stays as it is, with only the items that
// start no other opening enabled.
void ShvMenuController::openInIPhoto(const FollowedEntry& entry, const QString& alias)
{
    m_opening = true;
    if (!m_watchedIPhoto.isEmpty())
        m_terminations.unwatch(m_watchedIPhoto);
    const QString notFound = LibraryOpening::notFoundMessage(entry.relativeName(alias));
    LibraryOpening::launchiPhotoWithLibraryAtPath(m_apps.iPhoto, alias, m_quitWaitLimit, this,
                                                  [this, notFound](LibraryOpening::Outcome outcome,
                                                                   const QString& failure) {
                                                      m_opening = false;
                                                      if (!m_watchedIPhoto.isEmpty())
                                                          m_terminations.watch(m_watchedIPhoto);
                                                      const QString told = outcome == LibraryOpening::Outcome::NotFound
                                                                             ? notFound
                                                                             : failure;
                                                      if (!told.isEmpty())
                                                          MessageBox::show(told);
                                                  });
}

// The entry is found again once its password is given: Shelvana may have renamed or
// deleted it while the window was open.
void ShvMenuController::askPassword(int k, const QString& title)
{
    const LibraryPassword password = m_passwordDict.value(k);
    const FollowedEntry entry = m_entries[k];
    m_pwMode = true;
    m_previousFront = ProcessList::frontProcess();
    QString given;
    PasswordPrompt prompt(
        title,
        [password, &given](const QString& typed) {
            given = typed;
            return password.matches(typed);
        },
        [] {
            if (const SoundPtr buzz = Sound::fromFile(resources() + QStringLiteral("/buzzthruloud.wav")))
                buzz->play();
        });
    m_pwPrompt = &prompt;
    const bool unlocked = prompt.exec();
    m_pwPrompt = nullptr;
    if (unlocked) {
        bool replaced = false;
        const QString alias = currentAlias(k, &replaced);
        if (replaced) {
            // Another entry than the one unlocked: chosen afresh, with its own password.
            m_pwMode = false;
            openItem(k, given);
            return;
        }
        if (!alias.isEmpty())
            openInIPhoto(entry, alias);
        m_pwMode = false;
        return;
    }
    m_pwMode = false;
    // Only where the window system tells which application was in front (X11).
    if (m_previousFront.pid != 0 && m_previousFront.pid != QApplication::applicationPid())
        ProcessList::bringToFront({m_previousFront});
}

void ShvMenuController::launchApp(int tag)
{
    const FixedItems::Context c = context();
    const QString name = FixedItems::appName(tag, c);
    if (!name.isEmpty() && AppControl::isAppRunning(name))
        AppControl::quitNamedApp(name);
    else
        AppControl::launchAppAtPath(FixedItems::bundleOf(tag, c));
}

void ShvMenuController::someAppDidTerminate(const QString& bundle)
{
    if (m_pwMode || bundle != m_watchedIPhoto)
        return;
    const QString current = CurrentLibraries::getCurrentiPhotoLibrary();
    menuNeedsUpdate();
    for (const QString& alias : aliasPaths()) {
        if (LibraryMenu::sameLibrary(resolveAliasForPath(alias), current)
            && LibraryPassword::read(alias).isProtected()) {
            restoreDefaultLibrary();
            return; // further entries of the same library would write the same again
        }
    }
}

// A protected library that stays current is told: both domains are tried, the
// first failure is shown.
void ShvMenuController::restoreDefaultLibrary()
{
    const QString library = defaultLibrary();
    QString iPhotoFailure, iAppsFailure;
    CurrentLibraries::setCurrentiPhotoLibrary(library, &iPhotoFailure);
    CurrentLibraries::setCurrentiAppsLibrary(library + QStringLiteral("/AlbumData.xml"), &iAppsFailure);
    if (const QString failure = iPhotoFailure.isEmpty() ? iAppsFailure : iPhotoFailure; !failure.isEmpty())
        MessageBox::show(failure);
}

PrefsPanel* ShvMenuController::prefsPanel()
{
    if (!m_prefsPanel)
        m_prefsPanel = new PrefsPanel(&m_settings, resources());
    return m_prefsPanel;
}

MenuAboutWindow* ShvMenuController::aboutWindow()
{
    if (!m_aboutWindow)
        m_aboutWindow = new MenuAboutWindow(resources());
    return m_aboutWindow;
}

void ShvMenuController::showPrefsPanel()
{
    prefsPanel()->showPrefsPanel();
}

void ShvMenuController::showAboutWindow()
{
    aboutWindow()->showAboutWindow(Bundle::buildVersion(Bundle::ownBundle()));
}

PasswordPrompt* ShvMenuController::passwordPrompt() const
{
    return m_pwPrompt;
}

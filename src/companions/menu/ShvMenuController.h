#pragma once

#include "companions/core/AppControl.h"
#include "companions/core/ApplicationPaths.h"
#include "companions/menu/FixedItems.h"
#include "companions/menu/FollowedEntry.h"
#include "companions/menu/FramedThumbnails.h"
#include "companions/menu/LibraryMenu.h"
#include "companions/menu/ThumbSettings.h"
#include "platform/ProcessList.h"
#include "platform/TerminationWatcher.h"

#include <QHash>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

class MenuAboutWindow;
class PasswordPrompt;
class PrefsPanel;

// Shelvana Menu: the status menu of the listed libraries and the applications,
// the actions behind its items, and its windows. The menu's library items are
// rebuilt each time it opens; while the password window is open, or an opening
// waits for iPhoto to quit, they are left as they are and only the Shelvana item
// and the About, Preferences and Quit items can be chosen.
class ShvMenuController : public QObject {
    Q_OBJECT
public:
    explicit ShvMenuController(QObject* parent = nullptr);
    ~ShvMenuController() override;

    // Start-up: the settings, the tray icon (when the desktop has a tray, now or
    // later), the first build of the menu and the watch on iPhoto.
    void awakeFromNib();

    QMenu* theMenu() { return &m_menu; }
    // Rebuilds the library items and sets every item's title and enabling; with
    // the password window open it only brings that window forward and updates the
    // enabling.
    void menuNeedsUpdate();

    // Whether an application runs, by name: one look at the process list serves a
    // whole opening of the menu.
    using RunningTest = std::function<bool(const QString&)>;
    static RunningTest runningNow();

    // What the menu's library items are built from, read now.
    LibraryMenu::Inputs menuInputs(const RunningTest& isRunning) const;

    // The actions of the items. openLibrary takes the library item's index; an opening
    // that waits for iPhoto to quit goes on after it returns (isOpening).
    void openLibrary(int k);
    void launchApp(int tag);
    // iPhoto's bundle has no process left: when its current library is a protected
    // listed one, iPhoto and the iApps are pointed back at the default library.
    void someAppDidTerminate(const QString& bundle);

    void showPrefsPanel();
    void showAboutWindow();

    bool pwMode() const { return m_pwMode; }
    bool isOpening() const { return m_opening; } // an opening waits for iPhoto to quit
    PasswordPrompt* passwordPrompt() const;      // while open
    PrefsPanel* prefsPanel();
    MenuAboutWindow* aboutWindow();
    QStringList aliasPaths() const; // as noted at the last rebuild
    FixedItems::Context context(const RunningTest& isRunning = &AppControl::isAppRunning) const;

    // How long an opening waits for iPhoto to quit (tests shorten it).
    void setQuitWaitLimit(int ms) { m_quitWaitLimit = ms; }

    // The menu bundle's Contents/Resources, where its pictures are.
    static QString resources();

signals:
    // The desktop has shown no tray since the start, nor at the first look again; the
    // icon still comes when a tray does.
    void noTrayYet();

private:
    void buildFixedItems();
    void rebuildLibraryItems(const RunningTest& isRunning);
    void validateMenuItems(const RunningTest& isRunning);
    void watchIPhoto();
    QString currentAlias(int k, bool* replaced = nullptr);
    void followReplacement(int k);
    void openInIPhoto(const FollowedEntry& entry, const QString& alias);
    void restoreDefaultLibrary();
    void openItem(int k, const std::optional<QString>& unlockedWith);
    void askPassword(int k, const QString& title);

    QMenu m_menu;
    QList<QAction*> m_libraryActions;
    FramedThumbnails m_thumbnails;
    ThumbSettings m_settings;
    FixedItems::Context m_apps;
    int m_quitWaitLimit = AppControl::quitWaitLimitMs;
    QHash<int, LibraryPassword> m_passwordDict; // protected library item index → its password record
    QList<FollowedEntry> m_entries;             // library item index → its alias file
    bool m_pwMode = false;
    bool m_opening = false; // an opening waits for iPhoto to quit
    QPointer<PasswordPrompt> m_pwPrompt;
    RunningProcess m_previousFront;
    TerminationWatcher m_terminations;
    QString m_watchedIPhoto;
    PrefsPanel* m_prefsPanel = nullptr;
    MenuAboutWindow* m_aboutWindow = nullptr;
};

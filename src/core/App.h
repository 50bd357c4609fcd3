#pragma once

#include "core/HandOverQueue.h"
#include "framework/FolderItem.h"
#include "framework/RuntimeException.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <functional>

class QMenu;
class QTextEdit;
class QWidget;
struct FileStamp;
class VersionCurler;
class CarbonEvents2;
namespace FileCalls {
class ListingAhead;
}
namespace ProcessList {
class Look;
}

// The application object. Its operations are grouped by the subsystem that owns
// them; each group is defined in its own file (AppAliases.cpp, AppApplications.cpp ...).
class App : public QApplication {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    ~App() override;

    // Fields, in declaration order.
    FolderItem ListFolder;
    FolderItem prefsFolder;
    QPointer<QWidget> theOverlay; // reserved
    bool QuittingNow = false;
    QPointer<QMenu> dockMenu;
    int numericVersion = 0;
    QPointer<VersionCurler> verShell; // children of App: released with it
    bool libListHasFocus = false;
    QPointer<CarbonEvents2> CE2;
    int emergencyLevel = 0;
    // Beside the design's fields: second starts' hand-overs waiting to be added.
    HandOverQueue handOvers{*this};

    // Events.
    void Activate();
    void EnableMenuItems();
    bool CancelClose();
    void OpenDocument(const FolderItem& item);
    void OpenDocuments(const QList<FolderItem>& items);
    void Deactivate();
    // The start-up, handed the listing of the list folder (startListFolderPath())
    // and the look at the processes, both begun ahead by its caller; the listing's
    // folder becomes ListFolder, and the look goes on to the activation that follows
    // the start. Open() begins both itself. dressWindow runs once the list is
    // repaired, before the preferences place the main window: it gives the window
    // what the placement counts (its menu bar).
    void Open();
    void Open(const FileCalls::ListingAhead& listFolder, ProcessList::Look processes,
              const std::function<void()>& dressWindow = {});
    bool UnhandledException(RuntimeException& e);
    void Close();

    // Menu handlers.
    bool AppleAboutShelvana();
    bool FilePreferences();
    bool FileQuit();
    bool WindowShelvana();
    bool WindowCloseWindow();

    // Aliases and free names.
    FolderItem MakeAlias(const FolderItem& target);
    FolderItem uniqueFName(const QString& name, const FolderItem& folder);
    FolderItem MakeAlias(const FolderItem& target, const FolderItem& folder);
    FolderItem resolveAlias(const FolderItem& file, bool mount, FileStamp* found = nullptr);
    QString aliasInfo(const FolderItem& file, int index);

    // Applications and small helpers.
    FolderItem validateApp(const FolderItem& app, const QString& creatorCode, bool ask);
    bool validFile(const FolderItem& item);
    bool validFolder(const FolderItem& item);
    int greaterOf(int a, int b);
    int lesserOf(int a, int b);
    QString cleanText(const QString& text);
    QString extractValueForKey(const QString& text, const QString& key);
    QString extractValueForKey(int start, const QString& text, const QString& key);
    FolderItem uniqueFName(const QString& name, const FolderItem& folder, const QString& extension);
    void versionCheck(bool verbose);
    FolderItem locateIApp(const QString& creatorCodes);
    QString getCreatorCode(const FolderItem& app);
    void initLaunchButtonPics();
    QString libVersionFromAlbumDataXML(const FolderItem& albumData);
    QString libVersion(const FolderItem& library, bool exact);
    bool isAppInLoginItems(const FolderItem& app);
    bool addAppToLoginItems(const FolderItem& app);
    bool removeAppFromLoginItems(const FolderItem& app);
    void styleEFText(QTextEdit* field, const QString& text, int occurrence, bool bold, bool italic, bool underline);
    void addIcon(const FolderItem& file, const QImage& picture, const QImage& mask);
    void resizePicture(QImage& picture, QImage& mask);

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    bool event(QEvent* e) override; // a quit request runs the quit sequence (AppQuit.cpp)
};

// The accessor of the one application object (nullptr before it is made).
class App* App();

#pragma once

#include "TestHome.h"
#include "framework/FolderItem.h"

#include <QObject>
#include <QString>
#include <QStringList>

class PrefsWindow;
class QUrl;
class QWidget;

// Takes, while it lives, the http, https and mailto addresses that the program
// asks the desktop to open.
class AddressRecorder : public QObject {
    Q_OBJECT
public:
    AddressRecorder();
    ~AddressRecorder() override;
    QStringList opened;
public slots:
    void open(const QUrl& url);
};

// A fresh $HOME with the program's folders, factory settings, no held keys, the
// newest system version and an empty library list; the Preferences sheet loaded
// from those settings. Its saved-preferences step only counts its runs.
class PrefsFixture : public TestHome {
protected:
    void SetUp() override;
    void TearDown() override;

    // A library folder under $HOME and its entry in the list, with a row for it
    // (cell 1 "n/a" when missing, cell 3 the password record).
    FolderItem addLibrary(const QString& name, bool found = true, const QString& passwordRecord = {});
    // Opens the sheet as the Preferences menu item does, without showing it.
    void load();
    // Names 127.0.0.1 and the port as SVVersionHost of the program's own bundle, which
    // TearDown forgets.
    void pointVersionHostAt(int port);
    // Makes a shown window the active one. The offscreen platform activates a window
    // only once; a window shown again is made active (and the one before inactive)
    // as a window system would.
    static void activate(QWidget* window);

    class PrefsWindow* sheet = nullptr;
    FolderItem listFolder;
    int savedStepRuns = 0;
};

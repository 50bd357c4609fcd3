#pragma once

#include "QtPrinters.h"
#include "TestHome.h"
#include "framework/FolderItem.h"
#include "library/LibraryRegistration.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <utility>

// A private $HOME with a list folder, a Pictures folder and the usual creator codes.
// Libraries are folders; their entries are symbolic links in the list folder.
class RegistrationFixture : public TestHome {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the library folder (relative to $HOME) and, when entry is given, its entry.
    FolderItem library(const QString& relative, const QString& entry = {}) const;
    LibraryRegistration registration(const QStringList& rows) const { return {listFolder, rows}; }
    // The library folder ~/Pictures/Bad\xFF\xFEName (its name's bytes are not UTF-8)
    // with the entry of this name; both go again at TearDown, which the temporary
    // home's own clean-up cannot do.
    FolderItem badByteLibrary(const QString& entry);
    // Every file of each domain and of the list folder, by path, as bytes.
    QMap<QString, QByteArray> domainsAndCopies() const;

    // The domain's file in ~/Library/Preferences.
    QString domainFile(const QString& domain) const;
    // Each (file, key)'s value as python3's plistlib reads it, in compact JSON; ""
    // when absent. One python run answers them all.
    static QStringList plistlib(const QList<std::pair<QString, QString>>& lookups);
    static QString plistlib(const QString& file, const QString& key) { return plistlib({{file, key}}).value(0); }
    // A copy of the file as it is now, to be read by plistlib later.
    QString snapshot(const QString& file);
    // The compact JSON plistlib prints for this value.
    static QString json(const QVariant& value);

    FolderItem listFolder;

private:
    int m_snapshots = 0;
    QByteArray m_badFolder;
    QString m_badEntry;
};

// The same with a fresh main window whose list rows the test fills, and message
// boxes recorded instead of shown.
class LibraryWindowFixture : public RegistrationFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Library rows with these entry names (the other cells as a refresh writes them).
    void addRows(const QStringList& names);

    class ListWindow* window = nullptr;
    QStringList messages;

private:
    std::function<void(const QString&)> m_oldHook;
};

// Takes the folders the desktop would open (revealing an item falls back to that).
class FolderCatcher : public QObject {
    Q_OBJECT
public:
    FolderCatcher();
    ~FolderCatcher() override;
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.append(url); }
};

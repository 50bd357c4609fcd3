/*
 * Sets up a test home with a list folder, a Pictures folder and fixed creator codes, and helpers
 * that make library folders whose entries are symbolic links in the list folder. Tests inspect the
 * preference files through python3's plistlib, and the json helper produces text to compare
 * against plistlib's output. LibraryWindowFixture adds a freshly built window whose message boxes
 * are recorded rather than shown, restoring the previous hook afterwards. FolderCatcher redirects
 * file URLs that the desktop would open into a list.
 */
#include "RegistrationFixture.h"

#include "Python.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "framework/FileName.h"
#include "framework/KeyState.h"
#include "framework/MessageBox.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

using namespace MainModule;

void RegistrationFixture::SetUp()
{
    TestHome::SetUp();
    iPhotoCreatorCode = "iPho";
    iMovieCreatorCode = "spls";
    iDVDCreatorCode = "iDVD";
    iWebCreatorCode = "iweb";
    apertureCreatorCode = "fstp";
    saveIPhotoPrefs = false;
    makeDir("Pictures");
    listFolder = FolderItem(makeDir("Library/Preferences/Shelvana/SVList"));
    App()->ListFolder = listFolder;
}

void RegistrationFixture::TearDown()
{
    // The link is removed first because rmdir only removes an empty folder. m_badFolder is set
    // only by badByteLibrary.
    if (!m_badFolder.isEmpty()) {
        QFile::remove(m_badEntry);
        ::rmdir(m_badFolder.constData());
    }
    App()->ListFolder = FolderItem();
    saveIPhotoPrefs = false;
    TestHome::TearDown();
}

FolderItem RegistrationFixture::library(const QString& relative, const QString& entry) const
{
    const QString folder = makeDir(relative);
    // QFile::link fails without a report if the entry name already exists.
    if (!entry.isEmpty())
        QFile::link(folder, listFolder.child(entry).posixPath());
    return FolderItem(folder);
}

FolderItem RegistrationFixture::badByteLibrary(const QString& entry)
{
    // The folder and link are made from raw bytes with mkdir and symlink, because a QString path
    // would be re-encoded on the way to the file system.
    m_badFolder = QFile::encodeName(home()) + "/Pictures/Bad\xFF\xFEName";
    m_badEntry = listFolder.child(entry).posixPath();
    EXPECT_EQ(::mkdir(m_badFolder.constData(), 0700), 0);
    EXPECT_EQ(::symlink(m_badFolder.constData(), QFile::encodeName(m_badEntry).constData()), 0);
    return FolderItem(FileName::decode(m_badFolder));
}

QMap<QString, QByteArray> RegistrationFixture::domainsAndCopies() const
{
    QMap<QString, QByteArray> files;
    for (const QString& folder : {home() + "/Library/Preferences", listFolder.posixPath()}) {
        // Hidden plist files are included, and each file is keyed by its full path.
        for (const QString& name : QDir(folder).entryList({"*.plist"}, QDir::Files | QDir::Hidden))
            files.insert(folder + "/" + name, contentsOf(folder + "/" + name));
    }
    return files;
}

QString RegistrationFixture::domainFile(const QString& domain) const
{
    return home() + "/Library/Preferences/" + domain + ".plist";
}

QStringList RegistrationFixture::plistlib(const QList<std::pair<QString, QString>>& lookups)
{
    QStringList arguments{QStringLiteral("-c"),
                          QStringLiteral(
                              "import json,plistlib,sys\n"
                              "a=sys.argv[1:]\n"
                              "for f,k in zip(a[0::2],a[1::2]):\n"
                              "    d=plistlib.load(open(f,'rb'))\n"
                              "    print(json.dumps(d[k],ensure_ascii=False,separators=(',',':'),default=str)"
                              " if k in d else '')")};
    // The script reads arguments in file, key pairs and prints one line per pair, with an empty
    // line for a missing key. Because the output ends with a newline, the split leaves a trailing
    // empty element: two lookups give {"a","b",""}.
    for (const auto& [file, key] : lookups)
        arguments << file << key;
    QProcess python;
    python.start(python3(), arguments);
    python.waitForFinished();
    return QString::fromUtf8(python.readAllStandardOutput()).split(u'\n');
}

QString RegistrationFixture::snapshot(const QString& file)
{
    // The counter is incremented before use, so the first copy is snapshots/1.plist. Distinct
    // names keep QFile::copy from failing on an existing destination.
    const QString copy = makeDir("snapshots") + QStringLiteral("/%1.plist").arg(++m_snapshots);
    QFile::copy(file, copy);
    return copy;
}

QString RegistrationFixture::json(const QVariant& value)
{
    // The value is wrapped in an array because a JSON document needs an array or object at the
    // top, and the brackets are then cut off: 5 becomes "[5]" and then "5".
    const QByteArray wrapped = QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

void LibraryWindowFixture::SetUp()
{
    RegistrationFixture::SetUp();
    // Deletes whatever window ListWindow() answers, asks again, and empties the rows, so every
    // test starts from an empty list.
    delete ListWindow();
    window = ListWindow();
    window->LibraryList()->DeleteAllRows();
    // setHook returns the previous hook, which TearDown puts back.
    m_oldHook = MessageBox::setHook([this](const QString& text) { messages << text; });
}

void LibraryWindowFixture::TearDown()
{
    MessageBox::setHook(m_oldHook);
    // The faked modifier keys are cleared so a later test does not see this test's keys.
    KeyState::setFake(std::nullopt);
    delete window;
    RegistrationFixture::TearDown();
}

void LibraryWindowFixture::addRows(const QStringList& names)
{
    // Each row gets seven cells, with fixed values after the name.
    for (const QString& name : names)
        window->LibraryList()->AddRow(QStringList{name, "3/14/09", "2", {}, "false", {}, {}});
}

FolderCatcher::FolderCatcher()
{
    // The handler is found by the slot's name; the destructor removes it so that later file URLs
    // are not sent to a deleted object.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
}

FolderCatcher::~FolderCatcher()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

/*
 * Sets up each search test with a fresh home and a RecordingLibraryList installed as the search
 * list. It also counts beeps, records message-box texts and opens a new search window, and
 * TearDown undoes each of these. The helpers build libraries as folders holding an AlbumData.xml,
 * fill the window's location list through the shared searchList setting, run a search until it is
 * idle, and read a list box's cells column by column.
 */
#include "SearchFixture.h"

#include "core/MainModulePrefs.h"
#include "framework/Beep.h"
#include "framework/MessageBox.h"
#include "mainwindow/ListBox3.h"
#include "search/LibSearchWindow.h"

#include <QDir>
#include <QFile>
#include <QPushButton>

#include <filesystem>
#include <fstream>

void SearchFixture::SetUp()
{
    TestHome::SetUp();
    auto recording = std::make_unique<RecordingLibraryList>();
    // The fixture keeps a plain pointer to the recording list, whose ownership moves into
    // setInstance on the next line.
    library = recording.get();
    SearchLibraryList::setInstance(std::move(recording));
    Beep::setHook([this] { ++beeps; });
    MessageBox::setHook([this](const QString& text) { messages.append(text); });
    // Cleared before the window is made, so the window starts with no locations listed; TearDown
    // clears it again for the next test.
    MainModule::searchList.clear();
    window = LibSearchWindow();
}

void SearchFixture::TearDown()
{
    // These paths are raw bytes that need not be UTF-8, so they are removed through
    // std::filesystem on the bytes themselves.
    for (const QByteArray& folder : rawFolders)
        std::filesystem::remove_all(folder.toStdString());
    delete window;
    SearchLibraryList::setInstance(nullptr);
    Beep::setHook({});
    MessageBox::setHook({});
    MainModule::searchList.clear();
    TestHome::TearDown();
}

namespace {
// The smallest property list that names an application version, which makeLibrary and
// makeRawFolder use to turn a folder into a library.
QByteArray albumDataXml(const QString& version)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>Application Version</key><string>"
         + version.toUtf8() + "</string></dict></plist>\n";
}
} // namespace

QString SearchFixture::makeLibrary(const QString& relative, const QString& version)
{
    return QFileInfo(writeFile(relative + "/AlbumData.xml", albumDataXml(version))).path();
}

QByteArray SearchFixture::makeRawFolder(const QByteArray& topFolder, const QByteArray& below, bool albumData)
{
    const QByteArray top = QFile::encodeName(home()) + '/' + topFolder;
    rawFolders.append(top);
    // An empty `below` makes the top folder itself the library or plain folder, while the whole
    // top folder is still what TearDown removes.
    const QByteArray folder = below.isEmpty() ? top : top + '/' + below;
    std::filesystem::create_directories(folder.toStdString());
    if (albumData)
        std::ofstream((folder + "/AlbumData.xml").toStdString()) << albumDataXml("8.0.1").toStdString();
    return folder;
}

void SearchFixture::settle(int ms)
{
    letEventsRunFor(ms);
}

class LibSearchWindow* SearchFixture::windowWith(const QStringList& locations, const QList<int>& ticked)
{
    // Locations travel as one ':'-joined string, for example {"/a", "/b"} gives "/a:/b", which
    // loadSearchList then reads back into rows.
    MainModule::searchList = locations.join(':');
    window->loadSearchList();
    for (int row : ticked)
        window->setTicked(row, true);
    window->updateButtons();
    return window;
}

void SearchFixture::searchAndWait()
{
    window->SearchPB_Action();
    ASSERT_TRUE(waitUntil([this] { return !window->isSearching(); }));
}

QStringList SearchFixture::column(int list, int column) const
{
    const ListBox3* box = list == 0 ? window->SearchListLB : window->ResultsLB;
    QStringList cells;
    for (int row = 0; row < box->ListCount(); ++row)
        cells.append(box->Cell(row, column));
    return cells;
}

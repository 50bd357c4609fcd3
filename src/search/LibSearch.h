#pragma once

#include "framework/BackgroundThreads.h"
#include "framework/ChildProcess.h"
#include "search/FindOutput.h"
#include "search/SearchLibraryList.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

// A library the search found.
struct FoundLibrary {
    QString folder;
    bool inList = false; // an entry of the main list leads to the folder
};

// The search of one location at a time: find runs in the background and every
// AlbumData.xml it prints names a candidate folder, which the judge decides on a
// worker thread (one at a time, in output order); the worker also tells whether the
// main list holds each library. Where the system starts no worker, the main thread
// judges one folder between two turns of its event loop. Accepted folders reach the
// main thread in batches (posted), and completed follows the last batch of the
// location.
//
// Close() ends the location at once: find is killed without waiting, and batches
// still being judged are dropped by their generation number.
class LibSearch : public QObject {
    Q_OBJECT
public:
    using Judge = std::function<bool(const QString& folder)>;
    // The main list, taken on the main thread when a batch is posted and resolved
    // on the worker; a location resolves it again only when its rows change.
    using ListedFolders = std::function<SearchLibraryList::Snapshot()>;

    explicit LibSearch(QObject* parent = nullptr);
    ~LibSearch() override;

    int returnedLines = 0;  // paths examined by the last post
    int foundLibraries = 0; // libraries accepted in the location being searched

    void setJudge(Judge judge) { m_judge = std::move(judge); }
    void setListedFolders(ListedFolders listed) { m_listed = std::move(listed); }
    // Resets the counters and drops what a closed location left behind.
    void init();
    // Searches one location: its path must be absolute (the caller checks).
    void Execute(const QString& location);
    void Close();
    bool isSearching() const { return m_searching; }
    // Whether find did not run to its end in the last location searched (it or stdbuf
    // could not be started or run it, or a signal ended it): what the location holds is
    // not known whole.
    bool findFailed() const { return m_findFailed; }

    // find with the arguments a location is searched with.
    static QString findProgram();
    static QStringList findArguments(const QString& location);
    // The program and arguments the search runs: find, with its output unbuffered
    // (through stdbuf when there is one) so that results stream while it walks.
    static QStringList command(const QString& location);

signals:
    // One post's libraries, in the order find printed them (possibly none).
    void posted(const QList<FoundLibrary>& libraries);
    void completed();

private:
    void Event_DataAvailable(const QByteArray& output);
    void Event_Completed(int exitCode);
    void postData(QList<QByteArray> paths);
    void deliver(quint64 generation, const QList<FoundLibrary>& libraries);
    void completeWhenJudged();

    ChildProcess m_find;
    FindOutput m_output;
    BackgroundThreads m_judges{1};
    Judge m_judge;
    ListedFolders m_listed;
    struct Listed;
    std::shared_ptr<Listed> m_lastListed; // of the location being searched
    // The generation of the location being searched; the worker stops judging a
    // batch of an older one.
    std::shared_ptr<std::atomic<quint64>> m_generation = std::make_shared<std::atomic<quint64>>(0);
    int m_pendingPosts = 0;
    bool m_searching = false;
    bool m_findEnded = false;
    bool m_findFailed = false;
    // stdbuf ends 125 when it fails itself, 126 when find cannot be run and 127 when
    // there is no find; find's own codes are 0 and 1.
    static constexpr int stdbufOwnFailure = 125;
    bool m_throughStdbuf = false;
};

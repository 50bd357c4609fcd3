/*
 * Runs find over one location and turns each AlbumData.xml path it prints into a judged library
 * folder. FindOutput splits each output piece into paths. Each piece's paths are judged as one
 * batch on the worker with a snapshot of the main list, and a QFutureWatcher brings the results
 * back to deliver, which emits posted. Close bumps a shared generation counter, so the worker
 * skips the remaining paths of an abandoned location and deliver drops its batches.
 * completeWhenJudged emits completed once find has ended and no batch is still pending.
 */
#include "search/LibSearch.h"

#include "framework/FileName.h"
#include "search/SearchCandidate.h"

#include <QFutureWatcher>
#include <QStandardPaths>

#include <optional>

// The judge defaults to SearchCandidate::isLibrary until setJudge replaces it.
LibSearch::LibSearch(QObject* parent) : QObject(parent), m_judge(SearchCandidate::isLibrary)
{
    connect(&m_find, &ChildProcess::outputReady, this, &LibSearch::Event_DataAvailable);
    connect(&m_find, &ChildProcess::finished, this, &LibSearch::Event_Completed);
}

LibSearch::~LibSearch()
{
    Close();
}

QString LibSearch::findProgram()
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("find"));
    // Where find is not on PATH, /usr/bin/find is tried.
    return found.isEmpty() ? QStringLiteral("/usr/bin/find") : found;
}

// -H follows the location itself when it is a link; links below it are not followed.
QStringList LibSearch::findArguments(const QString& location)
{
    return {QStringLiteral("-H"), location, QStringLiteral("-name"), QStringLiteral("AlbumData.xml"),
            QStringLiteral("-print0")};
}

QStringList LibSearch::command(const QString& location)
{
    QStringList command{findProgram()};
    const QString stdbuf = QStandardPaths::findExecutable(QStringLiteral("stdbuf"));
    if (!stdbuf.isEmpty())
        command = QStringList{stdbuf, QStringLiteral("-o0")} + command;
    return command + findArguments(location);
}

void LibSearch::init()
{
    returnedLines = 0;
    foundLibraries = 0;
    Close();
}

void LibSearch::Execute(const QString& location)
{
    Close();
    m_searching = true;
    m_findEnded = false;
    m_findFailed = false;
    const QStringList program = command(location);
    // Tells Event_Completed whether exit codes 125 and up are stdbuf's own.
    m_throughStdbuf = program.first() != findProgram();
    m_find.start(program.first(), program.mid(1));
}

void LibSearch::Close()
{
    // Bumping the generation makes the worker return nothing for the rest of an old batch and
    // makes deliver drop its results.
    ++*m_generation;
    // The next location takes a fresh snapshot of the main list.
    m_lastListed.reset();
    m_find.kill();
    // Drops a partial path left by the killed find, so it cannot prefix the next location's first
    // path.
    m_output.reset();
    // Stale batches never reach the decrement in deliver, so their count is cleared here.
    m_pendingPosts = 0;
    m_searching = false;
    m_findEnded = false;
}

void LibSearch::Event_DataAvailable(const QByteArray& output)
{
    postData(m_output.take(output));
}

void LibSearch::Event_Completed(int exitCode)
{
    // The last path and its batch are posted before m_findEnded is set, so m_pendingPosts already
    // counts that batch when completeWhenJudged checks.
    postData(m_output.finish());
    m_findEnded = true;
    // Negative codes count as failure; through stdbuf, 127 (no find) fails, while find's own 1
    // does not.
    m_findFailed = exitCode < 0 || (m_throughStdbuf && exitCode >= stdbufOwnFailure);
    completeWhenJudged();
}

// A snapshot of the main list and, once the worker has needed them, its folders.
// Only the one thread that judges (the worker, or the main thread where none started)
// reads and fills `folders`.
struct LibSearch::Listed {
    SearchLibraryList::Snapshot snapshot;
    std::optional<QStringList> folders;

    const QStringList& resolved()
    {
        // Resolved once, on first need; a snapshot without a folders function resolves to an empty
        // list.
        if (!folders)
            folders = snapshot.folders ? snapshot.folders() : QStringList();
        return *folders;
    }
};

namespace {

// The library one found path names, and whether the main list holds it; none (no
// folder) where the path names none or the location's generation moved on.
FoundLibrary judged(const QByteArray& path, const LibSearch::Judge& judge,
                    const std::function<const QStringList&()>& listedFolders, const std::atomic<quint64>& current,
                    quint64 generation)
{
    // A path of an older generation is skipped without decoding or judging it.
    if (current != generation)
        return {};
    const QString folder = SearchCandidate::folderOf(FileName::decode(path));
    if (folder.isEmpty() || !judge(folder))
        return {};
    return {folder, listedFolders().contains(folder)};
}

} // namespace

void LibSearch::postData(QList<QByteArray> paths)
{
    // Set even for an empty post, so it counts zero then.
    returnedLines = int(paths.size());
    if (paths.isEmpty())
        return;
    // Counted before the asynchronous judging starts, so completed cannot fire between here and
    // delivery.
    ++m_pendingPosts;
    const quint64 generation = *m_generation;
    auto* watcher = new QFutureWatcher<FoundLibrary>(this);
    connect(watcher, &QFutureWatcher<FoundLibrary>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        QList<FoundLibrary> libraries = watcher->future().results();
        // Paths that named no accepted library come back with an empty folder and are removed.
        libraries.removeIf([](const FoundLibrary& library) { return library.folder.isEmpty(); });
        deliver(generation, libraries);
    });
    SearchLibraryList::Snapshot now = m_listed ? m_listed() : SearchLibraryList::Snapshot();
    // A new Listed is made only when the rows differ, so the worker reuses folders already
    // resolved for the location.
    if (!m_lastListed || m_lastListed->snapshot.rows != now.rows)
        m_lastListed = std::make_shared<Listed>(Listed{std::move(now), std::nullopt});
    // The lambda copies the Listed pointer and the generation counter, keeping both alive until
    // the batch ends even after Close resets m_lastListed.
    watcher->setFuture(m_judges.mapped(std::move(paths), [judge = m_judge, listed = m_lastListed,
                                                          current = m_generation, generation](const QByteArray& path) {
        return judged(
            path, judge, [&listed]() -> const QStringList& { return listed->resolved(); }, *current, generation);
    }));
}

void LibSearch::deliver(quint64 generation, const QList<FoundLibrary>& libraries)
{
    // A batch of an abandoned location is dropped without touching the counters or emitting.
    if (generation != *m_generation)
        return;
    --m_pendingPosts;
    foundLibraries += int(libraries.size());
    emit posted(libraries);
    completeWhenJudged();
}

void LibSearch::completeWhenJudged()
{
    // completed needs find's end, no batch still pending and a search still running; clearing
    // m_searching makes it fire only once per location.
    if (!m_findEnded || m_pendingPosts > 0 || !m_searching)
        return;
    m_searching = false;
    emit completed();
}

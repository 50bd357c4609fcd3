/*
 * Answers named script calls with fixed native operations: a quit request to the processes of a
 * creator code, or a folder chooser. instance() hands out the runner set through setInstance, or
 * else one function-local SystemScriptRunner that lives for the whole process.
 */
#include "platform/ScriptRunner.h"

#include "framework/PromptedFileDialog.h"
#include "platform/ProcessList.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QUrl>

namespace {

// Null means instance() answers the system runner; the pointer is never owned or deleted here.
ScriptRunner* replacement = nullptr;

// The system's folder chooser (it offers to make a new folder), with the prompt
// inside it; "" when cancelled.
QString chooseFolder(const QString& prompt)
{
    PromptedFileDialog window(QStringLiteral("Choose a Folder"), prompt, QApplication::activeWindow());
    QFileDialog* files = window.files();
    files->setFileMode(QFileDialog::Directory);
    files->setOption(QFileDialog::ShowDirsOnly);
    files->setDirectory(QDir::homePath());
    return window.chosen();
}

QString folderUrl(const QString& path)
{
    if (path.isEmpty())
        return {};
    QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

} // namespace

ScriptRunner& ScriptRunner::instance()
{
    static SystemScriptRunner system;
    return replacement ? *replacement : system;
}

void ScriptRunner::setInstance(ScriptRunner* runner)
{
    replacement = runner;
}

std::optional<QString> SystemScriptRunner::run(const QString& script, const QVariantList& values)
{
    const QString first = values.value(0).toString();
    if (script == QLatin1String("ASQuitApp")) {
        // An empty creator code asks nothing and answers "false".
        const bool asked = !first.isEmpty() && ProcessList::requestQuit(ProcessList::processesOfCreator(first));
        return asked ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (script == QLatin1String("ASchooseFolder"))
        return chooseFolder(first);
    if (script == QLatin1String("ASchooseFolderURL"))
        return folderUrl(chooseFolder(first));
    // Any other name fails, the SelectDeAlbum scripts included.
    return std::nullopt;
}

/*
 * Turns command-line arguments into absolute, cleaned paths, reading each argument by its bytes; a
 * relative argument is joined to the current folder, or dropped with a warning when that folder is
 * unknown.
 */
#include "app/CommandLineItems.h"

#include "framework/FileName.h"

#include <QDir>

#include <cstdlib>
#include <unistd.h>

namespace {

QString currentFolder()
{
    char* folder = ::getcwd(nullptr, 0);
    const QString path = folder ? FileName::decode(folder) : QString();
    std::free(folder);
    return path;
}

} // namespace

QStringList CommandLineItems::paths(int count, const char* const* arguments)
{
    QStringList paths;
    QString folder;
    for (int i = 0; i < count; ++i) {
        QString path = FileName::decode(arguments[i]);
        if (!path.startsWith(u'/')) {
            // The folder is only looked up when a relative argument needs it, and once it is known
            // it is not asked for again.
            if (folder.isNull())
                folder = currentFolder();
            if (folder.isEmpty()) {
                qWarning("\"%s\" is not opened: the current folder is unknown", qUtf8Printable(FileName::shown(path)));
                continue;
            }
            path = folder + u'/' + path;
        }
        paths << QDir::cleanPath(path);
    }
    return paths;
}

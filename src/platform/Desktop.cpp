/*
 * Reveals files and opens folders and web or mail addresses through the desktop. revealItem asks a
 * file manager over the session D-Bus to show the item, and falls back to opening its folder.
 * openFolder opens folders and reveals anything else. openAddress opens only http, https and
 * mailto addresses.
 */
#include "platform/Desktop.h"

#include "framework/FileCalls.h"
#include "framework/FileName.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QUrl>

namespace Desktop {

namespace {

// The file URL of a path by its own bytes, so that a byte that is not UTF-8 stays
// that byte for the file manager.
QUrl fileUrl(const QString& path)
{
    return QUrl::fromEncoded("file://" + FileName::encode(path).toPercentEncoding("/"));
}

} // namespace

bool revealItem(const QString& path)
{
    if (path.isEmpty())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
                                                           QStringLiteral("/org/freedesktop/FileManager1"),
                                                           QStringLiteral("org.freedesktop.FileManager1"),
                                                           QStringLiteral("ShowItems"));
        // ShowItems takes a list of URIs and a startup id, which is left empty here.
        call << QStringList{fileUrl(path).toString(QUrl::FullyEncoded)} << QString();
        // The call blocks for up to five seconds. An error reply, a timeout or no bus falls
        // through to opening the folder.
        if (bus.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage)
            return true;
    }
    return QDesktopServices::openUrl(fileUrl(FileCalls::folderOf(path)));
}

bool openFolder(const QString& path)
{
    // A missing path, a file or anything else that is not a folder is revealed instead.
    if (FileCalls::targetKindOf(path) != FileCalls::Kind::Folder)
        return revealItem(path);
    return QDesktopServices::openUrl(fileUrl(path));
}

bool openAddress(const QString& address)
{
    // Strict parsing makes a malformed address invalid, so it is refused before the scheme check
    // matters.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool allowed = scheme == QLatin1String("http") || scheme == QLatin1String("https")
                      || scheme == QLatin1String("mailto");
    return url.isValid() && allowed && QDesktopServices::openUrl(url);
}

}

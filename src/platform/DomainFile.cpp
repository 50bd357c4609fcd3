/*
 * Turns a preference domain into its property-list file and reads it. pathOf maps a bare name or
 * an absolute path to a .plist path, bytesOf reads that file, and valuesOf parses the bytes into a
 * dictionary. A missing file gives empty bytes, and empty bytes give an empty map, so a domain
 * with no file reads as one that holds no values.
 */
#include "platform/DomainFile.h"

#include "framework/RegularFile.h"

#include <QDir>

namespace DomainFile {

namespace {

// A bare name is joined under the preferences folder as one file name, so an empty name, ".",
// "..", a slash or a NUL would name another place or no file at all.
bool isValidDomainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

// An absolute path names the property list at that path plus ".plist"; a path that
// climbs out through ".." could name anything, so it names none.
bool isValidDomainPath(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('/')) && !path.contains(QChar(0))
        && !path.split(QLatin1Char('/')).contains(QLatin1String(".."));
}

QString fileOf(const QString& applicationID)
{
    if (applicationID.startsWith(QLatin1Char('/')))
        return isValidDomainPath(applicationID) ? applicationID + QStringLiteral(".plist") : QString();
    if (!isValidDomainName(applicationID))
        return {};
    return QDir::homePath() + QStringLiteral("/Library/Preferences/") + applicationID + QStringLiteral(".plist");
}

} // namespace

QString pathOf(const QString& applicationID, QString* why)
{
    const QString file = fileOf(applicationID);
    if (file.isEmpty() && why)
        *why = QStringLiteral("%1 names no preferences file").arg(applicationID);
    return file;
}

std::optional<QByteArray> bytesOf(const QString& path, QString* why)
{
    RegularFile file(path, RegularFile::Links::Follow);
    if (file.isMissing())
        return QByteArray();
    std::optional<QByteArray> bytes = file.readAll(PropertyList::largestFile);
    if (!bytes && why)
        *why = file.lastError();
    return bytes;
}

std::optional<QVariantMap> valuesOf(const QByteArray& bytes, PropertyList::Format* format, QString* why)
{
    // Empty bytes stand for a missing file, so they read as no values rather than as a parse
    // failure.
    if (bytes.isEmpty())
        return QVariantMap();
    const QVariant root = PropertyList::parse(bytes, format);
    if (root.typeId() != QMetaType::QVariantMap) {
        if (why)
            *why = QStringLiteral("the file holds no readable property list");
        return std::nullopt;
    }
    return root.toMap();
}

}

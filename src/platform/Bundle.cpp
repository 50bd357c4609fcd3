#include "platform/Bundle.h"

#include "framework/FileCalls.h"
#include "framework/RegularFile.h"
#include "platform/ProcessList.h"
#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <functional>
#include <iterator>

namespace Bundle {
namespace {

QString ownBundleOverride;

// "APPL" and a creator code; a larger file is no PkgInfo.
constexpr qint64 largestPkgInfo = 4096;

QString contents(const QString& bundle, const QString& relative)
{
    return bundle + QStringLiteral("/Contents/") + relative;
}

// A text value of one of the bundle's property lists; "" when it has none.
QString plistString(const QString& bundle, const QString& plist, const QString& key)
{
    const QVariant value = PropertyList::readFile(contents(bundle, plist)).toMap().value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString infoString(const QString& bundle, const QString& key)
{
    return plistString(bundle, QStringLiteral("Info.plist"), key);
}

bool isBundle(const QString& path)
{
    return path.endsWith(QLatin1String(".app"), Qt::CaseInsensitive);
}

// The folders in a folder that are not hidden, links to folders included, in name order.
QStringList foldersIn(const QString& folder)
{
    QStringList found;
    for (const QString& name : FileCalls::names(folder)) {
        const QString path = folder + u'/' + name;
        if (!name.startsWith(u'.') && FileCalls::targetKindOf(path) == FileCalls::Kind::Folder)
            found.append(path);
    }
    return found;
}

// The bundles directly in a folder and in its subfolders (one level), in name order.
QStringList bundlesIn(const QString& folder)
{
    const QStringList entries = foldersIn(folder);
    QStringList found;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(found), isBundle);
    for (const QString& entry : entries) {
        if (isBundle(entry))
            continue;
        const QStringList inner = foldersIn(entry);
        std::copy_if(inner.begin(), inner.end(), std::back_inserter(found), isBundle);
    }
    return found;
}

QString findFirst(const std::function<bool(const QString&)>& matches)
{
    const QString own = ownBundle();
    if (!own.isEmpty() && matches(own))
        return own;
    for (const QString& folder : searchFolders()) {
        for (const QString& bundle : bundlesIn(folder)) {
            if (bundle != own && matches(bundle)) // the own bundle was tried first
                return bundle;
        }
    }
    return {};
}

} // namespace

QString creatorCode(const QString& bundle)
{
    const std::optional<QByteArray> bytes = RegularFile::read(contents(bundle, QStringLiteral("PkgInfo")),
                                                              largestPkgInfo, RegularFile::Links::Follow);
    if (!bytes)
        return {};
    const QString line = QString::fromLatin1(*bytes).section(QLatin1Char('\n'), 0, 0).section(QLatin1Char('\r'), 0, 0);
    if (!line.startsWith(QLatin1String("APPL"), Qt::CaseInsensitive))
        return {};
    return line.right(4);
}

QString identifier(const QString& bundle)
{
    return infoString(bundle, QStringLiteral("CFBundleIdentifier"));
}

QString shortVersion(const QString& bundle)
{
    return infoString(bundle, QStringLiteral("CFBundleShortVersionString"));
}

QString buildVersion(const QString& bundle)
{
    return infoString(bundle, QStringLiteral("CFBundleVersion"));
}

QString versionPlistShortVersion(const QString& bundle)
{
    return plistString(bundle, QStringLiteral("version.plist"), QStringLiteral("CFBundleShortVersionString"));
}

QString executable(const QString& bundle)
{
    const QString name = infoString(bundle, QStringLiteral("CFBundleExecutable"));
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        return {};
    const QString path = contents(bundle, QStringLiteral("MacOS/")) + name;
    return FileCalls::targetKindOf(path) == FileCalls::Kind::File ? path : QString();
}

QString displayName(const QString& bundle)
{
    QString name = FileCalls::nameOf(bundle);
    if (name.endsWith(QLatin1String(".app"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

QString bundleOfExecutable(const QString& executablePath)
{
    const QString marker = QStringLiteral("/Contents/MacOS/");
    const QString path = QDir::cleanPath(executablePath);
    const qsizetype at = path.lastIndexOf(marker);
    if (at <= 0 || path.indexOf(QLatin1Char('/'), at + marker.size()) >= 0 || at + marker.size() >= path.size())
        return {};
    const QString bundle = path.left(at);
    return bundle.endsWith(QLatin1String(".app"), Qt::CaseInsensitive) ? bundle : QString();
}

QString ownBundle()
{
    if (!ownBundleOverride.isEmpty())
        return ownBundleOverride;
    return bundleOfExecutable(QCoreApplication::applicationFilePath());
}

void setOwnBundle(const QString& bundle)
{
    ownBundleOverride = bundle;
}

QStringList searchFolders()
{
    QStringList folders;
    const QString own = ownBundle();
    if (!own.isEmpty()) {
        folders << contents(own, QStringLiteral("Resources"));
        folders << FileCalls::folderOf(own);
    }
    folders << QDir::homePath() + QStringLiteral("/Applications");
    folders << QStringLiteral("/Applications");
    return folders;
}

QString findByCreator(const QString& code)
{
    if (code.isEmpty())
        return {};
    return findFirst(
        [&](const QString& bundle) { return creatorCode(bundle).compare(code, Qt::CaseInsensitive) == 0; });
}

QString findByIdentifier(const QString& wanted)
{
    if (wanted.isEmpty())
        return {};
    return findFirst([&](const QString& bundle) { return identifier(bundle) == wanted; });
}

bool launch(const QString& bundle, const QStringList& documents, bool activate, QString* why)
{
    if (documents.isEmpty() && ProcessList::isBundleRunning(bundle)) {
        if (activate)
            ProcessList::bringToFront(bundle);
        return true;
    }
    const QString program = executable(bundle);
    if (program.isEmpty()) {
        if (why)
            *why = QStringLiteral("its bundle holds no program to start");
        return false;
    }
    return ProcessList::startDetached(program, documents, why);
}

}

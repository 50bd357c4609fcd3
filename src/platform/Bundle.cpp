#include "platform/Bundle.h"

#include "platform/ProcessList.h"
#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <functional>

namespace Bundle {
namespace {

QString ownBundleOverride;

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

bool isBundle(const QFileInfo& info)
{
    return info.isDir() && info.fileName().endsWith(QLatin1String(".app"), Qt::CaseInsensitive);
}

// The bundles directly in a folder and in its subfolders (one level), in name order.
QStringList bundlesIn(const QString& folder)
{
    QStringList found;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (isBundle(entry))
            found.append(entry.absoluteFilePath());
    }
    for (const QFileInfo& entry : entries) {
        if (isBundle(entry))
            continue;
        const QFileInfoList inner = QDir(entry.absoluteFilePath())
                                        .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& candidate : inner) {
            if (isBundle(candidate))
                found.append(candidate.absoluteFilePath());
        }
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
            if (matches(bundle))
                return bundle;
        }
    }
    return {};
}

} // namespace

QString creatorCode(const QString& bundle)
{
    QFile file(contents(bundle, QStringLiteral("PkgInfo")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString line = QString::fromLatin1(file.readLine(256)).section(QLatin1Char('\n'), 0, 0)
                             .section(QLatin1Char('\r'), 0, 0);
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
    return plistString(bundle, QStringLiteral("version.plist"),
                       QStringLiteral("CFBundleShortVersionString"));
}

QString executable(const QString& bundle)
{
    const QString name = infoString(bundle, QStringLiteral("CFBundleExecutable"));
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String("..")
        || name == QLatin1String("."))
        return {};
    const QString path = contents(bundle, QStringLiteral("MacOS/")) + name;
    return QFileInfo(path).isFile() ? path : QString();
}

QString displayName(const QString& bundle)
{
    QString name = QFileInfo(bundle).fileName();
    if (name.endsWith(QLatin1String(".app"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

QString bundleOfExecutable(const QString& executablePath)
{
    const QString marker = QStringLiteral("/Contents/MacOS/");
    const QString path = QDir::cleanPath(executablePath);
    const qsizetype at = path.lastIndexOf(marker);
    if (at <= 0 || path.indexOf(QLatin1Char('/'), at + marker.size()) >= 0
        || at + marker.size() >= path.size())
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
        folders << QFileInfo(own).absolutePath();
    }
    folders << QDir::homePath() + QStringLiteral("/Applications");
    folders << QStringLiteral("/Applications");
    return folders;
}

QString findByCreator(const QString& code)
{
    if (code.isEmpty())
        return {};
    return findFirst([&](const QString& bundle) {
        return creatorCode(bundle).compare(code, Qt::CaseInsensitive) == 0;
    });
}

QString findByIdentifier(const QString& wanted)
{
    if (wanted.isEmpty())
        return {};
    return findFirst([&](const QString& bundle) { return identifier(bundle) == wanted; });
}

bool launch(const QString& bundle, const QStringList& documents, bool activate)
{
    if (documents.isEmpty() && ProcessList::isBundleRunning(bundle)) {
        if (activate)
            ProcessList::bringToFront(bundle);
        return true;
    }
    const QString program = executable(bundle);
    if (program.isEmpty())
        return false;
    // The application gets its own standard channels, as a desktop launch gives it.
    QProcess process;
    process.setProgram(program);
    process.setArguments(documents);
    process.setWorkingDirectory(QDir::homePath());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    ProcessList::forgetReading();
    return process.startDetached();
}

}

#include "platform/Bundle.h"

#include "framework/FileCalls.h"
#include "framework/FileStamp.h"
#include "framework/RegularFile.h"
#include "platform/ProcessList.h"
#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QMutex>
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
QString stringIn(const QVariantMap& plist, const QString& key)
{
    const QVariant value = plist.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QString plistString(const QString& bundle, const QString& plist, const QString& key)
{
    return stringIn(PropertyList::readFile(contents(bundle, plist)).toMap(), key);
}

bool isBundle(const QString& path)
{
    return path.endsWith(QLatin1String(".app"), Qt::CaseInsensitive);
}

// What a reading looked at, each path with its stamp from before the look: the
// folders it listed, the links it followed and the files it read. What it read
// holds while every stamp does, taken at least some seconds after the last change
// it shows (see FileStamp); a path where nothing was stands for itself.
class Trail {
public:
    explicit Trail(qint64 beganNs = 0) : m_beganNs(beganNs) {}

    FileStamp note(const QString& path)
    {
        const FileStamp stamp = FileStamp::of(path);
        m_settled = m_settled && (!stamp.exists() || stamp.isSettled(m_beganNs));
        m_seen.append({path, stamp});
        return stamp;
    }
    bool isSettled() const { return m_settled; }
    bool holds() const
    {
        return std::all_of(m_seen.begin(), m_seen.end(),
                           [](const auto& seen) { return FileStamp::of(seen.first) == seen.second; });
    }

private:
    qint64 m_beganNs;
    bool m_settled = true;
    QList<std::pair<QString, FileStamp>> m_seen;
};

// The look that SameLook holds open: 0 while none is.
struct Looks {
    QMutex lock;
    int open = 0;
    quint64 current = 0;
    quint64 last = 0;
};
Looks looks;

quint64 currentLook()
{
    const QMutexLocker locked(&looks.lock);
    return looks.current;
}

// Readings that searches make again and again, each kept with its trail. The menus
// ask after applications at every update, and the start after six, most of them not
// installed: each search would list every search folder and read every bundle's
// files again. Within a look, a trail checked once is not checked again.
template <class Value>
class KeptReadings {
public:
    Value read(const QString& key, const std::function<Value(Trail& trail)>& reading)
    {
        const quint64 look = currentLook();
        {
            const QMutexLocker locked(&m_lock);
            const auto kept = m_kept.find(key);
            if (kept != m_kept.end() && ((look != 0 && kept->look == look) || kept->trail.holds())) {
                kept->look = look;
                return kept->value;
            }
        }
        Trail trail(FileStamp::clockNs());
        Value value = reading(trail);
        const QMutexLocker locked(&m_lock);
        if (trail.isSettled())
            m_kept.insert(key, {value, std::move(trail), look});
        else
            m_kept.remove(key);
        return value;
    }

private:
    struct Kept {
        Value value;
        Trail trail;
        quint64 look; // the look in which the trail was last seen to hold
    };
    QMutex m_lock;
    QHash<QString, Kept> m_kept;
};

// Info.plist as last read while it is unchanged: the start asks it for its versions
// more than once.
QString infoString(const QString& bundle, const QString& key)
{
    static KeptReadings<QVariantMap> kept;
    const QString file = contents(bundle, QStringLiteral("Info.plist"));
    return stringIn(kept.read(file,
                              [&](Trail& trail) {
                                  trail.note(file);
                                  return PropertyList::readFile(file).toMap();
                              }),
                    key);
}

// The folders in a folder that are not hidden, links to folders included, in name order.
QStringList foldersIn(const QString& folder, Trail& trail)
{
    QStringList found;
    if (!trail.note(folder).isFolder)
        return found;
    for (const FileCalls::Item& item : FileCalls::items(folder, FileCalls::Keep::Nothing)) {
        const QString path = folder + u'/' + item.name;
        if (item.name.startsWith(u'.'))
            continue;
        if (item.kind == FileCalls::Kind::Folder || (item.kind == FileCalls::Kind::Link && trail.note(path).isFolder))
            found.append(path);
    }
    return found;
}

// The bundles directly in a folder and in its subfolders (one level), in name order.
QStringList bundlesIn(const QString& folder)
{
    static KeptReadings<QStringList> kept;
    return kept.read(folder, [&](Trail& trail) {
        const QStringList entries = foldersIn(folder, trail);
        QStringList found;
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(found), isBundle);
        for (const QString& entry : entries) {
            if (isBundle(entry))
                continue;
            const QStringList inner = foldersIn(entry, trail);
            std::copy_if(inner.begin(), inner.end(), std::back_inserter(found), isBundle);
        }
        return found;
    });
}

// A value a search asks of each bundle, read from one file in its Contents folder.
struct BundleValue {
    QString file;
    QString (*read)(const QString& bundle);
};

// The value as the search last read it from the bundle's file while that is unchanged.
QString keptValue(const QString& bundle, const BundleValue& value)
{
    static KeptReadings<QString> kept;
    const QString file = contents(bundle, value.file);
    return kept.read(file, [&](Trail& trail) {
        trail.note(file);
        return value.read(bundle);
    });
}

QString findFirst(const BundleValue& value, const std::function<bool(const QString&)>& matches)
{
    const auto found = [&](const QString& bundle) { return matches(keptValue(bundle, value)); };
    const QString own = ownBundle();
    if (!own.isEmpty() && found(own))
        return own;
    for (const QString& folder : searchFolders()) {
        for (const QString& bundle : bundlesIn(folder)) {
            if (bundle != own && found(bundle)) // the own bundle was tried first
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
    return findFirst({QStringLiteral("PkgInfo"), &creatorCode},
                     [&](const QString& found) { return found.compare(code, Qt::CaseInsensitive) == 0; });
}

QString findByIdentifier(const QString& wanted)
{
    if (wanted.isEmpty())
        return {};
    return findFirst({QStringLiteral("Info.plist"), &identifier},
                     [&](const QString& found) { return found == wanted; });
}

SameLook::SameLook()
{
    const QMutexLocker locked(&looks.lock);
    if (looks.open++ == 0)
        looks.current = ++looks.last;
}

SameLook::~SameLook()
{
    const QMutexLocker locked(&looks.lock);
    if (--looks.open == 0)
        looks.current = 0;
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

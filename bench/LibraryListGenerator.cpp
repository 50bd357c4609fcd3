/*
 * Writes a set of photo-library folders under a home folder, plus a list folder of alias entries
 * pointing at them, for the benchmarks to read. writeLibraries generates one small album-data file
 * and copies its bytes into every library. writeListEntries makes entry 0 through the program's
 * own alias code and checks that its sidecar matches the generated bytes, then writes every other
 * entry directly, with optional thumbnails. writeLibraryList runs the two steps in that order.
 */
#include "LibraryListGenerator.h"

#include "AlbumDataGenerator.h"
#include "BenchFailure.h"
#include "core/App.h"
#include "core/FileTypes.h"
#include "formats/AppleDouble.h"
#include "formats/ResourceMap.h"
#include "framework/FileFacts.h"
#include "framework/ResourceFork.h"
#include "framework/Sidecar.h"
#include "platform/AliasRecord.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

namespace {

// Entry n gets thumbnail n mod 8.
constexpr int distinctThumbnails = 8;

QString librariesFolder(const QString& home)
{
    return home + "/Pictures/Libraries";
}

// The number is padded to at least three digits: 7 gives "Library 007", while 1234 stays "Library
// 1234".
QString libraryName(int n)
{
    return QStringLiteral("Library %1").arg(n, 3, 10, QLatin1Char('0'));
}

bool madeFolder(const QString& path)
{
    // mkpath also succeeds when the folder already exists.
    return QDir().mkpath(path) || failed(QStringLiteral("could not make the folder %1").arg(path));
}

// The program's own steps for an alias file, in its order: an empty resource map,
// the record, then type, creator and flags, each on the sidecar as it stands.
QByteArray aliasSidecar(const AliasRecord& record, const QString& name, bool isProtected)
{
    AppleDouble sidecar;
    sidecar.setResourceFork(ResourceMap().encode());
    ResourceMap map;
    map.add({"alis", 0, {}, 0, record.encode()});
    // Three password resources, ids 1500 to 1502, with the same texts makeEntryAsTheProgramDoes
    // adds; any difference makes the comparison in writeListEntries fail.
    if (isProtected) {
        map.add({"ShvK", 1500, {}, 0, "02$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNo"});
        map.add({"ShvK", 1501, {}, 0, name.toUtf8()});
        map.add({"ShvK", 1502, "Info List Row Data", 0, "3;12"});
    }
    sidecar.setResourceFork(map.encode());
    sidecar.setMacType("fdrp");
    sidecar.setMacCreator("MACS");
    // ORs in the alias flag, keeping any flags already set.
    sidecar.setFinderFlags(sidecar.finderFlags() | FinderFlags::isAlias);
    return sidecar.encode();
}

// The first entry through the program, with its password resources added as the
// program adds them.
bool makeEntryAsTheProgramDoes(const QString& library, const QString& listFolder, bool isProtected)
{
    const FolderItem entry = App()->MakeAlias(FolderItem(library), FolderItem(listFolder));
    // MakeAlias answers a nil item when it makes no entry.
    if (entry.isNil())
        return failed(QStringLiteral("the program made no entry for %1").arg(library));
    if (isProtected) {
        // Resources go into the entry's own resource fork, whose bytes end up in the sidecar
        // compared with aliasSidecar's.
        const auto fork = entry.createResourceFork();
        fork->addResource("02$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNo", "ShvK", 1500);
        fork->addResource(entry.name().toUtf8(), "ShvK", 1501);
        fork->addResource("3;12", "ShvK", 1502, "Info List Row Data");
    }
    return true;
}

QList<QByteArray> thumbnailFiles()
{
    QList<QByteArray> files;
    for (int n = 0; n < distinctThumbnails; ++n) {
        // Hues step by 45 degrees (0, 45, … 315), and the ellipse moves 20 px right each time, so
        // each of the eight files differs.
        QImage picture(380, 285, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(n * 45 % 360, 120, 200));
        QPainter(&picture).drawEllipse(40 + n * 20, 40, 120, 120);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // JPEG at quality 50.
        picture.save(&buffer, "jpeg", 50);
        files.append(bytes);
    }
    return files;
}

// Typed as the program types the thumbnails it writes, which gives each a sidecar.
QByteArray thumbnailSidecar()
{
    AppleDouble sidecar;
    // Type and creator are taken from the program's own JPEG file type.
    sidecar.setMacType(FileTypes::pImageJpeg.macType.toLatin1());
    sidecar.setMacCreator(FileTypes::pImageJpeg.macCreator.toLatin1());
    return sidecar.encode();
}

} // namespace

bool writeLibraries(const QString& home, int count)
{
    const QString albumData = home + "/AlbumData.xml";
    // One small album-data file (20 images, 3 albums, 5 keys per album) is generated in the home
    // folder and read back once; every library gets a copy of its bytes.
    if (!madeFolder(librariesFolder(home))
        || !writeAlbumData(albumData, {.images = 20, .albums = 3, .keysPerAlbum = 5}))
        return false;
    QFile source(albumData);
    if (!source.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("%1: %2").arg(albumData, source.errorString()));
    const QByteArray bytes = source.readAll();
    for (int n = 0; n < count; ++n) {
        const QString folder = librariesFolder(home) + "/" + libraryName(n);
        // An existing library folder is skipped, so a later call only adds the libraries still
        // missing.
        if (QFileInfo::exists(folder))
            continue;
        if (!madeFolder(folder + "/Originals") || !madeFolder(folder + "/Data"))
            return false;
        // Libraries 0, 4, 8 and so on also get an Auto Import folder.
        if (n % 4 == 0 && !madeFolder(folder + "/Auto Import"))
            return false;
        if (!writePlain(folder + "/AlbumData.xml", bytes))
            return false;
    }
    return true;
}

bool writeListEntries(const QString& home, const QString& listFolder, const LibraryListShape& shape)
{
    const QList<QByteArray> thumbnails = thumbnailFiles();
    const QByteArray typedJpeg = thumbnailSidecar();
    for (int n = 0; n < shape.libraries; ++n) {
        const QString name = libraryName(n);
        const QString library = librariesFolder(home) + "/" + name;
        const QString entry = listFolder + "/" + name;
        // Entry 0 is always protected; with protectedEvery 3, entries 0, 3 and 6 are protected.
        const bool isProtected = n % shape.protectedEvery == 0;
        const auto record = AliasRecord::forTarget(library);
        if (!record)
            return failed(QStringLiteral("no alias record can be made for %1").arg(library));
        const QByteArray sidecar = aliasSidecar(*record, name, isProtected);
        if (n == 0) {
            // Made by the program, which is what every other entry must equal.
            if (!makeEntryAsTheProgramDoes(library, listFolder, isProtected))
                return false;
            QFile made(Sidecar::pathFor(entry));
            // Reads the sidecar the program wrote and compares it byte for byte with the generated
            // one; any difference stops the whole write.
            if (!made.open(QIODevice::ReadOnly) || made.readAll() != sidecar)
                return failed(QStringLiteral("the generated entry differs from the program's own"));
        } else if (!writePlain(entry, {}) || !writePlain(Sidecar::pathFor(entry), sidecar)) {
            return false;
        }
        const QString thumbnail = listFolder + "/TB_" + name + ".jpg";
        // The thumbnail "TB_NAME.jpg" sits beside the entry, with its own typed sidecar.
        if (shape.thumbnails
            && (!writePlain(thumbnail, thumbnails[n % distinctThumbnails])
                || !writePlain(Sidecar::pathFor(thumbnail), typedJpeg)))
            return false;
    }
    return true;
}

bool writeHandedOverEntries(const QStringList& folders, const QString& listFolder)
{
    // Stops at the first folder the program makes no entry for; entries made before it remain.
    for (const QString& folder : folders) {
        if (App()->MakeAlias(FolderItem(folder), FolderItem(listFolder)).isNil())
            return failed(QStringLiteral("the program made no entry for %1").arg(folder));
    }
    return true;
}

QString libraryFolder(const QString& home, int n)
{
    // The same path writeLibraries uses for library n.
    return librariesFolder(home) + "/" + libraryName(n);
}

bool writeLibraryList(const QString& home, const QString& listFolder, const LibraryListShape& shape)
{
    // The libraries are written before the entries that point at them, and && stops at the first
    // step that fails.
    return writeLibraries(home, shape.libraries) && writeListEntries(home, listFolder, shape);
}

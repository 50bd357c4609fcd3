#include "LibraryListGenerator.h"

#include "AlbumDataGenerator.h"
#include "core/App.h"
#include "framework/ResourceFork.h"

#include <QDir>
#include <QImage>
#include <QPainter>

bool writeLibraryList(const QString& home, const QString& listFolder, const LibraryListShape& shape)
{
    const QString libraries = home + "/Pictures/Libraries";
    for (int n = 0; n < shape.libraries; ++n) {
        const QString name = QStringLiteral("Library %1").arg(n, 3, 10, QLatin1Char('0'));
        const QString folder = libraries + "/" + name;
        if (!QDir().mkpath(folder + "/Originals") || !QDir().mkpath(folder + "/Data"))
            return false;
        if (n % 4 == 0 && !QDir().mkpath(folder + "/Auto Import"))
            return false;
        if (!writeAlbumData(folder + "/AlbumData.xml", {.images = 20, .albums = 3, .keysPerAlbum = 5}))
            return false;
        const FolderItem entry = App()->MakeAlias(FolderItem(folder), FolderItem(listFolder));
        if (entry.isNil())
            return false;
        if (n % shape.protectedEvery == 0) {
            const auto fork = entry.createResourceFork();
            fork->addResource("02$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHQ$aGFzaGhhc2hoYXNo", "ShvK", 1500);
            fork->addResource(name.toUtf8(), "ShvK", 1501);
            fork->addResource("3;12", "ShvK", 1502, "Info List Row Data");
        }
        QImage picture(380, 285, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(n * 7 % 360, 120, 200));
        QPainter(&picture).drawEllipse(40 + n % 200, 40, 120, 120);
        // Typed as the program types the thumbnails it writes, which gives each a sidecar.
        const FolderItem thumbnail(listFolder + "/TB_" + entry.name() + ".jpg");
        if (!picture.save(thumbnail.posixPath(), "jpeg", 50) || !thumbnail.setMacType("JPEG")
            || !thumbnail.setMacCreator("prvw"))
            return false;
    }
    return true;
}

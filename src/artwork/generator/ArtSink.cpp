/*
 * Writes the generator's pictures and sounds as the files the program loads, named by catalogue
 * number. Each catalogue write first passes through entry(), which ends the process on an unknown
 * name. It then goes through write() or putSound(), which record the name (with its scale mark for
 * pictures) in m_written. missing() later checks that set against the whole catalogue. put()
 * flattens art onto a backdrop and putMasked() splits it into an opaque picture and a grey mask;
 * putFile(), putSoundFile() and putDrawing() write outside the catalogue and record nothing.
 */
#include "ArtSink.h"

#include "artwork/ArtworkList.h"
#include "formats/PixelFile.h"
#include "formats/ScaledPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>
#include <cstdlib>

namespace {

struct Entry {
    int number;
    bool white;
    bool sound;
};

const QHash<QString, Entry>& catalogue()
{
#define SHV_GEN_PICTURE(name, number, white) {#name, {number, white, false}},
#define SHV_GEN_SOUND(name, number) {#name, {number, false, true}},
    // Built on first use by expanding every P and S row into a pair keyed by the accessor name as
    // written in the list; sounds get white false.
    static const QHash<QString, Entry> entries = {SHV_ARTWORK(SHV_GEN_PICTURE, SHV_GEN_SOUND)};
#undef SHV_GEN_PICTURE
#undef SHV_GEN_SOUND
    return entries;
}

// An unknown name ends the process with status 1, so a misspelt name in generator code fails the
// build instead of writing a file nothing loads.
const Entry& entry(const char* name)
{
    const auto it = catalogue().find(name);
    if (it == catalogue().end()) {
        std::fprintf(stderr, "artwork: %s is not in the catalogue\n", name);
        std::exit(1);
    }
    return *it;
}

QRgb blend(QRgb over, QRgb under)
{
    const int a = qAlpha(over);
    // Source-over on premultiplied colour: o + u*(255-a)/255. With red o=64 at a=128 over white
    // u=255, this gives 64 + 32385/255 = 191. At a=255 the result is o; at a=0 (so o=0) it is u.
    auto mix = [a](int o, int u) { return o + u * (255 - a) / 255; }; // `over` is premultiplied
    return qRgb(mix(qRed(over), qRed(under)), mix(qGreen(over), qGreen(under)), mix(qBlue(over), qBlue(under)));
}

[[noreturn]] void cannotWrite(const QString& path)
{
    std::fprintf(stderr, "artwork: cannot write %s\n", qPrintable(path));
    std::exit(1);
}

// A catalogue name (no suffix) with the mark of the scale it was drawn at: "name@2x".
QString writtenKey(const QString& name, qreal scale)
{
    return ScaledPicture::fileName(name, scale);
}

// Pure white, with the alpha byte ignored, becomes (254,254,254), so an opaque white pixel of a
// white-transparent picture is not made see-through on load; other colours pass unchanged.
QRgb offWhite(QRgb c)
{
    return (c & 0xffffff) == 0xffffff ? qRgb(254, 254, 254) : c;
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure, the same as a failed open.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        cannotWrite(path);
}

}

ArtSink::ArtSink(const QString& outDir) : m_dir(outDir)
{
    QDir().mkpath(m_dir + "/pict");
    QDir().mkpath(m_dir + "/snd");
}

void ArtSink::write(const char* name, const QImage& picture)
{
    const Entry& e = entry(name);
    // The file is named by the entry's number and carries the picture's scale mark, so a twin
    // drawn at ratio 2 lands beside the plain file.
    const QString path = m_dir + "/"
                       + ScaledPicture::fileName(QString("pict/%1.%2").arg(e.number).arg(PixelFile::suffix),
                                                 picture.devicePixelRatio());
    writeBytes(path, PixelFile::encode(picture));
    // Recorded under the catalogue name with the same scale mark; missing() and putMasked() look
    // up that key.
    m_written.insert(writtenKey(name, picture.devicePixelRatio()));
}

void ArtSink::put(const char* name, const QImage& art, const QColor& backdrop)
{
    const bool white = entry(name).white;
    // Premultiplied because blend() expects premultiplied colour.
    const QImage src = art.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(src.size(), QImage::Format_RGB32);
    out.setDevicePixelRatio(src.devicePixelRatio());
    for (int y = 0; y < src.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            // White-transparent pictures keep empty pixels pure white and keep covered ones off
            // white. Other pictures blend every pixel, so an empty pixel takes the backdrop
            // colour.
            if (white && qAlpha(s[x]) == 0)
                d[x] = qRgb(255, 255, 255);
            else
                d[x] = white ? offWhite(blend(s[x], backdrop.rgb())) : blend(s[x], backdrop.rgb());
        }
    }
    write(name, out);
}

void ArtSink::putMasked(const char* name, const char* maskName, const QImage& art)
{
    const bool white = entry(name).white;
    // Straight ARGB keeps each pixel's full colour in the picture and puts its coverage only in
    // the mask.
    const QImage src = art.convertToFormat(QImage::Format_ARGB32);
    QImage picture(src.size(), QImage::Format_RGB32);
    QImage mask(src.size(), QImage::Format_RGB32);
    picture.setDevicePixelRatio(src.devicePixelRatio());
    mask.setDevicePixelRatio(src.devicePixelRatio());
    for (int y = 0; y < src.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* p = reinterpret_cast<QRgb*>(picture.scanLine(y));
        auto* m = reinterpret_cast<QRgb*>(mask.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const int a = qAlpha(s[x]);
            const QRgb colour = qRgb(qRed(s[x]), qGreen(s[x]), qBlue(s[x]));
            p[x] = a == 0 ? qRgb(255, 255, 255) : (white ? offWhite(colour) : colour);
            // Inverted coverage: a=255 gives 0, a=0 gives 255, a=64 gives 191.
            m[x] = qRgb(255 - a, 255 - a, 255 - a);
        }
    }
    write(name, picture);
    // A shared mask comes from the first art that names it at this scale; later art is not
    // compared with it.
    if (!m_written.contains(writtenKey(maskName, mask.devicePixelRatio())))
        write(maskName, mask);
}

void ArtSink::putSound(const char* name, const QByteArray& wav)
{
    writeBytes(QString("%1/snd/%2.wav").arg(m_dir).arg(entry(name).number), wav);
    m_written.insert(name);
}

void ArtSink::putSoundFile(const QString& fileName, const QByteArray& wav)
{
    writeBytes(prepared(fileName), wav);
}

QString ArtSink::prepared(const QString& fileName) const
{
    const QString path = m_dir + "/" + fileName;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

void ArtSink::putFile(const QString& fileName, const QImage& image, const char* format, int quality)
{
    const QString path = prepared(ScaledPicture::fileName(fileName, image.devicePixelRatio()));
    // The program's own format is matched by its suffix string and encoded by PixelFile; any other
    // format goes to QImage::save.
    if (qstrcmp(format, PixelFile::suffix) == 0)
        writeBytes(path, PixelFile::encode(image));
    else if (!image.save(path, format, quality))
        cannotWrite(fileName);
}

void ArtSink::putDrawing(const QString& fileName, int size, const std::function<void(QPainter&)>& paint)
{
    QSvgGenerator svg;
    svg.setFileName(prepared(fileName));
    svg.setSize(QSize(size, size));
    svg.setViewBox(QRect(0, 0, size, size));
    QPainter p;
    if (!p.begin(&svg))
        cannotWrite(fileName);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    p.end();
}

QStringList ArtSink::missing() const
{
    QStringList names;
    // A picture needs its plain file and its twin at twinScale; a sound needs only its plain name.
    for (auto it = catalogue().begin(); it != catalogue().end(); ++it) {
        QStringList keys{it.key()};
        if (!it->sound)
            keys << writtenKey(it.key(), twinScale);
        for (const QString& key : keys)
            if (!m_written.contains(key))
                names << key;
    }
    // Sorted so the report has a fixed order whatever the hash's iteration order.
    names.sort();
    return names;
}

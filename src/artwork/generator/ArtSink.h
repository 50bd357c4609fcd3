#pragma once

#include "formats/ScaledPicture.h"

#include <QColor>
#include <QImage>
#include <QSet>
#include <QString>
#include <functional>

class QPainter;

// Where the generator's pictures and sounds go: one file per catalogue number, in the
// form the program loads (opaque colour pictures, grey masks, white standing for
// transparency where the catalogue says so). A picture drawn at twice the scale (its
// device pixel ratio 2) is its twin for screens with two device pixels to a pixel, and
// takes Qt's name for one: "name@2x.suffix" beside "name.suffix".
class ArtSink {
public:
    explicit ArtSink(const QString& outDir);

    // A picture without a mask: the art flattened onto the backdrop. For a picture
    // the catalogue draws white-transparent, the art's empty pixels become pure white
    // and its own pure white is nudged off white.
    void put(const char* name, const QImage& art, const QColor& backdrop = Qt::white);
    // A picture and its mask from one piece of art: the mask is the art's coverage.
    // A mask shared by several pictures is written once.
    void putMasked(const char* name, const char* maskName, const QImage& art);
    void putSound(const char* name, const QByteArray& wav);
    // A sound outside the catalogue, in a subfolder when the name says so.
    void putSoundFile(const QString& fileName, const QByteArray& wav);
    // Files outside the catalogue (kept as they are, alpha included), in a subfolder
    // when the name says so. The quality is the image writer's (-1: the format's default);
    // the format PixelFile::suffix is the program's own uncompressed form.
    void putFile(const QString& fileName, const QImage& image, const char* format = "PNG", int quality = -1);
    // A drawing outside the catalogue, as SVG: `paint` draws into a square of `size`.
    void putDrawing(const QString& fileName, int size, const std::function<void(QPainter&)>& paint);

    // The scale of the catalogue pictures' twins.
    static constexpr int twinScale = ScaledPicture::twinScale;

    // Catalogue entries with no file, a picture's twin included ("name@2x"); the build
    // fails on any.
    QStringList missing() const;

private:
    void write(const char* name, const QImage& picture);
    QString prepared(const QString& fileName) const; // its path, with its folder made

    QString m_dir;
    QSet<QString> m_written;
};

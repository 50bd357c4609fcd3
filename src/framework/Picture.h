#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <memory>
#include <vector>

class Picture;
class QPainter;
using PicturePtr = std::shared_ptr<Picture>;

// A picture as the application framework knows it: opaque colour pixels, an optional
// mask and an optional white transparency. In a mask, black is opaque and white
// transparent; grey is partly transparent (alpha = 255 - grey). With transparency
// mode 1 the pure white pixels (255, 255, 255) are not drawn either.
//
// Pictures are shared by reference (PicturePtr): a mask drawn into a picture is seen
// by everyone who holds it. image() gives what is drawn, with mask and transparency
// applied; it is recomputed only after the mask or the mode changed.
//
// A picture may have a twin drawn at twice its resolution, for screens with more than
// one device pixel to a pixel: read from "name@2x.suffix" beside the file, as Qt names
// one, when it is first needed (a draw at such a ratio), so a screen of one device
// pixel to a pixel reads none. It is read and unpacked once, for the picture, its copies
// and every mask it is drawn into. Its mask and transparency follow the picture's; its
// size, pixels and mask in the calls below are always the picture's own.
class Picture {
public:
    Picture(int width, int height, const QColor& fill = Qt::white);
    // The alpha channel of a picture with one becomes its mask.
    explicit Picture(const QImage& image);
    // A copy has a twin of its own.
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);
    Picture(Picture&&) = default;
    Picture& operator=(Picture&&) = default;

    // An image file or a Qt resource read in the format its extension names; a null
    // image when it does not read as a picture of that format.
    static QImage readImage(const QString& path);
    // readImage() as a picture, with its twin when there is one; nullptr when it does
    // not read.
    static PicturePtr fromFile(const QString& path);

    int width() const { return m_pixels.width(); }
    int height() const { return m_pixels.height(); }
    QSize size() const { return m_pixels.size(); }

    const QImage& pixels() const { return m_pixels; } // colour pixels, no transparency
    void setPixels(const QImage& pixels);

    // The image to draw: mask and white transparency applied.
    const QImage& image() const;
    // The image to draw on a device of that pixel ratio: the twin's, its device pixel
    // ratio 2, where the ratio is above 1 and there is a twin; else image().
    const QImage& image(qreal devicePixelRatio) const;
    // The image to draw with this painter, at its device's pixel ratio.
    const QImage& image(const QPainter& painter) const;
    bool hasTwin() const { return twin() != nullptr; }

    // 0 opaque, 1 pure white not drawn.
    int transparent() const { return m_transparent; }
    void setTransparent(int mode);

    bool hasMask() const { return !m_mask.isNull(); }
    QImage mask() const { return m_mask; }
    // Draws the colour pixels of a mask picture at (x, y), at its own size, into this
    // picture's mask (made fully opaque first when there is none); the mask's twin (or
    // the mask doubled, without one) into the twin's.
    void drawIntoMask(const Picture& maskPicture, int x = 0, int y = 0);
    void fillMask(const QColor& colour);

    // The mask changes kept for a twin not read yet: what the twin's mask is, not how it
    // got there (a change that covers an earlier one replaces it), so as few however often
    // the mask is drawn. For the tests.
    std::size_t keptTwinMaskChanges() const { return m_twinMaskChanges.size(); }

private:
    struct TwinFile;
    // A change of the mask kept for a twin not read yet: pixels drawn into the mask at a
    // place, in the picture's own pixels, and the file of their own twin when they have one.
    struct MaskChange {
        QImage pixels;
        QPoint at;
        std::shared_ptr<TwinFile> pixelsTwin;
        QImage twinPixels() const; // their twin's pixels, or theirs doubled
    };

    void ensureMask();
    Picture* twin() const; // read at the first call
    void changeMask(const MaskChange& change);
    void drawMask(const QImage& pixels, QPoint at);
    void keepForTwin(const MaskChange& change);

    QImage m_pixels; // RGB32
    QImage m_mask;   // RGB32 grey levels; null: fully opaque
    int m_transparent = 0;
    mutable QImage m_composed;                         // ARGB32 premultiplied, or the pixels when
                                                       // opaque; null: to be made
    std::shared_ptr<TwinFile> m_twinFile;              // where the twin is read from; null: it has none
    mutable std::unique_ptr<Picture> m_twin;           // made from the file's at the first need
    mutable std::vector<MaskChange> m_twinMaskChanges; // made before the twin: a start on a screen of
                                                       // one device pixel to a pixel reads no twin for them
};

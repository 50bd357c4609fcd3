#include "core/SheetFrame.h"

#include "artwork/Artwork.h"
#include "core/MainModulePrefs.h"

#include <QPainter>

PaintCanvas::PaintCanvas(QWidget* parent, std::function<void(QPainter&)> paint)
    : QWidget(parent), m_paint(std::move(paint))
{
}

void PaintCanvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    m_paint(g);
}

namespace {

// One piece of the frame, its picture drawn over the whole piece: an edge's picture is a
// short run of that edge, stretched along it to the piece's length as the window grows; a
// corner's piece has its picture's size.
class FramePiece : public QWidget {
public:
    FramePiece(QWidget* parent, PicturePtr picture) : QWidget(parent), m_picture(std::move(picture)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        g.drawImage(rect(), m_picture->image(g));
    }

private:
    PicturePtr m_picture;
};

} // namespace

namespace SheetFrame {

void build(QWidget* parent, const Pieces& pieces, const std::function<void(QWidget*, const Piece&)>& place)
{
    const PicturePtr pictures[] = {UpperLeft(),  LeftPic(),   LowerLeft(), TopPic(),
                                   UpperRight(), BottomPic(), RightPic(),  LowerRight()};
    for (size_t i = 0; i < pieces.size(); ++i) {
        auto* canvas = new FramePiece(parent, pictures[i]);
        if (place)
            place(canvas, pieces[i]);
        else
            canvas->setGeometry(pieces[i].rect);
    }
}

void paintBackground(QPainter& g, const QSize& size)
{
    if (const PicturePtr& background = MainModule::windowBackground) {
        const QImage& image = background->image(g);
        const qreal ratio = image.devicePixelRatio();
        g.drawImage(QRectF(QPointF(0, 0), size), image, QRectF(0, 0, image.width(), size.height() * ratio));
    }
}

} // namespace SheetFrame

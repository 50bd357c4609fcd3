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

namespace SheetFrame {

void build(QWidget* parent, const Pieces& pieces, const std::function<void(QWidget*, const Piece&)>& place)
{
    const PicturePtr pictures[] = {UpperLeft(),  LeftPic(),   LowerLeft(), TopPic(),
                                   UpperRight(), BottomPic(), RightPic(),  LowerRight()};
    for (size_t i = 0; i < pieces.size(); ++i) {
        // An edge's picture is a short run of that edge, stretched along the piece as the
        // window grows; a corner's piece has its picture's size.
        const PicturePtr picture = pictures[i];
        auto* canvas = new PaintCanvas(parent, [picture](QPainter& g) { g.drawImage(g.window(), picture->image(g)); });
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

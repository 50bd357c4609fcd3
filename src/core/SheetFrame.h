#pragma once

#include <QRect>
#include <QWidget>
#include <array>
#include <functional>

class QPainter;

// A plain drawing surface: what it shows comes from its paint function.
class PaintCanvas : public QWidget {
public:
    PaintCanvas(QWidget* parent, std::function<void(QPainter&)> paint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void(QPainter&)> m_paint;
};

// The drawn frame and the background picture that the program's sheets and dialogs
// share: eight canvases around a grey panel, each showing one frame picture.
namespace SheetFrame {

// One frame piece: where it sits and which edges it keeps (ControlPlacement anchors).
struct Piece {
    QRect rect;
    int anchors = 0;
};

// The pieces in the order UpperLeft, LeftPic, LowerLeft, TopPic, UpperRight,
// BottomPic, RightPic, LowerRight. `place` puts each made canvas; without it the
// canvas simply takes the piece's rectangle.
using Pieces = std::array<Piece, 8>;
void build(QWidget* parent, const Pieces& pieces, const std::function<void(QWidget*, const Piece&)>& place = {});

// Draws windowBackground over a sheet of this size: stretched across the width,
// taken one to one from the picture's top in height. Nothing without a picture.
void paintBackground(QPainter& g, const QSize& size);

} // namespace SheetFrame

/*
 * Paints a still picture of the status menu for the preferences panel. Each paint reads the
 * thumbnail setting and row height through the two callbacks and builds a PreviewLayout from them,
 * which gives positions in y-up coordinates; drawUp and the text placement turn these into the
 * widget's y-down ones. The paint order is desktop picture, shadowed menu bar, shadowed rounded
 * panel, menu bar again, rows of samples, iApps icons, then the border.
 */
#include "companions/menu/ThumbSizeView.h"

#include "companions/menu/MenuPictures.h"
#include "companions/menu/PreviewLayout.h"
#include "companions/menu/RoundedRect.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {
const char* const sampleTitles[3] = {"Hawaiian Honeymoon", "Jeepin' The Rockies", "Summer in Scotland"};
const char* const sampleFiles[3] = {"Hawaii.jpg", "Jeepin.jpg", "Scotland.jpg"};
// In view pixels, applied before the shadow is shrunk, so the shadow sits 10 pixels below its
// shape.
constexpr qreal shadowOffset = 10; // downwards
// Sets the shrink factor in drawShadowed: 8 / 2 gives 4.
constexpr int shadowBlur = 8;
const QColor panelFill = QColor::fromRgbF(0.9686, 0.9725, 0.9843);
const QColor border = QColor::fromRgbF(0.2, 0.2, 0.2);
} // namespace

ThumbSizeView::ThumbSizeView(const QString& resources, std::function<bool()> showThumbnails,
                             std::function<int()> currentRowHeight, QWidget* parent)
    : QWidget(parent), m_showThumbnails(std::move(showThumbnails)), m_currentRowHeight(std::move(currentRowHeight)),
      m_background(MenuPictures::load(resources + QStringLiteral("/Aqua-Blue.jpg"))),
      m_menuBar(MenuPictures::loadSharp(resources + QStringLiteral("/MenuBar.png"), qApp->devicePixelRatio())),
      m_iAppsIcons(MenuPictures::loadSharp(resources + QStringLiteral("/iAppsIcons.png"), qApp->devicePixelRatio()))
{
    for (int k = 0; k < 3; ++k)
        m_samples[k] = MenuPictures::load(resources + QLatin1Char('/') + QLatin1String(sampleFiles[k]));
    // The view never resizes: it stays at 320 by 180.
    setFixedSize(sizeHint());
}

void ThumbSizeView::drawUp(QPainter& p, qreal x, qreal y, const QImage& picture) const
{
    // A picture that failed to load is skipped. For the 180-high view, a 180-high picture at y = 0
    // has its top at 180 - 0 - 180 = 0.
    if (!picture.isNull())
        p.drawImage(QPointF(x, height() - y - MenuPictures::shownSize(picture).height()), picture);
}

// A soft shadow below the shape: the shape is drawn small and scaled up smoothly,
// which blurs it by about the blur radius.
void ThumbSizeView::drawShadowed(QPainter& p, const QPainterPath& shape, qreal alpha) const
{
    constexpr int scale = shadowBlur / 2;
    // At scale 4, a 320 by 180 view gives an 82 by 47 image; the two extra pixels leave room past
    // the view's edge.
    QImage shadow(width() / scale + 2, height() / scale + 2, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter s(&shadow);
        s.setRenderHint(QPainter::Antialiasing);
        s.scale(1.0 / scale, 1.0 / scale);
        // Translated after scaling, so the offset is counted in view pixels: 10 view pixels is 2.5
        // image pixels.
        s.translate(0, shadowOffset);
        s.fillPath(shape, QColor(0, 0, 0, int(alpha * 255)));
    }
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaling back up by the same factor with smooth filtering spreads each small pixel over about
    // 4 view pixels.
    p.drawImage(QRectF(0, 0, shadow.width() * scale, shadow.height() * scale), shadow);
    p.restore();
}

void ThumbSizeView::paintEvent(QPaintEvent*)
{
    const bool show = m_showThumbnails();
    // A row height of 0 stands for thumbnails off, which drawMenuContent reads back.
    const int rh = show ? m_currentRowHeight() : 0;
    const PreviewLayout layout(height(), rh, show);
    QPainter p(this);
    drawUp(p, 0, 0, m_background);

    const QRectF barRect(QPointF(1, 1), MenuPictures::shownSize(m_menuBar));
    QPainterPath bar;
    bar.addRect(barRect);
    drawShadowed(p, bar, 0.4);
    p.drawImage(barRect.topLeft(), m_menuBar);

    // The panel in y-down terms: the same rectangle mirrored in the view's height.
    const QRectF panel(layout.panel.x(), height() - layout.panel.bottom(), layout.panel.width(), layout.panel.height());
    const QPainterPath shape = roundedRectPath(panel, 5);
    drawShadowed(p, shape, 0.2);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(shape, panelFill);
    p.strokePath(shape, QPen(Qt::darkGray, 1));
    p.setRenderHint(QPainter::Antialiasing, false);
    // Drawn again because the panel and its shadow were painted over the first copy.
    p.drawImage(barRect.topLeft(), m_menuBar);

    drawMenuContent(p, rh);
    p.setPen(border);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ThumbSizeView::drawMenuContent(QPainter& p, int rh) const
{
    // The layout is rebuilt here from rh alone, with rh > 0 taken as thumbnails shown.
    const PreviewLayout layout(height(), rh, rh > 0);
    QFont font = p.font();
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(Qt::black);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal lineHeight = QFontMetricsF(font).height();
    for (int row = 0; row < 3; ++row) {
        if (rh > 0)
            drawUp(p, layout.thumbX, layout.thumbY[row],
                   MenuPictures::framedThumb(m_samples[row], rh, devicePixelRatio()));
        // A text's origin is the lower left of its line.
        p.drawText(QRectF(layout.textX, height() - layout.textY[row] - lineHeight, width(), lineHeight),
                   Qt::AlignLeft | Qt::AlignTop, QLatin1String(sampleTitles[row]));
    }
    drawUp(p, layout.iAppsIcons.x(), layout.iAppsIcons.y(), m_iAppsIcons);
}

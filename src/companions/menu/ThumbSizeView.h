#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

// The live preview of the status menu in the preferences panel: a strip of menu
// bar over a desktop picture, with the menu's panel and three sample libraries
// drawn at the chosen thumbnail height. It keeps no state: each paint asks for
// the thumbnails setting and height.
class ThumbSizeView : public QWidget {
    Q_OBJECT
public:
    ThumbSizeView(const QString& resources, std::function<bool()> showThumbnails, std::function<int()> currentRowHeight,
                  QWidget* parent = nullptr);

    QSize sizeHint() const override { return {320, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawMenuContent(class QPainter& p, int rh) const;
    // Draws a picture whose lower left corner is at (x, y) in y-up coordinates.
    void drawUp(class QPainter& p, qreal x, qreal y, const QImage& picture) const;
    void drawShadowed(class QPainter& p, const class QPainterPath& shape, qreal alpha) const;

    std::function<bool()> m_showThumbnails;
    std::function<int()> m_currentRowHeight;
    QImage m_background, m_menuBar, m_iAppsIcons;
    QImage m_samples[3];
};

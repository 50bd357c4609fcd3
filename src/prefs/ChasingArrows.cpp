/*
 * Draws a twelve-spoke spinner that moves one spoke every 80 ms while shown.
 */
#include "prefs/ChasingArrows.h"

#include <QPainter>

namespace {
constexpr int spokes = 12;
constexpr int turnMs = 80;
}

ChasingArrows::ChasingArrows(QWidget* parent) : QWidget(parent)
{
    m_turn.setInterval(turnMs);
    connect(&m_turn, &QTimer::timeout, this, [this] {
        // Wraps 11 back to 0; a full turn takes 12 × 80 = 960 ms.
        m_step = (m_step + 1) % spokes;
        update();
    });
}

// Twelve spokes, the leading one darkest, fading behind it.
void ChasingArrows::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    g.translate(width() / 2.0, height() / 2.0);
    QPen pen;
    pen.setWidthF(side / 8.0);
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < spokes; ++i) {
        const int age = (m_step - i + spokes) % spokes;
        // Alpha falls with age: 255 on the leading spoke, 72 at age 11 (255 − 2200/12).
        pen.setColor(QColor(0, 0, 0, 255 - age * 200 / spokes));
        g.setPen(pen);
        g.save();
        // Each spoke sits 30° from the last.
        g.rotate(i * 360.0 / spokes);
        g.drawLine(QPointF(0, -side * 0.22), QPointF(0, -side * 0.42));
        g.restore();
    }
}

void ChasingArrows::showEvent(QShowEvent* event)
{
    // The timer runs only while the spinner is visible.
    m_turn.start();
    QWidget::showEvent(event);
}

void ChasingArrows::hideEvent(QHideEvent* event)
{
    m_turn.stop();
    QWidget::hideEvent(event);
}

/*
 * Draws a busy indicator of twelve round-capped spokes that grow fainter behind a leading spoke. A
 * timer runs only while the widget is shown, moves the lead one spoke every 80 ms and asks for a
 * repaint.
 */
#include "search/ProgressWheel.h"

#include <QPainter>

namespace {
constexpr int spokes = 12;
constexpr int turnMs = 80;
} // namespace

ProgressWheel::ProgressWheel(QWidget* parent) : QWidget(parent)
{
    // Clicks pass through to whatever lies beneath, so the wheel never takes mouse input from the
    // window under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_turn.setInterval(turnMs);
    connect(&m_turn, &QTimer::timeout, this, [this] {
        // The lead wraps from spoke 11 back to 0.
        m_step = (m_step + 1) % spokes;
        update();
    });
}

void ProgressWheel::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal radius = std::min(width(), height()) / 2.0;
    g.translate(width() / 2.0, height() / 2.0);
    for (int spoke = 0; spoke < spokes; ++spoke) {
        // The leading spoke is darkest; the ones behind it fade.
        const int age = (m_step - spoke + spokes) % spokes;
        QColor colour(60, 60, 60);
        colour.setAlphaF(1.0 - age / double(spokes));
        g.setPen(QPen(colour, radius / 4.0, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        // Rotations add up, so each spoke sits 30 degrees past the one before.
        g.rotate(360.0 / spokes);
    }
}

void ProgressWheel::showEvent(QShowEvent* event)
{
    m_turn.start();
    QWidget::showEvent(event);
}

void ProgressWheel::hideEvent(QHideEvent* event)
{
    m_turn.stop();
    QWidget::hideEvent(event);
}

/*
 * Wraps a function that builds an icon in an icon engine. The engine calls that function on the
 * first paint, pixmap or size query and keeps the icon it returns, and every later call draws from
 * that kept icon. Until then, availableSizes answers from the sizes handed in, so the icon can be
 * listed without being built.
 */
#include "framework/DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <optional>

namespace {

class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(std::function<QIcon()> make, const QList<QSize>& sizes) : m_make(std::move(make)), m_sizes(sizes)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        made().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // An engine's pixmap has the pixels asked for: the made icon's, at a ratio of 1 (its
    // own pixmap(size) would take the application's ratio).
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return made().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // size is in device pixels. Dividing by scale gives the logical size to ask for at that
        // ratio, so 64x64 at scale 2 asks for 32x32 at ratio 2.
        return made().pixmap(size / scale, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return made().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        if (m_made)
            return m_made->availableSizes(mode, state);
        // Before the icon is made, only Normal mode in the Off state reports the given sizes;
        // every other mode and state reports none.
        return mode == QIcon::Normal && state == QIcon::Off ? m_sizes : QList<QSize>();
    }
    // A clone copies the function and, if the icon is already made, that icon too. A clone taken
    // before then builds its own icon on first use.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    QString key() const override { return QStringLiteral("DeferredIcon"); }

private:
    // m_made stays empty until a query needs a picture, so make runs at most once per engine.
    const QIcon& made()
    {
        if (!m_made)
            m_made = m_make();
        return *m_made;
    }

    std::function<QIcon()> m_make;
    QList<QSize> m_sizes;
    std::optional<QIcon> m_made;
};

} // namespace

QIcon deferredIcon(std::function<QIcon()> make, const QList<QSize>& sizes)
{
    return QIcon(new DeferredIconEngine(std::move(make), sizes));
}

#include "framework/MenuPlacement.h"

#include <algorithm>
#include <limits>

namespace {

qint64 distanceSquared(const QRect& r, QPoint p)
{
    const qint64 dx = p.x() < r.left() ? qint64(r.left()) - p.x() : p.x() > r.right() ? qint64(p.x()) - r.right() : 0;
    const qint64 dy = p.y() < r.top() ? qint64(r.top()) - p.y() : p.y() > r.bottom() ? qint64(p.y()) - r.bottom() : 0;
    return dx * dx + dy * dy;
}

// The start of a span `length` long (at most `size`) in the area [first, first + size):
// from `at` + `gap` where it fits after `at`, else ending just before `at`, else as
// near to `at` as the area allows.
int opening(int at, int gap, int length, int first, int size)
{
    const qint64 end = qint64(first) + size;
    const qint64 after = qint64(at) + gap, before = qint64(at) - length;
    if (after >= first && after + length <= end)
        return int(after);
    if (before >= first && at <= end)
        return int(before);
    return int(std::clamp<qint64>(after, first, end - length));
}

} // namespace

namespace MenuPlacement {

QRect area(const QList<WindowPlacement::Screen>& screens, QPoint pointer)
{
    const WindowPlacement::Screen* nearest = nullptr;
    qint64 least = std::numeric_limits<qint64>::max();
    for (const WindowPlacement::Screen& screen : screens) {
        const qint64 distance = distanceSquared(screen.geometry, pointer);
        if (distance < least) {
            least = distance;
            nearest = &screen;
        }
    }
    if (!nearest)
        return {};
    return nearest->available.isEmpty() ? nearest->geometry : nearest->available;
}

QRect place(const QList<WindowPlacement::Screen>& screens, QPoint pointer, QSize menu)
{
    const QRect usable = area(screens, pointer);
    if (usable.isEmpty())
        return {pointer + QPoint(0, 1), menu};
    const QSize size = menu.boundedTo(usable.size());
    return {opening(pointer.x(), 0, size.width(), usable.left(), usable.width()),
            opening(pointer.y(), 1, size.height(), usable.top(), usable.height()), size.width(), size.height()};
}

} // namespace MenuPlacement

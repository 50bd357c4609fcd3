#include "framework/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <QtMath>
#include <algorithm>
#include <optional>

namespace {

// Stored numbers may be anything; the sums are made wide so that none overflows.
using Wide = qint64;

struct Span {
    Wide start, length;
};

Span horizontal(const QRect& r)
{
    return {r.left(), r.width()};
}

Span vertical(const QRect& r)
{
    return {r.top(), r.height()};
}

Wide overlap(Span a, Span b)
{
    return std::max<Wide>(0, std::min(a.start + a.length, b.start + b.length) - std::max(a.start, b.start));
}

// A length between `least` (and 1) and `most`; `least` wins over `most`.
Wide fitted(Wide wanted, Wide most, Wide least)
{
    return std::max({std::min(wanted, most), least, Wide(1)});
}

// The start of a span of `length` as near `wanted` as `area` allows; at the
// area's start when the span is longer than the area.
Wide within(Wide wanted, Wide length, Span area)
{
    return std::max(area.start, std::min(wanted, area.start + area.length - length));
}

// The screen holding most of the frame; `primary` when none holds any of it.
int screenOf(Span x, Span y, const QList<WindowPlacement::Screen>& screens, int primary)
{
    int best = std::clamp(primary, 0, int(screens.size()) - 1);
    Wide most = 0;
    for (int i = 0; i < screens.size(); ++i) {
        const Wide held = overlap(x, horizontal(screens[i].geometry)) * overlap(y, vertical(screens[i].geometry));
        if (held > most) {
            most = held;
            best = i;
        }
    }
    return best;
}

// The usable part of the screen that holds most of the frame, else of screens[primary].
QRect areaOf(Span x, Span y, const QList<WindowPlacement::Screen>& screens, int primary)
{
    const WindowPlacement::Screen& screen = screens[screenOf(x, y, screens, primary)];
    return screen.available.isEmpty() ? screen.geometry : screen.available;
}

std::optional<QMargins> lastSeenFrame;

QMargins frameOf(const QWidget* window)
{
    const QRect frame = window->frameGeometry(), client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

QMargins assumedFrame(const QWidget* window)
{
    if (window->isVisible())
        return frameOf(window);
    if (lastSeenFrame)
        return *lastSeenFrame;
    return {0, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), 0, 0};
}

// The most of the toolkit's pixels a window may take along a usable extent `length` long,
// with frame edges `before` and `after` beside it, such that neither it nor its frame covers
// a device pixel past the extent at `ratio`. The toolkit gives a screen's extents and a
// frame's edges in its own pixels, each the device pixels divided by the ratio to the nearest
// (461.5 is given as 462): an extent stands for no fewer device pixels than
// (length - 0.5) x ratio, an edge for no more than (edge + 0.5) x ratio. Unscaled, both are exact.
int wholeRoom(int length, int before, int after, qreal ratio)
{
    constexpr qreal toNearest = 0.5;
    const auto edge = [ratio](int pixels) { return qFloor((pixels + toNearest) * ratio); };
    const int device = qCeil((length - toNearest) * ratio) - edge(before) - edge(after);
    return qFloor(device / ratio);
}

int primaryScreen()
{
    return std::max(0, int(QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen())));
}

QRect placeWith(QWidget* window, QPoint at, QSize size, const QMargins& frame)
{
    const QRect placed = WindowPlacement::place(at, size, frame, WindowPlacement::desktopScreens(), primaryScreen(),
                                                window->minimumSize());
    WindowPlacement::countStepsFrom(window, placed.size());
    window->setGeometry(placed);
    return placed;
}

const QString frameCheckName = QStringLiteral("frameCheck");

// Places its window again at its first exposure after a placement, when the window
// manager's frame turned out other than the one assumed. It watches the window for
// its showing, and from then the native window for its exposure.
class FrameCheck : public QObject {
public:
    explicit FrameCheck(QWidget* window) : QObject(window), m_window(window)
    {
        setObjectName(frameCheckName);
        window->installEventFilter(this);
    }

    void expect(const QMargins& frame, QPoint at, QSize size)
    {
        m_assumed = frame;
        m_at = at;
        m_size = size;
        m_armed = true;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWindow* native = m_window->windowHandle();
        if (watched == m_window && event->type() == QEvent::Show && native) {
            // The native window is made as the window first shows, without the base.
            WindowPlacement::countStepsFrom(m_window, m_window->size());
            if (native != m_watchedNative) {
                native->installEventFilter(this);
                m_watchedNative = native;
            }
        }
        if (watched != native || event->type() != QEvent::Expose || !m_armed || !native->isExposed())
            return false;
        m_armed = false;
        const QMargins frame = frameOf(m_window);
        lastSeenFrame = frame;
        if (frame != m_assumed)
            placeWith(m_window, m_at, m_size, frame);
        return false;
    }

private:
    QWidget* m_window;
    QWindow* m_watchedNative = nullptr;
    QMargins m_assumed;
    QPoint m_at;
    QSize m_size;
    bool m_armed = false;
};

// Places the window for the frame assumed now, and again if it shows with another.
QRect placeAndCheck(QWidget* window, QPoint at, QSize size, const QMargins& frame)
{
    const QRect placed = placeWith(window, at, size, frame);
    auto* check = static_cast<FrameCheck*>(window->findChild<QObject*>(frameCheckName, Qt::FindDirectChildrenOnly));
    if (!check)
        check = new FrameCheck(window);
    check->expect(frame, at, size);
    return placed;
}

} // namespace

namespace WindowPlacement {

QRect place(QPoint at, QSize size, const QMargins& frame, const QList<Screen>& screens, int primary, QSize minimum)
{
    const Wide frameWidth = frame.left() + frame.right(), frameHeight = frame.top() + frame.bottom();
    if (screens.isEmpty())
        return {at, QSize(int(fitted(size.width(), size.width(), minimum.width())),
                          int(fitted(size.height(), size.height(), minimum.height())))};
    const Span x{Wide(at.x()) - frame.left(), Wide(size.width()) + frameWidth};
    const Span y{Wide(at.y()) - frame.top(), Wide(size.height()) + frameHeight};
    const QRect area = areaOf(x, y, screens, primary);
    const Wide width = fitted(size.width(), area.width() - frameWidth, minimum.width());
    const Wide height = fitted(size.height(), area.height() - frameHeight, minimum.height());
    const Wide left = within(x.start, width + frameWidth, horizontal(area));
    const Wide top = within(y.start, height + frameHeight, vertical(area));
    return {int(left + frame.left()), int(top + frame.top()), int(width), int(height)};
}

QList<Screen> desktopScreens()
{
    QList<Screen> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append({screen->geometry(), screen->availableGeometry()});
    return screens;
}

QRect placeWindow(QWidget* window, QPoint at, QSize size)
{
    return placeAndCheck(window, at, size, assumedFrame(window));
}

// The window manager holds a shown window's new size to the steps Qt tells it of (whole
// device pixels near the scale factor), counted from the base size. The widget hands its
// base to its native window whenever its limits change, but not when the native window is
// made later, so both are told.
bool countStepsFrom(QWidget* window, QSize size)
{
    QWindow* native = window->windowHandle();
    if (window->baseSize() == size && (!native || native->baseSize() == size))
        return false;
    window->setBaseSize(size);
    if (native)
        native->setBaseSize(size);
    return true;
}

QSize room(const QWidget* window)
{
    const QList<Screen> screens = desktopScreens();
    if (screens.isEmpty())
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const QMargins frame = assumedFrame(window);
    const QRect outer = window->geometry().marginsAdded(frame);
    const QRect area = areaOf(horizontal(outer), vertical(outer), screens, primaryScreen());
    const qreal ratio = window->devicePixelRatioF();
    return {wholeRoom(area.width(), frame.left(), frame.right(), ratio),
            wholeRoom(area.height(), frame.top(), frame.bottom(), ratio)};
}

QPoint withinScreen(QPoint at, QSize size)
{
    return place(at, size, {}, desktopScreens(), primaryScreen(), size).topLeft();
}

void placeCentred(QWidget* window)
{
    const QMargins frame = assumedFrame(window);
    QPoint at;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect outer = QRect(QPoint(), window->size()).marginsAdded(frame);
        outer.moveCenter(screen->availableGeometry().center());
        at = outer.marginsRemoved(frame).topLeft();
    }
    placeAndCheck(window, at, window->size(), frame);
}

} // namespace WindowPlacement

#include "libinfo/InfoDrawer.h"

#include "artwork/Artwork.h"
#include "commands/HelpTags.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/PrefsWindows.h"
#include "core/excetptionTracker.h"
#include "framework/AnchoredArea.h"
#include "framework/ControlPlacement.h"
#include "framework/Fonts.h"
#include "framework/GroundColour.h"
#include "framework/OwnPalette.h"
#include "framework/RuntimeException.h"
#include "framework/WindowPlacement.h"
#include "libinfo/Sizer.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/ListWindowPlacements.h"
#include "platform/WindowMapping.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <QtMath>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <utility>

namespace {

using Anchor = ControlPlacement::Anchor;
constexpr QSize designSize{525, 178};
constexpr int gripHeight = 6;
const QColor bandColour{203, 203, 203};
constexpr int titleMargin = 8; // kept free at each end of the title band
// Places at the design size; InfoST and the padlock keep their distance to the bottom.
constexpr QRect infoTextPlace{334, 49, 178, 120};
constexpr QRect padlockPlace{397, 107, 50, 50};
constexpr int smallestTextSize = 9;
const QString notFoundTitle = QStringLiteral("Library Not Found");

// A canvas control: its painting and mouse events go to the owner's handlers.
class Canvas : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(QPainter&)> Paint;
    std::function<bool(int, int)> MouseDown;
    std::function<void(int, int)> MouseDrag;
    std::function<void(int, int)> MouseUp;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        if (Paint)
            Paint(g);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        m_taken = MouseDown && MouseDown(e->position().toPoint().x(), e->position().toPoint().y());
        if (!m_taken)
            e->ignore();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (m_taken && MouseDrag)
            MouseDrag(e->position().toPoint().x(), e->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (m_taken && MouseUp)
            MouseUp(e->position().toPoint().x(), e->position().toPoint().y());
        m_taken = false;
    }

private:
    bool m_taken = false;
};

// The strip at the drawer's foot that sets its height by dragging.
class Grip : public QWidget {
public:
    explicit Grip(class InfoDrawer* drawer) : QWidget(drawer), m_drawer(drawer)
    {
        setCursor(Qt::SizeVerCursor);
        setFixedHeight(gripHeight);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        m_startY = e->globalPosition().toPoint().y();
        m_startHeight = m_drawer->Height();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        m_drawer->setHeight(m_startHeight + e->globalPosition().toPoint().y() - m_startY);
    }

private:
    class InfoDrawer* m_drawer;
    int m_startY = 0;
    int m_startHeight = 0;
};

// A frame piece: its backdrop picture, stretched along the edge it draws.
Canvas* framePiece(AnchoredArea* area, const QString& name, PicturePtr picture, QRect rect, int anchors)
{
    auto* canvas = new Canvas(area);
    canvas->setObjectName(name);
    canvas->Paint = [canvas, picture](QPainter& g) {
        if (picture)
            g.drawImage(canvas->rect(), picture->image(g));
    };
    area->place(canvas, rect, anchors);
    return canvas;
}

QPointer<class InfoDrawer> theDrawer;

// The tree's rows are painted on the lists' white (libinfo/InfoDrawerList.cpp): the space
// below them and the heading are drawn for it too, whatever the desktop's palette. Greyed, as
// while the tree says why it is empty, their texts still read.
QPalette listPalette(const QPalette& desktop)
{
    QPalette palette = GroundColour::paletteOn(desktop, ListBox3::rowGround);
    palette.setColor(QPalette::Base, ListBox3::rowGround);
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> textsOnGrounds[] = {
        {QPalette::Text, QPalette::Base},
        {QPalette::ButtonText, QPalette::Button},
        {QPalette::WindowText, QPalette::Window},
    };
    for (const auto& [text, ground] : textsOnGrounds) {
        palette.setColor(QPalette::Disabled, text,
                         GroundColour::contrasting(palette.color(QPalette::Disabled, text),
                                                   {palette.color(QPalette::Disabled, ground)},
                                                   GroundColour::readable));
    }
    return palette;
}

// The text colour of palette for group, or one near it, that reads on the band.
QColor textOnBand(const QPalette& palette, QPalette::ColorGroup group)
{
    const QColor text = GroundColour::paletteOn(palette, bandColour).color(group, QPalette::WindowText);
    return GroundColour::contrasting(text, {bandColour}, GroundColour::readable);
}

// The largest pixel size, from largest down, at which text wrapped at width is at most
// height high; the smallest size when none is.
int fittingPixelSize(QFont font, const QString& text, const QSize& room, int largest)
{
    for (int size = largest; size > smallestTextSize; --size) {
        font.setPixelSize(size);
        const QRect wrapped = QFontMetrics(font).boundingRect(QRect(0, 0, room.width(), INT_MAX / 2), Qt::TextWordWrap,
                                                              text);
        if (wrapped.height() <= room.height())
            return size;
    }
    return smallestTextSize;
}

// The heights of the drawer and of the content above it in `spare`, what the window's
// screen leaves the two. The drawer takes its wanted height where the content keeps its
// least beside it, else what is left down to its own least; where both leasts do not fit,
// both give way alike, to half their least at most.
struct Shares {
    int drawer;
    int content;
};

Shares share(int spare, int wanted, int drawerLeast, int contentLeast)
{
    if (spare >= drawerLeast + contentLeast)
        return {std::min(wanted, spare - contentLeast), contentLeast};
    const double kept = std::max(0.5, double(spare) / (drawerLeast + contentLeast));
    const int drawer = int(drawerLeast * kept);
    return {drawer, std::max((contentLeast + 1) / 2, spare - drawer)};
}

// A geometry the window manager gave for the one asked: within a pixel of it, as at a
// fractional scale it rounds device pixels its own way.
bool asAsked(const QRect& given, const QRect& asked)
{
    const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    return near(given.left(), asked.left()) && near(given.top(), asked.top()) && near(given.right(), asked.right())
        && near(given.bottom(), asked.bottom());
}

} // namespace

InfoDrawer::InfoDrawer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("InfoDrawer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(inset, 0, inset, 0);
    column->setSpacing(0);
    m_area = new AnchoredArea(designSize, this);
    m_area->setAutoFillBackground(true);
    GroundColour::setGround(m_area, ListBox3::rowGround);
    column->addWidget(m_area);
    column->addWidget(new Grip(this));
    setFixedHeight(m_height + gripHeight);
    createControls();
    // Quitting stops a size measurement under way.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [] { Sizer::stopAll(); });
    Open();
}

void InfoDrawer::createControls()
{
    auto* rectangle = new Canvas(m_area);
    rectangle->setObjectName(QStringLiteral("Rectangle1"));
    rectangle->Paint = [rectangle](QPainter& g) {
        const QRect r = rectangle->rect().adjusted(0, 0, -1, -1);
        g.fillRect(r, ListBox3::rowGround);
        g.setPen(QColor(210, 210, 210));
        g.drawLine(r.topLeft(), r.topRight());
        g.drawLine(r.topLeft(), r.bottomLeft());
        g.setPen(QColor(138, 138, 138));
        g.drawLine(r.bottomLeft(), r.bottomRight());
        g.drawLine(r.topRight(), r.bottomRight());
    };
    const int all = Anchor::Left | Anchor::Top | Anchor::Right | Anchor::Bottom;
    m_area->place(rectangle, {1, 11, 310, 164}, all);
    createInfoList();

    auto* band = new Canvas(m_area);
    band->setObjectName(QStringLiteral("InfoCanvas"));
    band->Paint = [this](QPainter& g) { InfoCanvas_Paint(g); };
    const int rightColumn = Anchor::Top | Anchor::Bottom | Anchor::Right;
    m_area->place(band, {332, 16, 180, 155}, rightColumn);

    framePiece(m_area, QStringLiteral("Canvas1"), UpperLeft(), {323, 11, 9, 11}, Anchor::Top | Anchor::Right);
    framePiece(m_area, QStringLiteral("Canvas2"), TopPic(), {332, 11, 180, 5}, Anchor::Top | Anchor::Right);
    framePiece(m_area, QStringLiteral("Canvas3"), UpperRight(), {512, 11, 9, 11}, Anchor::Top | Anchor::Right);
    framePiece(m_area, QStringLiteral("Canvas4"), LeftPic(), {323, 22, 9, 147}, rightColumn);
    framePiece(m_area, QStringLiteral("Canvas5"), LowerLeft(), {323, 164, 9, 11}, Anchor::Bottom | Anchor::Right);
    framePiece(m_area, QStringLiteral("Canvas6"), BottomPic(), {332, 170, 180, 5}, Anchor::Bottom | Anchor::Right);
    framePiece(m_area, QStringLiteral("Canvas7"), RightPic(), {512, 22, 9, 147}, rightColumn);
    framePiece(m_area, QStringLiteral("Canvas8"), LowerRight(), {512, 164, 9, 11}, Anchor::Bottom | Anchor::Right);

    auto* title = new QLabel(m_area);
    title->setObjectName(QStringLiteral("LibVerST"));
    QFont bold = systemFont(12);
    bold.setBold(true);
    title->setFont(bold);
    title->setTextFormat(Qt::PlainText);
    m_area->place(title, {636, 24, 180, 20}, Anchor::Top | Anchor::Right); // holds the title; never seen

    auto* text = new QLabel(m_area);
    text->setObjectName(QStringLiteral("InfoST"));
    text->setFont(systemFont(12));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    GroundColour::setGround(text, bandColour); // it lies on the title band
    m_area->place(text, infoTextPlace, rightColumn);

    auto* padlock = new Canvas(m_area);
    padlock->setObjectName(QStringLiteral("BigLockCanvas"));
    padlock->Paint = [this](QPainter& g) { BigLockCanvas_Paint(g); };
    padlock->MouseDown = [this](int x, int y) { return BigLockCanvas_MouseDown(x, y); };
    padlock->MouseDrag = [this](int x, int y) { BigLockCanvas_MouseDrag(x, y); };
    padlock->MouseUp = [this](int x, int y) { BigLockCanvas_MouseUp(x, y); };
    m_area->place(padlock, padlockPlace, Anchor::Bottom | Anchor::Right);
    padlock->hide();
}

void InfoDrawer::createInfoList()
{
    auto* list = new ListBox3(m_area);
    list->setObjectName(QStringLiteral("InfoList"));
    m_area->place(list, {3, 13, 306, 160}, Anchor::Left | Anchor::Top | Anchor::Right | Anchor::Bottom);
    list->setColumnCount(3);
    list->setColumnWidths(QStringLiteral("*,0,0"));
    list->setHasHeading(true);
    list->setHeading(0, QStringLiteral("Source"));
    list->setSortedColumn(-1);
    for (int column = 0; column < 3; ++column)
        list->setColumnResizable(column, false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setFont(systemFont(12));
    OwnPalette::set(list, listPalette);
    list->setDefaultRowHeight(21);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setAttribute(Qt::WA_MacShowFocusRect, false);
    list->setToolTip(QStringLiteral("List of Albums in the currently selected Library."));
    list->disabledMessageColor = Qt::black;
    list->disabledMessageBold = false;

    list->Open = [this] { InfoList_Open(); };
    list->KeyDown = [this](const QString& key) { return InfoList_KeyDown(key); };
    list->DoubleClick = [this] { InfoList_DoubleClick(); };
    list->CellTextPaint = [this](QPainter& g, int row, int column, int x, int y) {
        return InfoList_CellTextPaint(g, row, column, x, y);
    };
    list->LostFocus = [this] { InfoList_LostFocus(); };
    list->CellBackgroundPaint = [this](QPainter& g, int row, int column) {
        return InfoList_CellBackgroundPaint(g, row, column);
    };
    list->GotFocus = [this] { InfoList_GotFocus(); };
    list->MouseDown = [this](int x, int y) { return InfoList_MouseDown(x, y); };
    list->Change = [this] { InfoList_Change(); };
    list->CollapseRow = [this](int row) { InfoList_CollapseRow(row); };
    list->ExpandRow = [this](int row) { InfoList_ExpandRow(row); };
    list->open();
}

ListBox3* InfoDrawer::InfoList() const
{
    return findChild<ListBox3*>(QStringLiteral("InfoList"));
}
QLabel* InfoDrawer::InfoST() const
{
    return findChild<QLabel*>(QStringLiteral("InfoST"));
}
QLabel* InfoDrawer::LibVerST() const
{
    return findChild<QLabel*>(QStringLiteral("LibVerST"));
}
QWidget* InfoDrawer::InfoCanvas() const
{
    return findChild<QWidget*>(QStringLiteral("InfoCanvas"));
}
QWidget* InfoDrawer::BigLockCanvas() const
{
    return findChild<QWidget*>(QStringLiteral("BigLockCanvas"));
}

int InfoDrawer::Left() const
{
    return m_area->mapToGlobal(QPoint(0, 0)).x();
}

int InfoDrawer::Width() const
{
    const QWidget* window = parentWidget() ? parentWidget()->window() : nullptr;
    return window ? window->width() - 2 * inset : m_area->width();
}

void InfoDrawer::setHeight(int height)
{
    m_height = std::clamp(height, int(MinHeight), int(MaxHeight));
    const QRect before = window()->geometry();
    const std::optional<QPoint> beforeInDevice = devicePlace();
    const int was = this->height();
    giveWay(isVisible());
    if (isVisible())
        growWindow(before, beforeInDevice, this->height() - was);
    fitText();
}

// The drawer's height, and the least height of the content above it, such that the
// window with the drawer (`shown`) fits the usable part of its screen; without the
// drawer the content keeps its own least height.
void InfoDrawer::giveWay(bool shown)
{
    QWidget* window = this->window();
    auto* listWindow = qobject_cast<class ListWindow*>(window);
    QWidget* content = listWindow ? listWindow->contentArea() : nullptr;
    const int contentLeast = ListWindowPlacements::minimumSize().height();
    Shares shares{m_height + gripHeight, contentLeast};
    if (shown && content) {
        for (QWidget* widget : {parentWidget(), window})
            widget->layout()->invalidate();
        const int around = window->minimumSizeHint().height() - parentWidget()->minimumSizeHint().height();
        shares = share(roomForTheWindow() - around, shares.drawer, MinHeight + gripHeight, contentLeast);
    }
    if (content)
        content->setMinimumHeight(shares.content);
    setFixedHeight(shares.drawer);
    m_shownHeight = shares.drawer - gripHeight;
}

void InfoDrawer::showText(const QString& text, Qt::Alignment alignment, int pixelSize)
{
    m_textSize = pixelSize;
    QLabel* label = InfoST();
    label->setAlignment(alignment | Qt::AlignTop);
    label->setText(text);
    fitText();
}

void InfoDrawer::fitText()
{
    QLabel* label = InfoST();
    QFont font = label->font();
    int size = m_textSize;
    if (BigLockCanvas()->isVisibleTo(this)) {
        const int above = padlockPlace.top() - infoTextPlace.top() + m_shownHeight - designSize.height();
        size = fittingPixelSize(font, label->text(), {infoTextPlace.width(), above}, m_textSize);
    }
    font.setPixelSize(size);
    label->setFont(font);
}

void InfoDrawer::ShowWithin(QWidget* window)
{
    if (isVisible() || !window)
        return;
    const QRect before = window->geometry();
    m_before = before;
    m_beforeInDevice = devicePlace();
    m_placed.reset();
    giveWay(true);
    show();
    growWindow(before, m_beforeInDevice, height());
    fitText();
}

void InfoDrawer::Hide()
{
    if (!isVisible())
        return;
    const QRect before = window()->geometry();
    const std::optional<QPoint> beforeInDevice = devicePlace();
    hide();
    giveWay(false);
    growWindow(before, beforeInDevice, -m_grownBy);
}

// The window grows from `before`, the geometry it has when the drawer changes (its
// top-left in device pixels `beforeInDevice`, where the window system tells it), by `by`
// within its screen's work area (WindowPlacement moves it up, and holds it to the area's
// height), so the content above keeps its size where the area has room and gives the
// rest. A negative `by` gives back no more than the drawer added. Hidden, the drawer
// puts the window back exactly where it was before showing when the window still has
// the geometry the drawer asked for (nobody moved or resized it meanwhile); any other
// window keeps its place. A maximised or full-screen window keeps its size: its content
// makes the room, and the window takes the drawer's share when it comes back from it.
void InfoDrawer::growWindow(const QRect& before, std::optional<QPoint> beforeInDevice, int by)
{
    QWidget* window = this->window();
    if (window == this)
        return;
    applyLimits();
    if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    if (!isVisible() && m_placed && asAsked(before, *m_placed)) {
        placeWindow(m_before, m_before.size(), m_beforeInDevice);
        return;
    }
    placeWindow(before, QSize(before.width(), before.height() + std::max(by, -m_grownBy)), beforeInDevice);
}

// Asks for the window at `from`'s place with `size`, moved in to lie inside the work
// area; what its height changed by from `from` is the drawer's while the drawer shows.
// Where the window system tells `from`'s place in device pixels (`fromInDevice`), the
// window is put in them, to the device pixel.
void InfoDrawer::placeWindow(const QRect& from, QSize size, std::optional<QPoint> fromInDevice)
{
    QWidget* window = this->window();
    if (m_movesIgnored && isVisible())
        size.setHeight(std::min(size.height(), roomForTheWindow()));
    const QRect after = WindowPlacement::placeWindow(window, from.topLeft(), size);
    m_askedInDevice = fromInDevice && !m_movesIgnored
                        ? placeInDevicePixels(*fromInDevice
                                                  + (QPointF(after.topLeft() - from.topLeft()) * ratio()).toPoint(),
                                              after.size())
                        : std::nullopt;
    m_grownBy = isVisible() ? std::max(0, m_grownBy + after.height() - from.height()) : 0;
    m_placed = after;
    // What the window reports while it is being placed is the request itself; the
    // answer may come with no more than the exposure of the area it adds.
    m_answerPending = isVisible() && std::abs(after.top() - from.top()) > 1;
    if (m_answerPending && window->windowHandle())
        window->windowHandle()->installEventFilter(this);
}

// Back from maximised, the window takes its size from before with the drawer's share
// as the drawer shows now, at its place from before as far as the work area allows.
void InfoDrawer::comeBackFromMaximised()
{
    QWidget* window = this->window();
    if (!m_normal || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect normal = *std::exchange(m_normal, std::nullopt);
    const int drawer = isVisible() ? height() : 0;
    if (drawer == m_grownBy)
        return;
    giveWay(isVisible());
    applyLimits();
    const QRect without(normal.topLeft(), QSize(normal.width(), normal.height() - m_grownBy));
    m_grownBy = 0;
    m_before = without;
    m_beforeInDevice = devicePlace(); // the window manager's, from before maximising
    placeWindow(without, QSize(without.width(), without.height() + drawer), m_beforeInDevice);
}

// The window's client area at `place` (its top-left in device pixels) and `size` (in the
// toolkit's pixels, which the toolkit asks for to the nearest device pixel), moved in to
// lie with its frame inside the work area; all where the window system tells them.
// Answers the top-left asked for, if any.
std::optional<QPoint> InfoDrawer::placeInDevicePixels(QPoint place, QSize size)
{
    const QWindow* native = window()->windowHandle();
    const std::optional<QRect> area = WindowMapping::workArea();
    const std::optional<QMargins> frame = native ? WindowMapping::frameExtents(*native) : std::nullopt;
    if (!area || !frame)
        return std::nullopt;
    const QSize inDevice = (QSizeF(size) * ratio()).toSize();
    const QPoint asked = WindowPlacement::place(place, inDevice, *frame, {{*area, *area}}, 0, inDevice).topLeft();
    WindowMapping::moveClientArea(*native, asked);
    return asked;
}

// The window's client area's top-left in device pixels, where the window system tells it.
std::optional<QPoint> InfoDrawer::devicePlace() const
{
    const std::optional<QRect> device = deviceGeometry();
    return device ? std::optional<QPoint>(device->topLeft()) : std::nullopt;
}

qreal InfoDrawer::ratio() const
{
    return window()->devicePixelRatioF();
}

// The window's client area as the window system has it, in device pixels; none where
// it cannot say.
std::optional<QRect> InfoDrawer::deviceGeometry() const
{
    const QWindow* native = window()->windowHandle();
    return native ? WindowMapping::clientArea(*native) : std::nullopt;
}

// A device pixel's place in the toolkit's pixels: a screen keeps its corner and scales
// what lies in it.
QPointF InfoDrawer::fromDevice(QPoint device) const
{
    const QPointF corner = window()->screen()->geometry().topLeft();
    return corner + (QPointF(device) - corner) / ratio();
}

// The window manager's answer to a lift, once it has given the size asked for: where
// it left the window at another top, it ignores a client's move, and from then on the
// drawer takes only the room below the window's top, wherever the toolkit believes the
// window to be.
void InfoDrawer::takeAnswer()
{
    const std::optional<QRect> device = deviceGeometry();
    if (!device || !m_placed) {
        m_answerPending = false;
        return;
    }
    // A manager that tells its work area in device pixels takes a place asked in them,
    // perhaps after the size.
    if (m_askedInDevice) {
        m_answerPending = device->topLeft() != *m_askedInDevice;
        return;
    }
    const QRect real = QRectF(fromDevice(device->topLeft()), QSizeF(device->size()) / ratio()).toAlignedRect();
    if (!asAsked(QRect(m_placed->topLeft(), real.size()), *m_placed))
        return; // not answered yet
    m_answerPending = false;
    if (std::abs(real.top() - m_placed->top()) <= 1)
        return;
    m_movesIgnored = true;
    const int room = roomForTheWindow();
    if (window()->height() <= room)
        return;
    giveWay(true);
    applyLimits();
    const QRect given = window()->geometry();
    m_placed = WindowPlacement::placeWindow(window(), given.topLeft(), QSize(given.width(), room));
    m_grownBy = std::max(0, m_grownBy + m_placed->height() - given.height());
    fitText();
}

// The height the window's client area may take inside the work area: with a window
// manager that ignores a client's move, below the top the window has, counted in device
// pixels so that its frame ends inside the area at any scale.
int InfoDrawer::roomForTheWindow() const
{
    const QWidget* window = this->window();
    const std::optional<QRect> device = m_movesIgnored ? deviceGeometry() : std::nullopt;
    if (!device)
        return WindowPlacement::room(window).height();
    const QRect area = window->screen()->availableGeometry();
    const qreal corner = window->screen()->geometry().top();
    const int areaFoot = qFloor(corner + (area.bottom() + 1 - corner) * ratio());
    const int frameFoot = qCeil(std::max(0, window->frameGeometry().bottom() - window->geometry().bottom()) * ratio());
    return qFloor((areaFoot - frameFoot - device->top()) / ratio());
}

// The window takes its new limits now (its largest size follows the drawer), so that
// neither the resize nor a maximised window is held to the old ones.
void InfoDrawer::applyLimits()
{
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (QLayout* layout = widget->layout()) {
            layout->invalidate();
            layout->activate();
        }
    }
    QEvent limits(QEvent::LayoutRequest);
    QApplication::sendEvent(window(), &limits);
}

void InfoDrawer::Refresh()
{
    repaint();
    for (QWidget* child : findChildren<QWidget*>())
        child->repaint();
}

// ---- Title band and padlock button ----

void InfoDrawer::InfoCanvas_Paint(QPainter& g)
{
    const QWidget* band = InfoCanvas();
    g.fillRect(QRect(QPoint(0, 0), band->size()), bandColour);
    const QLabel* title = LibVerST();
    g.setPen(theTextColor);
    g.setFont(title->font());
    // A title wider than the band is cut at its end, never pushed out on both sides.
    const QFontMetrics metrics = g.fontMetrics();
    const QString text = metrics.elidedText(title->text(), Qt::ElideRight, band->width() - 2 * titleMargin);
    const int x = band->width() / 2 - metrics.horizontalAdvance(text) / 2;
    g.drawText(x, 17, text);
}

void InfoDrawer::BigLockCanvas_Paint(QPainter& g)
{
    const PicturePtr& picture = ListWindow()->bigLockPic;
    if (!picture)
        return;
    const QWidget* canvas = BigLockCanvas();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(QRect(0, 0, canvas->width() - 1, canvas->height() - 1), picture->image(g));
}

namespace {
// Gives the help button the face, with the shared mask of both faces.
void showHelpFace(const PicturePtr& face)
{
    face->drawIntoMask(*HelpButtonMask());
    ListWindow()->bigLockPic = face;
}

bool inHitBox(int x, int y)
{
    return x > 15 && x < 35 && y > 27 && y < 48;
}
} // namespace

bool InfoDrawer::BigLockCanvas_MouseDown(int, int)
{
    if (LibVerST()->text() != notFoundTitle)
        return false;
    showHelpFace(HelpButtonClicked());
    Refresh();
    return true;
}

void InfoDrawer::BigLockCanvas_MouseDrag(int x, int y)
{
    if (LibVerST()->text() != notFoundTitle)
        return;
    showHelpFace(inHitBox(x, y) ? HelpButtonClicked() : HelpButton());
    Refresh();
}

void InfoDrawer::BigLockCanvas_MouseUp(int, int)
{
    if (LibVerST()->text() != notFoundTitle)
        return;
    showHelpFace(HelpButton());
    Refresh();
    class ListWindow* window = ListWindow();
    const ListBox3* libraries = window->LibraryList();
    const int row = libraries->ListIndex();
    if (row < 0 || row >= libraries->ListCount())
        return;
    const FolderItem entry = App()->ListFolder.child(libraries->Cell(row, 0));
    if (!entry.isNil())
        window->helpWithMissingLibrary(entry);
}

// ---- Window events ----

void InfoDrawer::Activate()
{
    try {
        useTextColour(QPalette::Active);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "InfoDrawer.Activate");
    }
}

void InfoDrawer::Deactivate()
{
    try {
        useTextColour(QPalette::Disabled);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "InfoDrawer.Deactivate");
    }
}

// The texts take the colour of the activation state (group), as read on the grey band that
// carries them, made afresh with the text's palette when the desktop's changes; the title
// band is painted again with it.
void InfoDrawer::useTextColour(QPalette::ColorGroup group)
{
    OwnPalette::set(InfoST(), [this, group](const QPalette& inherited) {
        theTextColor = textOnBand(inherited, group);
        InfoCanvas()->update();
        QPalette colours = GroundColour::paletteOn(inherited, bandColour);
        colours.setColor(QPalette::WindowText, theTextColor);
        return colours;
    });
}

void InfoDrawer::Open()
{
    try {
        // The ground the main window is painted in is its content's, not its frame's.
        if (const auto* window = parentWidget() ? qobject_cast<class ListWindow*>(parentWidget()->window()) : nullptr)
            OwnPalette::set(m_area, OwnPalette::of(window->contentArea()));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "InfoDrawer.Open");
    }
}

// The drawer's colours follow the activation of the window it lies in; its share of the
// window's height follows the window's maximising and the window manager's answers.
bool InfoDrawer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window()->windowHandle() && event->type() == QEvent::Expose && m_answerPending && isVisible())
        takeAnswer();
    if (watched != window())
        return QWidget::eventFilter(watched, event);
    constexpr Qt::WindowStates filling = Qt::WindowMaximized | Qt::WindowFullScreen;
    switch (event->type()) {
    case QEvent::WindowActivate: Activate(); break;
    case QEvent::WindowDeactivate: Deactivate(); break;
    case QEvent::WindowStateChange: {
        const bool was = static_cast<QWindowStateChangeEvent*>(event)->oldState() & filling;
        const bool is = window()->windowState() & filling;
        m_answerPending = false;
        m_comingBack = was && !is;
        if (!was && is)
            m_normal = window()->normalGeometry();
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
        if (window()->windowState() & filling)
            break;
        // The window manager gives the window its frame from before with the geometry:
        // both have come once the window has taken the geometry.
        if (std::exchange(m_comingBack, false))
            QMetaObject::invokeMethod(this, &InfoDrawer::comeBackFromMaximised, Qt::QueuedConnection);
        else if (m_answerPending && isVisible())
            takeAnswer();
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

namespace {
HelpTags::Waiting helpTags(HelpTags::infoDrawer);

// A drawer made while the program runs takes what it would have had if made with
// the window: the settings read at start, the help tags given since and the colours
// of the window's activation.
void catchUp(class InfoDrawer* drawer, const class ListWindow* window)
{
    PrefsWindows::takeWaitingState(drawer);
    helpTags.takeInto(*drawer);
    if (window->isActiveWindow)
        drawer->Activate();
}
} // namespace

class InfoDrawer* InfoDrawer()
{
    if (!theDrawer) {
        class ListWindow* window = ListWindow();
        auto* drawer = new class InfoDrawer(window->centralWidget());
        drawer->hide();
        if (QLayout* column = window->centralWidget()->layout())
            column->addWidget(drawer);
        window->installEventFilter(drawer);
        theDrawer = drawer;
        MainModule::IL = drawer->InfoList();
        catchUp(drawer, window);
    }
    return theDrawer;
}

class InfoDrawer* existingInfoDrawer()
{
    return theDrawer;
}

void giveInfoDrawerHelpTags(bool on)
{
    helpTags.give(theDrawer, on);
}

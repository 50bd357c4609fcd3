// Real controls laid out in a window, painted in the program's style at 1, 1.25, 1.5, 1.75
// and 2 device pixels to a pixel (where a control's sides fall between device pixels), under
// every desktop palette of the table, over the desktop's style and over one whose shapes the
// program does not know and which draws a tool button's panel otherwise than a push button's:
// every side of every control stands out from its ground, every side shows the keyboard
// focus as deep as its band (a list's rows and heading, which lie on its frame, included), the
// focus of a tab leaves its neighbour as it was, and a repaint of two separate parts of the
// window shows what a whole repaint shows.
#include "DarkPalette.h"
#include "WaitUntil.h"
#include "framework/AppStyle.h"
#include "framework/GroundColour.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr qreal scales[] = {1, 1.25, 1.5, 1.75, 2};

// The desktop's style of the tests, whose shapes the program knows, and one it does not.
const char* const desktopStyles[] = {"Fusion", "Windows"};

enum class Sides { Around, OpenBelow, BelowTabs, AboveAndBelow };

// An area of the window whose sides are measured, in the window's coordinates.
struct Area {
    QString what;
    QRect rect;
    Sides sides = Sides::Around;
    QList<QRect> beside = {}; // other controls against its sides (the tabs beside a tab), not its ground
};

// A point of a side on the device, just outside the area, and the way inwards.
struct SidePoint {
    QString where;
    QPoint outside, inwards;
};

// The device pixels a logical position falls on.
int onDevice(qreal position, qreal scale)
{
    return int(std::floor(position * scale + 0.5));
}

// The points of the area's sides at scale, short of the corners (which a round control
// leaves to its ground), each a pixel outside the side.
QList<SidePoint> sidePoints(const Area& area, qreal scale)
{
    const QRect r(QPoint(onDevice(area.rect.left(), scale), onDevice(area.rect.top(), scale)),
                  QPoint(onDevice(area.rect.right() + 1, scale) - 1, onDevice(area.rect.bottom() + 1, scale) - 1));
    const int corner = int(std::ceil(4 * scale));
    QList<SidePoint> points;
    for (int x = r.left() + corner; x <= r.right() - corner; ++x) {
        if (area.sides != Sides::BelowTabs)
            points << SidePoint{QStringLiteral("top at %1").arg(x), {x, r.top() - 1}, {0, 1}};
        if (area.sides != Sides::OpenBelow)
            points << SidePoint{QStringLiteral("bottom at %1").arg(x), {x, r.bottom() + 1}, {0, -1}};
    }
    for (int y = r.top() + corner; y <= r.bottom() - corner && area.sides != Sides::AboveAndBelow; ++y) {
        points << SidePoint{QStringLiteral("left at %1").arg(y), {r.left() - 1, y}, {1, 0}};
        points << SidePoint{QStringLiteral("right at %1").arg(y), {r.right() + 1, y}, {-1, 0}};
    }
    points.removeIf([&](const SidePoint& point) {
        const QPointF at = (QPointF(point.outside) + QPointF(0.5, 0.5)) / scale;
        return std::any_of(area.beside.begin(), area.beside.end(),
                           [&](const QRect& other) { return QRectF(other).contains(at); });
    });
    return points;
}

// How far from a side, either way, the edge or the focus is looked for: three pixels, as
// a control's outline may lie a pixel or two inside its rectangle or half a pixel outside.
int reachAt(qreal scale)
{
    return int(std::ceil(3 * scale));
}

// The places of the area's sides where no pixel near the side stands out from the ground
// a pixel further out by the contrast a mark needs.
QStringList unliftedAlong(const QImage& picture, const Area& area, qreal scale)
{
    const int reach = reachAt(scale);
    const int out = int(std::ceil(scale));
    QStringList unlifted;
    for (const SidePoint& side : sidePoints(area, scale)) {
        const QColor ground = picture.pixelColor(side.outside - out * side.inwards);
        double most = 1;
        for (int k = 1 - out; k <= reach; ++k)
            most = std::max(most, GroundColour::contrast(picture.pixelColor(side.outside + k * side.inwards), ground));
        if (most < GroundColour::seen)
            unlifted << QStringLiteral("%1 (%2:1 on %3)").arg(side.where).arg(most, 0, 'f', 2).arg(ground.name());
    }
    return unlifted;
}

// The places of the area's sides where no pixel near the side differs between the two
// pictures by the contrast a mark needs.
QStringList unchangedAlong(const QImage& plain, const QImage& focused, const Area& area, qreal scale)
{
    const int reach = reachAt(scale);
    QStringList unchanged;
    for (const SidePoint& side : sidePoints(area, scale)) {
        bool changed = false;
        for (int k = 0; k <= reach && !changed; ++k) {
            const QPoint at = side.outside + k * side.inwards;
            changed = GroundColour::contrast(plain.pixelColor(at), focused.pixelColor(at)) >= GroundColour::seen;
        }
        if (!changed)
            unchanged << side.where;
    }
    return unchanged;
}

// The places of the area's sides where the focus shows, but nowhere as deep as its band, two
// device pixels: no pixel near the side that differs between the two pictures by the contrast
// a mark needs lies next to one inwards that differs at all or shows the same colour (a
// neighbour drawn over the band's inner pixel leaves the outer one only).
QStringList shallowAlong(const QImage& plain, const QImage& focused, const Area& area, qreal scale)
{
    // A pixel drawn in part mixes with what lies under it a level apart.
    constexpr double rounding = 1.05;
    const auto apart = [](const QImage& first, QPoint a, const QImage& second, QPoint b) {
        return GroundColour::contrast(first.pixelColor(a), second.pixelColor(b));
    };
    const int reach = reachAt(scale);
    QStringList shallow;
    for (const SidePoint& side : sidePoints(area, scale)) {
        bool shown = false, deep = false;
        for (int k = 0; k <= reach && !deep; ++k) {
            const QPoint outer = side.outside + k * side.inwards, inner = outer + side.inwards;
            if (apart(plain, outer, focused, outer) < GroundColour::seen)
                continue;
            shown = true;
            deep = apart(plain, inner, focused, inner) >= rounding || apart(focused, outer, focused, inner) < rounding;
        }
        if (shown && !deep)
            shallow << side.where;
    }
    return shallow;
}

// The greatest contrast between pixels at the same place of two pictures within area.
double mostApart(const QImage& first, const QImage& second, const QRect& area)
{
    double most = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            most = std::max(most, GroundColour::contrast(first.pixelColor(x, y), second.pixelColor(x, y)));
    return most;
}

// The window painted at scale: all of it, or the region over what base shows.
QImage paintedAt(QWidget& window, qreal scale, const QRegion& region = {}, const QImage& base = {})
{
    QImage picture = base.isNull()
                       ? QImage((QSizeF(window.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied)
                       : base;
    picture.setDevicePixelRatio(scale);
    if (base.isNull())
        picture.fill(Qt::transparent);
    const QRegion painted = region.isEmpty() ? QRegion(window.rect()) : region;
    window.render(&picture, painted.boundingRect().topLeft(), painted);
    picture.setDevicePixelRatio(1);
    return picture;
}

// A window of the controls a user acts on, laid out so that their sides fall between
// device pixels at the scales above but 1 and 2.
class EdgesAtAnyScale : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktopStyle = QApplication::style()->name();
        QApplication::setStyle(new AppStyle);
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(11, 13, 9, 7);
        layout->setSpacing(7);
        field = new QLineEdit(QStringLiteral("Summer 2006"));
        popUp = new QComboBox;
        popUp->addItems({QStringLiteral("Ask"), QStringLiteral("Open the last library")});
        button = new QPushButton(QStringLiteral("Cancel"));
        toolButton = new QToolButton;
        toolButton->setText(QStringLiteral("Check All"));
        defaultButton = new QPushButton(QStringLiteral("Search"));
        defaultButton->setDefault(true);
        tabs = new QTabWidget;
        tabs->addTab(new QWidget, QStringLiteral("Locations"));
        tabs->addTab(new QWidget, QStringLiteral("Results"));
        tabs->setMinimumSize(301, 93);
        list = new QListWidget;
        list->addItems({QStringLiteral("Pictures"), QStringLiteral("Documents")});
        list->setMinimumSize(301, 97);
        headedList = new QTreeWidget;
        headedList->setHeaderLabels({QStringLiteral("Library"), QStringLiteral("Kind")});
        headedList->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("Pictures"), QStringLiteral("iPhoto")}));
        headedList->setMinimumSize(301, 97);
        slider = new QSlider(Qt::Horizontal);
        for (QWidget* control : controls())
            layout->addWidget(control);
        window->show();
        ASSERT_TRUE(waitUntil([this] { return window->isVisible(); }));
        QApplication::setActiveWindow(window.get());
    }

    void TearDown() override
    {
        window.reset();
        QApplication::setPalette(desktopPalette);
        QApplication::setStyle(desktopStyle);
    }

    // The program's style over the named desktop style, the window laid out in it anew.
    void useDesktopStyle(const char* name)
    {
        auto* style = new AppStyle;
        style->setBaseStyle(QStyleFactory::create(QString::fromLatin1(name)));
        QApplication::setStyle(style);
        window->layout()->activate();
    }

    // The desktop's palette changed: the window takes it as a window made under it would.
    void usePalette(const QPalette& palette)
    {
        QApplication::setPalette(palette);
        window->setPalette(palette);
    }

    QList<QWidget*> controls() const
    {
        return {field, popUp, button, toolButton, defaultButton, tabs, list, headedList, slider};
    }

    // The areas whose sides are the control's edge, in the window: the page of the tabs
    // and its current tab, a slider's handle, the whole of any other.
    QList<Area> areasOf(QWidget* control) const
    {
        const QPoint at = control->mapTo(window.get(), QPoint(0, 0));
        const QString name = QString::fromLatin1(control->metaObject()->className());
        if (control == tabs) {
            QStyleOptionTabWidgetFrame option;
            option.initFrom(tabs);
            option.shape = tabs->tabBar()->shape();
            option.tabBarSize = tabs->tabBar()->sizeHint();
            option.lineWidth = tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
            const QRect page = tabs->style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, tabs);
            QTabBar* bar = tabs->tabBar();
            const QPoint barAt = bar->mapTo(window.get(), QPoint(0, 0));
            QList<QRect> others;
            for (int k = 0; k < bar->count(); ++k) {
                if (k != bar->currentIndex())
                    others << bar->tabRect(k).translated(barAt);
            }
            return {{name + "'s page", page.translated(at), Sides::BelowTabs},
                    {name + "'s current tab", bar->tabRect(bar->currentIndex()).translated(barAt), Sides::OpenBelow,
                     others}};
        }
        if (control == slider) {
            QStyleOptionSlider option;
            option.initFrom(slider);
            option.orientation = slider->orientation();
            option.maximum = slider->maximum();
            option.sliderPosition = option.sliderValue = slider->value();
            const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle,
                                                                 slider);
            // Its sides lie on the groove.
            return {{name + "'s handle", handle.translated(at), Sides::AboveAndBelow}};
        }
        return {{control == defaultButton ? "the default button" : name, control->rect().translated(at)}};
    }

    // The widget that takes the keyboard focus for control, and the areas that show it.
    QWidget* focusTakerOf(QWidget* control) const { return control == tabs ? tabs->tabBar() : control; }
    QList<Area> focusAreasOf(QWidget* control) const
    {
        QList<Area> areas = areasOf(control);
        for (Area& area : areas) {
            if (area.sides == Sides::AboveAndBelow)
                area.sides = Sides::Around;
        }
        return control == tabs ? areas.mid(1) : areas;
    }

    void focus(QWidget* control)
    {
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        focusTakerOf(control)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitUntil([&] { return focusTakerOf(control)->hasFocus(); }));
    }

    void unfocus()
    {
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
    }

    QString desktopStyle;
    QPalette desktopPalette = QApplication::palette();
    std::unique_ptr<QWidget> window;
    QLineEdit* field = nullptr;
    QComboBox* popUp = nullptr;
    QPushButton* button = nullptr;
    QToolButton* toolButton = nullptr; // whose panel a style may draw otherwise than a push button's
    QPushButton* defaultButton = nullptr;
    QTabWidget* tabs = nullptr;
    QListWidget* list = nullptr;
    QTreeWidget* headedList = nullptr; // whose heading and rows lie on its frame
    QSlider* slider = nullptr;
};

} // namespace

TEST_F(EdgesAtAnyScale, EverySideOfEveryControlStandsOutFromItsGround)
{
    for (const char* desktop : desktopStyles) {
        useDesktopStyle(desktop);
        for (const NamedPalette& palette : lightAndDarkPalettes()) {
            usePalette(palette.palette);
            for (qreal scale : scales) {
                SCOPED_TRACE(testing::Message() << desktop << ", " << palette.what << " at " << scale);
                const QImage picture = paintedAt(*window, scale);
                for (QWidget* control : controls()) {
                    for (const Area& area : areasOf(control)) {
                        const QStringList unlifted = unliftedAlong(picture, area, scale);
                        EXPECT_TRUE(unlifted.isEmpty()) << qPrintable(area.what) << ": " << unlifted.size()
                                                        << " places, first " << qPrintable(unlifted.value(0));
                    }
                }
            }
        }
    }
}

TEST_F(EdgesAtAnyScale, EverySideOfAFocusedControlShowsTheFocus)
{
    for (const char* desktop : desktopStyles) {
        useDesktopStyle(desktop);
        for (const NamedPalette& palette : lightAndDarkPalettes()) {
            usePalette(palette.palette);
            for (QWidget* control : controls()) {
                unfocus();
                QList<QImage> plain;
                for (qreal scale : scales)
                    plain << paintedAt(*window, scale);
                focus(control);
                for (int s = 0; s < int(std::size(scales)); ++s) {
                    SCOPED_TRACE(testing::Message() << desktop << ", " << palette.what << " at " << scales[s]);
                    const QImage focused = paintedAt(*window, scales[s]);
                    for (const Area& area : focusAreasOf(control)) {
                        const QStringList unchanged = unchangedAlong(plain[s], focused, area, scales[s]);
                        EXPECT_TRUE(unchanged.isEmpty()) << qPrintable(area.what) << ": " << unchanged.size()
                                                         << " places, first " << qPrintable(unchanged.value(0));
                        const QStringList shallow = shallowAlong(plain[s], focused, area, scales[s]);
                        EXPECT_TRUE(shallow.isEmpty())
                            << qPrintable(area.what) << ": one device pixel deep at " << shallow.size()
                            << " places, first " << qPrintable(shallow.value(0));
                    }
                }
            }
        }
    }
}

// The focus of the current tab is drawn on that tab alone: its neighbour and the line under
// it look as they did.
TEST_F(EdgesAtAnyScale, TheFocusOfATabLeavesItsNeighbourAsItWas)
{
    constexpr double rounding = 1.05;
    QTabBar* bar = tabs->tabBar();
    const QRect neighbour = bar->tabRect(1).translated(bar->mapTo(window.get(), QPoint(0, 0))).adjusted(0, 0, 0, 3);
    for (const NamedPalette& palette : lightAndDarkPalettes()) {
        usePalette(palette.palette);
        for (qreal scale : scales) {
            SCOPED_TRACE(testing::Message() << palette.what << " at " << scale);
            unfocus();
            const QImage plain = paintedAt(*window, scale);
            focus(tabs);
            const QImage focused = paintedAt(*window, scale);
            const QRect shown = QRectF(QRectF(neighbour).topLeft() * scale, QSizeF(neighbour.size()) * scale)
                                    .toAlignedRect()
                                    .adjusted(2, 0, 0, 0);
            EXPECT_LT(mostApart(plain, focused, shown), rounding);
        }
    }
}

// Each control repainted in two separate strips (its left and right quarters), over the
// window as another palette drew it, shows in them what a whole repaint shows: nothing is
// read from what lies between the strips.
TEST_F(EdgesAtAnyScale, ARepaintInTwoPartsShowsWhatAWholeOneShows)
{
    // The desktop's style may shade a pixel a level apart where a part ends between pixels.
    constexpr double rounding = 1.05;
    const QPalette before = lightAndDarkPalettes().first().palette;
    unfocus();
    for (const NamedPalette& palette : lightAndDarkPalettes().mid(1)) {
        for (qreal scale : scales) {
            SCOPED_TRACE(testing::Message() << palette.what << " at " << scale);
            usePalette(palette.palette);
            const QImage whole = paintedAt(*window, scale);
            for (QWidget* control : controls()) {
                SCOPED_TRACE(control->metaObject()->className());
                QApplication::setPalette(before);
                const QImage old = paintedAt(*window, scale);
                usePalette(palette.palette);
                const QRect rect(control->mapTo(window.get(), QPoint(0, 0)), control->size());
                const int quarter = rect.width() / 4;
                const QRect left(rect.topLeft(), QSize(quarter, rect.height()));
                const QRect right = left.translated(rect.width() - quarter, 0);
                const QImage parts = paintedAt(*window, scale, QRegion(left) + QRegion(right), old);
                for (const QRect& part : {left, right}) {
                    // Within the part's whole device pixels.
                    const QRect shown = QRectF(QRectF(part).topLeft() * scale, QSizeF(part.size()) * scale)
                                            .toAlignedRect()
                                            .adjusted(1, 1, -1, -1);
                    EXPECT_LT(mostApart(parts, whole, shown), rounding);
                }
            }
        }
    }
}

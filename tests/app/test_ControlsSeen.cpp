// Every control a user acts on, in every window of the three programs and under every
// desktop palette of the table: where the desktop's style draws it (a field, a box, a
// radio button, a pop-up, a slider, a button, a list), its edge or its fill stands out
// from the ground around it by at least the contrast a mark that is not text needs; so
// does a list's selected row from the rows around it and the tray menu's highlighted
// item from the menu. Measured on the pixels the window shows: at the middle of each
// side, the strongest of the pixels just inside against the one just outside. Every
// control that takes the keyboard focus shows it all round: focused and not, it differs
// by that contrast along its sides.
#include "DarkPalette.h"
#include "FocusRing.h"
#include "ProgramWindows.h"
#include "WaitUntil.h"
#include "companions/menu/ShvMenuController.h"
#include "framework/GroundColour.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

// How deep inside an area its edge (or its fill) is looked for.
constexpr int edgeDepth = 3;

enum class Sides { Around, OpenBelow, AboveAndBelow };

// An area of a window's picture whose edge is to be seen, and what it is.
struct Area {
    QString what;
    QRect rect; // in the picture
    Sides sides = Sides::Around;
    bool usable = true; // one that cannot be used is drawn dimmed on purpose; it is only a neighbour
};

struct Measured {
    double contrast = 21;
    QColor edge, ground;
    QPoint outside; // where the ground was read
};

// One side of an area: the pixel just outside its middle, the way inwards, and how far
// the side reaches either way of its middle.
struct Side {
    QPoint outside, inwards;
    int reach;
};

// The ground beside a side: the colour most of the line just outside it shows (a splitter's
// grip or a neighbour's corner may touch it here and there).
QColor groundBeside(const QImage& picture, const Side& side)
{
    const QPoint along(side.inwards.y(), side.inwards.x());
    QHash<QRgb, int> met;
    for (int k = -side.reach; k <= side.reach; ++k) {
        const QPoint at = side.outside + k * along;
        if (picture.rect().contains(at))
            ++met[picture.pixel(at)];
    }
    QRgb commonest = picture.pixel(side.outside);
    for (auto it = met.constBegin(); it != met.constEnd(); ++it)
        if (it.value() > met.value(commonest))
            commonest = it.key();
    return QColor(commonest);
}

// How far the edge stands out at the middle of a side: the strongest of the pixels just
// inside the area (from outside inwards) against the ground beside the side.
Measured measuredAt(const QImage& picture, const Side& side)
{
    Measured strongest{0, {}, groundBeside(picture, side), side.outside};
    QPoint at = side.outside;
    for (int depth = 0; depth < edgeDepth; ++depth) {
        at += side.inwards;
        const double contrast = GroundColour::contrast(picture.pixelColor(at), strongest.ground);
        if (contrast > strongest.contrast)
            strongest = {contrast, picture.pixelColor(at), strongest.ground, side.outside};
    }
    return strongest;
}

// The least the area's edge stands out at the middles of its sides; sides that lie on the
// picture's own edge or against another control (two buttons side by side) are not measured.
Measured measured(const QImage& picture, const Area& area, const QList<Area>& others)
{
    const auto besideAnother = [&](QPoint outside) {
        return std::any_of(others.begin(), others.end(), [&](const Area& other) {
            return other.rect.contains(outside) && !other.rect.contains(area.rect);
        });
    };
    const QRect r = area.rect;
    // Short of the corners, which a rounded control leaves to the ground.
    const int across = r.width() / 2 - 3, down = r.height() / 2 - 3;
    QList<Side> sides{{QPoint(r.center().x(), r.top() - 1), QPoint(0, 1), across}};
    if (area.sides != Sides::OpenBelow)
        sides += {QPoint(r.center().x(), r.bottom() + 1), QPoint(0, -1), across};
    if (area.sides != Sides::AboveAndBelow)
        sides += {{QPoint(r.left() - 1, r.center().y()), QPoint(1, 0), down},
                  {QPoint(r.right() + 1, r.center().y()), QPoint(-1, 0), down}};
    Measured least;
    for (const Side& side : sides) {
        if (!picture.rect().contains(side.outside) || !picture.rect().contains(side.outside + edgeDepth * side.inwards)
            || besideAnother(side.outside))
            continue;
        const Measured here = measuredAt(picture, side);
        if (here.contrast < least.contrast)
            least = here;
    }
    return least;
}

// The main window's library list and the drawer's album list are drawn in the program's
// own look, rows and highlight alike.
const QStringList ownLook{"LibraryList", "InfoList"};

// A list drawn by the desktop's style (a list's header is part of its list).
bool isList(const QWidget* widget)
{
    return qobject_cast<const QAbstractItemView*>(widget) && !qobject_cast<const QHeaderView*>(widget)
        && !ownLook.contains(widget->objectName());
}

QString nameOf(const QWidget* widget)
{
    return QString("%1 \"%2\"").arg(widget->metaObject()->className(), widget->objectName());
}

// The parts of a control the desktop's style draws as the control, in its own coordinates:
// a box's or a radio button's mark, a slider's handle, the tabs above a page, the whole of
// any other; none for what the style draws no edge to (a flat button, a field inside a pop-up).
QList<Area> marksOf(QWidget* control)
{
    QStyle* style = control->style();
    if (auto* tabs = qobject_cast<QTabBar*>(control)) {
        QList<Area> marks;
        for (int k = 0; k < tabs->count(); ++k)
            marks << Area{nameOf(control) + "'s tab " + tabs->tabText(k), tabs->tabRect(k), Sides::OpenBelow};
        return marks;
    }
    if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
        // The page as the tab widget lays it out, its frame's top under the tabs' line.
        QStyleOptionTabWidgetFrame option;
        option.initFrom(tabs);
        option.shape = tabs->tabBar()->shape();
        option.tabBarSize = tabs->tabBar()->sizeHint();
        option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
        return {Area{nameOf(control) + "'s page", style->subElementRect(QStyle::SE_TabWidgetTabPane, &option, tabs)}};
    }
    if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(control);
        const auto mark = qobject_cast<QCheckBox*>(control) ? QStyle::SE_CheckBoxIndicator
                                                            : QStyle::SE_RadioButtonIndicator;
        return {Area{nameOf(control) + "'s mark", style->subElementRect(mark, &option, control)}};
    }
    if (auto* slider = qobject_cast<QSlider*>(control)) {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        option.upsideDown = slider->invertedAppearance();
        const QRect handle = style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
        return {Area{nameOf(control) + "'s handle", handle, Sides::AboveAndBelow}};
    }
    if (auto* button = qobject_cast<QPushButton*>(control); button && !button->isFlat())
        return {Area{nameOf(control), control->rect()}};
    if (auto* button = qobject_cast<QToolButton*>(control); button && !button->autoRaise())
        return {Area{nameOf(control), control->rect()}};
    auto* field = qobject_cast<QLineEdit*>(control);
    if ((field && field->hasFrame() && !qobject_cast<QComboBox*>(control->parentWidget()))
        || qobject_cast<QComboBox*>(control) || isList(control)
        || (qobject_cast<QTextEdit*>(control) && !static_cast<QTextEdit*>(control)->isReadOnly())
        || (qobject_cast<QPlainTextEdit*>(control) && !static_cast<QPlainTextEdit*>(control)->isReadOnly()))
        return {Area{nameOf(control), control->rect()}};
    return {};
}

// The areas of a control in which its keyboard focus is looked for: its current tab, its
// mark, its handle, or the whole of it for a list drawn in the program's own look.
QList<Area> focusAreasOf(QWidget* control)
{
    if (auto* tabs = qobject_cast<QTabBar*>(control)) {
        if (tabs->currentIndex() < 0)
            return {};
        return {Area{nameOf(control) + "'s current tab", tabs->tabRect(tabs->currentIndex()), Sides::OpenBelow}};
    }
    if (ownLook.contains(control->objectName()))
        return {Area{nameOf(control), control->rect()}};
    QList<Area> areas = marksOf(control);
    for (Area& area : areas)
        area.sides = Sides::Around;
    return areas;
}

// A list's selected row, as wide as the list shows it; the second row where there are two.
std::optional<Area> selectedRowOf(QAbstractItemView* list)
{
    QAbstractItemModel* model = list->model();
    if (!model || model->rowCount(list->rootIndex()) == 0)
        return std::nullopt;
    const QModelIndex row = model->index(std::min(1, model->rowCount(list->rootIndex()) - 1), 0, list->rootIndex());
    list->setCurrentIndex(row);
    list->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QRect rect = list->visualRect(row);
    if (rect.isEmpty())
        return std::nullopt;
    rect.setLeft(0);
    rect.setRight(list->viewport()->width() - 1);
    return Area{nameOf(list) + "'s selected row", rect.translated(list->viewport()->pos()), Sides::AboveAndBelow};
}

// The areas of every control of the window that is shown, in the window's coordinates.
QList<Area> controlsOf(QWidget* window)
{
    const auto inWindow = [window](Area area, const QWidget* control) {
        area.rect.translate(control->mapTo(window, QPoint(0, 0)));
        area.usable = control->isEnabled();
        return area;
    };
    // The rows first: selecting one may enable or disable other controls.
    QList<Area> areas;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->isVisibleTo(window) && control->isEnabled() && isList(control))
            if (const auto row = selectedRowOf(static_cast<QAbstractItemView*>(control)))
                areas << inWindow(*row, control);
    }
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->isVisibleTo(window))
            for (const Area& mark : marksOf(control))
                areas << inWindow(mark, control);
    }
    return areas;
}

// The controls of the window whose edge does not stand out enough, each with what was measured.
QStringList unseenIn(QWidget* window, const QList<Area>& areas)
{
    const QImage picture = window->grab().toImage();
    QStringList unseen;
    for (const Area& area : areas) {
        if (!area.usable)
            continue;
        const Measured m = measured(picture, area, areas);
        if (m.contrast < GroundColour::seen)
            unseen << QString("%1: %2 on %3 at (%4, %5), %6:1")
                          .arg(area.what, m.edge.name(), m.ground.name())
                          .arg(m.outside.x())
                          .arg(m.outside.y())
                          .arg(m.contrast, 0, 'f', 2);
    }
    return unseen;
}

// Where each control of the window that takes the keyboard focus does not show it all round.
QStringList focusUnseenIn(QWidget* window)
{
    window->activateWindow();
    QApplication::setActiveWindow(window);
    if (!waitUntil([window] { return QApplication::activeWindow() == window; }))
        return {"the window cannot be made active"};
    QList<QWidget*> controls;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->isVisibleTo(window) && control->isEnabled() && (control->focusPolicy() & Qt::TabFocus)
            && !control->focusProxy())
            controls << control;
    }
    QStringList unseen;
    for (QWidget* control : controls) {
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        // The focus moved by the ones before may have disabled it (a chooser's Choose).
        if (!control->isEnabled() || !control->isVisibleTo(window))
            continue;
        const QImage plain = window->grab().toImage();
        // As Tab gives it: Qt marks the window as one the keyboard moves the focus in only
        // while it handles the key itself.
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        control->setFocus(Qt::TabFocusReason);
        if (!waitUntil([control] { return control->hasFocus(); })) {
            unseen << nameOf(control) + " does not take the focus";
            continue;
        }
        const QImage focused = window->grab().toImage();
        for (const Area& area : focusAreasOf(control)) {
            const QRect rect = area.rect.translated(control->mapTo(window, QPoint(0, 0)));
            const QStringList places = unchangedAlong(plain, focused, rect, area.sides == Sides::OpenBelow);
            if (!places.isEmpty())
                unseen << QString("%1: %2 places, first %3").arg(area.what).arg(places.size()).arg(places.first());
        }
    }
    return unseen;
}

class ControlsSeen : public ProgramWindows {
protected:
    void TearDown() override
    {
        QApplication::setPalette(m_desktop);
        ProgramWindows::TearDown();
    }

    // Every window under every palette of the table shows none of what unseen finds.
    void expectInEveryWindow(const std::function<QStringList(QWidget*)>& unseen)
    {
        const QList<MadeWindow> windows = everyWindow();
        for (const NamedPalette& desktop : lightAndDarkPalettes()) {
            SCOPED_TRACE(desktop.what);
            QApplication::setPalette(desktop.palette);
            for (const auto& c : windows) {
                SCOPED_TRACE(c.what);
                const Window window = c.make();
                window->show();
                ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
                const QStringList found = unseen(window.get());
                EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join("; "));
            }
        }
    }

private:
    QPalette m_desktop = QApplication::palette();
};

} // namespace

TEST_F(ControlsSeen, EveryControlStandsOutFromItsGroundOnEveryPalette)
{
    expectInEveryWindow([](QWidget* window) { return unseenIn(window, controlsOf(window)); });
}

TEST_F(ControlsSeen, TheKeyboardFocusIsSeenAllRoundEveryControlOnEveryPalette)
{
    expectInEveryWindow(focusUnseenIn);
}

TEST_F(ControlsSeen, TheTrayMenusHighlightedItemStandsOutOnEveryPalette)
{
    for (const NamedPalette& desktop : lightAndDarkPalettes()) {
        SCOPED_TRACE(desktop.what);
        QApplication::setPalette(desktop.palette);
        ShvMenuController controller;
        controller.awakeFromNib();
        QMenu* menu = controller.theMenu();
        menu->popup(QPoint(0, 0));
        ASSERT_TRUE(waitUntil([menu] { return menu->isVisible(); }));
        QList<QAction*> usable;
        for (QAction* action : menu->actions())
            if (action->isEnabled() && !action->isSeparator() && action->isVisible())
                usable << action;
        ASSERT_GE(usable.size(), 2);
        // An item between two others, so that the menu lies above and below it.
        QAction* item = usable.at(1);
        menu->setActiveAction(item);
        ASSERT_TRUE(waitUntil([&] { return menu->activeAction() == item; }));
        const QStringList unseen = unseenIn(menu, {{"the highlighted item \"" + item->text() + "\"",
                                                    menu->actionGeometry(item), Sides::AboveAndBelow}});
        EXPECT_TRUE(unseen.isEmpty()) << qPrintable(unseen.join("; "));
        menu->hide();
    }
}

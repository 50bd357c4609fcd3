// The main window's controls: where each sits in each look and how it follows a resize.
#include "ListWindowFixture.h"
#include "framework/RuntimeException.h"
#include "framework/Timer.h"
#include "mainwindow/CarbonEvents.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/MetalButton.h"
#include "mainwindow/VroSlider.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <map>

namespace {
// Holds one control's expected rectangle, in content coordinates, at the smallest and the largest
// window size; index is -1 for any control other than the numbered mode buttons.
struct Expected {
    QString name;
    int index;
    QRect at600x275;
    QRect at1000x900;
};

// Control geometry in content coordinates, after opening and one paint.
QRect geometryOf(class ListWindow* w, const QString& name, int index)
{
    // Mode buttons are named with their index, such as "ModeButton(2)", so they are reached
    // through the window's accessor rather than by findChild on the plain name.
    if (name == "ModeButton")
        return w->ModeButton(index)->geometry();
    // Other controls are looked up by object name and mapped into the content area, so a nested
    // control such as SelectMBIcon inside SelectMB reports content coordinates.
    QWidget* control = w->contentArea()->findChild<QWidget*>(name);
    return QRect(control->mapTo(w->contentArea(), QPoint(0, 0)), control->size());
}

using Layout = std::vector<Expected>;

// At 1000x900 the window is 400 wider and 625 taller than at 600x275. The list grows by both
// (596→996, 225→850), the bottom row of controls moves down 625, and the controls right of the
// mode buttons move right 400. The mode buttons move by 200, so they stay centred.
const Layout leopardLayout = {
    {"LibraryList", -1, {2, 2, 596, 225}, {2, 2, 996, 850}},
    {"WarningST", -1, {2, 226, 597, 20}, {2, 851, 997, 20}},
    {"AddMB", -1, {6, 242, 37, 22}, {6, 867, 37, 22}},
    {"UpdateMB", -1, {43, 242, 36, 22}, {43, 867, 36, 22}},
    {"InfoMB", -1, {79, 242, 36, 22}, {79, 867, 36, 22}},
    {"LockMB", -1, {115, 242, 37, 22}, {115, 867, 37, 22}},
    {"ThumbsMB", -1, {464, 242, 37, 22}, {864, 867, 37, 22}},
    {"ModeButton", 0, {180, 240, 60, 25}, {380, 865, 60, 25}},
    {"ModeButton", 1, {240, 240, 60, 25}, {440, 865, 60, 25}},
    {"ModeButton", 2, {300, 240, 60, 25}, {500, 865, 60, 25}},
    {"ModeButton", 3, {360, 240, 60, 25}, {560, 865, 60, 25}},
    {"TestButton", -1, {583, 242, 15, 20}, {983, 867, 15, 20}},
    {"SelectMB", -1, {532, 232, 50, 40}, {932, 857, 50, 40}},
    {"SelectMBIcon", -1, {532, 232, 50, 40}, {932, 857, 50, 40}},
    {"thumbResizer", -1, {509, 234, 11, 35}, {909, 859, 11, 35}},
};

// Compared with the 10.5 look, the metal look uses 33x25 buttons spaced 35 pixels apart from x 2.
// It places the mode buttons, the warning line and SelectMB 2 pixels lower, and makes the slider 5
// pixels taller.
const Layout metalLayout = {
    {"LibraryList", -1, {2, 2, 596, 225}, {2, 2, 996, 850}},
    {"WarningST", -1, {2, 228, 597, 20}, {2, 853, 997, 20}},
    {"AddMB", -1, {2, 242, 33, 25}, {2, 867, 33, 25}},
    {"UpdateMB", -1, {37, 242, 33, 25}, {37, 867, 33, 25}},
    {"InfoMB", -1, {72, 242, 33, 25}, {72, 867, 33, 25}},
    {"LockMB", -1, {107, 242, 33, 25}, {107, 867, 33, 25}},
    {"ThumbsMB", -1, {470, 242, 33, 25}, {870, 867, 33, 25}},
    {"ModeButton", 0, {180, 242, 60, 25}, {380, 867, 60, 25}},
    {"ModeButton", 1, {240, 242, 60, 25}, {440, 867, 60, 25}},
    {"ModeButton", 2, {300, 242, 60, 25}, {500, 867, 60, 25}},
    {"ModeButton", 3, {360, 242, 60, 25}, {560, 867, 60, 25}},
    {"TestButton", -1, {583, 242, 15, 20}, {983, 867, 15, 20}},
    {"SelectMB", -1, {532, 234, 50, 40}, {932, 859, 50, 40}},
    {"SelectMBIcon", -1, {532, 234, 50, 40}, {932, 859, 50, 40}},
    {"thumbResizer", -1, {509, 234, 11, 40}, {909, 859, 11, 40}},
};

// Pairs the version string given to openWindow with the leopardLook it must produce and the table
// its controls must match.
struct Look {
    const char* what;
    const char* version;
    bool leopard;
    const Layout* layout;
};

const Look looks[] = {
    {"10.5 look", "Mac OS X 10.5", true, &leopardLayout},
    {"metal look", "Mac OS X 10.4.11", false, &metalLayout},
};
} // namespace

class ListWindowLayout : public ListWindowFixture {
protected:
    // Every placed control's geometry, by name and index.
    std::map<std::pair<QString, int>, QRect> currentLayout(const Layout& table)
    {
        // Snapshots keyed by name and index compare as a whole, and a failure prints both maps so
        // the differing control can be seen.
        std::map<std::pair<QString, int>, QRect> layout;
        for (const auto& e : table)
            layout[{e.name, e.index}] = geometryOf(window, e.name, e.index);
        return layout;
    }
};

// Shrinking back to 600x275 after 1000x900 must restore every rectangle exactly, not just match
// after a single resize.
TEST_F(ListWindowLayout, EachLookFollowsAResize)
{
    for (const Look& look : looks) {
        openWindow(look.version);
        ASSERT_EQ(window->leopardLook, look.leopard) << look.what;
        for (const QSize size : {QSize(600, 275), QSize(1000, 900), QSize(600, 275)}) {
            showAt(size);
            for (const auto& e : *look.layout)
                EXPECT_EQ(geometryOf(window, e.name, e.index), size == QSize(600, 275) ? e.at600x275 : e.at1000x900)
                    << look.what << " at " << size.width() << "x" << size.height() << ": " << e.name.toStdString()
                    << e.index;
        }
    }
}

// The start-up sizes the window from the stored frame before it is first shown; the
// controls must then sit as they do in a window resized while shown.
TEST_F(ListWindowLayout, SizedWhileHiddenThenShown)
{
    // For each size, a window resized while shown is measured first. A fresh window is then
    // resized while still hidden, shown at the same size, and must match the first.
    for (const Look& look : looks) {
        for (const QSize size : {QSize(600, 275), QSize(700, 300), QSize(900, 500), QSize(1000, 900)}) {
            openWindow(look.version);
            showAt(size);
            const auto resizedWhileShown = currentLayout(*look.layout);

            // openWindow gives a new window, so the hidden resize starts from the state that
            // opening leaves.
            openWindow(look.version);
            window->resize(size);
            showAt(size);
            EXPECT_EQ(currentLayout(*look.layout), resizedWhileShown)
                << look.what << " at " << size.width() << "x" << size.height();
            // Only 1000x900 is also checked against the table; 700x300 and 900x500 are compared
            // only between the two windows.
            if (size == QSize(1000, 900)) {
                for (const auto& e : *look.layout)
                    EXPECT_EQ(geometryOf(window, e.name, e.index), e.at1000x900)
                        << look.what << " " << e.name.toStdString();
            }
        }
    }
}

// The content area is held between 600x275 and 1000x900: 300x100 is raised to the minimum,
// 2000x2000 is cut to the maximum, and 700x500 is kept.
TEST_F(ListWindowLayout, SizeStaysWithinItsLimits)
{
    struct Case {
        QSize asked, got;
    };
    for (const Case& c :
         std::vector<Case>{{{300, 100}, {600, 275}}, {{2000, 2000}, {1000, 900}}, {{700, 500}, {700, 500}}}) {
        showAt(c.asked);
        EXPECT_EQ(window->contentArea()->size(), c.got);
    }
}

// Checks the window as created, before any show: hidden controls keep their placeholder texts, the
// slider and SelectMBIcon start disabled, and both context menus are empty.
TEST_F(ListWindowLayout, StateRightAfterCreation)
{
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Shelvana");
    EXPECT_TRUE(window->WarningST()->isHidden());
    EXPECT_EQ(window->WarningST()->text(), "Warning Label");
    EXPECT_TRUE(window->TestButton()->isHidden());
    EXPECT_EQ(window->TestButton()->text(), "•");
    EXPECT_FALSE(window->thumbResizer()->isEnabled());
    EXPECT_FALSE(window->SelectMBIcon()->isEnabled());
    EXPECT_EQ(window->SelectMBIcon()->parentWidget(), window->SelectMB());
    EXPECT_TRUE(window->ListContentCM()->actions().isEmpty());
    EXPECT_TRUE(window->ListHeaderCM()->actions().isEmpty());

    ListBox3* list = window->LibraryList();
    EXPECT_EQ(list->ColumnCount(), 7);
    // Seven columns exist, and only the first two take width, shared 3 to 1; the other five hold
    // row data at width 0.
    EXPECT_EQ(list->ColumnWidths(), "3*,1*,0,0,0,0,0");
    EXPECT_TRUE(list->HasHeading());
    EXPECT_EQ(list->Heading(0), "Library");
    EXPECT_EQ(list->Heading(1), "Modified");
    EXPECT_EQ(list->Heading(2), "Data");
    // A sorted column of -1 means no column is sorted at creation.
    EXPECT_EQ(list->SortedColumn(), -1);
    EXPECT_EQ(list->DefaultRowHeight(), 18);
    EXPECT_TRUE(list->EnableDrag);
    EXPECT_FALSE(list->disabledNow);

    struct TimerCase {
        Timer* timer;
        int period;
    };
    // Every timer starts off (mode 0) and carries the period it runs at once armed.
    for (const TimerCase& t : std::vector<TimerCase>{{window->TypeTimer(), 1000},
                                                     {window->SelectRowTimer(), 50},
                                                     {window->CMMTimer(), 10},
                                                     {window->HideTextTimer(), 2500},
                                                     {window->EditCellTimer(), 10},
                                                     {window->launcher(), 200}}) {
        EXPECT_EQ(t.timer->Mode(), 0) << t.timer->objectName().toStdString();
        EXPECT_EQ(t.timer->Period(), t.period) << t.timer->objectName().toStdString();
    }
}

// Sizes are in pixels (a 72-dpi point is a pixel), so the text fits the pixel layout.
TEST_F(ListWindowLayout, TextFitsThePixelLayout)
{
    showAt({600, 275});
    ListBox3* list = window->LibraryList();
    // The first row starts one pixel below the heading.
    EXPECT_EQ(list->header()->height(), ListBox3::headingHeight);
    EXPECT_EQ(list->RowY(0), ListBox3::headingHeight + 1);
    // The warning line alone is bold, at 10 pixels, against 12 for the list and heading and 13 for
    // button captions.
    const struct {
        const char* what;
        QFont font;
        int pixels;
        bool bold;
    } fonts[] = {
        {"list", list->font(), 12, false},
        {"heading", list->header()->font(), 12, false},
        {"warning line", window->WarningST()->font(), 10, true},
        {"button caption", window->AddMB()->captionFont(), 13, false},
    };
    for (const auto& f : fonts) {
        EXPECT_EQ(f.font.pixelSize(), f.pixels) << f.what;
        EXPECT_EQ(f.font.bold(), f.bold) << f.what;
    }
    // The font's full height, descenders included, must fit within a row and within the heading.
    EXPECT_LE(QFontMetrics(list->font()).height(), list->DefaultRowHeight()) << "descenders stay inside a row";
    EXPECT_LE(QFontMetrics(list->header()->font()).height(), ListBox3::headingHeight);
    EXPECT_EQ(window->WarningST()->alignment(), Qt::AlignHCenter | Qt::AlignTop);
}

TEST_F(ListWindowLayout, ControlsAreFoundByNameOnly)
{
    // Only buttons 0 to 3 exist, so index 4 throws instead of returning null.
    EXPECT_THROW(window->ModeButton(4), NilObjectException);
    EXPECT_EQ(window->ModeButton(2)->objectName(), "ModeButton(2)");
}

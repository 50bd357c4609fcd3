// The search window by keyboard alone: the page keys wherever the focus is, the
// focus drawn on an empty list, and the Menu key on a result.
#include "ContextKeys.h"
#include "FocusRing.h"
#include "SearchFixture.h"
#include "mainwindow/ListBox3.h"
#include "search/LibSearchWindow.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

// Every test starts from a window with one ticked location, shown and made active, so that key
// clicks reach the widget holding the focus.
class LibSearchKeys : public SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        windowWith({makeDir("Photos")}, {0});
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(waitUntilActive(window));
    }
    // The index of the page shown: 0 for Locations, 1 for Results.
    int page() const { return window->TabPanel1->currentIndex(); }
};

TEST_F(LibSearchKeys, PageKeysTurnThePagesWhereverTheFocusIs)
{
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
        {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier},
        {"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier},
    };
    // Each key is tried with the focus on each of these three widgets, twelve cases in all.
    const std::pair<const char*, QWidget*> focused[] = {
        {"the locations", window->SearchListLB},
        {"the tabs", window->TabPanel1->tabBar()},
        {"Done", window->DonePB},
    };
    for (const auto& [where, widget] : focused) {
        for (const auto& k : keys) {
            // Each case starts on the first page, so one press must land on the second and a
            // second press must come back round to the first, whichever way the key turns.
            window->TabPanel1->setCurrentIndex(0);
            widget->setFocus(Qt::TabFocusReason);
            // The key goes to whatever widget holds the focus, so the test checks what the window
            // does with it, not that widget's own handling.
            QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
            EXPECT_EQ(page(), 1) << k.what << " on " << where;
            QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
            EXPECT_EQ(page(), 0) << k.what << " twice on " << where << ": round to the first page";
        }
    }
}

// Tab onto the empty results list draws the focus ring round its rows' area; the ring
// goes with the focus.
TEST_F(LibSearchKeys, AnEmptyListShowsItsFocus)
{
    window->TabPanel1->setCurrentIndex(1);
    ListBox3* results = window->ResultsLB;
    ASSERT_EQ(results->ListCount(), 0);
    const auto ringed = [results] { return hasFocusRingOnLeftEdge(results->viewport()); };
    // With the focus on Done the list has no ring.
    window->DonePB->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(ringed());
    window->CancelPB->setFocus(Qt::TabFocusReason);
    // Shift+Tab from Cancel skips the disabled button between them and lands on the results list.
    QTest::keyClick(window->CancelPB, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), results) << "Shift+Tab past the page's disabled button";
    EXPECT_TRUE(ringed());
    // Tab takes the focus off the list and the ring goes with it.
    QTest::keyClick(results, Qt::Key_Tab);
    EXPECT_FALSE(ringed());
}

TEST_F(LibSearchKeys, ContextKeysOpenTheSelectedResultsMenuAtItsRow)
{
    makeLibrary("Photos/Trip/Library");
    searchAndWait();
    window->TabPanel1->setCurrentIndex(1);
    ListBox3* results = window->ResultsLB;
    ASSERT_EQ(results->ListCount(), 1);
    // With row 0 selected, a right click on its centre gives the menu items that each context key
    // must match.
    results->setListIndex(0);
    QMenu* menu = window->SearchWindowCM;
    const QRect row = results->visualRect(results->rows().index(0, 0));
    QTest::mouseClick(results->viewport(), Qt::RightButton, {}, row.center());
    const QStringList rightClick = itemsOnceShown(menu);
    ASSERT_FALSE(rightClick.isEmpty());
    menu->close();

    for (const ContextKey& k : contextKeys) {
        // Each key starts from the list holding the focus and must show the same items, placed at
        // row 0.
        results->setFocus(Qt::TabFocusReason);
        QTest::keyClick(results, k.key, k.modifiers);
        EXPECT_EQ(itemsOnceShown(menu), rightClick) << k.what;
        EXPECT_TRUE(opensAtRow(menu, results, 0)) << k.what;
        menu->close();
    }
}

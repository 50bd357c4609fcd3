// The search window drawn by itself: idle on the Locations page, during a run, with
// results, and with the context menu open. Each picture is checked at a few places
// and kept under the build folder ("shots") for a person to look at.
#include "DarkPalette.h"
#include "SearchFixture.h"
#include "WaitUntil.h"
#include "mainwindow/ListBox3.h"
#include "prefs/ChasingArrows.h"
#include "search/LibSearch.h"
#include "search/LibSearchWindow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTreeView>

class LibSearchShots : public SearchFixture {
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        QDir().mkpath(folder);
        for (int i = 0; i < 6; ++i)
            makeLibrary(QString("Photos/Trip %1/Library %1").arg(i));
        makeLibrary("Photos/A rather long folder name that does not fit/in the column at all/Library");
        library->folders = {home() + "/Photos/Trip 2/Library 2"};
        windowWith({home() + "/Photos", home(), "/media/Backup Disk", home() + "/Photos/Trip 1"}, {0, 2, 3});
        window->show();
        ASSERT_TRUE(waitUntilExposed(window));
    }

    QImage shot(const QString& name, QWidget* widget)
    {
        const QImage image = widget->grab().toImage();
        image.save(folder + "/search-" + name + ".png");
        return image;
    }

    const QString folder = qEnvironmentVariable("SHV_BUILD_DIR") + "/shots";
};

TEST_F(LibSearchShots, IdleSearchingResultsAndMenu)
{
    const QImage idle = shot("idle", window);
    EXPECT_EQ(idle.pixelColor(3, idle.height() - 3), QColor(203, 203, 203)) << "the window's grey";

    // The first location dragged over the gap before the last one, not yet dropped:
    // a line marks where it would go.
    ListBox3* locations = window->SearchListLB;
    locations->setListIndex(0);
    const std::unique_ptr<QMimeData> row = locations->rowDragData(0);
    const QPoint gap(60, 3 * 21 + 2);
    QDragEnterEvent enter(gap, Qt::MoveAction, row.get(), Qt::LeftButton, Qt::NoModifier);
    QDragMoveEvent move(gap, Qt::MoveAction, row.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(locations->viewport(), &enter);
    QCoreApplication::sendEvent(locations->viewport(), &move);
    const QPoint line = locations->viewport()->mapTo(window, QPoint(200, 3 * 21));
    const QColor highlight = locations->palette().color(QPalette::Highlight);
    EXPECT_TRUE(waitUntil([&] { return window->grab().toImage().pixelColor(line) == highlight; })) << "the gap's line";
    shot("dragging", window);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(locations->viewport(), &leave);
    EXPECT_EQ(window->SearchListLB->Cell(0, 0), home() + "/Photos") << "a drag that leaves moves nothing";
    locations->setListIndex(-1);

    // A slow judge keeps the first location searching while the picture is taken.
    window->theShell->setJudge([](const QString&) {
        QThread::msleep(150);
        return true;
    });
    window->SearchPB_Action();
    EXPECT_TRUE(waitUntil([this] { return window->Spinner->isVisible(); }));
    ASSERT_TRUE(window->isSearching());
    shot("searching", window);
    ASSERT_TRUE(waitUntil([this] { return !window->isSearching(); }));

    window->TabPanel1->setCurrentIndex(1);
    window->ResultsLB->setListIndex(1);
    ASSERT_TRUE(waitUntil([this] { return window->ResultsLB->isVisible(); }));
    const QImage results = shot("results", window);
    EXPECT_GT(window->ResultsLB->ListCount(), 5);

    window->TabPanel1->setCurrentIndex(0);
    window->SearchListLB->setListIndex(0);
    window->buildContextMenu();
    window->SearchWindowCM->popup(window->mapToGlobal(QPoint(120, 120)));
    ASSERT_TRUE(waitUntilExposed(window->SearchWindowCM));
    shot("menu", window->SearchWindowCM);
    shot("menu-window", window);
    window->SearchWindowCM->hide();
}

// The tick boxes of the locations are drawn for the rows' light ground whatever the
// desktop's palette: under a dark one an unticked box is still light inside, and a
// ticked one shows its dark tick.
class LibSearchDarkShots : public LibSearchShots {
protected:
    void SetUp() override
    {
        QApplication::setPalette(darkPalette());
        LibSearchShots::SetUp();
    }
    void TearDown() override
    {
        LibSearchShots::TearDown();
        QApplication::setPalette(m_desktop);
    }

private:
    QPalette m_desktop = QApplication::palette();
};

TEST_F(LibSearchDarkShots, TickBoxesReadOnTheRowsInADarkPalette)
{
    ListBox3* locations = window->SearchListLB;
    const QImage image = locations->viewport()->grab().toImage();
    image.save(folder + "/search-dark-ticks.png");
    auto boxCentre = [&](int row) {
        const QRect cell = locations->visualRect(static_cast<QTreeView*>(locations)->model()->index(row, 1));
        return image.pixelColor(image.rect().intersected(cell).center());
    };
    EXPECT_GT(qGray(boxCentre(1).rgb()), 160) << "row 1 is not ticked: its box is empty";
    int darkInTicked = 0;
    const QRect ticked = locations->visualRect(static_cast<QTreeView*>(locations)->model()->index(0, 1));
    for (int x = ticked.left(); x <= ticked.right(); ++x)
        for (int y = ticked.top(); y <= ticked.bottom(); ++y)
            darkInTicked += qGray(image.pixel(x, y)) < 90;
    EXPECT_GT(darkInTicked, 0) << "row 0 is ticked: its tick shows";
}

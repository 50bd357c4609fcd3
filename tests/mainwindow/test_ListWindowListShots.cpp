// A list of a few hundred libraries drawn by the window itself, at the smallest
// and the largest thumbnail size, in two path modes, with a rename open and after
// a drop. Each picture is checked at a few places and kept under the build folder
// ("shots") for a person to look at.
#include "ListWindowFixture.h"
#include "WaitUntil.h"
#include "artwork/Artwork.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "framework/Beep.h"
#include "framework/Picture.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/VroSlider.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

namespace {
constexpr int rowCount = 300;

PicturePtr samplePicture(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter g(&image);
    g.fillRect(image.rect(), colour);
    g.setPen(colour.darker(180));
    for (int x = 0; x < width; x += 40)
        g.drawLine(x, 0, x + height, height);
    return std::make_shared<Picture>(image);
}
} // namespace

class ListWindowListShots : public ListWindowFixture {
protected:
    void SetUp() override
    {
        ListWindowFixture::SetUp();
        savedPathMode = MainModule::pathMode;
        Beep::setHook([] {});
        makeDir("Pictures/iPhoto Library");
        openWindow({});
        App()->ListFolder = FolderItem(makeDir("Library/Preferences/Shelvana/SVList"));
        list = window->LibraryList();
        fillRows();
    }
    void TearDown() override
    {
        MainModule::pathMode = savedPathMode;
        Beep::setHook({});
        App()->ListFolder = FolderItem();
        ListWindowFixture::TearDown();
    }

    // Rows as a refresh leaves them: every 7th locked, every 11th missing, every
    // 5th with an open padlock; the default library first; thumbnails cycling
    // through the slots, one slot still waiting for its picture.
    void fillRows()
    {
        window->thumbNails = {ShvIconThumb(),
                              FolderIcon(),
                              iPhoto7LibraryIcon(),
                              samplePicture(400, 300, QColor(90, 150, 220)),
                              samplePicture(300, 400, QColor(220, 160, 80)),
                              samplePicture(640, 360, QColor(120, 190, 110)),
                              nullptr,
                              nullptr};
        addEntry("iPhoto Library", home() + "/Pictures/iPhoto Library", "3");
        for (int i = 1; i < rowCount; ++i) {
            const QString name = i % 13 == 0 ? QStringLiteral("Holidays %1.photolibrary").arg(i)
                                             : QStringLiteral("Library %1").arg(i, 3, 10, QChar('0'));
            const QString folder = makeDir(QStringLiteral("Photos/Year %1/%2").arg(2000 + i % 9).arg(name));
            const bool missing = i % 11 == 0;
            addEntry(name, folder, missing ? QString() : QString::number(i % 7));
            const int row = list->ListCount() - 1;
            if (missing) {
                QDir(folder).removeRecursively();
                list->setCell(row, 1, "n/a");
            }
            if (i % 7 == 0 || i % 5 == 0) {
                list->setCell(row, 3, "02$record");
                list->setCell(row, 4, i % 7 == 0 ? "true" : "false");
            }
        }
        window->regiPhotoIndex = 1;
        window->regiAppsIndex = 2;
        window->regApertureIndex = 2;
        window->registerOnQuitIndex = 3;
    }
    // Symbolic links are alias files too, and quick to make by the hundred.
    void addEntry(const QString& name, const QString& folder, const QString& code)
    {
        EXPECT_TRUE(QFile::link(folder, App()->ListFolder.posixPath() + "/" + name));
        list->AddRow(QStringList{name, "3/14/09", code, {}, "false", {}, "0;0"});
    }
    void show(int pathMode, bool thumbs, int rowHeight)
    {
        MainModule::pathMode = pathMode;
        window->thumbNailMode = thumbs;
        window->thumbResizer()->Minimum = pathMode > 0 ? 36 : 21;
        window->thumbResizer()->setValue(rowHeight, true);
        showAt({600, 520});
        window->activateWindow();
        ASSERT_TRUE(waitUntilActive(window));
        list->setFocus();
        QApplication::processEvents();
    }
    QImage shot(const QString& name)
    {
        QApplication::processEvents();
        const QImage image = window->grab().toImage();
        const QString folder = qEnvironmentVariable("SHV_BUILD_DIR") + "/shots";
        QDir().mkpath(folder);
        image.save(folder + "/" + name + ".png");
        return image;
    }
    // The colour at a point of the list's first visible row of `row`.
    QColor at(const QImage& image, int row, int x, int y)
    {
        const QPoint cell = list->viewport()->mapTo(window, list->visualRect(list->rows().index(row, 0)).topLeft());
        return image.pixelColor(cell + QPoint(x, y));
    }

    ListBox3* list = nullptr;
    int savedPathMode = 0;
};

TEST_F(ListWindowListShots, SmallestThumbnailsNameOnly)
{
    show(0, true, 21);
    list->setListIndex(2);
    const QImage image = shot("list-thumbs-smallest-mode0");
    EXPECT_EQ(list->DefaultRowHeight(), 21);
    const int dateCell = list->columnWidth(0) + 3;
    EXPECT_EQ(at(image, 0, dateCell, 3), QColor(255, 255, 255)) << "even band";
    EXPECT_EQ(at(image, 1, dateCell, 3), QColor(237, 243, 254)) << "odd band";
    EXPECT_EQ(at(image, 1, window->thumbSpace, 10), QColor(217, 217, 217)) << "thumbnail column edge";
}

TEST_F(ListWindowListShots, LargestThumbnailsWithVolumeAndFolder)
{
    show(2, true, 72);
    list->setListIndex(10);
    list->setScrollPosition(9);
    const QImage image = shot("list-thumbs-largest-mode2");
    EXPECT_EQ(list->DefaultRowHeight(), 72);
    EXPECT_EQ(at(image, 9, window->thumbSpace, 30), QColor(217, 217, 217));
    EXPECT_NE(at(image, 10, window->thumbSpace, 30), at(image, 10, window->thumbSpace - 3, 30))
        << "the column's edge on the selected row";
}

TEST_F(ListWindowListShots, RenameOpen)
{
    show(2, false, 36);
    list->setListIndex(4);
    list->EditCell(4, 0);
    auto* editor = qobject_cast<QLineEdit*>(list->indexWidget(list->rows().index(4, 0)));
    ASSERT_TRUE(editor);
    editor->setFocus();
    editor->setText("Library 004 renamed");
    shot("list-rename-open");
    EXPECT_TRUE(window->EditMode);
}

TEST_F(ListWindowListShots, AfterADrop)
{
    show(0, true, 46);
    list->setListIndex(6);
    MainModule::supressTipEmptyFolder = true; // the empty folder is added without its tip
    window->LibraryList_DropObject(
        {FolderItem(makeDir("Dropped/New Library")), FolderItem(writeFile("Dropped/picture.jpg", "x"))});
    const QImage image = shot("list-after-drop");
    MainModule::supressTipEmptyFolder = false;
    ASSERT_GE(list->ListIndex(), 0);
    EXPECT_EQ(list->Cell(list->ListIndex(), 0), "New Library") << "the list is rebuilt with the new entry selected";
    EXPECT_FALSE(list->disableChange);
    EXPECT_FALSE(image.isNull());
}

// Right to left a row's date keeps its order: its cell draws as it does left to right.
TEST_F(ListWindowListShots, ADateReadsLeftToRightInARightToLeftLayout)
{
    show(0, false, 21);
    const int row = 1;
    list->setCell(row, 1, QStringLiteral("17 Dec 2026"));
    const auto dateCell = [&](Qt::LayoutDirection direction) {
        QApplication::setLayoutDirection(direction);
        QApplication::processEvents();
        return list->viewport()->grab(list->visualRect(list->rows().index(row, 1))).toImage();
    };
    const QImage leftToRight = dateCell(Qt::LeftToRight);
    EXPECT_EQ(dateCell(Qt::RightToLeft), leftToRight);
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

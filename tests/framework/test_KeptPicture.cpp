// The pictures the program's style keeps of what it draws are kept under what they show: a
// window made again for another use, with a palette of its own of the same colours (a sheet
// opened again), is drawn from the pictures kept for the one before; one of other colours has
// pictures of its own, and shows its colours.
#include "framework/AppStyle.h"
#include "framework/KeptPicture.h"
#include "framework/OwnPalette.h"
#include "framework/SheetWindow.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QSlider>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

class KeptPictureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Over the desktop's style whose pictures are kept: it draws alike for alike options.
        auto* style = new AppStyle;
        style->setBaseStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setStyle(style);
    }

    void TearDown() override { QApplication::setStyle(m_desktopStyle); }

private:
    QString m_desktopStyle = QApplication::style()->name();
};

// A sheet of controls drawn from kept pictures, on a ground of its own colour, painted as it
// is shown: more than once (a look is kept the second time it is drawn).
QImage sheetPainted(const QColor& ground)
{
    SheetWindow sheet;
    OwnPalette::setColours(&sheet, {{QPalette::Window, ground}, {QPalette::Button, ground.lighter(110)}});
    auto* layout = new QVBoxLayout(&sheet);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setValue(40);
    layout->addWidget(slider);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    layout->addWidget(new QPushButton(QStringLiteral("Cancel")));
    layout->addWidget(ok);
    sheet.resize(240, 120);
    sheet.grab();
    return sheet.grab().toImage();
}

} // namespace

TEST_F(KeptPictureTest, ASheetOpenedAgainKeepsNoSecondSetOfPictures)
{
    const QColor panelGrey(232, 232, 232);
    const QImage first = sheetPainted(panelGrey);
    const qsizetype keptForTheFirst = KeptPicture::keptBytes();
    ASSERT_GT(keptForTheFirst, 0) << "the sheet was drawn from no kept picture";

    const struct {
        const char* what;
        QColor ground;
        bool picturesOfItsOwn;
    } sheets[] = {
        {"opened again", panelGrey, false},
        {"opened again once more", panelGrey, false},
        {"of other colours", QColor(60, 64, 72), true},
    };
    for (const auto& again : sheets) {
        SCOPED_TRACE(again.what);
        const qsizetype before = KeptPicture::keptBytes();
        const QImage shown = sheetPainted(again.ground);
        if (again.picturesOfItsOwn) {
            EXPECT_GT(KeptPicture::keptBytes(), before);
            EXPECT_NE(shown, first) << "drawn in the colours of the sheet before";
        } else {
            EXPECT_EQ(KeptPicture::keptBytes(), before) << "pictures kept a second time";
            EXPECT_EQ(shown, first);
        }
    }
}

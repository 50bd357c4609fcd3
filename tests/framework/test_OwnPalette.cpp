// Palettes of the program's own, made from what a widget inherits, through a change of the
// desktop's scheme while they are shown. The windows of the program are tried in
// core/test_GroundColours.cpp; here, what the renewal must leave alone.
#include "DarkPalette.h"
#include "QtPrinters.h"
#include "WaitUntil.h"
#include "framework/OwnPalette.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class OwnPaletteTest : public ::testing::Test {
protected:
    void TearDown() override { QApplication::setPalette(m_desktop); }

private:
    QPalette m_desktop = QApplication::palette();
};

} // namespace

// After a change of the desktop's palette alone, a palette a widget was given without a
// recipe, unlike the desktop's (as Qt gives some of its own parts), is the widget's still;
// after a change told as qt6ct tells it, the palette the theme laid over a widget is taken
// back, and the widget inherits its panel's colours again.
TEST_F(OwnPaletteTest, OnlyWhatTheDesktopsThemeLaidOverIsTakenBack)
{
    QApplication::setPalette(darkerScheme());
    QWidget panel;
    int made = 0;
    OwnPalette::set(&panel, [&made](QPalette palette) {
        ++made;
        palette.setColor(QPalette::Window, Qt::white);
        palette.setColor(QPalette::WindowText, Qt::black);
        return palette;
    });
    auto* label = new QLabel(QStringLiteral("Source"), &panel);
    auto* field = new QLineEdit(&panel);
    const QColor fieldYellow(255, 255, 204);
    QPalette fieldColours = field->palette();
    fieldColours.setColor(QPalette::Base, fieldYellow);
    field->setPalette(fieldColours);

    QApplication::setPalette(wavesScheme());
    ASSERT_TRUE(waitUntil([&made] { return made == 2; })) << "the panel's palette was not made again";
    EXPECT_EQ(field->palette().color(QPalette::Base).name(), fieldYellow.name())
        << "a palette given without a recipe was taken";

    changeSchemeLive(darkerScheme());
    ASSERT_TRUE(waitUntil([&made] { return made == 3; })) << "the panel's palette was not made again";
    EXPECT_FALSE(label->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(label->palette().color(QPalette::WindowText).name(), QStringLiteral("#000000"));
    EXPECT_EQ(label->palette().color(QPalette::Window).name(), QStringLiteral("#ffffff"));
}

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
#include <QListView>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

namespace {

class OwnPaletteTest : public ::testing::Test {
protected:
    void TearDown() override { QApplication::setPalette(m_desktop); }

private:
    QPalette m_desktop = QApplication::palette();
};

// A window with a palette of its own that counts how often it is made, a panel in it, and
// on the panel a status line with a red of its own.
struct Coloured {
    Coloured()
    {
        OwnPalette::set(&window, [this](QPalette palette) {
            ++made;
            palette.setColor(QPalette::Window, Qt::white);
            return palette;
        });
        OwnPalette::setColours(status, {{QPalette::WindowText, Qt::red}});
        window.ensurePolished();
    }
    std::string statusColour() const { return status->palette().color(QPalette::WindowText).name().toStdString(); }

    QWidget window;
    QWidget* panel = new QWidget(&window);
    QLabel* status = new QLabel(QStringLiteral("Status"), panel);
    int made = 0;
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

// One change of the desktop's scheme makes each palette once, however Qt passes it on:
// to a window shown, and to a widget made as a window and never shown (a list without a
// parent), it tells the change again after the events queued meanwhile, the renewal among
// them.
TEST_F(OwnPaletteTest, EachChangeMakesThePalettesOnce)
{
    QListView neverShown;
    Coloured coloured;
    coloured.window.show();
    ASSERT_TRUE(waitForPostedEvents()); // a change of an earlier test's has been dealt with
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"by the application's palette", [] { QApplication::setPalette(wavesScheme()); }},
        {"as qt6ct tells it", [] { changeSchemeLive(darkerScheme()); }},
    };
    for (const auto& [what, change] : changes) {
        const int before = coloured.made;
        change();
        ASSERT_TRUE(waitUntil([&] { return coloured.made > before; })) << what << ": the palette was not made again";
        ASSERT_TRUE(waitForPostedEvents());
        EXPECT_EQ(coloured.made, before + 1) << what;
    }
}

// What the program does to its own widgets is no change of the desktop's: a style sheet set
// on a widget or on one around it keeps the colours it gives, even on a widget with a palette
// of its own, and a style given to one widget makes no palette again.
TEST_F(OwnPaletteTest, AStyleSheetOrAWidgetsOwnStyleMakesNoPaletteAgain)
{
    const std::string sheetBlue = "#0000c8";
    auto fusion = std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Fusion")));
    const struct {
        const char* what;
        std::function<void(Coloured&)> change;
        std::string statusColour;
    } changes[] = {
        {"a style sheet on the status line",
         [](Coloured& c) { c.status->setStyleSheet(QStringLiteral("color: rgb(0, 0, 200);")); }, sheetBlue},
        {"a style sheet on its panel",
         [](Coloured& c) { c.panel->setStyleSheet(QStringLiteral("QLabel { color: rgb(0, 0, 200); }")); }, sheetBlue},
        {"a style of the panel's own", [&fusion](Coloured& c) { c.panel->setStyle(fusion.get()); }, "#ff0000"},
    };
    for (const auto& c : changes) {
        Coloured coloured;
        ASSERT_TRUE(waitForPostedEvents()); // a change of an earlier test's has been dealt with
        const int madeBefore = coloured.made;
        c.change(coloured);
        ASSERT_TRUE(waitForPostedEvents());
        EXPECT_EQ(coloured.made, madeBefore) << c.what << ": the window's palette was made again";
        EXPECT_EQ(coloured.statusColour(), c.statusColour) << c.what;
    }
}

// The application taking another style is a change: the palettes are made again, as the
// style's own palette may be what they start from.
TEST_F(OwnPaletteTest, AnotherStyleForTheApplicationMakesThePalettesAgain)
{
    const QString styleBefore = QApplication::style()->name();
    Coloured coloured;
    ASSERT_TRUE(waitForPostedEvents()); // a change of an earlier test's has been dealt with
    const int madeBefore = coloured.made;
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    EXPECT_TRUE(waitUntil([&] { return coloured.made > madeBefore; })) << "the window's palette was not made again";
    EXPECT_EQ(coloured.statusColour(), "#ff0000");
    QApplication::setStyle(QStyleFactory::create(styleBefore));
}

#include "DarkPalette.h"
#include "WaitUntil.h"
#include "framework/AppStyle.h"
#include "framework/GroundColour.h"
#include "framework/KeyboardAccess.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QSet>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Two push buttons alike in a window drawn in the program's style, under keyboard
// access: `first` is the one the cases change, `second` holds the focus when `first`
// does not.
class AppStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktopStyle = QApplication::style()->name();
        QApplication::setStyle(new AppStyle);
        window = std::make_unique<QWidget>();
        first = new QPushButton(QStringLiteral("Delete"), window.get());
        second = new QPushButton(QStringLiteral("Delete"), window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(first);
        layout->addWidget(second);
        KeyboardAccess::chain({first, second});
        window->show();
        QApplication::setActiveWindow(window.get());
    }

    void TearDown() override
    {
        window.reset();
        QApplication::setStyle(desktopStyle);
    }

    // `first` drawn default or not, focused or not.
    QImage drawn(bool isDefault, bool focused)
    {
        first->setDefault(isDefault);
        (focused ? first : second)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(first->hasFocus(), focused);
        return first->grab().toImage();
    }

    // The button's outermost pixels, where the desktop draws its frame.
    static QList<QRgb> frame(const QImage& image)
    {
        QList<QRgb> pixels;
        for (int x = 0; x < image.width(); ++x)
            pixels << image.pixel(x, 1) << image.pixel(x, image.height() - 2);
        for (int y = 0; y < image.height(); ++y)
            pixels << image.pixel(1, y) << image.pixel(image.width() - 2, y);
        return pixels;
    }

    static int darkest(const QImage& image)
    {
        int least = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                least = std::min(least, qGray(image.pixel(x, y)));
        return least;
    }

    QString desktopStyle;
    std::unique_ptr<QWidget> window;
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
};

} // namespace

// The focus is drawn inside the button and on its frame, in a look of its own: a focused
// button is never taken for the default one, whose frame has its emphasis, in light and
// dark palettes.
TEST_F(AppStyleTest, TheFocusIsDrawnUnlikeTheDefaultButton)
{
    const QPalette desktop = QApplication::palette();
    for (const NamedPalette& palette : lightAndDarkPalettes()) {
        SCOPED_TRACE(palette.what);
        QApplication::setPalette(palette.palette);
        const QImage plain = drawn(false, false);
        const QImage focused = drawn(false, true);
        const QImage byDefault = drawn(true, false);
        const QImage both = drawn(true, true);
        EXPECT_NE(focused, plain) << "the focus is drawn";
        EXPECT_NE(focused, byDefault);
        EXPECT_NE(frame(focused), frame(plain)) << "the focus shows on the frame";
        EXPECT_NE(frame(byDefault), frame(plain)) << "the default has a frame of its own";
        EXPECT_NE(frame(focused), frame(byDefault)) << "the focus is not the default's frame";
        EXPECT_NE(both, byDefault) << "the focus shows on the default button too";
        EXPECT_NE(frame(both), frame(byDefault));
    }
    QApplication::setPalette(desktop);
}

// A push button that cannot be pressed is greyed, its frame and its caption.
TEST_F(AppStyleTest, ADisabledButtonIsGreyed)
{
    for (const bool isDefault : {false, true}) {
        const QImage enabled = drawn(isDefault, false);
        first->setEnabled(false);
        const QImage disabled = first->grab().toImage();
        first->setEnabled(true);
        EXPECT_NE(disabled, enabled) << isDefault;
        EXPECT_NE(frame(disabled), frame(enabled)) << isDefault;
        EXPECT_GT(darkest(disabled), darkest(enabled) + 40) << "nothing is drawn as dark as before: " << isDefault;
    }
}

// A text field that cannot be used and its label are dimmed as a disabled button is,
// also in a window that gives them one colour for every state (the password sheets'
// white field and black caption), where the palette alone would draw them as enabled.
TEST_F(AppStyleTest, ADisabledFieldAndItsLabelAreDimmed)
{
    const auto ownColours = [](QWidget* widget) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Base, Qt::white);
        palette.setColor(QPalette::Text, Qt::black);
        palette.setColor(QPalette::WindowText, Qt::black);
        widget->setPalette(palette);
    };
    auto* field = new QLineEdit(QStringLiteral("typed"), window.get());
    auto* label = new QLabel(QStringLiteral("Confirm:"), window.get());
    auto* ownField = new QLineEdit(window.get());
    auto* ownLabel = new QLabel(QStringLiteral("Confirm:"), window.get());
    ownColours(ownField);
    ownColours(ownLabel);
    for (QWidget* w : {static_cast<QWidget*>(field), static_cast<QWidget*>(label), static_cast<QWidget*>(ownField),
                       static_cast<QWidget*>(ownLabel)})
        window->layout()->addWidget(w);
    const std::pair<const char*, QWidget*> cases[] = {
        {"field in the desktop's colours", field},
        {"label in the desktop's colours", label},
        {"field in colours of its own", ownField},
        {"label in colours of its own", ownLabel},
    };
    for (const auto& [what, widget] : cases) {
        const QImage enabled = widget->grab().toImage();
        widget->setEnabled(false);
        const QImage disabled = widget->grab().toImage();
        widget->setEnabled(true);
        EXPECT_NE(disabled, enabled) << what;
        EXPECT_GT(darkest(disabled), darkest(enabled) + 20) << "nothing is drawn as dark as before: " << what;
    }
}

// After Alt and a title's letter opened its menu, Escape closes the menu and leaves the
// keyboard with the menu bar (Down opens the menu again): the title that holds it is
// ringed until the bar gives the keyboard back.
TEST_F(AppStyleTest, TheMenuBarShowsTheTitleThatHoldsTheKeyboard)
{
    QWidget main;
    auto* bar = new QMenuBar(&main);
    QMenu* menu = bar->addMenu(QStringLiteral("&File"));
    menu->addAction(QStringLiteral("Open"));
    bar->addMenu(QStringLiteral("&Edit"))->addAction(QStringLiteral("Copy"));
    auto* field = new QLineEdit(&main);
    auto* layout = new QVBoxLayout(&main);
    layout->setMenuBar(bar);
    layout->addWidget(field);
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(waitUntilActive(&main));
    field->setFocus();
    const QImage idle = bar->grab().toImage();

    QTest::keyClick(field, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([menu] { return menu->isVisible(); }));
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([menu] { return !menu->isVisible(); }));
    ASSERT_TRUE(bar->hasFocus()) << "the bar keeps the keyboard after Escape";
    EXPECT_NE(bar->grab().toImage(), idle) << "the title holding the keyboard is shown";

    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_TRUE(field->hasFocus()) << "a second Escape gives the keyboard back";
    EXPECT_EQ(bar->grab().toImage(), idle);
}

// A pop-up's value too wide for its field ends in an ellipsis where it is cut (the
// Preferences' "Register this iPhoto Library" pop-up in a larger font); one that fits
// is drawn whole.
TEST_F(AppStyleTest, APopUpsValueIsCutWithAnEllipsis)
{
    // What the desktop's style is given to draw.
    class Recording : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                          const QString& text, QPalette::ColorRole textRole) const override
        {
            drawn << text;
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
        }
        mutable QStringList drawn;
    };
    const QString value = QStringLiteral("iPhoto Library (Default Library)");
    AppStyle style;
    auto* recording = new Recording(QStyleFactory::create(QStringLiteral("Fusion")));
    style.setBaseStyle(recording);
    const struct {
        const char* what;
        int width;
        bool whole;
    } cases[] = {
        {"too narrow", 120, false},
        {"wide enough", 400, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QComboBox box;
        box.setStyle(&style);
        box.addItem(value);
        box.setFixedWidth(c.width);
        recording->drawn.clear();
        box.grab();
        ASSERT_EQ(recording->drawn.size(), 1);
        const QString shown = recording->drawn.first();
        if (c.whole) {
            EXPECT_EQ(shown, value);
            continue;
        }
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(value.startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_LT(shown.size(), value.size());
    }
}

// A control whose look is drawn from a kept picture is drawn anew at every change of what
// the desktop's style draws it from: never from the picture of a look it has left. A slider
// is drawn from the most: its groove is filled up to its handle and ticked along its range.
TEST_F(AppStyleTest, AControlIsDrawnAnewAtEveryChangeOfItsLook)
{
    const auto slider = [] {
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, 100);
        slider->setValue(30);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setTickInterval(10);
        slider->setMinimumWidth(200);
        return slider;
    };
    const auto asSlider = [](QWidget* control) { return static_cast<QSlider*>(control); };
    const struct {
        const char* what;
        std::function<QWidget*()> make;
        std::function<void(QWidget*)> change;
    } cases[] = {
        {"a slider's value", slider, [&](QWidget* c) { asSlider(c)->setValue(70); }},
        {"a slider turned end for end, its handle where it was", slider,
         [&](QWidget* c) {
             asSlider(c)->setInvertedAppearance(true);
             asSlider(c)->setValue(70);
         }},
        {"a slider's range, its handle where it was", slider,
         [&](QWidget* c) {
             asSlider(c)->setMaximum(200);
             asSlider(c)->setValue(60);
         }},
        {"a slider's ticks", slider, [&](QWidget* c) { asSlider(c)->setTickInterval(25); }},
        {"a slider's ticks spaced by its steps",
         [&] {
             QSlider* control = slider();
             control->setTickInterval(0);
             return control;
         },
         [&](QWidget* c) { asSlider(c)->setPageStep(25); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<QWidget> control(c.make());
        window->layout()->addWidget(control.get());
        window->layout()->activate();
        const QImage before = control->grab().toImage();
        c.change(control.get());
        EXPECT_NE(control->grab().toImage(), before);
    }
}

// A heading lower than its text's line shows the text whole under any desktop style: as
// many rows of it are seen as where the heading has room.
TEST_F(AppStyleTest, AHeadingLowerThanItsTextShowsItWhole)
{
    // The rows of the heading that hold some of its text, which begins a few pixels in: darker
    // than the section's own ground at the heading's far end, and not across the text's whole
    // span as a frame line is.
    const auto textRows = [](const QImage& heading, int textEnd) {
        const int from = 3, to = textEnd + 8;
        int rows = 0;
        for (int y = 0; y < heading.height(); ++y) {
            const int ground = qGray(heading.pixel(heading.width() - 3, y));
            int ink = 0;
            for (int x = from; x < to; ++x)
                ink += qGray(heading.pixel(x, y)) < ground - 80;
            rows += ink > 0 && ink < (to - from) * 9 / 10;
        }
        return rows;
    };
    for (const char* desktop : {"Windows", "Fusion"}) {
        SCOPED_TRACE(desktop);
        auto* style = new AppStyle;
        style->setBaseStyle(QStyleFactory::create(QString::fromLatin1(desktop)));
        QApplication::setStyle(style);
        QTreeWidget list;
        list.setHeaderLabels({QStringLiteral("Library")});
        QFont font = list.font();
        font.setPixelSize(16);
        list.setFont(font);
        list.resize(300, 120);
        list.show();
        const int textEnd = QFontMetrics(font).horizontalAdvance(QStringLiteral("Library"));
        list.header()->setFixedHeight(40);
        const int withRoom = textRows(list.header()->grab().toImage(), textEnd);
        list.header()->setFixedHeight(17);
        EXPECT_EQ(textRows(list.header()->grab().toImage(), textEnd), withRoom);
    }
}

// The desktop's style keeps its pictures under the identity of the palette it is given. A
// window made anew with the colours of one before (a sheet opened again) has its controls
// drawn under the same palettes, not under new ones that each keep another set of pictures.
TEST_F(AppStyleTest, AWindowMadeAgainIsDrawnUnderThePalettesOfTheOneBefore)
{
    // The palettes the desktop's style is given to draw under.
    class Recording : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const override
        {
            palettes.insert(option->palette.cacheKey());
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        }
        mutable QSet<qint64> palettes;
    };
    AppStyle style;
    auto* recording = new Recording(QStyleFactory::create(QStringLiteral("Fusion")));
    style.setBaseStyle(recording);
    const auto drawnUnder = [&] {
        QWidget sheet;
        GroundColour::setGround(&sheet, QColor(0xe8, 0xe8, 0xe8));
        auto* button = new QPushButton(QStringLiteral("OK"), &sheet);
        auto* field = new QLineEdit(&sheet);
        new QVBoxLayout(&sheet);
        sheet.layout()->addWidget(button);
        sheet.layout()->addWidget(field);
        for (QWidget* widget : {&sheet, static_cast<QWidget*>(button), static_cast<QWidget*>(field)})
            widget->setStyle(&style);
        recording->palettes.clear();
        sheet.grab();
        return recording->palettes;
    };
    const QSet<qint64> first = drawnUnder();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(drawnUnder(), first);
}

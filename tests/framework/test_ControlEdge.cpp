// Each kind of control drawn in the program's style on its own, in every state and under
// every desktop palette of the table, against the desktop's style alone: the keyboard focus
// is seen all round a control, no two states that the desktop tells apart look alike, the
// lifted edge is one device pixel deep at any scale, a repaint of part of a window gives
// the edge a whole repaint gives, and a control drawn again after a change, or on another
// ground, shows the change rather than the picture kept of it.
#include "DarkPalette.h"
#include "FocusRing.h"
#include "WaitUntil.h"
#include "framework/AppStyle.h"
#include "framework/GroundColour.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSlider>
#include <QStyleOptionSpinBox>
#include <QStyleOptionTab>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Room around a control drawn on its own, on the window's ground.
constexpr int around = 4;

// A kind of control drawn with a style in a state: the area in which its focus is looked
// for (its mark, its handle, or all of it) and whether it opens below (a tab).
struct Kind {
    const char* what;
    QSize size;
    std::function<void(const QStyle*, QPainter*, const QRect&, QStyle::State, const QPalette&)> draw;
    std::function<QRect(const QStyle*, const QRect&)> part; // none for all of it
    bool openBelow = false;

    QRect focusArea(const QStyle* style, const QRect& rect) const { return part ? part(style, rect) : rect; }
};

template <class Option>
Option optionFor(const QRect& rect, QStyle::State state, const QPalette& palette)
{
    Option option;
    option.rect = rect;
    option.state = state;
    option.palette = palette;
    option.direction = Qt::LeftToRight;
    return option;
}

QStyleOptionButton buttonOption(const QRect& rect, QStyle::State state, const QPalette& palette, const char* text,
                                bool isDefault = false)
{
    auto option = optionFor<QStyleOptionButton>(rect, state, palette);
    option.text = QString::fromLatin1(text);
    if (isDefault)
        option.features |= QStyleOptionButton::DefaultButton;
    return option;
}

QStyleOptionSlider sliderOption(const QRect& rect, QStyle::State state, const QPalette& palette)
{
    auto option = optionFor<QStyleOptionSlider>(rect, state | QStyle::State_Horizontal, palette);
    option.orientation = Qt::Horizontal;
    option.maximum = 100;
    option.sliderPosition = option.sliderValue = 50;
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    return option;
}

// A list, whose frame is a control's edge.
QWidget* aList()
{
    static QListView list;
    return &list;
}

// A box or a radio button with its caption, whose focus is looked for round its mark.
Kind boxKind(const char* what, QStyle::ControlElement element, QStyle::SubElement mark)
{
    return {what,
            {90, 22},
            [element](const QStyle* style, QPainter* p, const QRect& r, QStyle::State state, const QPalette& palette) {
                const QStyleOptionButton option = buttonOption(r, state | QStyle::State_Off, palette, "Caption");
                style->drawControl(element, &option, p);
            },
            [mark](const QStyle* style, const QRect& r) {
                const QStyleOptionButton option = buttonOption(r, QStyle::State_Enabled, QPalette(), "Caption");
                return style->subElementRect(mark, &option);
            }};
}

QList<Kind> kinds()
{
    return {
        {"a field",
         {120, 24},
         [](const QStyle* style, QPainter* p, const QRect& r, QStyle::State state, const QPalette& palette) {
             auto option = optionFor<QStyleOptionFrame>(r, state, palette);
             option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
             style->drawPrimitive(QStyle::PE_PanelLineEdit, &option, p);
         }},
        {"a pop-up",
         {120, 24},
         [](const QStyle* style, QPainter* p, const QRect& r, QStyle::State state, const QPalette& palette) {
             auto option = optionFor<QStyleOptionComboBox>(r, state, palette);
             option.subControls = QStyle::SC_All;
             style->drawComplexControl(QStyle::CC_ComboBox, &option, p);
         }},
        {"a spin box",
         {80, 24},
         [](const QStyle* style, QPainter* p, const QRect& r, QStyle::State state, const QPalette& palette) {
             auto option = optionFor<QStyleOptionSpinBox>(r, state, palette);
             option.subControls = QStyle::SC_All;
             option.frame = true;
             option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
             style->drawComplexControl(QStyle::CC_SpinBox, &option, p);
         }},
        {"a slider",
         {120, 24},
         [](const QStyle* style, QPainter* p, const QRect& r, QStyle::State state, const QPalette& palette) {
             const QStyleOptionSlider option = sliderOption(r, state, palette);
             style->drawComplexControl(QStyle::CC_Slider, &option, p);
         },
         [](const QStyle* style, const QRect& r) {
             const QStyleOptionSlider option = sliderOption(r, QStyle::State_Enabled, QPalette());
             return style->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle);
         }},
        {"a tab",
         {80, 26},
         [](const QStyle* style, QPainter* p, const QRect& r, QStyle::State state, const QPalette& palette) {
             auto option = optionFor<QStyleOptionTab>(r, state | QStyle::State_Selected, palette);
             option.shape = QTabBar::RoundedNorth;
             option.position = QStyleOptionTab::OnlyOneTab;
             option.text = QStringLiteral("Tab");
             style->drawControl(QStyle::CE_TabBarTab, &option, p);
         },
         {},
         true},
        {"a list",
         {120, 80},
         [](const QStyle* style, QPainter* p, const QRect& r, QStyle::State state, const QPalette& palette) {
             auto option = optionFor<QStyleOptionFrame>(r, state, palette);
             option.lineWidth = 1;
             option.frameShape = QFrame::StyledPanel;
             style->drawPrimitive(QStyle::PE_Frame, &option, p, aList());
         }},
        {"a button",
         {90, 28},
         [](const QStyle* style, QPainter* p, const QRect& r, QStyle::State state, const QPalette& palette) {
             const QStyleOptionButton option = buttonOption(r, state, palette, "Delete");
             style->drawControl(QStyle::CE_PushButton, &option, p);
         }},
        {"the default button",
         {90, 28},
         [](const QStyle* style, QPainter* p, const QRect& r, QStyle::State state, const QPalette& palette) {
             const QStyleOptionButton option = buttonOption(r, state, palette, "Delete", true);
             style->drawControl(QStyle::CE_PushButton, &option, p);
         }},
        {"a tool button",
         {90, 24},
         [](const QStyle* style, QPainter* p, const QRect& r, QStyle::State state, const QPalette& palette) {
             // Raised as a tool button that does not rise only under the pointer; pressed on its button.
             auto option = optionFor<QStyleOptionToolButton>(r, state | QStyle::State_Raised, palette);
             option.subControls = QStyle::SC_ToolButton;
             option.activeSubControls = state & QStyle::State_Sunken ? QStyle::SC_ToolButton : QStyle::SC_None;
             option.toolButtonStyle = Qt::ToolButtonTextOnly;
             option.text = QStringLiteral("Check All");
             style->drawComplexControl(QStyle::CC_ToolButton, &option, p);
         }},
        boxKind("a box", QStyle::CE_CheckBox, QStyle::SE_CheckBoxIndicator),
        boxKind("a radio button", QStyle::CE_RadioButton, QStyle::SE_RadioButtonIndicator),
    };
}

constexpr QStyle::State usable = QStyle::State_Enabled | QStyle::State_Active;
constexpr QStyle::State keyboardFocus = QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;

const struct {
    const char* what;
    QStyle::State state;
} states[] = {
    {"plain", usable},
    {"hovered", usable | QStyle::State_MouseOver},
    {"pressed", usable | QStyle::State_Sunken},
    {"focused", usable | keyboardFocus},
    {"disabled", QStyle::State_Active},
};

// The control drawn alone on the window's ground, around pixels from the picture's sides.
QImage drawn(const QStyle* style, const Kind& kind, QStyle::State state, const QPalette& palette, qreal scale = 1)
{
    QImage picture((QSizeF(kind.size + QSize(2 * around, 2 * around)) * scale).toSize(),
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(palette.color(QPalette::Window));
    QPainter painter(&picture);
    kind.draw(style, &painter, QRect(QPoint(around, around), kind.size), state, palette);
    painter.end();
    picture.setDevicePixelRatio(1);
    return picture;
}

// The greatest contrast between pixels at the same place in two pictures.
double mostApart(const QImage& first, const QImage& second)
{
    double most = 1;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            most = std::max(most, GroundColour::contrast(first.pixelColor(x, y), second.pixelColor(x, y)));
    return most;
}

class ControlEdgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        desktopStyle = QApplication::style()->name();
        QApplication::setStyle(new AppStyle);
        desktop.reset(QStyleFactory::create(desktopStyle));
    }

    void TearDown() override
    {
        QApplication::setPalette(desktopPalette);
        QApplication::setStyle(desktopStyle);
    }

    const QStyle* ours() const { return QApplication::style(); }

    QString desktopStyle;
    std::unique_ptr<QStyle> desktop;
    QPalette desktopPalette = QApplication::palette();
};

} // namespace

// A control that holds the keyboard focus differs from itself without it by at least the
// contrast a mark needs all round its area: the whole of a field, a pop-up, a spin box, a
// list, a button; a slider's handle, a box's or a radio button's mark; a tab but below.
TEST_F(ControlEdgeTest, TheFocusIsSeenAllRoundEveryControl)
{
    for (const NamedPalette& palette : lightAndDarkPalettes()) {
        SCOPED_TRACE(palette.what);
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(kind.what);
            const QImage plain = drawn(ours(), kind, usable, palette.palette);
            const QImage focused = drawn(ours(), kind, usable | keyboardFocus, palette.palette);
            const QRect area = kind.focusArea(ours(), QRect(QPoint(around, around), kind.size));
            const QStringList unchanged = unchangedAlong(plain, focused, area, kind.openBelow);
            EXPECT_TRUE(unchanged.isEmpty()) << unchanged.size() << " places, first " << qPrintable(unchanged.value(0));
        }
    }
}

// Two states the desktop's style tells apart are told apart in the program's style too.
TEST_F(ControlEdgeTest, NoTwoStatesLookAlike)
{
    constexpr double toldApart = 1.2;
    for (const NamedPalette& palette : lightAndDarkPalettes()) {
        SCOPED_TRACE(palette.what);
        for (const Kind& kind : kinds()) {
            for (const auto& a : states) {
                for (const auto& b : states) {
                    if (&a >= &b
                        || mostApart(drawn(desktop.get(), kind, a.state, palette.palette),
                                     drawn(desktop.get(), kind, b.state, palette.palette))
                               < toldApart)
                        continue;
                    EXPECT_GE(mostApart(drawn(ours(), kind, a.state, palette.palette),
                                        drawn(ours(), kind, b.state, palette.palette)),
                              toldApart)
                        << kind.what << ": " << a.what << " and " << b.what;
                }
            }
        }
    }
}

// At any scale, the program's style changes one device pixel at most of what the
// desktop's draws, at the middle of each side: the outermost.
TEST_F(ControlEdgeTest, TheLiftedEdgeIsOneDevicePixelDeepAtAnyScale)
{
    // A pixel drawn in part mixes with what lies under it a level apart off screen.
    constexpr double rounding = 1.05;
    const QPalette dark = darkPalette();
    for (qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        for (const Kind& kind : kinds()) {
            // A mark's or a handle's middle is no side; the default button's emphasis is the
            // program's own; a list's frame is a line with nothing drawn inside, both of whose
            // sides are edges.
            if (kind.focusArea(ours(), QRect(QPoint(around, around), kind.size)).size() != kind.size
                || kind.what == QLatin1String("the default button") || kind.what == QLatin1String("a list"))
                continue;
            SCOPED_TRACE(testing::Message() << kind.what << " at " << scale);
            const QImage mine = drawn(ours(), kind, usable, dark, scale);
            const QImage theirs = drawn(desktop.get(), kind, usable, dark, scale);
            const QRect r = QRectF(QPointF(around, around) * scale, QSizeF(kind.size) * scale).toAlignedRect();
            const struct {
                const char* side;
                QPoint outside, inwards;
            } sides[] = {{"top", {r.center().x(), r.top() - 1}, {0, 1}},
                         {"left", {r.left() - 1, r.center().y()}, {1, 0}},
                         {"right", {r.right() + 1, r.center().y()}, {-1, 0}},
                         {"bottom", {r.center().x(), r.bottom() + 1}, {0, -1}}};
            for (const auto& side : sides) {
                if (kind.openBelow && QString(side.side) == "bottom")
                    continue;
                QList<int> changed;
                QPoint at = side.outside;
                for (int depth = 0; depth < 6; ++depth, at += side.inwards)
                    if (GroundColour::contrast(mine.pixelColor(at), theirs.pixelColor(at)) > rounding)
                        changed << depth;
                EXPECT_LE(changed.size(), 1) << side.side << ": changed at depths " << changed.size();
            }
        }
    }
}

// A window repainted in part, over what it showed before, shows what a whole repaint shows:
// the part's edge is judged from its ground, not from the edge drawn there last time.
TEST_F(ControlEdgeTest, ARepaintOfHalfAControlGivesTheEdgeOfAWholeOne)
{
    QApplication::setPalette(darkPalette());
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(QStringLiteral("Delete"));
    auto* field = new QLineEdit(QStringLiteral("Trip"));
    auto* popUp = new QComboBox;
    popUp->addItem(QStringLiteral("Trip"));
    for (QWidget* control : {static_cast<QWidget*>(button), static_cast<QWidget*>(field), static_cast<QWidget*>(popUp)})
        layout->addWidget(control);
    window.show();
    ASSERT_TRUE(waitUntil([&] { return window.isVisible(); }));
    const QImage whole = window.grab().toImage();
    for (QWidget* control :
         {static_cast<QWidget*>(button), static_cast<QWidget*>(field), static_cast<QWidget*>(popUp)}) {
        SCOPED_TRACE(control->metaObject()->className());
        QPixmap shown = window.grab();
        const QRect rect(control->mapTo(&window, QPoint(0, 0)), control->size());
        const QRect half(rect.topLeft(), QSize(rect.width() / 2, rect.height()));
        window.render(&shown, half.topLeft(), QRegion(half));
        EXPECT_EQ(shown.toImage().copy(rect), whole.copy(rect));
    }
}

// A control drawn again after a change the desktop's style shows is drawn anew, not copied
// from the picture kept of it as it was.
TEST_F(ControlEdgeTest, AControlDrawnAgainAfterAChangeShowsTheChange)
{
    using Draw = std::function<void(const QStyle*, QPainter*, const QRect&, bool changed)>;
    const QPalette light = lightAndDarkPalettes().first().palette;
    const QPalette dark = darkPalette();
    const struct {
        const char* what;
        QSize size;
        Draw draw;
    } changes[] = {
        {"a field takes the focus",
         {120, 24},
         [&](const QStyle* style, QPainter* p, const QRect& r, bool changed) {
             auto option = optionFor<QStyleOptionFrame>(r, changed ? usable | keyboardFocus : usable, light);
             option.lineWidth = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
             style->drawPrimitive(QStyle::PE_PanelLineEdit, &option, p);
         }},
        {"a button is hovered",
         {90, 28},
         [&](const QStyle* style, QPainter* p, const QRect& r, bool changed) {
             const QStyleOptionButton option = buttonOption(r, changed ? usable | QStyle::State_MouseOver : usable,
                                                            light, "Delete");
             style->drawControl(QStyle::CE_PushButton, &option, p);
         }},
        {"a button becomes the default",
         {90, 28},
         [&](const QStyle* style, QPainter* p, const QRect& r, bool changed) {
             const QStyleOptionButton option = buttonOption(r, usable, light, "Delete", changed);
             style->drawControl(QStyle::CE_PushButton, &option, p);
         }},
        {"a button's caption changes",
         {90, 28},
         [&](const QStyle* style, QPainter* p, const QRect& r, bool changed) {
             const QStyleOptionButton option = buttonOption(r, usable, light, changed ? "Remove" : "Delete");
             style->drawControl(QStyle::CE_PushButton, &option, p);
         }},
        {"a button's caption is drawn in a larger font",
         {90, 28},
         [&](const QStyle* style, QPainter* p, const QRect& r, bool changed) {
             QFont font = p->font();
             font.setPixelSize(changed ? 16 : 12);
             p->setFont(font);
             const QStyleOptionButton option = buttonOption(r, usable, light, "Delete");
             style->drawControl(QStyle::CE_PushButton, &option, p);
         }},
        {"a pop-up becomes one that can be typed in",
         {120, 24},
         [&](const QStyle* style, QPainter* p, const QRect& r, bool changed) {
             auto option = optionFor<QStyleOptionComboBox>(r, usable, light);
             option.subControls = QStyle::SC_All;
             option.editable = changed;
             style->drawComplexControl(QStyle::CC_ComboBox, &option, p);
         }},
        {"a slider's handle moves",
         {120, 24},
         [&](const QStyle* style, QPainter* p, const QRect& r, bool changed) {
             QStyleOptionSlider option = sliderOption(r, usable, light);
             option.sliderPosition = option.sliderValue = changed ? 80 : 20;
             style->drawComplexControl(QStyle::CC_Slider, &option, p);
         }},
        {"a spin box can no longer step up",
         {80, 24},
         [&](const QStyle* style, QPainter* p, const QRect& r, bool changed) {
             auto option = optionFor<QStyleOptionSpinBox>(r, usable, light);
             option.subControls = QStyle::SC_All;
             option.frame = true;
             option.stepEnabled = changed ? QAbstractSpinBox::StepDownEnabled
                                          : QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
             style->drawComplexControl(QStyle::CC_SpinBox, &option, p);
         }},
        {"a box is checked",
         {90, 22},
         [&](const QStyle* style, QPainter* p, const QRect& r, bool changed) {
             const QStyleOptionButton option =
                 buttonOption(r, usable | (changed ? QStyle::State_On : QStyle::State_Off), light, "Caption");
             style->drawControl(QStyle::CE_CheckBox, &option, p);
         }},
        {"a tab is the first of two, not the only one",
         {80, 26},
         [&](const QStyle* style, QPainter* p, const QRect& r, bool changed) {
             auto option = optionFor<QStyleOptionTab>(r, usable | QStyle::State_Selected, light);
             option.shape = QTabBar::RoundedNorth;
             option.position = changed ? QStyleOptionTab::Beginning : QStyleOptionTab::OnlyOneTab;
             style->drawControl(QStyle::CE_TabBarTab, &option, p);
         }},
        {"a list's palette turns dark",
         {120, 80},
         [&](const QStyle* style, QPainter* p, const QRect& r, bool changed) {
             auto option = optionFor<QStyleOptionFrame>(r, usable, changed ? dark : light);
             option.lineWidth = 1;
             option.frameShape = QFrame::StyledPanel;
             style->drawPrimitive(QStyle::PE_Frame, &option, p, aList());
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        const auto picture = [&](const QStyle* style, bool changed) {
            QImage shown(change.size + QSize(2 * around, 2 * around), QImage::Format_ARGB32_Premultiplied);
            shown.fill(light.color(QPalette::Window));
            QPainter painter(&shown);
            change.draw(style, &painter, QRect(QPoint(around, around), change.size), changed);
            return shown;
        };
        ASSERT_TRUE(picture(desktop.get(), false) != picture(desktop.get(), true));
        const QImage before = picture(ours(), false);
        EXPECT_TRUE(picture(ours(), true) != before) << "drawn as it was";
        EXPECT_TRUE(picture(ours(), false) == before) << "drawn as it was changed";
    }
}

// A control drawn on one ground and then on another has its edge seen on the second.
TEST_F(ControlEdgeTest, AControlDrawnAgainOnAnotherGroundIsSeenOnIt)
{
    const Kind field = kinds().first();
    const QPalette light = lightAndDarkPalettes().first().palette;
    // The field's edge is seen on white as drawn, and must be made darker or lighter on grey.
    for (const QColor& ground : {QColor(Qt::white), QColor(Qt::gray), QColor(Qt::white)}) {
        SCOPED_TRACE(qPrintable(ground.name()));
        QImage shown(field.size + QSize(2 * around, 2 * around), QImage::Format_ARGB32_Premultiplied);
        shown.fill(ground);
        QPainter painter(&shown);
        field.draw(ours(), &painter, QRect(QPoint(around, around), field.size), usable, light);
        painter.end();
        QPoint at(around + field.size.width() / 2, 0);
        while (at.y() < around + field.size.height() / 2 && shown.pixelColor(at) == ground)
            at.ry()++;
        EXPECT_GE(GroundColour::contrast(shown.pixelColor(at), ground), GroundColour::seen - 0.1) << at.y();
    }
}

// The windows painted in a ground colour of their own, built under the desktop's light
// palette and under a dark one: every label, box and button on them and every text field
// in them draws its text so that it reads on what it is drawn on. The focus ring is seen
// on every kind of control in both palettes.
#include "DarkPalette.h"
#include "WaitUntil.h"
#include "core/DataDumpWindow.h"
#include "core/WarningDlg.h"
#include "framework/GroundColour.h"
#include "framework/KeyboardAccess.h"
#include "locking/EnterNewPasswordDlg.h"
#include "locking/EnterPasswordDlg.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"
#include "prefs/AboutWindow.h"
#include "prefs/PrefsWindow.h"
#include "search/LibSearchWindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Drawn {
    QString what;
    QColor text;
    QColor ground;
};

QString nameOf(const QWidget* widget)
{
    return QString("%1 \"%2\"").arg(widget->metaObject()->className(), widget->objectName());
}

// What each control of the window that carries text draws it with, and on what, while
// it can be used (in an active or inactive window; a disabled control is drawn dimmed on
// purpose).
QList<Drawn> textsOf(QWidget* window)
{
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    QList<Drawn> drawn;
    for (QWidget* w : widgets) {
        const QPalette& p = w->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            const QString what = nameOf(w) + (group == QPalette::Active ? ", active" : ", inactive");
            if (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w) || qobject_cast<QComboBox*>(w))
                drawn.append({what, p.color(group, QPalette::ButtonText), p.color(group, QPalette::Button)});
            else if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)
                     || qobject_cast<QTabBar*>(w) || w == window)
                drawn.append({what, p.color(group, w->foregroundRole()), p.color(group, QPalette::Window)});
            else if (qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QLineEdit*>(w))
                drawn.append({what, p.color(group, QPalette::Text), p.color(group, QPalette::Base)});
        }
    }
    return drawn;
}

// The focus ring as drawn: of the pixels that the focus changes, those in the colour
// most of them take (the desktop's style may add touches of its own, a box's outline),
// each against the same pixel without the focus. No ring gives no pixels.
struct Ring {
    QColor colour;
    QList<QColor> grounds;
};

Ring ringOf(const QImage& focused, const QImage& plain)
{
    QHash<QRgb, int> changed;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (focused.pixel(x, y) != plain.pixel(x, y))
                ++changed[focused.pixel(x, y)];
    if (changed.isEmpty())
        return {};
    QRgb most = changed.constBegin().key();
    for (auto it = changed.constBegin(); it != changed.constEnd(); ++it)
        if (it.value() > changed.value(most))
            most = it.key();
    Ring ring{QColor(most), {}};
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (focused.pixel(x, y) == most && plain.pixel(x, y) != most)
                ring.grounds << QColor(plain.pixel(x, y));
    return ring;
}

class GroundColours : public ::testing::Test {
protected:
    void TearDown() override { QApplication::setPalette(m_desktop); }

private:
    QPalette m_desktop = QApplication::palette();
};

} // namespace

TEST_F(GroundColours, TextReadsOnEveryWindowsOwnGroundInLightAndDarkPalettes)
{
    const struct {
        const char* what;
        std::function<QWidget*()> make;
    } windows[] = {
        {"the warning dialog", [] { return new class WarningDlg; }},
        {"Preferences", [] { return new class PrefsWindow; }},
        {"About Shelvana", [] { return new class AboutWindow; }},
        {"the unlock sheet", [] { return new EnterPasswordDlg; }},
        {"the new-password sheet", [] { return new EnterNewPasswordDlg; }},
        {"the search window", [] { return new class LibSearchWindow; }},
        {"the data dump", [] { return new class DataDumpWindow; }},
    };
    for (const NamedPalette& desktop : lightAndDarkPalettes()) {
        QApplication::setPalette(desktop.palette);
        for (const auto& c : windows) {
            std::unique_ptr<QWidget> window(c.make());
            const QList<Drawn> texts = textsOf(window.get());
            EXPECT_FALSE(texts.isEmpty()) << c.what;
            for (const Drawn& d : texts) {
                EXPECT_GE(GroundColour::contrast(d.text, d.ground), GroundColour::readable)
                    << c.what << ", " << desktop.what << " palette: " << qPrintable(d.what) << " draws "
                    << qPrintable(d.text.name()) << " on " << qPrintable(d.ground.name());
            }
        }
    }
}

// Each kind of control with the keyboard's focus, as drawn in the light palette and a
// dark one: its ring stands out from every pixel it covers by at least the contrast a
// focus indicator needs. The rows of a list are ringed over a selected row and others.
TEST_F(GroundColours, TheFocusRingIsSeenOnEveryControlInLightAndDarkPalettes)
{
    for (const NamedPalette& desktop : lightAndDarkPalettes()) {
        SCOPED_TRACE(desktop.what);
        QApplication::setPalette(desktop.palette);
        QWidget window;
        auto* bar = new QMenuBar(&window);
        QMenu* menu = bar->addMenu(QStringLiteral("&File"));
        menu->addAction(QStringLiteral("Open"));
        auto* elsewhere = new QLineEdit(&window);
        auto* button = new QPushButton(QStringLiteral("Unlock Library"), &window);
        auto* byDefault = new QPushButton(QStringLiteral("OK"), &window);
        auto* box = new QCheckBox(QStringLiteral("Add to Keychain"), &window);
        auto* list = new ListBox3(&window);
        list->AddRow(QStringLiteral("Trip"));
        list->AddRow(QStringLiteral("Family"));
        list->setListIndex(0);
        auto* layout = new QVBoxLayout(&window);
        layout->setMenuBar(bar);
        for (QWidget* control :
             {static_cast<QWidget*>(elsewhere), static_cast<QWidget*>(button), static_cast<QWidget*>(byDefault),
              static_cast<QWidget*>(box), static_cast<QWidget*>(list)})
            layout->addWidget(control);
        KeyboardAccess::chain({elsewhere, button, byDefault, box, list});
        byDefault->setDefault(true);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(waitUntilActive(&window));

        const auto focusedAndPlain = [elsewhere](QWidget* control) {
            elsewhere->setFocus(Qt::TabFocusReason);
            const QImage plain = control->grab().toImage();
            control->setFocus(Qt::TabFocusReason);
            return std::pair(control->grab().toImage(), plain);
        };
        const auto titleHoldingTheKeyboard = [elsewhere, bar, menu] {
            elsewhere->setFocus(Qt::TabFocusReason);
            const QImage plain = bar->grab().toImage();
            QTest::keyClick(elsewhere, Qt::Key_F, Qt::AltModifier);
            EXPECT_TRUE(waitUntil([menu] { return menu->isVisible(); }));
            QTest::keyClick(menu, Qt::Key_Escape);
            EXPECT_TRUE(waitUntil([menu] { return !menu->isVisible(); }));
            EXPECT_TRUE(bar->hasFocus());
            const QImage focused = bar->grab().toImage();
            QTest::keyClick(bar, Qt::Key_Escape);
            return std::pair(focused, plain);
        };
        const std::pair<const char*, std::function<std::pair<QImage, QImage>()>> controls[] = {
            {"the menu bar's title", titleHoldingTheKeyboard},
            {"a push button", [&] { return focusedAndPlain(button); }},
            {"the default button", [&] { return focusedAndPlain(byDefault); }},
            {"a check box", [&] { return focusedAndPlain(box); }},
            {"a list's rows", [&] { return focusedAndPlain(list); }},
        };
        for (const auto& [what, draw] : controls) {
            const auto [focused, plain] = draw();
            const Ring ring = ringOf(focused, plain);
            EXPECT_FALSE(ring.grounds.isEmpty()) << what << ": no ring";
            double least = 21;
            QColor worst;
            for (const QColor& ground : ring.grounds) {
                if (GroundColour::contrast(ring.colour, ground) < least) {
                    least = GroundColour::contrast(ring.colour, ground);
                    worst = ground;
                }
            }
            EXPECT_GE(least, GroundColour::seen)
                << what << ": the ring " << qPrintable(ring.colour.name()) << " on " << qPrintable(worst.name());
        }
    }
}

// The main window's red status line (a refused rename, say) reads on the grey the window is
// painted in, in a light and a dark palette.
TEST_F(GroundColours, StatusLineReadsOnTheMainWindowsGrey)
{
    for (const NamedPalette& desktop : lightAndDarkPalettes()) {
        QApplication::setPalette(desktop.palette);
        delete ListWindow();
        class ListWindow* window = ListWindow();
        ASSERT_TRUE(window->leopardLook);
        const QPalette status = window->WarningST()->palette();
        const QColor ground = window->contentArea()->palette().color(QPalette::Window);
        for (auto group : {QPalette::Active, QPalette::Inactive}) {
            EXPECT_GE(GroundColour::contrast(status.color(group, QPalette::WindowText), ground), GroundColour::readable)
                << desktop.what << ": " << qPrintable(status.color(group, QPalette::WindowText).name()) << " on "
                << qPrintable(ground.name());
        }
        delete window;
    }
}

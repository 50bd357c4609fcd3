// The windows painted in a ground colour of their own, built under the desktop's light
// palette and under dark ones: every label, box and button on them and every text field
// in them draws its text so that it reads on what it is drawn on. The focus ring is seen
// on every kind of control, and the default button's emphasis, in every palette. A window
// made before the desktop's scheme changes draws as one made after it.
#include "DarkPalette.h"
#include "WaitUntil.h"
#include "core/DataDumpWindow.h"
#include "core/Menu.h"
#include "core/WarningDlg.h"
#include "framework/GroundColour.h"
#include "framework/KeyboardAccess.h"
#include "libinfo/InfoDrawer.h"
#include "library/LibraryLaunch.h"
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
#include <utility>
#include <vector>

namespace {

struct MadeWindow {
    const char* what;
    std::function<QWidget*()> make;
};

// The windows painted in a ground colour of their own, each made anew.
QList<MadeWindow> windowsWithAGround()
{
    return {
        {"the warning dialog", [] { return new class WarningDlg; }},
        {"Preferences", [] { return new class PrefsWindow; }},
        {"About Shelvana", [] { return new class AboutWindow; }},
        {"the unlock sheet", [] { return new EnterPasswordDlg; }},
        {"the new-password sheet", [] { return new EnterNewPasswordDlg; }},
        {"the search window", [] { return new class LibSearchWindow; }},
        {"the data dump", [] { return new class DataDumpWindow; }},
    };
}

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

// What a control's look adds to it: of the pixels where drawn differs from plain (among
// those counted), those in the colour most of them take (the desktop's style may add
// touches of its own, a box's outline). No change gives an invalid colour.
QColor commonestChange(const QImage& drawn, const QImage& plain, const std::function<bool(int x, int y)>& counted)
{
    QHash<QRgb, int> changed;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (counted(x, y) && drawn.pixel(x, y) != plain.pixel(x, y))
                ++changed[drawn.pixel(x, y)];
    if (changed.isEmpty())
        return {};
    QRgb most = changed.constBegin().key();
    for (auto it = changed.constBegin(); it != changed.constEnd(); ++it)
        if (it.value() > changed.value(most))
            most = it.key();
    return QColor(most);
}

// A mark drawn to be seen (the focus ring, the default button's emphasis) and the
// colours it is drawn on.
struct Mark {
    QColor colour;
    QList<QColor> grounds;
};

// The focus ring as drawn, each of its pixels against the same pixel without the focus.
// No ring gives no pixels.
Mark ringOf(const QImage& focused, const QImage& plain)
{
    const QColor colour = commonestChange(focused, plain, [](int, int) { return true; });
    if (!colour.isValid())
        return {};
    Mark ring{colour, {}};
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            if (focused.pixel(x, y) == colour.rgb() && plain.pixel(x, y) != colour.rgb())
                ring.grounds << QColor(plain.pixel(x, y));
    return ring;
}

// The default button's emphasis where it tells the button from the others: at its edge
// (the two outermost rows and columns), against the ground just around the button.
Mark emphasisOf(QPushButton* button)
{
    button->setDefault(false);
    const QImage plain = button->grab().toImage();
    button->setDefault(true);
    const QImage drawn = button->grab().toImage();
    constexpr int edge = 2;
    const QColor colour = commonestChange(drawn, plain, [&drawn](int x, int y) {
        return x < edge || y < edge || x >= drawn.width() - edge || y >= drawn.height() - edge;
    });
    const QRect around = button->geometry().adjusted(-1, -1, 1, 1);
    const QImage ground = button->parentWidget()->grab(around).toImage();
    Mark emphasis{colour, {}};
    for (int x = 0; x < ground.width(); ++x)
        emphasis.grounds << ground.pixelColor(x, 0) << ground.pixelColor(x, ground.height() - 1);
    for (int y = 0; y < ground.height(); ++y)
        emphasis.grounds << ground.pixelColor(0, y) << ground.pixelColor(ground.width() - 1, y);
    return emphasis;
}

// The mark's least contrast with its grounds, and the ground it is met on.
std::pair<double, QColor> leastContrast(const Mark& mark)
{
    double least = 21;
    QColor worst;
    for (const QColor& ground : mark.grounds) {
        if (GroundColour::contrast(mark.colour, ground) < least) {
            least = GroundColour::contrast(mark.colour, ground);
            worst = ground;
        }
    }
    return {least, worst};
}

// The palette of the window and of each widget in it, by class and name, in the order made.
QList<std::pair<QString, QPalette>> palettesOf(const QWidget* window)
{
    QList<std::pair<QString, QPalette>> palettes{{nameOf(window), window->palette()}};
    for (const QWidget* w : window->findChildren<QWidget*>())
        palettes.append({nameOf(w), w->palette()});
    return palettes;
}

// The first widget whose palette differs, or an empty text when they all agree.
QString firstDifference(const QList<std::pair<QString, QPalette>>& drawn,
                        const QList<std::pair<QString, QPalette>>& fresh)
{
    if (drawn.size() != fresh.size())
        return QStringLiteral("the windows differ in their widgets");
    for (qsizetype i = 0; i < drawn.size(); ++i) {
        if (drawn[i].second != fresh[i].second)
            return drawn[i].first;
    }
    return {};
}

// The colour of a widget's pixels that stands furthest from its ground: its text's, where
// the text covers whole pixels.
std::string strongestColourOf(QWidget* widget)
{
    const QImage drawn = widget->grab().toImage();
    const QColor ground = widget->palette().color(widget->backgroundRole());
    QColor strongest = ground;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (GroundColour::contrast(drawn.pixelColor(x, y), ground) > GroundColour::contrast(strongest, ground))
                strongest = drawn.pixelColor(x, y);
        }
    }
    return strongest.name().toStdString();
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
    const QList<MadeWindow> windows = windowsWithAGround();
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

// Each kind of control with the keyboard's focus, as drawn in light and dark palettes:
// its ring stands out from every pixel it covers by at least the contrast a focus
// indicator needs. The rows of a list are ringed over a selected row and others. The
// default button's emphasis stands out as much from the ground around the button, so
// that it is told from the other buttons.
TEST_F(GroundColours, TheFocusRingAndTheDefaultButtonAreSeenInLightAndDarkPalettes)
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
            const Mark ring = ringOf(focused, plain);
            EXPECT_FALSE(ring.grounds.isEmpty()) << what << ": no ring";
            const auto [least, worst] = leastContrast(ring);
            EXPECT_GE(least, GroundColour::seen)
                << what << ": the ring " << qPrintable(ring.colour.name()) << " on " << qPrintable(worst.name());
        }

        elsewhere->setFocus(Qt::TabFocusReason);
        const Mark emphasis = emphasisOf(byDefault);
        ASSERT_TRUE(emphasis.colour.isValid()) << "the default button has no emphasis at its edge";
        const auto [least, worst] = leastContrast(emphasis);
        EXPECT_GE(least, GroundColour::seen) << "the default button's emphasis " << qPrintable(emphasis.colour.name())
                                             << " on " << qPrintable(worst.name());
    }
}

// The desktop's scheme changes while the windows are open, told as qt6ct tells a running
// program or by the application's palette alone: each window of a ground or colours of its
// own (and every widget in it) then draws as the same window made after the change, so that
// text still reads on its ground, in the new colours where they read.
TEST_F(GroundColours, WindowsOpenWhenTheDesktopsSchemeChangesDrawAsOnesMadeAfter)
{
    const auto mainWindow = [] {
        delete ListWindow();
        InfoDrawer();
        return ListWindow();
    };
    QList<MadeWindow> windows = windowsWithAGround();
    windows.append({"the main window with its drawer", mainWindow});
    const QPalette light = QApplication::style()->standardPalette();
    const struct {
        const char* what;
        QPalette before;
        QPalette after;
    } changes[] = {
        {"light to waves", light, wavesScheme()},
        {"darker to waves", darkerScheme(), wavesScheme()},
        {"waves to light", wavesScheme(), light},
    };
    const std::pair<const char*, std::function<void(const QPalette&)>> tellings[] = {
        {"as qt6ct tells it", changeSchemeLive},
        {"by the application's palette", [](const QPalette& scheme) { QApplication::setPalette(scheme); }},
    };
    for (const auto& [telling, tell] : tellings) {
        for (const auto& change : changes) {
            QApplication::setPalette(change.after);
            QList<QList<std::pair<QString, QPalette>>> fresh;
            for (const auto& c : windows)
                fresh.append(palettesOf(std::unique_ptr<QWidget>(c.make()).get()));
            QApplication::setPalette(change.before);
            std::vector<std::unique_ptr<QWidget>> open;
            for (const auto& c : windows)
                open.emplace_back(c.make());
            tell(change.after);
            const auto differences = [&] {
                QStringList found;
                for (size_t i = 0; i < open.size(); ++i) {
                    const QString widget = firstDifference(palettesOf(open[i].get()), fresh[qsizetype(i)]);
                    if (!widget.isEmpty())
                        found << QString("%1: %2").arg(windows[qsizetype(i)].what, widget);
                }
                return found;
            };
            EXPECT_TRUE(waitUntil([&] { return differences().isEmpty(); }))
                << change.what << ", " << telling << ", drawn unlike in a window made after the change: "
                << qPrintable(differences().join(QStringLiteral("; ")));
        }
    }
}

// The main window's menu bar, shown while the desktop's scheme changes, is painted in the
// ground a bar of a window made after the change is painted in: read from its pixels, the
// colour most of them take.
TEST_F(GroundColours, TheMenuBarIsPaintedInTheNewSchemeAfterALiveChange)
{
    const auto withMenuBar = [] {
        delete ListWindow();
        ListWindow()->setMenuBar(Menu()->createMenuBar(ListWindow()));
        ListWindow()->show();
        return waitUntilExposed(ListWindow());
    };
    const auto barGround = [] {
        const QImage drawn = ListWindow()->menuBar()->grab().toImage();
        QHash<QRgb, int> counts;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                ++counts[drawn.pixel(x, y)];
        QRgb most = counts.constBegin().key();
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            if (it.value() > counts.value(most))
                most = it.key();
        return QColor(most).name().toStdString();
    };
    const QPalette light = QApplication::style()->standardPalette();
    const struct {
        const char* what;
        QPalette before;
        QPalette after;
        std::function<void(const QPalette&)> tell;
    } changes[] = {
        {"waves to darker, as qt6ct tells it", wavesScheme(), darkerScheme(), changeSchemeLive},
        {"light to waves, as qt6ct tells it", light, wavesScheme(), changeSchemeLive},
        {"darker to light, by the application's palette", darkerScheme(), light,
         [](const QPalette& scheme) { QApplication::setPalette(scheme); }},
    };
    for (const auto& c : changes) {
        QApplication::setPalette(c.after);
        ASSERT_TRUE(withMenuBar()) << c.what;
        const std::string fresh = barGround();
        QApplication::setPalette(c.before);
        ASSERT_TRUE(withMenuBar()) << c.what;
        ASSERT_NE(barGround(), fresh) << c.what << ": the schemes paint the bar alike";
        c.tell(c.after);
        EXPECT_TRUE(waitUntil([&] { return barGround() == fresh; }))
            << c.what << ": the bar is painted in " << barGround() << ", a new window's in " << fresh;
    }
    delete ListWindow();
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

// The status line keeps the one red it is made with, whatever shows it and whatever the
// desktop's scheme does meanwhile: every message is drawn in it at once and once the event
// queue has run, and so is one shown after a change of the scheme.
TEST_F(GroundColours, StatusLineKeepsItsOneRedThroughMessagesAndSchemeChanges)
{
    delete ListWindow();
    class ListWindow* window = ListWindow();
    window->show();
    const auto red = [window] {
        return window->WarningST()->palette().color(QPalette::WindowText).name().toStdString();
    };
    const std::string madeWith = red();
    const char* messages[] = {"Library Registered (iPhoto).", "Invalid Library Name.", "Unique Name Required."};
    for (const char* message : messages) {
        LibraryLaunch::showStatus(*window, QString::fromLatin1(message));
        EXPECT_EQ(red(), madeWith) << message << ", at once";
        EXPECT_EQ(strongestColourOf(window->WarningST()), madeWith) << message << ", as drawn at once";
        ASSERT_TRUE(waitForPostedEvents());
        EXPECT_EQ(red(), madeWith) << message << ", once the queue has run";
    }
    const std::pair<const char*, std::function<void()>> schemeChanges[] = {
        {"waves, by the application's palette", [] { QApplication::setPalette(wavesScheme()); }},
        {"darker, as qt6ct tells it", [] { changeSchemeLive(darkerScheme()); }},
        {"light, as qt6ct tells it", [] { changeSchemeLive(QApplication::style()->standardPalette()); }},
    };
    for (const auto& [scheme, change] : schemeChanges) {
        change();
        EXPECT_TRUE(waitUntil([&] { return red() == madeWith; })) << scheme << ": " << red();
        LibraryLaunch::showStatus(*window, QStringLiteral("Library Registered (Aperture)."));
        ASSERT_TRUE(waitForPostedEvents());
        EXPECT_EQ(red(), madeWith) << scheme << ", a message after it";
        EXPECT_EQ(strongestColourOf(window->WarningST()), madeWith) << scheme << ", as drawn";
    }
    delete window;
}

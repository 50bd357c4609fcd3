// The windows painted in a ground colour of their own, built under the desktop's light
// palette and under a dark one: every label, box and button on them and every text field
// in them draws its text so that it reads on what it is drawn on.
#include "DarkPalette.h"
#include "core/DataDumpWindow.h"
#include "core/WarningDlg.h"
#include "framework/GroundColour.h"
#include "locking/EnterNewPasswordDlg.h"
#include "locking/EnterPasswordDlg.h"
#include "mainwindow/ListWindow.h"
#include "prefs/AboutWindow.h"
#include "prefs/PrefsWindow.h"
#include "search/LibSearchWindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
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

#pragma once

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QList>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <utility>

// A dark desktop palette as the common dark schemes give it: light text on dark
// grounds, and a grey for what is disabled.
inline QPalette darkPalette()
{
    QPalette p;
    const QColor ground(53, 53, 53), field(42, 42, 42), text(230, 230, 230), dimmed(127, 127, 127);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, ground);
        p.setColor(group, QPalette::WindowText, disabled ? dimmed : text);
        p.setColor(group, QPalette::Base, field);
        p.setColor(group, QPalette::AlternateBase, QColor(66, 66, 66));
        p.setColor(group, QPalette::Text, disabled ? dimmed : text);
        p.setColor(group, QPalette::Button, ground);
        p.setColor(group, QPalette::ButtonText, disabled ? dimmed : text);
        p.setColor(group, QPalette::BrightText, Qt::red);
        p.setColor(group, QPalette::Light, QColor(75, 75, 75));
        p.setColor(group, QPalette::Midlight, QColor(64, 64, 64));
        p.setColor(group, QPalette::Mid, QColor(40, 40, 40));
        p.setColor(group, QPalette::Dark, QColor(30, 30, 30));
        p.setColor(group, QPalette::Shadow, QColor(20, 20, 20));
        p.setColor(group, QPalette::Highlight, disabled ? QColor(80, 80, 80) : QColor(42, 130, 218));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::ToolTipBase, ground);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, dimmed);
        p.setColor(group, QPalette::Link, QColor(90, 160, 255));
    }
    return p;
}

// A palette as a qt6ct colour scheme file gives it (/usr/share/qt6ct/colors/*.conf): per
// group, the colours of QPalette's roles in the order of their values, as "#aarrggbb, ...".
inline QPalette schemePalette(const char* active, const char* disabled, const char* inactive)
{
    QPalette p;
    const std::pair<QPalette::ColorGroup, const char*> groups[] = {{QPalette::Active, active},
                                                                   {QPalette::Disabled, disabled},
                                                                   {QPalette::Inactive, inactive}};
    for (const auto& [group, colours] : groups) {
        const QStringList names = QString::fromLatin1(colours).split(QStringLiteral(", "));
        for (int role = 0; role < names.size() && role < QPalette::NColorRoles; ++role)
            p.setColor(group, QPalette::ColorRole(role), QColor::fromString(names[role]));
    }
    return p;
}

// qt6ct's "darker" scheme: white text on near-black grounds, a dark blue highlight.
inline QPalette darkerScheme()
{
    return schemePalette("#ffffffff, #ff424245, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ffffffff, #ffffffff, "
                         "#ffffffff, #ff3d3d3d, #ff222020, #ffe7e4e0, #ff12608a, #fff9f9f9, #ff0986d3, #ffa70b06, "
                         "#ff5c5b5a, #ffffffff, #ff3f3f36, #ffffffff, #80ffffff",
                         "#ff808080, #ff424245, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ff808080, #ffffffff, "
                         "#ff808080, #ff3d3d3d, #ff222020, #ffe7e4e0, #ff12608a, #ff808080, #ff0986d3, #ffa70b06, "
                         "#ff5c5b5a, #ffffffff, #ff3f3f36, #ffffffff, #80ffffff",
                         "#ffffffff, #ff424245, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ffffffff, #ffffffff, "
                         "#ffffffff, #ff3d3d3d, #ff222020, #ffe7e4e0, #ff12608a, #fff9f9f9, #ff0986d3, #ffa70b06, "
                         "#ff5c5b5a, #ffffffff, #ff3f3f36, #ffffffff, #80ffffff");
}

// qt6ct's "waves" scheme: grey text on a navy ground, and a highlight that is a dark grey,
// hardly to be told from the ground.
inline QPalette wavesScheme()
{
    return schemePalette("#ffb0b0b0, #ff010b2c, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ffb0b0b0, #ffb0b0b0, "
                         "#ffb0b0b0, #ff010b2c, #ff010b2c, #ffb0b0b0, #ff302f2e, #ffb0b0b0, #ff0986d3, #ffa70b06, "
                         "#ff5c5b5a, #ffffffff, #ff0a0a0a, #ffffffff, #80b0b0b0",
                         "#ff808080, #ff010b2c, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ff808080, #ff808080, "
                         "#ff808080, #ff00071d, #ff00071d, #ffb0b0b0, #ff00071d, #ff808080, #ff0986d3, #ffa70b06, "
                         "#ff5c5b5a, #ffffffff, #ff0a0a0a, #ffffffff, #80b0b0b0",
                         "#ffb0b0b0, #ff010b2c, #ff979797, #ff5e5c5b, #ff302f2e, #ff4a4947, #ffb0b0b0, #ffb0b0b0, "
                         "#ffb0b0b0, #ff010b2c, #ff010b2c, #ffb0b0b0, #ff302f2e, #ffb0b0b0, #ff0986d3, #ffa70b06, "
                         "#ff5c5b5a, #ffffffff, #ff0a0a0a, #ffffffff, #80b0b0b0");
}

// A palette whose grounds are all one mid grey, a window, a field and a button alike, with
// black text that reads on it.
inline QPalette greyPalette()
{
    QPalette p(QColor(128, 128, 128));
    const QColor grey(128, 128, 128);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button})
            p.setColor(group, role, grey);
        if (group != QPalette::Disabled) {
            for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                p.setColor(group, role, Qt::black);
        }
    }
    return p;
}

struct NamedPalette {
    const char* what;
    QPalette palette;
};

// The desktop palettes windows are tried under: the style's own light one, a dark one,
// qt6ct's "darker" and "waves" schemes, and one of a single grey.
inline QList<NamedPalette> lightAndDarkPalettes()
{
    return {{"light", QApplication::style()->standardPalette()},
            {"dark", darkPalette()},
            {"qt6ct darker", darkerScheme()},
            {"qt6ct waves", wavesScheme()},
            {"one grey", greyPalette()}};
}

// The desktop's scheme changed while the program runs, told as qt6ct tells it: the
// application's palette set, then every widget sent a theme change and given the new
// palette as its own.
inline void changeSchemeLive(const QPalette& scheme)
{
    QApplication::setPalette(scheme);
    for (QWidget* widget : QApplication::allWidgets()) {
        QEvent change(QEvent::ThemeChange);
        QApplication::sendEvent(widget, &change);
        widget->setPalette(scheme);
    }
}

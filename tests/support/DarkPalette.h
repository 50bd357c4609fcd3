#pragma once

#include <QApplication>
#include <QColor>
#include <QList>
#include <QPalette>
#include <QStyle>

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

struct NamedPalette {
    const char* what;
    QPalette palette;
};

// The desktop palettes windows are tried under: the style's own light one and a dark one.
inline QList<NamedPalette> lightAndDarkPalettes()
{
    return {{"light", QApplication::style()->standardPalette()}, {"dark", darkPalette()}};
}

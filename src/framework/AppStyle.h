#pragma once

#include <QProxyStyle>

// The desktop's style, with three changes: a menu taller than its screen scrolls
// (rather than growing columns as wide as the screen); the menu bar's overflow arrows
// are read only once one is shown: every menu bar asks for them when made, and Qt
// reads them by guessing their format, which loads every image plugin there is; and
// a button with a key letter (KeyboardAccess) shows that letter underlined. Buttons of
// the same colours are drawn with one palette, so that the pictures the style keeps of
// them are found again by every window made anew.
class AppStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

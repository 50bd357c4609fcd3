#pragma once

#include <QProxyStyle>

// The desktop's style, with the menu bar's overflow arrows read only once one is
// shown: every menu bar asks for them when made, and Qt reads them by guessing
// their format, which loads every image plugin there is.
class AppStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

#include "framework/AlertIcon.h"

#include <QGuiApplication>
#include <QIcon>

QPixmap alertIconPicture(const QStyle* style, QStyle::StandardPixmap which, int size, const QWidget* widget)
{
    const bool themeNamed = QIcon::themeName() != QIcon::fallbackThemeName();
    if (themeNamed || !QGuiApplication::desktopSettingsAware())
        return style->standardIcon(which, nullptr, widget).pixmap(size, size);
    // The style asks the icon theme only while it follows the desktop's settings.
    QGuiApplication::setDesktopSettingsAware(false);
    const QPixmap own = style->standardIcon(which, nullptr, widget).pixmap(size, size);
    QGuiApplication::setDesktopSettingsAware(true);
    return own;
}

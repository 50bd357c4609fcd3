#include "framework/AlertIcon.h"

#include <QGuiApplication>
#include <QIcon>

QPixmap alertIconPicture(const QStyle* style, QStyle::StandardPixmap which, int size, const QWidget* widget)
{
    const bool themeNamed = QIcon::themeName() != QIcon::fallbackThemeName();
    if (themeNamed || !QGuiApplication::desktopSettingsAware())
        return style->standardIcon(which, nullptr, widget).pixmap(size, size);
    // The style's picture of its own, which its icon would take from the icon theme while
    // the application follows the desktop's settings: made into an icon, it is sized as
    // the icon's picture would be.
    return QIcon(style->standardPixmap(which, nullptr, widget)).pixmap(size, size);
}

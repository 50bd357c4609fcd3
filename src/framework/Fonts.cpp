#include "framework/Fonts.h"

#include <QGuiApplication>

QFont systemFont(int points, const QString& family)
{
    QFont font = QGuiApplication::font();
    if (!family.isEmpty())
        font.setFamilies({family, font.family()});
    font.setPixelSize(points);
    return font;
}

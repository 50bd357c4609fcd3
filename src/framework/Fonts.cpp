#include "framework/Fonts.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {

// Owned by its widget; it makes the widget's font again when the application hears of a
// change of the desktop's.
class Follower : public QObject {
public:
    Follower(QWidget* widget, std::function<QFont(QFont)> recipe)
        : QObject(widget), m_widget(widget), m_recipe(std::move(recipe))
    {
        make();
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == qApp && event->type() == QEvent::ApplicationFontChange)
            make();
        return false;
    }

private:
    void make() { m_widget->setFont(m_recipe(QApplication::font(m_widget))); }

    QWidget* m_widget;
    std::function<QFont(QFont)> m_recipe;
};

} // namespace

// A QFont made afresh holds the application's font with none of its attributes set, so a
// widget given it takes every attribute but the size (and a family given) from what it
// inherits: the desktop's font now, and the one the desktop gives after a change.
QFont systemFont(int points, const QString& family)
{
    QFont font;
    if (!family.isEmpty())
        font.setFamilies({family, font.family()});
    font.setPixelSize(points);
    return font;
}

void followDesktopFont(QWidget* widget, std::function<QFont(QFont)> recipe)
{
    new Follower(widget, std::move(recipe));
}

void setFontInFamily(QWidget* widget, const QFont& font, const QString& family)
{
    followDesktopFont(widget, [font, family](const QFont& desktop) {
        QFont named = font;
        named.setFamilies({family, desktop.family()});
        return named;
    });
}

#pragma once

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QWidget>

// The desktop's font, made larger by some points or another font for as long as this lives,
// and told to every window as the desktop tells a running program; the font before comes
// back after.
class DesktopFont {
public:
    explicit DesktopFont(qreal largerBy)
    {
        QFont larger = m_kept;
        larger.setPointSizeF(m_kept.pointSizeF() + largerBy);
        apply(larger);
    }
    // The desktop's font this one, as a desktop gives it: its family and its size set.
    explicit DesktopFont(const QFont& font) { apply(font); }
    ~DesktopFont() { apply(m_kept); }
    DesktopFont(const DesktopFont&) = delete;
    DesktopFont& operator=(const DesktopFont&) = delete;

private:
    static void apply(const QFont& font)
    {
        QApplication::setFont(font);
        QEvent change(QEvent::ApplicationFontChange);
        for (QWidget* window : QApplication::topLevelWidgets())
            QApplication::sendEvent(window, &change);
    }

    QFont m_kept = QApplication::font();
};

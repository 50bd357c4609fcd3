#pragma once

#include <QObject>

class QWidget;

// Gives a window laid out by a QLayout that holds wrapped text one size that its text
// decides in the font it is drawn with: its designed width, or wider where what cannot
// wrap (a button, a one-line title) needs more, but no wider than the usable part of its
// screen, and the height its layout needs at that width. Being of one size, the window has no maximise button and the user cannot
// resize it. It is fitted at once, and again whenever its layout asks (a change of
// font or of a text); owned by the window.
class FittedWindow : public QObject {
public:
    FittedWindow(QWidget* window, int designedWidth);

    void fit();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    int m_designedWidth;
};

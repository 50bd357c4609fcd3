#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

// Where a top-level window opens so that the user can reach it: its whole frame,
// title bar included, inside the usable part of one screen.
namespace WindowPlacement {

struct Screen {
    QRect geometry;  // the whole screen
    QRect available; // without the desktop's panels
};

// The client area for a window wanted with its client area at `at`, `size` large
// (as stored, so any numbers), whose
// window-manager frame adds `frame` around it. It goes on the screen that holds most
// of its frame, else on screens[primary]. A frame reaching outside that screen's
// usable area is moved in, keeping its size where it fits and shrunk to the area
// where it does not, but never below `minimum`. Any numbers give a window at least
// `minimum` (and 1 x 1) large. Without screens, only the size is made valid.
QRect place(QPoint at, QSize size, const QMargins& frame, const QList<Screen>& screens, int primary, QSize minimum);

// The desktop's screens as they are now.
QList<Screen> desktopScreens();

// Gives `window` (a top-level widget) the client area place() answers on the
// desktop's screens, with the window's own minimum size. The frame is the window's
// own once it has been shown, else the last one seen on a window of this program,
// else a title bar as high as the style draws one. Once the window shows with a
// frame other than the one assumed, it is placed again. A shown window gets the size to
// the device pixel, as a window made at that size does. Answers the client area given
// (the window may report it only once the window system has taken it).
QRect placeWindow(QWidget* window, QPoint at, QSize size);

// Tells the window manager to count the steps in which `window` (a top-level widget) is
// resized from `size`, so that a shown window asked for that size gets it to the device
// pixel. Answers whether that was not so already.
bool countStepsFrom(QWidget* window, QSize size);

// The largest client area the usable part of `window`'s screen holds with the
// window's frame (as placeWindow assumes it), in whole device pixels of the screen.
QSize room(const QWidget* window);

// The top-left nearest `at` at which a borderless window of `size` lies inside the
// usable area of the screen holding most of it (at the area's top-left when larger).
QPoint withinScreen(QPoint at, QSize size);

// Places `window` as placeWindow does, its frame centred on the primary screen's
// usable area, at its present size.
void placeCentred(QWidget* window);

}

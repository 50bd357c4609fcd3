#pragma once

#include "companions/menu/LibraryMenu.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

// The pictures of Shelvana Menu: files of its bundle's Contents/Resources, loaded
// by name; a picture that cannot be loaded is a null image and is simply not drawn.
namespace MenuPictures {

QString fileName(LibraryMenu::Picture picture); // "LockedPadlock16x16.png" …
QSize shownSize(const QImage& picture);         // its size on the screen: its pixels over its device pixel ratio
// The status icon in the tray, at every size of the program's icon: the tray shows
// the two alike, at any size of its own and any scale of the screen.
QIcon statusIcon(const QString& resources);
// With a height, a taller picture is read at about that height (quicker for JPEG).
QImage load(const QString& file, int height = 0);
// The picture for a screen of that device pixel ratio: above 1, the file's twin at
// twice the resolution ("…@2x.png"), its device pixel ratio 2, when it reads; else
// load(file).
QImage loadSharp(const QString& file, qreal devicePixelRatio);
// The picture those bytes hold, read as load() reads a file's.
QImage decode(QByteArray& bytes, int height = 0);

// The source picture scaled to height h, aspect ratio kept, centred on a clear
// canvas of h × 1.5 by h (a picture wider than 3:2 is cut at both sides), with a
// 1-point grey (0.7, 0.7, 0.7) frame round the drawn rectangle; made for a screen of
// that device pixel ratio, with as many pixels to a point. Null for a null source or
// a height below 1.
QImage framedThumb(const QImage& source, int h, qreal devicePixelRatio = 1);

// One picture for trays whose items carry only text and one icon: the thumbnail
// (when given), then the small pictures in order, side by side and centred on the
// height of the tallest; at the highest device pixel ratio among them.
QImage composed(const QImage& thumbnail, const QList<QImage>& pictures);

} // namespace MenuPictures

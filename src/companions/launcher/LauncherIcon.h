#pragma once

#include "companions/launcher/LauncherBundle.h"

#include <QImage>
#include <QRect>

// The launcher's icon: the library's picture, tilted, on the album background with
// the rocket over it, at 512, 256, 128, 32 and 16 pixels, written as the bundle's
// icon family.
namespace LauncherIcon {

// The background and the overlay, as the bundle delivers them ("iPhotoLibraryIcon512.png",
// "rocket.png"); a picture that is missing is null and simply not drawn.
struct Layers {
    QImage background;
    QImage rocket;
    static Layers of(const LauncherBundle& bundle);
};

// The sizes in the order their elements are written.
constexpr int sizes[] = {512, 256, 128, 32, 16};

// Where the picture goes before the tilt, origin at the lower-left corner, y up.
QRect pictureRect(int size);

// The composed bitmap: background copied over the whole square; the picture
// stretched into pictureRect, turned 4.5 degrees clockwise about the lower-left
// corner, replacing what is below it (its transparency included); the rocket drawn
// over the whole square.
QImage getBitmapImageRepOnBGOfSize(const QImage& picture, int size, const Layers& layers);

// Writes the bundle's icon file from the picture, and its largest bitmap as the
// picture the desktop entry shows (each earlier file is replaced only once the new
// one is on disk); then touches the bundle and its entry, so that file managers
// read the icon again. A null picture gives the icon of the layers alone.
bool createICNSFileFromImage(const QImage& picture, const LauncherBundle& bundle);

// Sets the modification time of a file or folder to now.
void touchFileAtPath(const QString& path);

} // namespace LauncherIcon

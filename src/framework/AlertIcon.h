#pragma once

#include <QPixmap>
#include <QStyle>

class QWidget;

// The picture of an alert's icon (information, warning, critical, question) at `size`:
// the one of the desktop's icon theme where the desktop names a theme. Where it names
// none, Qt would look only in its fallback theme, which holds applications' icons, not
// an alert's, and read that theme's whole index at the first alert; the style's own
// picture is taken at once instead.
QPixmap alertIconPicture(const QStyle* style, QStyle::StandardPixmap which, int size, const QWidget* widget = nullptr);

/*
 * Puts the scale mark before the suffix of a path's file name.
 */
#include "formats/ScaledPicture.h"

namespace ScaledPicture {

QString fileName(const QString& path, qreal scale)
{
    if (scale == 1)
        return path;
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    // A dot left of the last slash belongs to a folder, so the mark goes at the end.
    const qsizetype end = dot > slash ? dot : path.size();
    return path.left(end) + QStringLiteral("@%1x").arg(scale) + path.mid(end);
}

}

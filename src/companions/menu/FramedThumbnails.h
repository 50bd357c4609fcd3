#pragma once

#include "framework/FileStamp.h"

#include <QHash>
#include <QImage>
#include <QString>

// The framed thumbnails of the menu's rows, kept from one opening to the next. A
// picture is decoded and framed again only when its file changed or the row height
// did: a lookup stats the file, and reads its bytes too while its stamp is not
// settled. What a fresh read would give is what a lookup gives, a file that does
// not decode included (a null image).
class FramedThumbnails {
public:
    // The picture of file framed for rows of height h on a screen of that device pixel
    // ratio (MenuPictures::framedThumb).
    QImage framed(const QString& file, int h, qreal devicePixelRatio = 1);
    // Forgets the pictures not asked for since the last call, so that the
    // thumbnails of removed entries do not stay.
    void dropUnused();

private:
    struct Kept {
        FileStamp stamp;
        bool settled = false; // the stamp was settled at the last lookup's stat
        size_t digest = 0;    // of the bytes the picture was made from
        int height = 0;
        qreal ratio = 1;
        QImage picture;
        bool used = true;
    };
    QHash<QString, Kept> m_kept;
};

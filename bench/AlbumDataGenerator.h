#pragma once

#include <QString>

// Writes an AlbumData.xml shaped like the index file of a real photo library: the
// master image list, the master album with every key, rolls, faces, keywords and a
// tree of folders holding regular, smart, book and slide-show albums. Texts carry
// entities and non-ASCII names as real libraries do. 100,000 images give about 60 MB.
struct AlbumDataShape {
    int images = 100000;
    int albums = 500;
    int keysPerAlbum = 200;
};

bool writeAlbumData(const QString& path, const AlbumDataShape& shape);

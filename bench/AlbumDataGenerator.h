#pragma once

#include <QString>

// Writes an AlbumData.xml shaped like the index file of a real photo library: the
// master image list, the master album with every key, rolls and faces (when the shape
// asks for them), keywords and a tree of folders holding regular, smart, book and
// slide-show albums. Texts carry
// entities and non-ASCII names as real libraries do. 100,000 images give about 60 MB.
struct AlbumDataShape {
    int images = 100000;
    int albums = 500;
    int keysPerAlbum = 200;
    bool rollsAndFaces = true; // false: a library written before events and faces existed
};

// False, with the reason told on standard error, when the file cannot be written.
bool writeAlbumData(const QString& path, const AlbumDataShape& shape);

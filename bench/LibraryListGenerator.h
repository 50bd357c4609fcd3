#pragma once

#include <QString>

// Fills a home folder with what a large library list looks like: libraries under
// ~/Pictures/Libraries (each with a small AlbumData.xml, some with "Auto Import"),
// one alias entry per library in the list folder (some with password, keychain
// and tree-position resources) and one 285-pixel-high thumbnail per entry.
struct LibraryListShape {
    int libraries = 500;
    int protectedEvery = 5; // every n-th entry has a password record
};

// The list folder must exist; answers false when something could not be made.
bool writeLibraryList(const QString& home, const QString& listFolder, const LibraryListShape& shape);

#pragma once

#include <QString>
#include <QStringList>

// Fills a home folder with what a large library list looks like: libraries under
// ~/Pictures/Libraries (each with a small AlbumData.xml, some with "Auto Import"),
// one alias entry per library in the list folder (some with password, keychain
// and tree-position resources) and one 285-pixel-high thumbnail per entry.
//
// Built for size, not for safety: every file is written once, plainly (nothing
// flushed to disk), entries take their names as they are. The first entry is made
// by the program itself and every other one written byte for byte as it writes
// them; a few thumbnails are encoded and copied round.
struct LibraryListShape {
    int libraries = 500;
    int protectedEvery = 5; // every n-th entry has a password record
    bool thumbnails = true; // every entry has its thumbnail file
};

// The list folder must exist; answers false, with the reason told on standard error,
// when something could not be made.
bool writeLibraryList(const QString& home, const QString& listFolder, const LibraryListShape& shape);

// The two halves of writeLibraryList, for lists of several lengths over the same
// libraries: the first `count` libraries, and the entries of a list of shape.libraries.
bool writeLibraries(const QString& home, int count);
bool writeListEntries(const QString& home, const QString& listFolder, const LibraryListShape& shape);

// The entries of a list made by handing the libraries' folders to the program, as it
// makes them: an alias file for each of `folders`, named after it, with no
// password record and no thumbnail.
bool writeHandedOverEntries(const QStringList& folders, const QString& listFolder);

// The folder of the n-th library writeLibraries makes in home.
QString libraryFolder(const QString& home, int n);

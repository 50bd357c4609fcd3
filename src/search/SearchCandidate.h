#pragma once

#include <QByteArray>
#include <QString>

// What the search makes of a path that find printed.
namespace SearchCandidate {

// The folder that holds the AlbumData.xml the path names, cleaned (no "//", no
// trailing "/"); "" when the path names no AlbumData.xml.
QString folderOf(const QString& foundPath);

// Whether a candidate folder is a library the list would accept, judged the way
// the list's own check judges a folder with every tip turned off: it shows
// nothing, beeps at nothing and changes no setting, so it may run on any thread.
bool isLibrary(const QString& folder);

// For a found path that is not valid UTF-8, which no text path can reach: whether
// it names a file (not a folder) called AlbumData.xml, with no "&" in the path.
bool holdsAlbumDataFile(const QByteArray& foundPath);

} // namespace SearchCandidate

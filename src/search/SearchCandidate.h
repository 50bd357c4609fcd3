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

} // namespace SearchCandidate

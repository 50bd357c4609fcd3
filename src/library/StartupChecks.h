#pragma once

#include "framework/FolderItem.h"
#include "library/LibraryRows.h"

#include <QList>
#include <QString>

// What the start-up checks decide without a window.
namespace StartupChecks {

// Whether a row of the list resolves to the library (exact paths), from the rows'
// libraries as the refresh that built them found them: an alias entry's library is
// taken as found, a link entry is resolved as an alias file is (through the link's
// own text, which the refresh's real path does not keep). The rows decide, never
// the painting: a first launch over a filled list must not add the default library
// a second time.
bool listsLibrary(const QList<LibraryRows::FoundLibrary>& rows, const FolderItem& library);

// The welcome tip's text: its paragraphs separated by two carriage returns; the
// third says whether the default library has been put in the list.
QString welcomeMessage(bool defaultLibraryListed);

}

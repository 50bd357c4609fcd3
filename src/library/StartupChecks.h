#pragma once

#include "framework/FolderItem.h"

#include <QString>

class ListBox3;

// What the start-up checks decide without a window.
namespace StartupChecks {

// Whether a row of the list resolves to the library (exact paths). The rows
// decide, never the painting: a first launch over a filled list must not add the
// default library a second time.
bool listsLibrary(const ListBox3& list, const FolderItem& library);

// The welcome tip's text: its paragraphs separated by two carriage returns; the
// third says whether the default library has been put in the list.
QString welcomeMessage(bool defaultLibraryListed);

}

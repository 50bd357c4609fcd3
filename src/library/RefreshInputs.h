#pragma once

#include "library/LibraryRows.h"

#include <QtGlobal>

class ListWindow;

// Everything a refresh of the library list reads besides the list folder's entries
// and their libraries: what the rows show, and what sets the row height. The refresh
// reads it in one place, of(), and builds from that value alone, so a refresh with an
// equal value over unchanged entries shows what is shown.
struct RefreshInputs {
    LibraryRows::Inputs rows;
    bool thumbNailMode = false;
    int libListRowHeight = 0;
    int pathMode = 0;

    static RefreshInputs of(class ListWindow& window);
    bool operator==(const RefreshInputs&) const = default;

    // The list's default row height: the thumbnails' in thumbnail mode, else by the
    // path mode.
    int rowHeight() const;

    // Whether the files the rows show besides the entries are still as the window's
    // last refresh and thumbnail load read them: every library found where its record
    // or its link entry leads now, and every library and thumbnail read by a stamp
    // already settled at `statBeganNs`.
    static bool rowsHold(class ListWindow& window, qint64 statBeganNs);
};

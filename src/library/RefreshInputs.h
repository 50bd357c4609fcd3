#pragma once

#include "framework/FileStamp.h"

#include <QString>

class ListWindow;

// What a refresh of the library list reads besides the entries and their libraries:
// the list folder's stamp, the libraries the applications use now, the default and
// register-on-quit libraries and what sets the row height. An entry written, added,
// renamed or removed changes the folder's stamp, so two equal readings with the
// same libraries on disk give the same rows.
struct RefreshInputs {
    FileStamp listFolder;
    QString iPhotoLibrary, iAppsLibrary, apertureLibrary;
    QString defaultLibrary, registerOnQuitLib;
    bool thumbNailMode = false;
    int libListRowHeight = 0;
    int pathMode = 0;

    static RefreshInputs of(class ListWindow& window);
    bool operator==(const RefreshInputs&) const = default;

    // Whether the files the rows show besides the entries are still as the window's
    // last refresh and thumbnail load read them: every library found, and every
    // library and thumbnail read by a stamp already settled at `statBeganNs`.
    static bool rowsHold(class ListWindow& window, qint64 statBeganNs);
};

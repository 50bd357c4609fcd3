#pragma once

#include "framework/FolderItem.h"

#include <QString>

// The activity log "SV Log": written only in runs started with Command and
// Option held. Each entry is "<short date>, <long time>: <indentation><message>"
// ended by a carriage return.
namespace MainModule {

extern int logMode; // 0 off, 1 the next entry starts the file anew, 2 append
extern FolderItem logFile;
extern FolderItem FDlogFile;
extern QString tabLevel; // the current indentation, one TAB per level

// level 1 indents the entries after this one; -1 takes one TAB away first.
void makeLogEntry(const QString& message, int level);
void entab();
void detab();

} // namespace MainModule

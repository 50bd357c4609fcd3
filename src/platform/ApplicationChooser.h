#pragma once

#include <QString>

// The open dialog for picking an application bundle: it starts in a folder, shows
// only the bundles with the given creator code (and plain folders to move
// through), and answers the chosen bundle's path, or "" when cancelled. An empty
// title keeps the dialog's own.
namespace ApplicationChooser {
QString choose(const QString& title, const QString& initialFolder, const QString& creatorCode);
}

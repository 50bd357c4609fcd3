#pragma once

#include <QString>

// The open dialog for picking an application bundle: it starts in a folder (when
// that is missing, in ~/Applications, else in the home folder), shows
// only the bundles with the given creator code (and plain folders to move
// through), and answers the chosen bundle's path, or "" when cancelled. The title
// is shown inside the window too, as the other choosers show their prompts; an
// empty title keeps the dialog's own and shows nothing inside.
namespace ApplicationChooser {
QString choose(const QString& title, const QString& initialFolder, const QString& creatorCode);
QString startFolder(const QString& initialFolder);
}

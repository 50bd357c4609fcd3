#pragma once

#include <QString>
#include <functional>

class QWidget;

// The open dialog for a picture file, shown as a sheet of a window: it starts in a
// folder, shows the files of the named file types (names of the file-type table
// separated by ";") and answers the chosen file's path, or "" when cancelled.
// Tests put a hook in its place.
namespace PictureChooser {
QString choose(QWidget* parent, const QString& prompt, const QString& folder, const QString& typeNames);
// An empty hook restores the dialog. Answers the hook that was in place.
using Hook = std::function<QString(const QString& prompt, const QString& folder, const QString& typeNames)>;
Hook setHook(Hook hook);
}

/*
 * Shows a save chooser built on PromptedFileDialog that lists folders only; when a hook is set,
 * the options go to the hook instead. setHook swaps the hook and returns the previous one. The
 * chosen path becomes a FolderItem, with the suggested name mapped back to its own bytes.
 */
#include "framework/SaveDialog.h"

#include "framework/FileName.h"
#include "framework/PromptedFileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <utility>

namespace SaveDialog {

namespace {

// One hook for the program; an empty function means the real dialog is shown.
std::function<FolderItem(const Options&)>& hook()
{
    static std::function<FolderItem(const Options&)> theHook;
    return theHook;
}

// The suggested name is offered as names are shown; while the user keeps it, it
// stands for its own bytes.
FolderItem chosenItem(const QString& picked, const QString& suggestedName)
{
    const FolderItem item(picked);
    // When the name the user left equals the shown form of suggestedName, the child is made from
    // suggestedName itself.
    return item.name() == FileName::shown(suggestedName) ? item.parent().child(suggestedName) : item;
}

} // namespace

FolderItem show(const Options& options)
{
    if (hook())
        return hook()(options);
    PromptedFileDialog window(options.title, options.prompt, QApplication::activeWindow());
    QFileDialog* files = window.files();
    files->setAcceptMode(QFileDialog::AcceptSave);
    // Files stay out of the list, so only folders can be browsed.
    files->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    files->setNameFilter(QStringLiteral("Folder (*)"));
    files->setLabelText(QFileDialog::Accept, options.actionCaption);
    if (options.initialFolder)
        files->setDirectory(options.initialFolder.posixPath());
    files->selectFile(FileName::shown(options.suggestedName));
    const QString chosen = window.chosen();
    return chosen.isEmpty() ? FolderItem() : chosenItem(chosen, options.suggestedName);
}

std::function<FolderItem(const Options&)> setHook(std::function<FolderItem(const Options&)> newHook)
{
    // Returns the hook it replaced, so a caller can put it back.
    return std::exchange(hook(), std::move(newHook));
}

}

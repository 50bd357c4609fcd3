#include "framework/SaveDialog.h"

#include "framework/FileName.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

namespace SaveDialog {

namespace {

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
    return item.name() == FileName::shown(suggestedName) ? item.parent().child(suggestedName) : item;
}

} // namespace

FolderItem show(const Options& options)
{
    if (hook())
        return hook()(options);
    QDialog window(QApplication::activeWindow());
    window.setWindowTitle(options.title);
    auto* files = new QFileDialog(&window);
    files->setWindowFlags(Qt::Widget);
    files->setOption(QFileDialog::DontUseNativeDialog);
    files->setAcceptMode(QFileDialog::AcceptSave);
    files->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    files->setNameFilter(QStringLiteral("Folder (*)"));
    files->setLabelText(QFileDialog::Accept, options.actionCaption);
    if (options.initialFolder)
        files->setDirectory(options.initialFolder.posixPath());
    files->selectFile(FileName::shown(options.suggestedName));
    auto* prompt = new QLabel(options.prompt, &window);
    prompt->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(prompt);
    layout->addWidget(files);
    QObject::connect(files, &QFileDialog::accepted, &window, &QDialog::accept);
    QObject::connect(files, &QFileDialog::rejected, &window, &QDialog::reject);
    if (window.exec() != QDialog::Accepted || files->selectedFiles().isEmpty())
        return {};
    return chosenItem(files->selectedFiles().first(), options.suggestedName);
}

std::function<FolderItem(const Options&)> setHook(std::function<FolderItem(const Options&)> newHook)
{
    return std::exchange(hook(), std::move(newHook));
}

}

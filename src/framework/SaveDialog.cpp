#include "framework/SaveDialog.h"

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
    files->selectFile(options.suggestedName);
    auto* prompt = new QLabel(options.prompt, &window);
    prompt->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(prompt);
    layout->addWidget(files);
    QObject::connect(files, &QFileDialog::accepted, &window, &QDialog::accept);
    QObject::connect(files, &QFileDialog::rejected, &window, &QDialog::reject);
    if (window.exec() != QDialog::Accepted || files->selectedFiles().isEmpty())
        return {};
    return FolderItem(files->selectedFiles().first());
}

std::function<FolderItem(const Options&)> setHook(std::function<FolderItem(const Options&)> newHook)
{
    return std::exchange(hook(), std::move(newHook));
}

}

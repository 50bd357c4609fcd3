/*
 * Shows a non-native open dialog limited to the extensions of the named file types, unless a hook
 * set through setHook() answers instead; the hook is kept in a function-local static.
 */
#include "library/PictureChooser.h"

#include "core/FileTypes.h"

#include <QFileDialog>
#include <QStringList>

namespace PictureChooser {
namespace {

Hook& hook()
{
    static Hook current;
    return current;
}

QString nameFilter(const QString& typeNames)
{
    QStringList patterns;
    // Unknown type names are skipped; an extension list ".jpg; .jpeg" becomes "*.jpg *.jpeg", with
    // blank entries dropped and repeats across types removed.
    for (const QString& name : typeNames.split(u';')) {
        const FileType* type = FileTypes::byName(name);
        if (!type)
            continue;
        for (const QString& extension : type->extensions.split(u';'))
            if (!extension.trimmed().isEmpty())
                patterns.append(u'*' + extension.trimmed());
    }
    patterns.removeDuplicates();
    return QStringLiteral("Pictures (%1)").arg(patterns.join(u' '));
}

} // namespace

QString choose(QWidget* parent, const QString& prompt, const QString& folder, const QString& typeNames)
{
    if (hook())
        return hook()(prompt, folder, typeNames);
    QFileDialog dialog(parent, prompt, folder, nameFilter(typeNames));
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

Hook setHook(Hook replacement)
{
    // Returns the previous hook, so a test can put it back when it is done.
    return std::exchange(hook(), std::move(replacement));
}

} // namespace PictureChooser

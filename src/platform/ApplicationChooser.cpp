/*
 * Lets the user pick an application bundle in Qt's own folder dialog, hiding each ".app" folder
 * whose creator code differs from the wanted one. startFolder decides where the dialog opens, and
 * choose builds the dialog, installs the filter and answers what the dialog's chosen() gives.
 */
#include "platform/ApplicationChooser.h"

#include "framework/FileCalls.h"
#include "framework/PromptedFileDialog.h"
#include "platform/Bundle.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace {

// Hides the bundles of other applications; files are hidden by the dialog's mode.
class CreatorFilter : public QSortFilterProxyModel {
public:
    explicit CreatorFilter(const QString& code) : m_code(code) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // With no creator code to match, or a source model that is not a file system model,
        // nothing is hidden.
        if (!files || m_code.isEmpty())
            return true;
        const QString path = files->filePath(files->index(row, 0, parent));
        if (!path.endsWith(QLatin1String(".app"), Qt::CaseInsensitive))
            return true;
        // A bundle without a readable PkgInfo has the code "", so it is hidden whenever a code is
        // wanted.
        return Bundle::creatorCode(path).compare(m_code, Qt::CaseInsensitive) == 0;
    }

private:
    QString m_code;
};

} // namespace

QString ApplicationChooser::startFolder(const QString& initialFolder)
{
    const QString userApplications = QDir::homePath() + QStringLiteral("/Applications");
    // The initial folder wins over ~/Applications, and each counts only when its target is an
    // existing folder.
    for (const QString& folder : {initialFolder, userApplications})
        if (!folder.isEmpty() && FileCalls::targetKindOf(folder) == FileCalls::Kind::Folder)
            return folder;
    return QDir::homePath();
}

QString ApplicationChooser::choose(const QString& title, const QString& initialFolder, const QString& creatorCode)
{
    PromptedFileDialog window(title, title, QApplication::activeWindow());
    QFileDialog* files = window.files();
    // A proxy model only takes effect in Qt's widget dialog, so the native dialog is turned off.
    files->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
    files->setFileMode(QFileDialog::Directory);
    if (title.isEmpty())
        window.setWindowTitle(files->windowTitle());
    files->setProxyModel(new CreatorFilter(creatorCode));
    files->setDirectory(startFolder(initialFolder));
    return window.chosen();
}

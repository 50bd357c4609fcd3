#include "library/KeptAside.h"

#include "framework/FileCalls.h"
#include "framework/FolderItem.h"
#include "framework/Sidecar.h"
#include "library/LibraryRows.h"

#include <QDateTime>
#include <QFileInfo>

KeptAside::KeptAside(const QString& listFolder) : m_listFolder(listFolder) {}

bool KeptAside::keep(const QString& name)
{
    return move(m_listFolder, name);
}

bool KeptAside::keepFromProgramFolder(const QString& name)
{
    return move(QFileInfo(m_listFolder).path(), name);
}

void KeptAside::keepLeftoversOf(const QString& entryName)
{
    const FolderItem folder(m_listFolder);
    for (const QString& name : LibraryRows::companionNames(entryName)) {
        const FolderItem companion = folder.child(name);
        if (!companion.isNil() && companion.exists())
            keep(name);
    }
    for (const QString& name : QStringList{entryName} + LibraryRows::companionNames(entryName)) {
        const FolderItem item = folder.child(name);
        if (!item.isNil() && !item.exists()
            && FileCalls::kindOf(Sidecar::pathFor(item.posixPath())) != FileCalls::Kind::Missing)
            keep(name);
    }
}

bool KeptAside::move(const QString& fromFolder, const QString& name)
{
    const QString what = fromFolder + u'/' + name;
    const FolderItem item = FolderItem(fromFolder).child(name);
    QString why;
    if (item.isNil()) {
        why = QStringLiteral("\"%1\" is not a valid name").arg(name);
    } else if (folder().isEmpty()) {
        why = QStringLiteral("no folder to keep it in");
    } else if (item.exists() ? !item.moveTo(FolderItem(m_folder)) : !Sidecar::moveOrphan(item.posixPath(), m_folder, &why)) {
        if (why.isEmpty())
            why = item.lastError();
    }
    if (!why.isEmpty()) {
        qWarning("Could not keep aside %s: %s", qUtf8Printable(what), qUtf8Printable(why));
        return false;
    }
    qWarning("Kept aside %s in %s", qUtf8Printable(what), qUtf8Printable(m_folder));
    return true;
}

QString KeptAside::folder()
{
    if (!m_folder.isEmpty())
        return m_folder;
    const FolderItem programFolder = FolderItem(QFileInfo(m_listFolder).path());
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    for (int n = 1; n < 100; ++n) {
        const QString name = QStringLiteral("Kept Aside ") + stamp + (n > 1 ? QStringLiteral(" %1").arg(n) : QString());
        const FolderItem made = programFolder.child(name);
        if (!made.exists() && made.createAsFolder())
            return m_folder = made.posixPath();
    }
    return {};
}

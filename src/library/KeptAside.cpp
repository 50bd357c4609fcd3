/*
 * Moves strays into one dated "Kept Aside" folder in the program's folder, which is made only when
 * the first item is to be kept. Every public call funnels into move(), which picks a rename with
 * sidecar, a second name by link, or the move of a sidecar whose item is gone. folder() makes the
 * dated folder and keeps its path in m_folder for every later move of the same object. m_used
 * records that something landed there, so that dropIfUnused() removes the folder only while
 * nothing has.
 */
#include "library/KeptAside.h"

#include "framework/FileCalls.h"
#include "framework/FileFacts.h"
#include "framework/FileName.h"
#include "framework/FolderItem.h"
#include "framework/Sidecar.h"
#include "library/LibraryRows.h"

#include <QDateTime>

namespace {

// A rename only: what cannot be renamed is left where it is, never copied.
bool moveWithSidecar(const QString& from, const QString& to, QString* why)
{
    const QString sidecar = Sidecar::pathFor(from);
    // The sidecar is renamed only when present; an item without one moves on its own.
    if (!FileCalls::rename(from, to) || (isPresent(sidecar) && !FileCalls::rename(sidecar, Sidecar::pathFor(to)))) {
        *why = QStringLiteral("could not move it: %1").arg(qt_error_string());
        return false;
    }
    return true;
}

bool linkWithoutSidecar(const QString& from, const QString& to, QString* why)
{
    // A folder cannot take a second name, so it is moved with its sidecar instead.
    if (FileCalls::kindOf(from) == FileCalls::Kind::Folder)
        return moveWithSidecar(from, to, why);
    if (!FileCalls::link(from, to)) {
        *why = QStringLiteral("could not link it: %1").arg(qt_error_string());
        return false;
    }
    return true;
}

} // namespace

KeptAside::KeptAside(const QString& listFolder) : m_listFolder(listFolder) {}

bool KeptAside::keep(const QString& name)
{
    return move(m_listFolder, name);
}

bool KeptAside::keepFromProgramFolder(const QString& name)
{
    return move(FileCalls::folderOf(m_listFolder), name);
}

bool KeptAside::linkFromProgramFolder(const QString& name)
{
    return move(FileCalls::folderOf(m_listFolder), name, How::Link);
}

void KeptAside::keepLeftoversOf(const QString& entryName)
{
    const FolderItem folder(m_listFolder);
    // Companions that exist and belong to no other entry go aside whole.
    for (const QString& name : LibraryRows::companionNames(entryName)) {
        const FolderItem companion = folder.child(name);
        if (!companion.isNil() && companion.exists() && !LibraryRows::belongsToAnother(m_listFolder, name, entryName))
            keep(name);
    }
    // The entry name joins here alone: an item standing under it is left, but a sidecar whose item
    // is gone goes aside, through move()'s orphan branch.
    for (const QString& name : QStringList{entryName} + LibraryRows::companionNames(entryName)) {
        const FolderItem item = folder.child(name);
        if (!item.isNil() && !item.exists() && isPresent(Sidecar::pathFor(item.posixPath())))
            keep(name);
    }
}

bool KeptAside::move(const QString& fromFolder, const QString& name, How how)
{
    const QString what = fromFolder + u'/' + name;
    const FolderItem item = FolderItem(fromFolder).child(name);
    QString why;
    bool moved = false;
    // The name is checked before folder() is asked, so a bad name never makes an empty dated
    // folder.
    if (item.isNil())
        why = QStringLiteral("\"%1\" is not a valid name").arg(FileName::shown(name));
    else if (folder().isEmpty())
        why = QStringLiteral("no folder to keep it in");
    else if (item.exists() && how == How::Link)
        moved = linkWithoutSidecar(item.posixPath(), m_folder + u'/' + name, &why);
    else if (item.exists())
        moved = moveWithSidecar(item.posixPath(), m_folder + u'/' + name, &why);
    else
        moved = Sidecar::moveOrphan(item.posixPath(), m_folder, &why);
    if (!moved) {
        qWarning("Could not keep aside %s: %s", qUtf8Printable(FileName::shown(what)), qUtf8Printable(why));
        // Removes a folder just made for this failed move, unless an earlier move of this object
        // already used it.
        dropIfUnused();
        return false;
    }
    m_used = true;
    qWarning("Kept aside %s in %s", qUtf8Printable(FileName::shown(what)), qUtf8Printable(FileName::shown(m_folder)));
    return true;
}

// A folder made for a move that could not be made is taken back while it is empty.
void KeptAside::dropIfUnused()
{
    if (m_used || m_folder.isEmpty())
        return;
    FileCalls::removeEmptyFolder(m_folder);
    m_folder.clear();
}

QString KeptAside::folder()
{
    if (!m_folder.isEmpty())
        return m_folder;
    const FolderItem programFolder = FolderItem(FileCalls::folderOf(m_listFolder));
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    // A stamp already taken gets " 2" up to " 99"; after that the answer is empty and move() says
    // there is no folder.
    for (int n = 1; n < 100; ++n) {
        const QString name = QStringLiteral("Kept Aside ") + stamp + (n > 1 ? QStringLiteral(" %1").arg(n) : QString());
        const FolderItem made = programFolder.child(name);
        if (!made.exists() && made.createAsFolder())
            return m_folder = made.posixPath();
    }
    return {};
}

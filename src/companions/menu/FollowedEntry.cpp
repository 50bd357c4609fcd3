/*
 * Notes an alias file's identity and modification time, then finds the same file again later. It
 * checks the noted path first and, failing that, walks the list folder. A note is taken only when
 * the identity and the stamp both describe the same inode and device. Without birth times, a
 * settled modification time is what guards against a new file that reused the inode.
 */
#include "companions/menu/FollowedEntry.h"

#include "companions/menu/LibraryMenu.h"
#include "framework/FileStamp.h"

std::optional<FollowedEntry::Note> FollowedEntry::noteOf(const QString& path)
{
    // The clock is read before the stat, so notedNs can never be later than the look that produced
    // the note.
    const qint64 now = FileStamp::clockNs();
    const std::optional<FileCalls::Identity> identity = FileCalls::identityOf(path);
    const FileStamp stamp = FileStamp::of(path, FileStamp::Links::Own);
    // Both of one file: nothing took its place between the two looks.
    if (!identity || stamp.inode != identity->inode || stamp.device != identity->device)
        return std::nullopt;
    return Note{*identity, stamp.modifiedNs, now};
}

bool FollowedEntry::isNotedFile(const Note& noted, const Note& found)
{
    if (!noted.identity.isSameFile(found.identity))
        return false;
    // When both sides carry a birth time, matching identities are taken as final.
    if (noted.identity.bornNs >= 0 && found.identity.bornNs >= 0)
        return true;
    // A file noted within settleNs of its last modification could still be followed by a
    // same-second successor, so it never matches. For example, with modifiedNs 10 s and notedNs
    // 10.2 s, any settleNs above 0.2 s leaves the file unsettled.
    const bool settled = noted.modifiedNs < noted.notedNs - FileStamp::settleNs;
    return settled && found.modifiedNs == noted.modifiedNs;
}

FollowedEntry::FollowedEntry(const QString& listFolder, const QString& aliasPath)
    : m_listFolder(listFolder), m_path(aliasPath), m_note(noteOf(aliasPath))
{
}

bool FollowedEntry::holdsNotedFile(const QString& path) const
{
    const std::optional<Note> found = noteOf(path);
    return m_note && found && isNotedFile(*m_note, *found);
}

QString FollowedEntry::currentPath() const
{
    // A file that could not be identified at construction is never found again.
    if (!m_note)
        return {};
    if (holdsNotedFile(m_path))
        return m_path;
    // The search visits the list folder's paths in menu order, and the first path holding the
    // noted file wins.
    for (const QString& relative : LibraryMenu::relativePaths(m_listFolder)) {
        const QString path = m_listFolder + u'/' + relative;
        if (holdsNotedFile(path))
            return path;
    }
    return {};
}

bool FollowedEntry::isReplaced() const
{
    // A noted path with nothing at it now is not replaced. A deleted entry gives false here.
    return FileCalls::identityOf(m_path) && !holdsNotedFile(m_path);
}

QString FollowedEntry::relativeName(const QString& path) const
{
    // The path must start with the list folder and a slash. For example, folder "/L" and path
    // "/L/a/b" give "a/b".
    return path.mid(m_listFolder.size() + 1);
}

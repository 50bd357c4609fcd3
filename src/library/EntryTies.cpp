/*
 * Keeps the SV Prefs file, which sits beside the list folder, in step with an entry's rename or
 * delete. carry reads the file, moves the selected-entry line and the register-on-quit path from
 * the old entry to the new one, and writes the file back only when a line changed. carried and
 * listedEntry work on the register-on-quit path alone, which is an entry's POSIX path in the list
 * folder.
 */
#include "library/EntryTies.h"

#include "formats/SvPrefsLines.h"
#include "framework/FileCalls.h"
#include "framework/FolderItem.h"
#include "framework/KeptFile.h"
#include "framework/RegularFile.h"
#include "library/LibraryRows.h"

#include <QStringList>

namespace EntryTies {
namespace {

QString prefsPath(const QString& listFolder)
{
    return FileCalls::folderOf(listFolder) + QStringLiteral("/SV Prefs");
}

} // namespace

QString entryPath(const QString& listFolder, const QString& name)
{
    return FolderItem(listFolder).child(name).posixPath();
}

bool carry(const QString& listFolder, const QString& from, const QString& to, QString* error)
{
    const QString path = prefsPath(listFolder);
    const std::optional<QByteArray> bytes = RegularFile::read(path, SvPrefsLines::largestFile,
                                                              RegularFile::Links::Follow);
    const std::optional<QString> text = bytes ? SvPrefsLines::decodeStrict(*bytes) : std::nullopt;
    // An unreadable, oversized or undecodable prefs file is left untouched and counts as success.
    if (!text)
        return true;
    QStringList lines = SvPrefsLines::split(*text, SvPrefsLines::LineEnds::Any);
    const QStringList before = lines;
    const int selected = SvPrefsLines::indexOf(SvPrefsLines::SelectedEntry);
    // A file too short to hold the line gets no line added.
    if (selected < lines.size() && lines[selected] == from)
        lines[selected] = to;
    const int registered = SvPrefsLines::indexOf(SvPrefsLines::RegisterOnQuitLib);
    if (registered < lines.size())
        lines[registered] = carried(lines[registered], listFolder, from, to);
    // Identical lines mean no write at all.
    if (lines == before)
        return true;
    // Lines are joined with carriage returns, whatever line ends they were read with.
    return KeptFile::write(path, lines.join(u'\r').toUtf8(), error);
}

QString carried(const QString& registerOnQuitLib, const QString& listFolder, const QString& from, const QString& to)
{
    // Only an exact match with the old entry's path is changed, and an empty path passes through
    // as is.
    if (registerOnQuitLib.isEmpty() || registerOnQuitLib != entryPath(listFolder, from))
        return registerOnQuitLib;
    // An empty target, which a delete gives, clears the path.
    return to.isEmpty() ? QString() : entryPath(listFolder, to);
}

QString listedEntry(const QString& registerOnQuitLib, const QString& listFolder)
{
    const QString name = FileCalls::nameOf(registerOnQuitLib);
    // The path is kept only while its last name is still an entry, and it is rebuilt under this
    // list folder.
    return LibraryRows::isEntry(listFolder, name) ? entryPath(listFolder, name) : QString();
}

} // namespace EntryTies

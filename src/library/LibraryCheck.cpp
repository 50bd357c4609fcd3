/*
 * Decides whether a folder may join the library list and writes the texts that explain a refusal.
 * countItems() tallies a folder's visible items. judge() checks, in order, that the path leads to
 * a folder, that it holds no "&", that it is not empty, and last that the library's version begins
 * with a number from 1 to 9. The message functions build text from those counts and names.
 */
#include "library/LibraryCheck.h"

#include "core/MainModuleUtilities.h"
#include "framework/FileCalls.h"
#include "framework/FileFacts.h"
#include "framework/FolderItem.h"

#include <QSet>

namespace LibraryCheck {
namespace {

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

// Thousands separated by commas, as "#,###,###" writes them whatever the locale.
QString grouped(int count)
{
    QString digits = QString::number(count);
    // Commas are inserted every three digits from the right, never before the first digit or a
    // minus sign: 1234567 gives "1,234,567"; -1234 gives "-1,234"; -123 stays as it is.
    for (int at = digits.size() - 3; at > (digits.startsWith(u'-') ? 1 : 0); at -= 3)
        digits.insert(at, u',');
    return digits;
}

QString plural(int count)
{
    // Only exactly one is singular; zero reads "0 files".
    return count == 1 ? QString() : QStringLiteral("s");
}

} // namespace

Contents countItems(const QString& folder)
{
    Contents contents;
    const QStringList names = FileCalls::names(folder, FileCalls::Order::AsListed);
    // A set of the listed names lets each item's sidecar be looked up without another listing.
    const QSet<QString> present(names.begin(), names.end());
    for (const QString& name : names) {
        // Hidden names, sidecars ("._" names) among them, never count.
        if (name.startsWith(u'.'))
            continue;
        const QString path = folder + u'/' + name;
        // An item is skipped only when its sidecar is listed and its Finder flags mark it
        // invisible; without a sidecar it counts.
        if (present.contains(sidecarName(name)) && (FolderItem(path).finderFlags() & FinderFlags::isInvisible))
            continue;
        // kindOf() does not follow links, so a link to a folder counts as a file.
        if (FileCalls::kindOf(path) == FileCalls::Kind::Folder)
            ++contents.folders;
        else
            ++contents.files;
    }
    return contents;
}

int versionNumber(const QString& versionText)
{
    int digits = 0;
    // At most nine digits are read, so toInt() never overflows an int. Examples: "9.4" gives 9,
    // "10.2" gives 10, and "" or "v2" gives 0.
    while (digits < versionText.size() && digits < 9 && versionText.at(digits).isDigit())
        ++digits;
    return versionText.left(digits).toInt();
}

Verdict judge(const QString& folder, const Contents& contents, const std::function<QString()>& version)
{
    // targetKindOf() follows links, so an alias that leads to a folder passes.
    if (FileCalls::targetKindOf(folder) != FileCalls::Kind::Folder)
        return Verdict::NoFolder;
    // The whole path is checked, not only the folder's name, and this comes before emptiness, so
    // an empty folder with "&" in its path is refused.
    if (folder.contains(u'&'))
        return Verdict::Ampersand;
    if (contents.isEmpty())
        return Verdict::EmptyFolder;
    // The version is asked only here, after every other check has passed. Both "0" and "10" give
    // NotLibrary.
    const int major = versionNumber(version());
    return major >= 1 && major <= 9 ? Verdict::Library : Verdict::NotLibrary;
}

QString ampersandMessage(const Contents& contents, const QString& name, const QString& path)
{
    // The same warning serves an empty folder and a library; only the noun changes.
    const QString kind = contents.isEmpty() ? QStringLiteral("empty folder") : QStringLiteral("Library");
    const QString CR2 = MainModule::CR(2);
    return "The " + kind + " " + quoted(name) + " has ampersand (&) characters in its path:  " + CR2 + "   " + path
         + CR2
         + "The ampersand character should not be used in the path of an iPhoto Library, as it can cause "
           "Library corruption.  "
         + CR2 + "Either rename or relocate this " + kind
         + " so that no ampersand characters appear in its path before attempting to use it with iPhoto.  " + CR2
         + "For more information, see Apple's Tech Support Article TS1192 (formerly Knowledge Base Article "
           "75491).  Click the link below."
         + CR2;
}

QString emptyFolderMessage(const QString& name)
{
    const QString CR2 = MainModule::CR(2);
    return "The folder " + quoted(name) + " is not an iPhoto Library.  It is an empty folder." + CR2
         + "To convert this folder into a new iPhoto Library, add it to the Library List (by clicking 'Add', "
           "below) and then click the Launch button to launch iPhoto.  "
         + CR2
         + "iPhoto will convert the empty folder into new iPhoto Library and then open the new Library for you.  "
           "Don't be alarmed by the emtpy window that iPhoto opens.  "
           "Your original Library will not be affected in any way.  "
           "Instead, you will be looking at your newly created (and thus, empty) Library.  "
         + CR2
         + "You can import the desired photos into your new Library using any of iPhoto's several Import "
           "facilities.  And you can use Shelvana to switch between your multiple Libraries at any time."
         + CR2 + "See the Shelvana manual for more details.";
}

QString notLibraryMessage(const Contents& contents, const QString& name)
{
    const QString CR2 = MainModule::CR(2);
    const QString Q = quoted(name);
    // Counts are grouped and pluralised: 1 file and 1204 folders read "1 file and 1,204
    // sub-folders".
    return "The folder " + Q
         + " does not appear to be a valid iPhoto Library, and is not an empty folder.  "
           "It contains "
         + grouped(contents.files) + " file" + plural(contents.files) + " and " + grouped(contents.folders)
         + " sub-folder" + plural(contents.folders) + "." + CR2
         + "You can add ONLY valid iPhoto Libraries or empty folders to the Library List." + CR2 + "If the folder " + Q
         + " contains images that you wish to place into a new iPhoto Library of their own, "
           "you should first create an empty folder using the Finder and add it to the Library List.  "
           "Then, click the Launch Button to open it with iPhoto and drag the folder "
         + Q + " from the Finder onto iPhoto's main window.  iPhoto will then import all of the photos in the folder "
         + Q + " into your new Library." + CR2 + "See the Shelvana Manual for further details.";
}

QString unusableNameMessage(const QString& name)
{
    const QString CR2 = MainModule::CR(2);
    return "The folder " + quoted(name)
         + " cannot be added to the Library List: its name cannot name a Library "
           "in the list (it begins with a period, holds a control character or is too long)."
         + CR2 + "Rename the folder, then add it again.";
}

QString ampersandArticle()
{
    return QStringLiteral("https://support.apple.com/kb/TS1192");
}

} // namespace LibraryCheck

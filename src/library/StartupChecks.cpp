/*
 * Makes two start-up decisions. It checks whether the list's rows already hold a library, matching
 * exact paths after resolving link rows. It also builds the welcome tip, whose third paragraph
 * depends on that answer.
 */
#include "library/StartupChecks.h"

#include "core/App.h"
#include "core/MainModuleUtilities.h"

#include <QStringList>
#include <algorithm>

namespace StartupChecks {

bool listsLibrary(const QList<LibraryRows::FoundLibrary>& rows, const FolderItem& library)
{
    // A null library matches no row, even an empty one.
    if (!library)
        return false;
    const QString wanted = library.posixPath();
    return std::any_of(rows.begin(), rows.end(), [&wanted](const LibraryRows::FoundLibrary& row) {
        // A row with no link uses its stored path directly. A link row is resolved through
        // App()->resolveAlias, and a row that resolves to nothing never matches.
        const FolderItem found = row.link.isEmpty() ? FolderItem(row.path)
                                                    : App()->resolveAlias(FolderItem(row.link), false);
        // The comparison is exact string equality, so "/a/Lib" and "/a/Lib/" do not match.
        return found && found.posixPath() == wanted;
    });
}

QString welcomeMessage(bool defaultLibraryListed)
{
    // This is the third of the seven paragraphs.
    const QString existing =
        defaultLibraryListed
            ? QStringLiteral(
                "Your existing iPhoto Library (the Default Library) has been added to the Library List for "
                "you.  You can add additional existing Libraries, if you have them.  You can also create new "
                "(empty) Libraries and add them to the Library List.")
            : QStringLiteral("You can add your existing Libraries, if you have any.  You can also create new (empty) "
                             "Libraries and add them to the Library List.");
    const QStringList paragraphs{
        QStringLiteral("Welcome to Shelvana!"),
        QStringLiteral("Shelvana allows you to use more than one Photo Library with Apple's iPhoto, and makes it easy "
                       "to switch between them.  But first, each Library must be added to Shelvana's Library List."),
        existing,
        QStringLiteral("To add an existing Library, simply drag it from the Finder and drop it on the Library List."),
        QStringLiteral("To create a new Library, choose File --> Create A New Library....  From the standard 'Save As' "
                       "Dialog that appears, enter a name and location for your new Library, then click the 'Create' "
                       "button.  iPhoto will launch and open your new, empty Library into which you can begin "
                       "importing your photos."),
        QStringLiteral("To view and edit one of your Libraries with iPhoto, simply select it from the Library List and "
                       "click the Launch Button.  iPhoto will launch and open the selected Library."),
        QStringLiteral("See the Shelvana Manual for more details."),
    };
    // Seven paragraphs give six separators.
    return paragraphs.join(MainModule::CR(2));
}

}

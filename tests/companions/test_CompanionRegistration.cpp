// The companions register a library through the main program's code: the domain
// files come out byte for byte as the main program writes them.
#include "../library/RegistrationFixture.h"
#include "companions/core/CurrentLibraries.h"

#include <QFile>

namespace {

// Checks that the companions' CurrentLibraries setters write the iPhoto and iApps domain files
// byte for byte as the main program's registerLibrary does, and that the getters read back the
// library path from what registerLibrary wrote.
class CompanionRegistration : public RegistrationFixture {};

// Reads, then deletes the file, so each comparison sees only the next write; an absent or
// unreadable file gives an empty array.
QByteArray takeFile(const QString& path)
{
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.remove();
    return bytes;
}

} // namespace

TEST_F(CompanionRegistration, SameDomainFilesAsTheMainProgram)
{
    // The folder names try accents, blanks and characters that URL encoding escapes, where two
    // writers of a path could differ.
    const struct {
        const char* what;
        QString folder;
    } cases[] = {
        {"plain", "Pictures/Trip"},
        {"blanks and accents", "Pictures/Ünïcode Trip"},
        {"characters URLs escape", "Pictures/Trip & Fun [1] ~:=@ %"},
    };
    for (const auto& c : cases) {
        const FolderItem lib = library(c.folder, "entry");
        LibraryRegistration main = registration({"entry"});

        main.registerLibrary(lib, "iPho");
        const QByteArray byMain = takeFile(domainFile("com.apple.iPhoto"));
        ASSERT_TRUE(CurrentLibraries::setCurrentiPhotoLibrary(lib.posixPath())) << c.what;
        EXPECT_EQ(takeFile(domainFile("com.apple.iPhoto")), byMain) << c.what;
        takeFile(domainFile("com.apple.iApps")); // the main program's auto-import path beside it

        main.registerLibrary(lib, "spls");
        const QByteArray iAppsByMain = takeFile(domainFile("com.apple.iApps"));
        ASSERT_TRUE(CurrentLibraries::setCurrentiAppsLibrary(lib.posixPath() + "/AlbumData.xml")) << c.what;
        EXPECT_EQ(takeFile(domainFile("com.apple.iApps")), iAppsByMain) << c.what;

        // Registered again because takeFile removed both files, so the getters read the main
        // program's writes.
        main.registerLibrary(lib, "iPho");
        main.registerLibrary(lib, "spls");
        EXPECT_EQ(CurrentLibraries::getCurrentiPhotoLibrary(), lib.posixPath()) << c.what;
        EXPECT_EQ(CurrentLibraries::getCurrentiAppsLibrary(), lib.posixPath()) << c.what;
        // Clears the list entry so the next case starts without it.
        QFile::remove(listFolder.child("entry").posixPath());
    }
}

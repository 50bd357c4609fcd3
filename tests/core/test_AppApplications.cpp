/*
 * Tests locating applications by their four-letter creator code among stub bundles built in the
 * scratch home. It covers reading a bundle's code, validateApp preferring a stored bundle before a
 * lookup, locateIApp asking the user through a file dialog, and reading a version string.
 * answerDialogWith only schedules its answer, so it must be called before the method that opens
 * the dialog. Its timer then records the dialog's title, prompts and folder into the fixture's
 * fields for the test to check.
 */
#include "QtPrinters.h"
#include "StubBundles.h"
#include "TestHome.h"
#include "core/App.h"
#include "core/MainModuleProcesses.h"
#include "framework/PromptedFileDialog.h"
#include "platform/Bundle.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

class AppApplications : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        apps = home() + "/Applications";
    }
    QString make(const StubBundle& stub, const QString& folder = {})
    {
        // Stubs go into the home's Applications folder unless another folder is given.
        return makeStubBundle(folder.isEmpty() ? apps : folder, stub);
    }

    // Answers the next open dialog: records its title, the texts it shows above the
    // files and its folder, then picks the path (or cancels with an empty one).
    void answerDialogWith(const QString& path)
    {
        // A zero-delay timer fires only once an event loop runs, here the dialog's own modal loop,
        // so the dialog is by then the active modal widget.
        QTimer::singleShot(0, [this, path] {
            auto* window = qobject_cast<PromptedFileDialog*>(QApplication::activeModalWidget());
            // Inside this lambda, ASSERT_NE only returns from the lambda; the test still records
            // the failure.
            ASSERT_NE(window, nullptr);
            dialogTitle = window->windowTitle();
            dialogPrompts.clear();
            // Only labels that are visible direct children count as prompts.
            for (const QLabel* label : window->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
                if (label->isVisibleTo(window))
                    dialogPrompts << label->text();
            QFileDialog* dialog = window->files();
            dialogFolder = dialog->directory().absolutePath();
            if (path.isEmpty()) {
                window->reject();
                return;
            }
            dialog->findChild<QLineEdit*>()->setText(path);
            // The path is typed into the dialog's line edit and accepted through the QDialog base.
            static_cast<QDialog*>(dialog)->accept(); // as its Choose button does
        });
    }

    QString apps, dialogTitle, dialogFolder;
    QStringList dialogPrompts;
};

} // namespace

TEST_F(AppApplications, CreatorCodeOfBundlesAndNonBundles)
{
    const QString iPhoto = make({.name = "iPhoto", .creator = "iPho"});
    EXPECT_EQ(App()->getCreatorCode(FolderItem(iPhoto)), "iPho");
    // A nil item, a missing bundle and a file inside a bundle each give an empty QString.
    EXPECT_EQ(App()->getCreatorCode(FolderItem()), QString());
    EXPECT_EQ(App()->getCreatorCode(FolderItem(apps + "/Missing.app")), QString());
    EXPECT_EQ(App()->getCreatorCode(FolderItem(iPhoto + "/Contents/PkgInfo")), QString());
}

TEST_F(AppApplications, ValidateAppTakesTheStoredBundleThenTheLookup)
{
    const QString hd = make({.name = "iMovie HD", .creator = "Hway"}, home() + "/Old");
    const QString movie = make({.name = "iMovie", .creator = "spls"});
    const QString photo = make({.name = "iPhoto", .creator = "iPho"});
    // "Odd" is given only a PkgInfo value, and the cases below treat it as the bundle of no
    // application.
    const QString odd = make({.name = "Odd", .pkgInfo = "FNDRiPho"}, home() + "/Old");

    // A stored bundle whose code matches in any letter case is kept. For "spls", the stored iMovie
    // HD is passed over for the iMovie found in Applications. With nothing usable stored, the
    // lookup finds iPhoto, and an unknown code gives nil.
    const struct {
        const char* what;
        FolderItem stored;
        const char* code;
        QString expected;
    } cases[] = {
        {"stored bundle with the code", FolderItem(hd), "Hway", hd},
        {"code in other letter case", FolderItem(hd), "HWAY", hd},
        {"stored iMovie HD for spls", FolderItem(hd), "spls", movie},
        {"nothing stored", FolderItem(), "iPho", photo},
        {"stored bundle of no application", FolderItem(odd), "iPho", photo},
        {"stored item missing", FolderItem(home() + "/Gone.app"), "iPho", photo},
        {"no such application", FolderItem(), "fstp", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FolderItem found = App()->validateApp(c.stored, QString::fromLatin1(c.code), false);
        // Nil is mapped to an empty string so it can be compared with the expected QString().
        EXPECT_EQ(found.isNil() ? QString() : found.posixPath(), c.expected);
    }
}

TEST_F(AppApplications, LocateOffersTheApplicationsFolderWithTheTitleOfTheFirstCode)
{
    const QString movie = make({.name = "iMovie", .creator = "spls"}, home() + "/Elsewhere");
    const QString photo = make({.name = "iPhoto", .creator = "iPho"}, home() + "/Elsewhere");
    const QString plain = home() + "/Elsewhere";

    // The codes are separated by semicolons and the title comes from the first one. A choice is
    // accepted when its code matches any listed code. Another application's bundle, a plain folder
    // or a cancel gives nil.
    const struct {
        const char* codes;
        QString chosen;
        const char* title;
        QString expected;
    } cases[] = {
        {"Hway;spls", movie, "Locate iMovie", movie},
        {"Hway;spls", photo, "Locate iMovie", QString()}, // another application's bundle
        {"iPho", photo, "Locate iPhoto", photo},
        {"iPho", plain, "Locate iPhoto", QString()},     // a folder with no creator code
        {"iPho", QString(), "Locate iPhoto", QString()}, // cancelled
        {"fstp", QString(), "Locate Aperture", QString()},
        {"iweb", QString(), "Locate iWeb", QString()},
        {"iDVD", QString(), "Locate iDVD", QString()},
        {"zzzz", QString(), "", QString()}, // the dialog's own title, and nothing inside
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codes);
        answerDialogWith(c.chosen);
        const FolderItem found = App()->locateIApp(QString::fromLatin1(c.codes));
        EXPECT_EQ(found.isNil() ? QString() : found.posixPath(), c.expected);
        // An empty title marks the unknown code: the dialog keeps a title of its own and shows no
        // prompt label.
        if (!*c.title) {
            EXPECT_NE(dialogTitle, "");
            EXPECT_EQ(dialogPrompts, QStringList());
            continue;
        }
        EXPECT_EQ(dialogTitle, QString::fromLatin1(c.title));
        EXPECT_EQ(dialogPrompts, QStringList{QString::fromLatin1(c.title)}) << "the title shown inside the window";
    }
}

TEST_F(AppApplications, ValidateAppAsksForEitherIMovieWhenAllowed)
{
    const QString movie = make({.name = "iMovie", .creator = "spls"}, home() + "/Elsewhere");
    answerDialogWith(movie);
    // iMovie exists only outside Applications, so the lookup misses. With asking allowed, the
    // locate dialog opens, and its iMovie, whose code is "spls", is accepted for "Hway".
    const FolderItem found = App()->validateApp(FolderItem(), "Hway", true);
    ASSERT_FALSE(found.isNil());
    EXPECT_EQ(found.posixPath(), movie);
    EXPECT_EQ(dialogTitle, "Locate iMovie");
}

TEST_F(AppApplications, ShortVersionComesFromVersionPlist)
{
    const QString withVersion = make(
        {.name = "iPhoto", .creator = "iPho", .shortVersion = "9.9", .versionPlistVersion = "8.1.2"});
    const QString without = make({.name = "iDVD", .creator = "iDVD"});
    // The version plist's version wins over the bundle's short version "9.9". A bundle with none,
    // or a nil item, gives an empty QString.
    EXPECT_EQ(MainModule::getCFBundleShortVersionString(FolderItem(withVersion)), "8.1.2");
    EXPECT_EQ(MainModule::getCFBundleShortVersionString(FolderItem(without)), QString());
    EXPECT_EQ(MainModule::getCFBundleShortVersionString(FolderItem()), QString());
}

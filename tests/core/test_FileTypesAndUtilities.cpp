/*
 * Checks the file-type table and a set of App and MainModule helpers, each through its visible
 * result. File types are looked up by name once the table is initialised. Pictures are checked by
 * pixel, styled text by the font weight at chosen positions, and the JPEG by reading it back.
 * Sound playback goes through a hook. The bundled library skeletons are checked by the version
 * each one names.
 */
#include "TestHome.h"
#include "core/App.h"
#include "core/FileTypes.h"
#include "core/MainModuleUtilities.h"
#include "framework/Picture.h"
#include "framework/Sound.h"

#include <QDir>
#include <QImageReader>
#include <QTextEdit>

namespace {

// Unknown names give nullptr, so the checks past the bmp one assume those names are in the table.
TEST(FileTypes, TableValuesStandAsWritten)
{
    FileTypes::initialize();
    const FileType* aperture = FileTypes::byName("Application/fstp");
    ASSERT_NE(aperture, nullptr);
    EXPECT_EQ(aperture->extensions, ".app");
    EXPECT_EQ(aperture->macType, "APPL");
    EXPECT_EQ(aperture->macCreator, "fstp");
    EXPECT_EQ(FileTypes::byName("image/x-bmp"), nullptr);
    EXPECT_EQ(FileTypes::byName("Folder")->macType, "fold");
    EXPECT_EQ(FileTypes::byName("Folder")->macCreator, "");
    EXPECT_EQ(FileTypes::byName("folder alias")->macType, "fdrp");
    // Values are pinned character for character, the trailing space in "PDF " included.
    EXPECT_EQ(FileTypes::pImageJpeg2000.extensions, ".jp2 ;.jp2");
    EXPECT_EQ(FileTypes::pImagePdf.macType, "PDF ");
    EXPECT_EQ(FileTypes::pImageXSgi.macType, ".SGI");
}

TEST(AppUtilities, ResizePictureCentresInASquare)
{
    // A 256 by 128 picture halves to 128 by 64 and is centred in 128 by 128: rows 32 to 95 hold
    // the picture, and the mask is black there and white on the padding above and below.
    QImage picture(256, 128, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QImage mask;
    App()->resizePicture(picture, mask);
    EXPECT_EQ(picture.size(), QSize(128, 128));
    EXPECT_EQ(mask.size(), QSize(128, 128));
    EXPECT_EQ(QColor(picture.pixel(64, 64)), QColor(Qt::red));
    EXPECT_EQ(QColor(picture.pixel(64, 10)), QColor(Qt::white));
    EXPECT_EQ(QColor(mask.pixel(0, 32)), QColor(Qt::black));
    EXPECT_EQ(QColor(mask.pixel(127, 95)), QColor(Qt::black));
    EXPECT_EQ(QColor(mask.pixel(0, 31)), QColor(Qt::white));
    EXPECT_EQ(QColor(mask.pixel(0, 96)), QColor(Qt::white));
}

TEST(AppUtilities, StyleOneOccurrence)
{
    QTextEdit field;
    // "library" starts at 4, 17 and 29. Index 2 styles only the second match, found whatever the
    // case, so position 20 turns bold and positions 6 and 35 do not.
    field.setPlainText("the library, The Library, the library");
    field.textCursor().setPosition(3);
    App()->styleEFText(&field, "LIBRARY", 2, true, false, false);
    auto boldAt = [&](int position) {
        QTextCursor c(field.document());
        c.setPosition(position);
        return c.charFormat().fontWeight() == QFont::Bold;
    };
    EXPECT_FALSE(boldAt(6));
    EXPECT_TRUE(boldAt(20));
    EXPECT_FALSE(boldAt(35));
    // A word not in the text and an empty word carry no expectations: the calls only have to
    // return.
    App()->styleEFText(&field, "absent", 0, true, true, true);
    App()->styleEFText(&field, "", 0, true, true, true);
}

class JpegTest : public TestHome {};

TEST_F(JpegTest, SaveAsJPEGWritesAReadablePicture)
{
    Picture picture(40, 20, Qt::blue);
    const FolderItem file(makeDir("SVList") + "/TB_Trip.jpg");
    MainModule::saveAsJPEG(picture, file, 512);
    QImageReader reader(file.posixPath());
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(40, 20));
}

TEST(AppUtilities, FrontWindowSkipsHiddenOnes)
{
    // A hidden widget does not count as a front window.
    QWidget hidden;
    hidden.hide();
    EXPECT_EQ(MainModule::frontWindow(), nullptr);
}

TEST(AppUtilities, PoofPlaysItsSoundOnlyWhenAsked)
{
    int played = 0;
    // The hook counts plays instead of sounding them. It captures a local by reference, so it is
    // cleared at the end, before that local is gone.
    Sound::setPlayHook([&](const Sound&) { ++played; });
    MainModule::localPoof(10, 10, 64, false);
    EXPECT_EQ(played, 0);
    MainModule::localPoof(10, 10, 32, true);
    EXPECT_EQ(played, 1);
    Sound::setPlayHook({});
}

// The bundle carries a skeleton for each library version, each naming its version.
TEST(LibraryEssentials, SkeletonsInTheBundle)
{
    const QString resources = qEnvironmentVariable("SHV_BUILD_DIR")
                            + "/Shelvana.app/Contents/Resources/Library Essentials/";
    for (const auto& [folder, version] : {std::pair{"800", "8.0"}, {"812", "8.1.2"}, {"900", "9.0"}}) {
        const FolderItem album(resources + folder + "/AlbumData.xml");
        ASSERT_TRUE(album.exists()) << folder;
        // Each folder's AlbumData.xml must give its own version under "Application Version": 800
        // gives 8.0, 812 gives 8.1.2 and 900 gives 9.0.
        EXPECT_EQ(App()->extractValueForKey(QString::fromUtf8(*album.readAll(1 << 20)), "Application Version"),
                  version);
    }
}

} // namespace

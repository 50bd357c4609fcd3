// "SV Prefs" the system had no room to open (the limit on open files reached) is no
// damaged file: it stays where it is, whole, and the quit is told not to write over it.
#include "NoFreeDescriptor.h"
#include "TestDir.h"
#include "core/DamagedPrefs.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(DamagedPrefs, AFileTheSystemHadNoRoomToOpenIsLeftAsItIs)
{
    const TestDir dir;
    const QString path = dir.filePath("SV Prefs");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("20,30,400,300\r4*,1*\r");
    file.close();

    DamagedPrefs::Found found;
    {
        const NoFreeDescriptor full;
        found = DamagedPrefs::read(FolderItem(path));
    }
    EXPECT_TRUE(found.exists);
    EXPECT_FALSE(found.bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"SV Prefs"});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "20,30,400,300\r4*,1*\r");
    EXPECT_TRUE(DamagedPrefs::writeRefusal().contains("could not be read this time"))
        << qPrintable(DamagedPrefs::writeRefusal());

    EXPECT_TRUE(DamagedPrefs::read(FolderItem(path)).bytes);
    EXPECT_EQ(DamagedPrefs::writeRefusal(), "");
}

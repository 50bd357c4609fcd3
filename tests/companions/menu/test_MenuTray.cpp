// Shelvana Menu in a real tray (run under Xvfb with trayer as the tray host): the
// icon is shown, and its menu, opened from the tray, lists the libraries with their
// markers, padlocks and thumbnails. Pictures go to build/screenshots/menu.
#include "StubBundles.h"
#include "TestHome.h"
#include "companions/menu/LibraryItemAction.h"
#include "companions/menu/MenuDefaults.h"
#include "companions/menu/ShvMenuController.h"
#include "framework/ResourceFork.h"
#include "platform/Bundle.h"
#include "platform/CFPreferencesMBS.h"
#include "platform/TrayIcon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

void pause(int ms)
{
    for (int k = 0; k < ms / 20; ++k) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

class MenuTrayTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        Bundle::setOwnBundle(QStringLiteral(SHV_MENU_BUNDLE));
        list = makeDir("Library/Preferences/Shelvana/SVList");
    }
    void TearDown() override
    {
        TrayIcon::remove();
        Bundle::setOwnBundle({});
        TestHome::TearDown();
    }
    QString library(const QString& name, const QColor& thumb = QColor())
    {
        const QString folder = makeDir("Libraries/" + name.section('/', -1));
        QDir().mkpath(QFileInfo(list + "/" + name).path());
        EXPECT_TRUE(QFile::link(folder, list + "/" + name));
        if (thumb.isValid()) {
            QImage picture(120, 90, QImage::Format_RGB32);
            picture.fill(thumb);
            QPainter(&picture).fillRect(30, 20, 60, 50, thumb.darker(160));
            QDir().mkpath(QFileInfo(list + "/TB_" + name).path());
            EXPECT_TRUE(picture.save(list + "/TB_" + name + ".jpg", "jpeg"));
        }
        return folder;
    }
    QString list;
};

TEST_F(MenuTrayTest, MenuOpenedFromTheTray)
{
    for (int k = 0; k < 50 && !QSystemTrayIcon::isSystemTrayAvailable(); ++k)
        pause(100);
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        GTEST_SKIP() << "no system tray on this display";

    const QString hawaii = library("Hawaiian Honeymoon", QColor(40, 150, 200));
    const QString rockies = library("Trips/Jeepin' The Rockies", QColor(150, 110, 80));
    library("Summer in Scotland", QColor(70, 130, 70));
    library("Family Archive");
    QFile::link(home() + "/Libraries/Gone", list + "/Old Backup");
    const QString defaultLibrary = makeDir("Pictures/iPhoto Library");
    QFile::link(defaultLibrary, list + "/iPhoto Library");
    ASSERT_TRUE(ResourceFork(list + "/Family Archive").addResource("02$argon2id$x", "ShvK", 1500));
    ASSERT_TRUE(ResourceFork(list + "/Hawaiian Honeymoon").addResource("02$argon2id$x", "ShvK", 1500));
    // iPhoto runs with the protected Hawaii library; Scotland is registered at Shelvana's quit.
    const QString iPhoto = makeStubBundle(makeDir("Applications"), {"iPhoto " + uniqueCreatorCode(),
                                                                    uniqueCreatorCode(), "com.apple.iPhoto"});
    ASSERT_TRUE(startStub(iPhoto, {}));
    QByteArray prefs;
    for (int line = 1; line <= 48; ++line)
        prefs += (line == 47 ? (list + "/Summer in Scotland").toUtf8() : QByteArray()) + '\r';
    writeFile("Library/Preferences/Shelvana/SV Prefs", prefs);
    CFPreferencesMBS::SetAppValue("RootDirectory", hawaii, "com.apple.iPhoto");
    CFPreferencesMBS::SetAppValue("iPhotoRecentDatabases",
                                  QVariantList{QUrl::fromLocalFile(rockies + "/AlbumData.xml").toString(QUrl::FullyEncoded)},
                                  "com.apple.iApps");
    CFPreferencesMBS::SetAppValue("LibraryPath", hawaii, "com.apple.Aperture");
    ASSERT_TRUE(CFPreferencesMBS::AppSynchronize("com.apple.iPhoto"));
    ASSERT_TRUE(CFPreferencesMBS::AppSynchronize("com.apple.iApps"));
    ASSERT_TRUE(CFPreferencesMBS::AppSynchronize("com.apple.Aperture"));

    for (const bool thumbs : {true, false}) {
        MenuDefaults::setShowThumbs(thumbs);
        ShvMenuController controller;
        controller.awakeFromNib();
        ASSERT_TRUE(TrayIcon::isShown());
        QMenu* menu = TrayIcon::contextMenu();
        ASSERT_TRUE(menu);
        menu->popup(QPoint(40, 30));
        pause(600);
        QStringList titles;
        for (QAction* action : menu->actions()) {
            if (auto* item = qobject_cast<LibraryItemAction*>(action))
                titles << item->shownTitle();
        }
        titles.sort();
        EXPECT_EQ(titles, (QStringList{"Family Archive    ", "Hawaiian Honeymoon    ", "Old Backup (not found)",
                                       "Summer in Scotland    ", "Trips/Jeepin' The Rockies    ",
                                       "iPhoto Library (Default Library)"}));
        QDir().mkpath(QStringLiteral(SHV_SHOTS));
        QGuiApplication::primaryScreen()->grabWindow(0).save(
            QStringLiteral(SHV_SHOTS) + (thumbs ? "/tray-menu-thumbnails.png" : "/tray-menu.png"));
        menu->hide();
        TrayIcon::remove();
        pause(200);
    }
    killStubs(iPhoto);
}

} // namespace

/*
 * Gives each library test a main window over a list folder inside the test home, with beeps,
 * password sheets and message boxes caught by hooks that count or record them instead of showing
 * them. The hooks write into fixture fields (beeps, passwordSheets, messageBoxes, sheets,
 * sheetMessage), which tests read after an operation. The helpers build libraries and entries on
 * disk, read back the list's cells, and answer sheets. TearDown clears the hooks before the base
 * fixture tears the window down.
 */
#include "LibraryFixture.h"

#include "StubBundles.h"
#include "core/App.h"
#include "core/FileTypes.h"
#include "core/MainModulePrefs.h"
#include "core/WarningDlg.h"
#include "framework/Beep.h"
#include "framework/MessageBox.h"
#include "framework/ResourceFork.h"
#include "library/ThumbnailLoader.h"
#include "locking/EnterPasswordDlg.h"
#include "locking/PasswordSheet.h"
#include "mainwindow/ListBox3.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

void LibraryFixture::SetUp()
{
    ListWindowFixture::SetUp();
    FileTypes::initialize();
    App()->prefsFolder = FolderItem(makeDir("Library/Preferences/Shelvana"));
    App()->ListFolder = FolderItem(makeDir("Library/Preferences/Shelvana/SVList"));
    // Each hook captures this, so TearDown must remove every one before the fixture is destroyed.
    Beep::setHook([this] { ++beeps; });
    PasswordSheet::setShowHook([this](PasswordSheet& sheet) {
        ++passwordSheets;
        auto* unlock = dynamic_cast<EnterPasswordDlg*>(&sheet);
        // Only a null passwordAnswer cancels: an empty but non-null text is typed and unlocks. Any
        // other sheet type gets the button at EnterPasswordDlg's Cancel index.
        if (unlock && !passwordAnswer.isNull()) {
            unlock->passwordEF->setText(passwordAnswer);
            sheet.PB.at(EnterPasswordDlg::Unlock)->click();
        } else {
            sheet.PB.at(EnterPasswordDlg::Cancel)->click();
        }
    });
    MessageBox::setHook([this](const QString& text) { messageBoxes.append(text); });
    using namespace MainModule;
    // These settings are reset here so no test inherits the values an earlier test left behind.
    ConfirmDelete = ResetDefault = saveIPhotoPrefs = false;
    supressTipEmptyFolder = supressTipNonLibrary = supressTipAmpersands = supressTipRegisterQuit = false;
    pathMode = 0;
    QuitOnSelect2 = 0;
    registerOnQuitLib.clear();
}

void LibraryFixture::TearDown()
{
    Beep::setHook({});
    PasswordSheet::setShowHook({});
    // Objects queued with deleteLater, such as closed sheets, are destroyed now, after the hooks
    // are gone and before the base fixture tears down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The hook is replaced by one that discards the text, because the old lambda refers to this
    // fixture.
    MessageBox::setHook([](const QString&) {});
    App()->ListFolder = App()->prefsFolder = FolderItem();
    ListWindowFixture::TearDown();
}

QString LibraryFixture::listFolder() const
{
    return App()->ListFolder.posixPath();
}

QString LibraryFixture::library(const QString& name, const QStringList& items) const
{
    const QString folder = makeDir("Libraries/" + name);
    for (const QString& item : items) {
        // A trailing slash makes a folder, and mkpath also creates nested parts; any other name
        // becomes an empty file. For example, {".DS_Store", ".hidden/"} gives one file and one
        // folder.
        if (item.endsWith('/'))
            QDir().mkpath(folder + "/" + item);
        else
            writeFile("Libraries/" + name + "/" + item, {});
    }
    return folder;
}

QString LibraryFixture::entry(const QString& target, const QString& name) const
{
    FolderItem made = App()->MakeAlias(FolderItem(target), App()->ListFolder);
    EXPECT_FALSE(made.isNil()) << qPrintable(target);
    // The entry is renamed only when a name is asked for and MakeAlias chose a different one.
    if (!name.isEmpty() && made.name() != name) {
        EXPECT_TRUE(made.rename(name));
    }
    return made.posixPath();
}

void LibraryFixture::setResource(const QString& entryName, int id, const QByteArray& text) const
{
    App()->ListFolder.child(entryName).createResourceFork()->addResource(text, "ShvK", id);
}

void LibraryFixture::writeJpeg(const QString& path, QSize size, const QColor& colour) const
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // The ASSERT ends only this helper on failure; the calling test carries on.
    ASSERT_TRUE(image.save(path, "jpeg"));
}

bool LibraryFixture::exists(const QString& nameInList) const
{
    return QFileInfo::exists(listFolder() + "/" + nameInList);
}

QStringList LibraryFixture::cells(int column) const
{
    QStringList result;
    for (int row = 0; row < window->LibraryList()->ListCount(); ++row)
        result.append(window->LibraryList()->Cell(row, column));
    return result;
}

int LibraryFixture::rowNamed(const QString& name) const
{
    // This answers -1 when no row in column 0 has the name, and the first match when several do.
    return int(cells(0).indexOf(name));
}

void LibraryFixture::refresh(const QString& select, bool keepLocks)
{
    window->RefreshList(select, false, keepLocks);
    auto* loader = window->findChild<ThumbnailLoader*>();
    if (loader) {
        // A failed wait records a test failure but does not stop the test; processEvents then
        // delivers whatever the refresh queued.
        EXPECT_TRUE(waitUntil([loader] { return !loader->isLoading(); }));
    }
    QApplication::processEvents();
}

void LibraryFixture::answerSheet(int button, bool tick)
{
    // The zero-delay timer fires once an event loop runs, which is the modal loop of the sheet
    // that the next call opens. The ASSERT inside leaves only the lambda.
    QTimer::singleShot(0, [this, button, tick] {
        auto* sheet = qobject_cast<class WarningDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        ++sheets;
        sheetMessage = sheet->WarningMsgST->toPlainText();
        if (tick)
            sheet->dontAskCB->setChecked(true);
        // A negative button leaves the sheet open, so the test must close it itself.
        if (button >= 0)
            sheet->PB[button]->click();
    });
}

// The menu entry's Exec starts the program wherever it was installed, whatever the
// folder names hold: each entry is read back and launched by GLib's desktop-entry
// loader (`gio launch`), a reader independent of the one who wrote it.
#include "Command.h"
#include "TestDir.h"
#include "WaitUntil.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A stand-in for the program: writes its own path and its arguments, each ended by a
// NUL, into the record, which appears whole.
bool writeRecorder(const QString& path, const QString& record)
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return false;
    const QByteArray to = "'" + QFile::encodeName(record) + "'";
    script.write("#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > " + to + ".part && mv " + to + ".part " + to + "\n");
    script.close();
    return script.setPermissions(script.permissions() | QFile::ExeOwner);
}

QStringList waitForRecord(const QString& path)
{
    QFile record(path);
    if (!waitQuietlyUntil([&record] { return record.open(QIODevice::ReadOnly); }))
        return {};
    return QString::fromUtf8(record.readAll()).chopped(1).split(QChar(0));
}

TEST(DesktopEntryExec, StartsTheProgramWhateverItsFolderIsCalled)
{
    if (!haveTool("gio"))
        GTEST_SKIP() << "gio is not installed (libglib2.0-bin)";
    const char* folderNames[] = {
        "with blank",   "Prëfix",     "dollar $HOME", "double \"quote\"", "back\\slash", "back`tick`",
        "apostrophe's", "semi;colon", "less<more>",   "amp&pipe|",        "tab\there",   "new\nline",
    };
    TestDir temp;
    const QString record = temp.filePath("record");
    const QString document = temp.filePath("a photo.jpg");
    for (const char* name : folderNames) {
        SCOPED_TRACE(name);
        const QString folder = temp.filePath(QString::fromUtf8(name));
        const QString program = folder + "/program";
        const QString entry = temp.filePath("entry.desktop");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(writeRecorder(program, record));
        QFile::remove(record);

        const CommandResult write = runCommand(SHV_CMAKE,
                                               {"-DSHV_DESKTOP_TEMPLATE=" SHV_SOURCE_DIR "/src/app/shelvana.desktop.in",
                                                "-DSHV_DESKTOP_ENTRY=" + entry, "-DSHV_DESKTOP_PROGRAM=" + program,
                                                "-P", SHV_SOURCE_DIR "/cmake/WriteDesktopEntry.cmake"});
        ASSERT_EQ(write.exitCode, 0) << write.errors.toStdString();
        if (haveTool("desktop-file-validate")) {
            EXPECT_EQ(runCommand("desktop-file-validate", {entry}).exitCode, 0);
        }

        const CommandResult launch = runCommand("gio", {"launch", entry, document});
        ASSERT_EQ(launch.exitCode, 0) << launch.errors.toStdString();
        EXPECT_EQ(waitForRecord(record), QStringList({program, document}));
    }
}

}

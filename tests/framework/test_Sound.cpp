#include "TestDir.h"
#include "framework/AtomicFile.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/Sound.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <gtest/gtest.h>

TEST(Sound, ReadsWaveFilesOnly)
{
    TestDir dir;
    QFile wav(dir.filePath("chime.wav"));
    ASSERT_TRUE(wav.open(QIODevice::WriteOnly));
    wav.write(QByteArray("RIFF") + QByteArray(40, '\0'));
    wav.close();
    QFile text(dir.filePath("note.wav"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a sound");
    text.close();

    const SoundPtr sound = Sound::fromFile(dir.filePath("chime.wav"));
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->name(), "chime");
    EXPECT_EQ(Sound::fromFile(dir.filePath("note.wav")), nullptr);
    EXPECT_EQ(Sound::fromFile(dir.filePath("none.wav")), nullptr);
}

TEST(Sound, ReadsAFileOfAnyName)
{
    TestDir dir;
    const QString path = dir.path() + u'/' + FileName::decode("Caf\xE9.wav");
    ASSERT_TRUE(AtomicFile::write(path, QByteArray("RIFF") + QByteArray(40, '\0')));
    const SoundPtr sound = Sound::fromFile(path);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->name(), FileName::decode("Caf\xE9"));
    FileCalls::unlink(path); // which the temporary folder's own removal cannot name
}

TEST(Sound, PlayGoesToTheHookWhileOneIsSet)
{
    Sound sound("click", QByteArray("RIFF") + QByteArray(40, '\0'));
    QStringList played;
    Sound::setPlayHook([&](const Sound& s) { played << s.name(); });
    sound.play();
    sound.play();
    Sound::setPlayHook({});
    EXPECT_EQ(played, QStringList({"click", "click"}));

    // Without a sound server this is heard nowhere and must not fail.
    EXPECT_NO_THROW(sound.play());
}

// The service is handed a file of no name: a kill at any moment leaves nothing of a
// played sound in the temporary folder.
TEST(Sound, APlayedSoundLeavesNoFileInTheTemporaryFolder)
{
    TestDir temporary;
    const QByteArray oldTemporary = qgetenv("TMPDIR");
    const auto restore = qScopeGuard(
        [&] { oldTemporary.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", oldTemporary); });
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    Sound sound("click", QByteArray("RIFF") + QByteArray(40, '\0'));
    sound.play();
    EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

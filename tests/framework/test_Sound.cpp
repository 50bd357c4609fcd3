#include "framework/Sound.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Sound, ReadsWaveFilesOnly)
{
    QTemporaryDir dir;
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

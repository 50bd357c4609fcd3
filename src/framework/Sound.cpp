#include "framework/Sound.h"

#include "framework/EventSounds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

Sound::PlayHook& playHook()
{
    static Sound::PlayHook hook;
    return hook;
}

}

Sound::Sound(const QString& name, const QByteArray& wavData) : m_name(name), m_data(wavData) {}

Sound::~Sound() = default;

SoundPtr Sound::fromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QByteArray data = file.readAll();
    if (!data.startsWith("RIFF"))
        return nullptr;
    return std::make_shared<Sound>(QFileInfo(path).completeBaseName(), data);
}

void Sound::setPlayHook(PlayHook hook)
{
    playHook() = std::move(hook);
}

QString Sound::playableFile()
{
    if (!m_file) {
        auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/shelvana-sound-XXXXXX.wav");
        if (!file->open() || file->write(m_data) != m_data.size() || !file->flush())
            return {};
        m_file = std::move(file);
    }
    return m_file->fileName();
}

void Sound::play()
{
    if (playHook()) {
        playHook()(*this);
        return;
    }
    const QString path = playableFile();
    if (!path.isEmpty())
        EventSounds::playFile(path, m_name);
}

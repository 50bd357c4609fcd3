#include "framework/Sound.h"

#include "framework/EventSounds.h"
#include "framework/FileCalls.h"
#include "framework/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace {

constexpr qint64 largestFile = qint64(64) << 20; // far more than any sound the program plays

// A built-in resource ":/…" through Qt's resources, any other file by its name's bytes.
std::optional<QByteArray> bytesAt(const QString& path)
{
    if (!path.startsWith(u':'))
        return RegularFile::read(path, largestFile, RegularFile::Links::Follow);
    QFile resource(path); // fixed path: a built-in resource
    if (!resource.open(QIODevice::ReadOnly))
        return std::nullopt;
    return resource.readAll();
}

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
    const std::optional<QByteArray> data = bytesAt(path);
    if (!data || !data->startsWith("RIFF"))
        return nullptr;
    const QString name = FileCalls::nameOf(path);
    return std::make_shared<Sound>(name.left(name.lastIndexOf(u'.')), *data);
}

void Sound::setPlayHook(PlayHook hook)
{
    playHook() = std::move(hook);
}

QString Sound::playableFile()
{
    if (!m_file) {
        const QString pattern = QDir::tempPath() + "/shelvana-sound-XXXXXX.wav";
        auto file = std::make_unique<QTemporaryFile>(pattern); // fixed path: in the temporary folder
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

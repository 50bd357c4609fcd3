#include "framework/Sound.h"

#include "framework/EventSounds.h"
#include "framework/FileCalls.h"
#include "framework/RegularFile.h"

#include <QFile>

#include <sys/mman.h>
#include <unistd.h>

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

Sound::~Sound()
{
    if (m_memory >= 0)
        ::close(m_memory);
}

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

// The service reads a file by its path, in this process: the data is put in a file
// that has no name and is read through this process's descriptor of it, so that no
// end of the program, a kill included, leaves a file of it behind.
QString Sound::playableFile()
{
    if (m_memory < 0) {
        const int memory = ::memfd_create("shelvana-sound", MFD_CLOEXEC);
        if (memory < 0)
            return {};
        if (!FileCalls::write(memory, m_data, m_name)) {
            ::close(memory);
            return {};
        }
        m_memory = memory;
    }
    return QStringLiteral("/proc/self/fd/%1").arg(m_memory);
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

#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class Sound;
using SoundPtr = std::shared_ptr<Sound>;

// A named sound, played asynchronously through the desktop's event-sound service.
// play() returns at once; without a sound server nothing is heard and nothing fails.
class Sound {
public:
    Sound(const QString& name, const QByteArray& wavData);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Reads a WAV file or Qt resource; nullptr when there is none.
    static SoundPtr fromFile(const QString& path);

    QString name() const { return m_name; }
    QByteArray data() const { return m_data; }
    void play();

    // Tests: while a hook is set, play() hands the sound to it instead of the service.
    using PlayHook = std::function<void(const Sound&)>;
    static void setPlayHook(PlayHook hook);

private:
    QString playableFile();

    QString m_name;
    QByteArray m_data;
    int m_memory = -1; // the data in a file of no name, for the sound service; -1 until played
};

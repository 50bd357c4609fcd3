// The five sounds, synthesised: short, quiet and each its own shape.
#include "ArtSink.h"
#include "Painters.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QtEndian>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Samples are 16-bit mono at this rate, 2 bytes each; loudness scales every voice before the
// clamp.
constexpr int rate = 44100;
constexpr double loudness = 0.3;

using Voice = std::function<double(double t)>; // sample in -1 .. 1 at time t (seconds)

QByteArray wav(double seconds, const Voice& voice)
{
    // The count is truncated: 0.45 s gives 19845 samples and 39690 bytes.
    const int n = int(seconds * rate);
    QByteArray pcm(n * 2, '\0');
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        // Ramps to zero over the last 5 ms: (seconds − t) × 200 falls below 1 once t is within
        // 1/200 s of the end.
        const double fadeOut = std::min(1.0, (seconds - t) * 200); // no click at the end
        const double v = std::clamp(voice(t) * loudness * fadeOut, -1.0, 1.0);
        qToLittleEndian<qint16>(qint16(std::lround(v * 32767)), pcm.data() + 2 * i);
    }
    QByteArray out;
    auto u32 = [&out](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    auto u16 = [&out](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    out.append("RIFF");
    // The RIFF size is the 44-byte header less its first 8 bytes, plus the data; the byte rate is
    // rate × 2 and the block holds 2 bytes of 16 bits.
    u32(36 + pcm.size());
    out.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.append("data");
    u32(pcm.size());
    out.append(pcm);
    return out;
}

double tone(double t, double freq)
{
    return std::sin(2 * M_PI * freq * t);
}
double decay(double t, double rateOfDecay)
{
    return std::exp(-t * rateOfDecay);
}
double attack(double t, double seconds)
{
    return std::min(1.0, t / seconds);
}

// A click of a latch: a short burst of a low and a high partial.
double click(double t, double at, double pitch)
{
    // Silent before at; afterwards the low partial and one 2.7 times higher die away together,
    // falling to 1/e in about 11 ms.
    if (t < at)
        return 0;
    const double u = t - at;
    return (0.7 * tone(u, pitch) + 0.3 * tone(u, pitch * 2.7)) * decay(u, 90);
}

}

void synthesiseSounds(ArtSink& out)
{
    // A soft puff of filtered noise that swells and dies away.
    QRandomGenerator random(168);
    // A one-pole low-pass on seeded noise, so the puff comes out the same on every run. Its
    // coefficient shrinks with time, which darkens the noise, and it relies on wav calling the
    // voice once per sample in rising t.
    double smooth = 0;
    out.putSound("PoofSoundFile", wav(0.45, [&](double t) {
                     smooth += (random.generateDouble() * 2 - 1 - smooth) * (0.08 + 0.1 * decay(t, 8));
                     return 2.2 * smooth * attack(t, 0.04) * decay(t, 9);
                 }));
    out.putSound("lockClosingFile", wav(0.22, [](double t) { return click(t, 0, 520) + 0.9 * click(t, 0.07, 330); }));
    out.putSound("lockOpeningFile", wav(0.4, [](double t) {
                     const double chime = t < 0.1 ? 0
                                                  : 0.45 * tone(t, 1318.5) * decay(t - 0.1, 9) * attack(t - 0.1, 0.005);
                     return click(t, 0, 330) + 0.9 * click(t, 0.06, 660) + chime;
                 }));
    out.putSound("ShortBeep", wav(0.07, [](double t) { return 0.6 * tone(t, 880) * attack(t, 0.004); }));
    out.putSound("WrongAnswer", wav(0.36, [](double t) {
                     // Two notes, 392 Hz for 0.16 s and then 311 Hz; u restarts the envelope at
                     // the second note.
                     const double f = t < 0.16 ? 392 : 311;
                     const double u = t < 0.16 ? t : t - 0.16;
                     return 0.6 * (tone(t, f) + 0.25 * tone(t, 2 * f)) * attack(u, 0.01) * decay(u, 7);
                 }));
    // The companions' wrong-password buzz: a rasping low square wave, twice.
    out.putSoundFile("companions/buzzthruloud.wav", wav(0.5, [](double t) {
                         // The first burst runs 0 .. 0.22 s; u is negative, so silent, from 0.22
                         // to 0.26 s; the second burst starts at 0.26 s. Each burst falls linearly
                         // to zero over 0.22 s.
                         const double u = t < 0.22 ? t : t - 0.26;
                         if (u < 0)
                             return 0.0;
                         const double square = tone(t, 140) > 0 ? 1.0 : -1.0;
                         return 0.8 * (square + 0.3 * tone(t, 420)) * attack(u, 0.005) * std::max(0.0, 1 - u / 0.22);
                     }));
}

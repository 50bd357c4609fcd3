// Times one password check: on a hashed "02" record as the program writes them, on
// an old "01" record, and libsodium's own verify at its INTERACTIVE limits, with
// the ratios between them; then unlocking every library that shares a password
// over 100 protected rows (half of them sharing it), the first time in a run (every
// hashed record checked) and again (the fingerprints of this run known).
#include "BenchArguments.h"
#include "BenchFailure.h"
#include "PlatformNotes.h"

#include "locking/PasswordMatching.h"
#include "locking/PasswordRecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <sodium.h>
#include <vector>

namespace {

constexpr int checks = 15;

// The median of `runs` timings of `work`, in milliseconds.
template <class Work>
double medianMs(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

QString version1(const QString& password, int layers)
{
    QByteArray text = password.toUtf8();
    for (int i = 0; i < layers; ++i)
        text = text.toBase64();
    return QStringLiteral("01%1").arg(48 + layers) + QString::fromLatin1(text);
}

} // namespace

int main(int argc, char** argv)
{
    PlatformNotes::leaveOut();
    BenchArguments(argc, argv, "", 0);
    QCoreApplication app(argc, argv);
    if (sodium_init() < 0)
        return failed(QStringLiteral("libsodium could not be initialised")), 1;
    const QString password = QStringLiteral("Secret42");
    const QString hashed = PasswordRecord::make(password);
    const QString old = version1(password, 8);
    char interactive[crypto_pwhash_STRBYTES];
    const QByteArray plain = password.toUtf8();
    if (crypto_pwhash_str(interactive, plain.constData(), plain.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return failed(QStringLiteral("libsodium could not hash a password (out of memory)")), 1;

    const double hashedMs = medianMs(checks, [&] { PasswordRecord::verifyPassword(hashed, password); });
    const double oldMs = medianMs(checks, [&] { PasswordRecord::verifyPassword(old, password); });
    int failures = 0;
    const double interactiveMs = medianMs(checks, [&] {
        failures += crypto_pwhash_str_verify(interactive, plain.constData(), plain.size()) != 0;
    });
    if (failures)
        return failed(QStringLiteral("libsodium refused its own hash %1 times").arg(failures)), 1;
    std::printf("machine: %d cores (as Qt counts them)\n", QThread::idealThreadCount());
    std::printf("one check, median of %d:\n", checks);
    std::printf("  verifyPassword, 02 record  %9.3f ms  (%s)\n", hashedMs, qPrintable(hashed.section('$', 3, 3)));
    std::printf("  verifyPassword, 01 record  %9.3f ms  (8 layers)\n", oldMs);
    std::printf("  libsodium INTERACTIVE      %9.3f ms\n", interactiveMs);
    std::printf("  ratio 02 / INTERACTIVE     %9.2f\n", hashedMs / interactiveMs);
    std::printf("  ratio 02 / 01              %9.0f\n", hashedMs / oldMs);

    QStringList rows;
    for (int i = 0; i < 100; ++i)
        rows.append(PasswordRecord::make(i % 2 ? password : QStringLiteral("Other%1x").arg(i)));
    QElapsedTimer timer;
    timer.start();
    const int first = int(recordsOpenedBy(rows, password).size());
    const double firstMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    const int again = int(recordsOpenedBy(rows, password).size());
    const double againMs = double(timer.nsecsElapsed()) / 1e6;
    std::printf("unlock all sharing the password, 100 hashed rows:\n");
    std::printf("  first time in the run      %9.1f ms  (%d opened, checked in worker threads)\n", firstMs, first);
    std::printf("  again                      %9.3f ms  (%d opened, from this run's fingerprints)\n", againMs, again);
    std::printf("  one thread would take      %9.1f ms  (100 x one check)\n", 100 * hashedMs);
    return 0;
}

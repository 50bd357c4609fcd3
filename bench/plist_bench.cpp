// Times writing and reading a binary preference domain of about 10 MB with the
// program's own property-list codec, with libplist 2.2 and with python3's plistlib,
// in one run, and prints each time and its ratio to ours (best of three runs).
//
//   plist_bench [MEGABYTES]     default 10
#include "BenchArguments.h"
#include "BenchFailure.h"
#include "BestOf.h"
#include "PlatformNotes.h"
#include "formats/BinaryPlist.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QVariant>
#include <plist/plist.h>

#include <cstdio>

namespace {

// A domain the shape of a photo application's preferences, grown to the size:
// per entry a dictionary of texts, numbers, a date, a list and a small data blob.
QVariantMap makeDomain(qint64 bytes)
{
    // Entries are added until the running size estimate reaches `bytes`; entry 0 adds 185 + 64 =
    // 249 to it.
    QVariantMap domain;
    const QDateTime base(QDate(2009, 1, 5), QTime(12, 0), Qt::UTC);
    qint64 size = 0;
    for (int i = 0; size < bytes; ++i) {
        // The blob grows from 64 to 255 bytes and restarts every 192 entries; its filler letter
        // cycles through 26 letters.
        const QByteArray blob(64 + i % 192, char('a' + i % 26));
        // The index is zero-padded to six digits, as in "Entry 000042", so the map's key order
        // follows the index up to 999999 entries.
        domain.insert(QStringLiteral("Entry %1").arg(i, 6, 10, QLatin1Char('0')),
                      QVariantMap{{QStringLiteral("Path"), QStringLiteral("/home/u/Pictures/Library %1").arg(i)},
                                  {QStringLiteral("Name"), QStringLiteral("Ünïcode name %1").arg(i)},
                                  {QStringLiteral("Count"), i * 37},
                                  {QStringLiteral("Ratio"), i / 7.0},
                                  {QStringLiteral("Enabled"), i % 2 == 0},
                                  {QStringLiteral("When"), base.addMSecs(qint64(i) * 1001)},
                                  {QStringLiteral("Recent"), QVariantList{i, i + 1, QStringLiteral("x")}},
                                  {QStringLiteral("Blob"), blob}});
        // A fixed 185 per entry plus the blob's real length stands for the entry's encoded size.
        size += 185 + blob.size();
    }
    return domain;
}

// Both times are in seconds; a zero left in either marks a measurement that did not happen, which
// row() prints as failed.
struct Figures {
    double write = 0;
    double read = 0;
};

// Fills `bytes` with our encoding, which the libplist and plistlib timings then read, so this must
// run before them.
Figures ours(const QVariantMap& domain, QByteArray& bytes)
{
    Figures f;
    f.write = bestOf([&] { bytes = BinaryPlist::write(domain); });
    f.read = bestOf([&] {
        // A read that fails is reported but still timed, so the run goes on.
        if (!BinaryPlist::read(bytes).isValid())
            std::fprintf(stderr, "our codec did not read its own output\n");
    });
    return f;
}

// libplist is given our bytes to read, and writes the tree it read.
Figures libplist(const QByteArray& bytes)
{
    Figures f;
    plist_t tree = nullptr;
    // Each run frees the previous run's tree before parsing again; the tree from the last run is
    // kept for the write timing.
    f.read = bestOf([&] {
        plist_free(tree);
        tree = nullptr;
        plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &tree);
    });
    // Writes the tree read above, so it has to follow the read timing.
    f.write = bestOf([&] {
        char* out = nullptr;
        uint32_t length = 0;
        plist_to_bin(tree, &out, &length);
        plist_to_bin_free(out);
    });
    // The tree is freed only here, once both timings are done.
    plist_free(tree);
    return f;
}

const char* const plistlibScript = "import plistlib, sys, time\n"
                                   "data = open(sys.argv[1], 'rb').read()\n"
                                   "best_r = best_w = 1e99\n"
                                   "for _ in range(3):\n"
                                   "    t = time.perf_counter(); v = plistlib.loads(data)\n"
                                   "    best_r = min(best_r, time.perf_counter() - t)\n"
                                   "    t = time.perf_counter(); plistlib.dumps(v, fmt=plistlib.FMT_BINARY)\n"
                                   "    best_w = min(best_w, time.perf_counter() - t)\n"
                                   "print('%.6f %.6f' % (best_w, best_r))\n";

// Writes the bytes to a temporary file and runs the script on it. The script takes its own best of
// three and prints write and then read seconds.
Figures plistlib(const QByteArray& bytes)
{
    BenchFolder dir("shvbench");
    const QString path = dir.filePath(QStringLiteral("domain.plist"));
    // If the file cannot be written, both times stay zero and the row prints as failed.
    if (!writePlain(path, bytes))
        return {};
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(plistlibScript), path});
    python.waitForFinished(-1);
    Figures f;
    // On any failure the times stay zero and the row shows it; only a clean exit is parsed.
    if (python.error() == QProcess::FailedToStart)
        failed(QStringLiteral("could not start python3: %1").arg(python.errorString()));
    else if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0)
        failed(QStringLiteral("python3 failed: %1").arg(QString::fromLocal8Bit(python.readAllStandardError())));
    else
        std::sscanf(python.readAllStandardOutput().constData(), "%lf %lf", &f.write, &f.read);
    return f;
}

void row(const char* name, const Figures& f, const Figures& base)
{
    // A zero or negative time means that codec's measurement failed, so no ratio is printed.
    if (f.write <= 0 || f.read <= 0) {
        std::printf("%-18s failed\n", name);
        return;
    }
    // Ratios divide by the base figures, so the "ours" row always reads 1.00x.
    std::printf("%-18s write %8.3f s (%6.2fx)   read %8.3f s (%6.2fx)\n", name, f.write, f.write / base.write, f.read,
                f.read / base.read);
}

} // namespace

int main(int argc, char** argv)
{
    PlatformNotes::leaveOut();
    const qint64 megabytes = BenchArguments(argc, argv, "[MEGABYTES]    (10 by default)", 1).count(0, "MEGABYTES", 10);
    QCoreApplication app(argc, argv);
    // Megabytes here are binary ones: the default 10 asks for 10485760 bytes of estimated size.
    const QVariantMap domain = makeDomain(megabytes * 1024 * 1024);
    QByteArray bytes;
    const Figures our = ours(domain, bytes);
    // The printed size is that of our encoding, which can differ from the generator's estimate.
    std::printf("binary domain: %lld entries, %.1f MB; times are the best of %d runs, ratios against ours\n",
                static_cast<long long>(domain.size()), double(bytes.size()) / 1024 / 1024, runs);
    row("ours", our, our);
    row("libplist 2.2", libplist(bytes), our);
    row("python3 plistlib", plistlib(bytes), our);
    return 0;
}

// Draws every picture and synthesises every sound of the catalogue into a folder,
// at build time, the pictures shown on the screen also as twins at twice the scale.
// Fails when a catalogue entry is left without a file.
#include "ArtSink.h"
#include "Painters.h"
#include "Style.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    ArtSink out(QString::fromLocal8Bit(argv[1]));
    for (int scale : {1, ArtSink::twinScale}) {
        style::setScale(scale);
        paintButtonBar(out);
        paintControls(out);
        paintIcons(out);
        paintTreeIcons(out);
        paintFrames(out);
        paintPadlocks(out);
        paintBranding(out);
        paintMenuCompanion(out);
    }
    style::setScale(1);
    paintProgramIcon(out);
    paintLauncherArt(out);
    paintMenuStatusIcon(out);
    paintMenuPhotos(out);
    synthesiseSounds(out);

    const QStringList missing = out.missing();
    for (const QString& name : missing)
        std::fprintf(stderr, "artwork: nothing made for %s\n", qPrintable(name));
    return missing.isEmpty() ? 0 : 1;
}

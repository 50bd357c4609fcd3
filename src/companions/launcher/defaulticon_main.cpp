// Gives the launcher template, at build time, the icon a launcher has until a
// picture replaces it: the layers alone, composed as every launcher icon is.
#include "companions/launcher/LauncherIcon.h"

#include <QImage>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <ShvLauncher.app>\n", argv[0]);
        return 2;
    }
    return LauncherIcon::createICNSFileFromImage(QImage(), LauncherBundle(QString::fromLocal8Bit(argv[1]))) ? 0 : 1;
}

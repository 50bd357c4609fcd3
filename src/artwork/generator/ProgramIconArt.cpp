// The program's icon on the desktop (menu, task bar, window switcher): the emblem of
// the bundle's own pictures, at every size of the icon theme and as a drawing.
#include "ArtSink.h"
#include "Painters.h"
#include "ProgramIcon.h"
#include "Style.h"
#include "formats/PixelFile.h"

#include <algorithm>

using namespace style;

namespace {

// The emblem fills the square but for a thin margin, as theme icons do.
void emblem(QPainter& p, int size)
{
    const double margin = size / 32.0;
    shelfEmblem(p, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
}

}

void paintProgramIcon(ArtSink& out)
{
    for (int size : programIconSizes) {
        QImage image = canvas(size, size);
        QPainter p;
        begin(p, image);
        emblem(p, size);
        p.end();
        out.putFile(QString("icon/%1.png").arg(size), image);
        if (std::ranges::find(windowIconSizes, size) != std::end(windowIconSizes))
            out.putFile(QString("icon/%1.%2").arg(size).arg(PixelFile::suffix), image, PixelFile::suffix);
    }
    out.putDrawing("icon/shelvana.svg", programIconDrawingSize, [](QPainter& p) { emblem(p, programIconDrawingSize); });
}

// Picture and text-field utilities of the application object. Like the
// framework calls they stand for, they pass failures on unchanged.
#include "core/App.h"
#include "framework/MessageBox.h"
#include "framework/ResourceFork.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QTextCursor>
#include <QTextEdit>

namespace {
constexpr int customIconId = -16455; // the Finder's custom-icon resource
constexpr quint16 hasCustomIconFlag = 0x0400;
constexpr int ioErrorCode = -36;
constexpr int iconSize = 128;
} // namespace

// Styles the occurrence-th match of text in the field (every match for 0),
// letter case ignored and overlapping matches counted. The field's own
// selection is left as it was.
void App::styleEFText(QTextEdit* field, const QString& text, int occurrence, bool bold, bool italic, bool underline)
{
    if (!field || text.isEmpty())
        return;
    const QString contents = field->toPlainText();
    QTextCharFormat style;
    style.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    style.setFontItalic(italic);
    style.setFontUnderline(underline);
    int count = 0;
    for (qsizetype at = contents.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
         at = contents.indexOf(text, at + 1, Qt::CaseInsensitive)) {
        ++count;
        if (occurrence == 0 || count == occurrence) {
            QTextCursor match(field->document());
            match.setPosition(int(at));
            match.setPosition(int(at + text.size()), QTextCursor::KeepAnchor);
            match.mergeCharFormat(style);
        }
        if (count == occurrence)
            return;
    }
}

// Gives the file a custom icon: the picture, with the mask as its
// transparency, stored as the Finder's custom-icon resource.
void App::addIcon(const FolderItem& file, const QImage& picture, const QImage& mask)
{
    QImage icon = picture.convertToFormat(QImage::Format_ARGB32);
    if (!mask.isNull()) {
        QImage alpha = mask.scaled(icon.size()).convertToFormat(QImage::Format_Grayscale8);
        alpha.invertPixels(); // black in a mask is opaque
        icon.setAlphaChannel(alpha);
    }
    QBuffer icns;
    icns.open(QIODevice::WriteOnly);
    const auto fork = file.createResourceFork();
    const bool added = QImageWriter(&icns, "icns").write(icon) && fork
                    && fork->addResource(icns.data(), "icns", customIconId)
                    && file.setFinderFlags(file.finderFlags() | hasCustomIconFlag);
    if (!added)
        MessageBox::show("Add icon returnd error code " + QString::number(ioErrorCode) + ".");
}

// Fits the picture into a 128 x 128 square, centred, and makes the mask black
// under it and white around it. The mask passed in is not read.
void App::resizePicture(QImage& picture, QImage& mask)
{
    const double factor = qMin(double(iconSize) / picture.width(), double(iconSize) / picture.height());
    const int width = qRound(picture.width() * factor);
    const int height = qRound(picture.height() * factor);
    const QRect place((iconSize - width) / 2, (iconSize - height) / 2, width, height);

    QImage newPicture(iconSize, iconSize, QImage::Format_RGB32);
    QImage newMask(iconSize, iconSize, QImage::Format_RGB32);
    newPicture.fill(Qt::white);
    newMask.fill(Qt::white);
    QPainter(&newMask).fillRect(place, Qt::black);
    QPainter painter(&newPicture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, picture);
    painter.end();
    picture = newPicture;
    mask = newMask;
}

#include "core/MainModuleUtilities.h"

#include "artwork/Artwork.h"
#include "core/excetptionTracker.h"
#include "framework/Clock.h"
#include "framework/FolderItem.h"
#include "framework/OverlayWindow.h"
#include "framework/Picture.h"
#include "framework/WindowOrder.h"
#include "platform/Compositing.h"
#include "platform/OSVersion.h"
#include "platform/WindowMapping.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImageWriter>
#include <QTextBoundaryFinder>
#include <QWidget>

namespace {

QString ellipsisMarker(bool tailMode)
{
    return tailMode ? QStringLiteral("... ") : QStringLiteral(" ... ");
}

// A text as the characters a user sees (grapheme clusters): an emoji, a flag or a
// letter with its marks is one character, which the shortening never cuts in two.
class Characters {
public:
    explicit Characters(const QString& text) : m_text(text)
    {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        for (qsizetype at = 0; at >= 0; at = finder.toNextBoundary())
            m_starts.append(at);
    }

    qsizetype count() const { return m_starts.size() - 1; }
    // Characters from..to, to not included.
    QString mid(qsizetype from, qsizetype to) const
    {
        return m_text.sliced(m_starts[from], m_starts[to] - m_starts[from]);
    }
    // The end of the first `end` characters with the white space before it left out.
    qsizetype trimmedEnd(qsizetype end) const
    {
        while (end > 0 && isSpace(end - 1))
            --end;
        return end;
    }
    // The start of the characters from `start` with the white space after it left out.
    qsizetype trimmedStart(qsizetype start) const
    {
        while (start < count() && isSpace(start))
            ++start;
        return start;
    }

private:
    bool isSpace(qsizetype character) const
    {
        for (qsizetype at = m_starts[character]; at < m_starts[character + 1]; ++at)
            if (!m_text[at].isSpace())
                return false;
        return true;
    }

    QString m_text;
    QList<qsizetype> m_starts; // where each character begins, then the text's end
};

struct Shortened {
    QString text;
    qsizetype length; // in characters
};

// One pass of the shortening: the text with `removed` more characters gone.
Shortened shortened(const Characters& text, qsizetype removed, bool tailMode)
{
    const QString marker = ellipsisMarker(tailMode);
    const qsizetype kept = qMax<qsizetype>(text.count() - marker.size() - removed, 0);
    if (tailMode) {
        const qsizetype end = text.trimmedEnd(kept);
        return {text.mid(0, end) + marker, end + marker.size()};
    }
    const qsizetype leftEnd = text.trimmedEnd(qMax<qsizetype>(qRound(kept / 2.0 - 2), 0));
    const qsizetype leftLength = leftEnd + marker.size();
    const qsizetype rightStart = text.trimmedStart(text.count() - qMax<qsizetype>(kept - leftLength, 0));
    return {text.mid(0, leftEnd) + marker + text.mid(rightStart, text.count()), leftLength + text.count() - rightStart};
}

} // namespace

QString MainModule::ellipsisString(const QString& text, int width, bool tailMode, const QFontMetrics& g)
{
    if (width <= 0)
        return {};
    const qsizetype markerSize = ellipsisMarker(tailMode).size();
    const Characters characters(text);
    QString result = text;
    for (qsizetype removed = 0;; ++removed) {
        if (g.horizontalAdvance(result) <= width)
            return result;
        const Shortened next = shortened(characters, removed, tailMode);
        if (next.length < markerSize + 2)
            return {};
        result = next.text;
    }
}

QString MainModule::CR(int count)
{
    return stringOfChars(QStringLiteral("\r"), count);
}

QString MainModule::stringOfChars(const QString& text, int count)
{
    return count > 0 ? text.repeated(count) : QString();
}

bool MainModule::isInRange(int value, int low, int high)
{
    return low <= value && value <= high;
}

// "Mac OS X 10.4.11" gives 10.411 and "10.5" gives 10.5: the minor version and
// the fix level are run together behind the point. From 10.10 on that would sort
// below 10.3, so every such version answers 10.97, above each version compared.
namespace {

// The digits at the start of a text, with one point among them: "10.46 (Build)" gives "10.46".
QString leadingNumber(const QString& text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end].isDigit() && text[end] < u'\x80')
        ++end;
    if (end < text.size() && text[end] == u'.')
        for (++end; end < text.size() && text[end].isDigit() && text[end] < u'\x80';)
            ++end;
    return text.left(end);
}

} // namespace

double MainModule::dOSVersion()
{
    const QString marker = QStringLiteral("Mac OS X ");
    const QString full = OSVersion::versionString();
    const qsizetype at = full.indexOf(marker);
    if (at < 0)
        return 0;
    QString version = full.mid(at + marker.size()).section(u' ', 0, 0);
    const QStringList fields = version.split(u'.');
    if (fields.size() > 1 && fields[0] == QLatin1String("10") && fields[1].toInt() >= 10)
        return 10.97;
    const qsizetype point = version.indexOf(u'.');
    if (point >= 0)
        version = version.left(point + 1) + version.mid(point + 1).remove(u'.');
    return leadingNumber(version).toDouble();
}

QWidget* MainModule::frontWindow()
{
    for (QWidget* window : WindowOrder::frontToBack())
        if (window->isVisible())
            return window;
    return nullptr;
}

// Five frames, each held for four ticks, in a borderless window that takes no
// clicks; the call returns when the cloud is gone. The frames are drawn without
// the event loop, so the cloud is seen where the caller holds events back.
void MainModule::localPoof(int x, int y, int size, bool sound)
{
    try {
        const PicturePtr poof = poofPicture();
        if (!poof || size <= 0 || poof->height() < 5)
            return;
        constexpr double frameSeconds = 4.0 / 60;
        OverlayWindow overlay(QRect(x, y, size, size), Compositing::isActive() ? OverlayWindow::Ground::Translucent
                                                                               : OverlayWindow::Ground::ScreenRead);
        overlay.show();
        WindowMapping::waitUntilViewable(overlay, qRound(frameSeconds * 1000));
        if (sound)
            PoofSoundFile()->play();
        const QImage frames = poof->image(overlay.devicePixelRatio());
        const int frameHeight = frames.height() / 5;
        for (int f = 0; f < 5; ++f) {
            overlay.draw(frames.copy(0, f * frames.height() / 5, frames.width(), frameHeight));
            Clock::delay(frameSeconds);
        }
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "mm.localPoof");
    }
}

bool MainModule::saveAsJPEG(const Picture& picture, const FolderItem& file, int quality)
{
    try {
        QBuffer jpeg;
        jpeg.open(QIODevice::WriteOnly);
        QImageWriter writer(&jpeg, "jpeg");
        writer.setQuality(qBound(0, quality * 100 / 1024, 100));
        return writer.write(picture.pixels()) && file.writeAll(jpeg.data());
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "mm.saveAsJPEG");
    }
}

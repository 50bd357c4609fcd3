/*
 * Wraps the text into lines, opens its own X connection, and sizes a fixed window to those lines
 * in the default graphics context's font. The window goes centred across the screen and a third of
 * the way down. Its own event loop redraws the lines after exposure and ends on a key, a click or
 * the manager's close message. The font info, the window and the connection are then freed, in
 * that order.
 */
#include "platform/StartNotice.h"

#include <QByteArrayList>
#include <QString>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>

namespace {

constexpr int margin = 16;
// Counted in bytes of the local 8-bit encoding, so a character that takes several bytes counts
// more than once.
constexpr int lineWidth = 64; // characters

// The text broken at spaces into lines of at most lineWidth characters, and the way
// to close the notice.
QByteArrayList linesOf(const QString& text)
{
    QByteArrayList lines;
    QByteArray line;
    for (const QByteArray& word : text.toLocal8Bit().split(' ')) {
        // Breaks before a word that would overflow: a 60-byte line and a 4-byte word make 60 + 1 +
        // 4 = 65 > 64. A word longer than the limit still gets a line of its own, unbroken.
        if (!line.isEmpty() && line.size() + 1 + word.size() > lineWidth) {
            lines.append(line);
            line.clear();
        }
        line += (line.isEmpty() ? QByteArray() : QByteArray(" ")) + word;
    }
    // Appended even when empty, so empty text still gives one blank line above the closing hint.
    lines.append(line);
    lines.append(QByteArray());
    lines.append(QByteArrayLiteral("Click here or press a key to close this."));
    return lines;
}

} // namespace

void StartNotice::show(const QString& text)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    const int screen = DefaultScreen(display);
    XFontStruct* font = XQueryFont(display, XGContextFromGC(DefaultGC(display, screen)));
    // XQueryFont may fail; the fixed metrics and 6 pixels per byte below stand in for the font
    // then.
    const int ascent = font ? font->ascent : 11;
    const int height = font ? font->ascent + font->descent : 13;
    const QByteArrayList lines = linesOf(text);
    int width = 0;
    for (const QByteArray& line : lines)
        width = std::max(width, font ? XTextWidth(font, line.constData(), int(line.size())) : 6 * int(line.size()));
    const int windowWidth = width + 2 * margin;
    // For example, 5 lines of 13 pixels give 65 + 2 * 16 = 97.
    const int windowHeight = int(lines.size()) * height + 2 * margin;
    // Clamped at 0 so a notice larger than the screen starts at its edge.
    const int x = std::max(0, (DisplayWidth(display, screen) - windowWidth) / 2);
    const int y = std::max(0, (DisplayHeight(display, screen) - windowHeight) / 3);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y, unsigned(windowWidth),
                                              unsigned(windowHeight), 1, BlackPixel(display, screen),
                                              WhitePixel(display, screen));
    XSizeHints hints{};
    hints.flags = PPosition | PMinSize | PMaxSize;
    hints.x = x;
    hints.y = y;
    // Equal minimum and maximum sizes ask the manager not to resize the window.
    hints.min_width = hints.max_width = windowWidth;
    hints.min_height = hints.max_height = windowHeight;
    XSetWMNormalHints(display, window, &hints);
    // The title is the text before its first colon, or the whole text when it has none.
    XStoreName(display, window, text.section(QLatin1Char(':'), 0, 0).toLocal8Bit().constData());
    Atom closing = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // The close button then sends a ClientMessage, which the loop reads, instead of the manager
    // cutting the connection.
    XSetWMProtocols(display, window, &closing, 1);
    XSelectInput(display, window, ExposureMask | KeyPressMask | ButtonPressMask);
    XMapRaised(display, window);
    for (bool open = true; open;) {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type) {
        case Expose:
            // Only the last event of a series, so the lines are drawn once per exposure.
            if (event.xexpose.count == 0) {
                for (int i = 0; i < lines.size(); ++i)
                    XDrawString(display, window, DefaultGC(display, screen), margin, margin + ascent + i * height,
                                lines.at(i).constData(), int(lines.at(i).size()));
            }
            break;
        case KeyPress:
        case ButtonPress: open = false; break;
        case ClientMessage: open = Atom(event.xclient.data.l[0]) != closing; break;
        default: break;
        }
    }
    if (font)
        XFreeFontInfo(nullptr, font, 1);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
}

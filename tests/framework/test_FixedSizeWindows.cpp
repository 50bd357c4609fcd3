// A window of one size given a new size while it shows, under a window manager on a
// display of its own (openbox, started before the test) at the desktop's scale factor of
// the run: it has the new size to the device pixel on the X server, as a window made at
// that size has it.
#include "WaitUntil.h"
#include "framework/FixedSizeWindows.h"

#include <QGuiApplication>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* connection()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// The size of the window on the X server, in device pixels.
QSize deviceSize(const QWidget& window)
{
    xcb_connection_t* c = connection();
    const Owned<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window.winId())), nullptr), &std::free);
    return reply ? QSize(reply->width, reply->height) : QSize();
}

QString shown(QSize size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

TEST(FixedSizeWindows, AShownWindowGivenANewSizeHasItAsANewWindowDoes)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    FixedSizeWindows::follow();
    // Sizes that are odd in device pixels at a scale of 1.5 or 1.75, or both.
    const struct {
        const char* what;
        QSize from, to;
    } cases[] = {
        {"grown", {390, 360}, {397, 370}},
        {"grown in width alone", {390, 371}, {399, 371}},
        {"shrunk", {420, 400}, {399, 371}},
        {"shrunk in height alone", {397, 400}, {397, 370}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QSize made;
        {
            QWidget window;
            window.setFixedSize(c.to);
            window.show();
            ASSERT_TRUE(waitUntilExposed(&window));
            made = deviceSize(window);
        }
        QWidget window;
        window.setFixedSize(c.from);
        window.show();
        ASSERT_TRUE(waitUntilExposed(&window));
        window.setFixedSize(c.to);
        EXPECT_TRUE(waitUntil([&] { return deviceSize(window) == made; }))
            << qPrintable(shown(deviceSize(window))) << " device pixels, made at that size " << qPrintable(shown(made));
    }
}

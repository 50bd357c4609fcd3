// Whether the desktop composes its windows, as the X server says it (run under Xvfb,
// where no compositing manager runs until the test plays one).
#include "WaitUntil.h"
#include "platform/Compositing.h"
#include "platform/ToolkitX11.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, false, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

} // namespace

TEST(Compositing, FollowsTheCompositingManagersSelection)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    xcb_connection_t* connection = ToolkitX11::connection();
    ASSERT_NE(connection, nullptr);
    EXPECT_FALSE(Compositing::isActive()) << "a bare X server composes nothing";

    QWindow manager; // what a compositing manager does to say it runs: own the screen's selection
    manager.create();
    const xcb_atom_t selection = atom(connection, "_NET_WM_CM_S0");
    xcb_set_selection_owner(connection, xcb_window_t(manager.winId()), selection, XCB_CURRENT_TIME);
    xcb_flush(connection);
    EXPECT_TRUE(waitUntil([] { return Compositing::isActive(); })) << "the selection owned";

    xcb_set_selection_owner(connection, XCB_WINDOW_NONE, selection, XCB_CURRENT_TIME);
    xcb_flush(connection);
    EXPECT_TRUE(waitUntil([] { return !Compositing::isActive(); })) << "the selection given up";
}

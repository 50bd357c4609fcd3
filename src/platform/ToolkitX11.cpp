/*
 * Returns the toolkit's XCB connection only under the xcb platform plugin, else nullptr.
 */
#include "platform/ToolkitX11.h"

#include <QGuiApplication>

xcb_connection_t* ToolkitX11::connection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

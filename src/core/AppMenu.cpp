// The application's own menu enabling: About, the Window menu and Preferences.
#include "core/App.h"
#include "core/MainModuleUtilities.h"
#include "core/Menu.h"
#include "core/excetptionTracker.h"
#include "mainwindow/ListWindow.h"

#include <QWidget>

namespace {
// The front window's title is compared with this title, ignoring case, to tell the main window
// apart from others.
const QString mainWindowTitle = QStringLiteral("Shelvana");
}

void App::EnableMenuItems()
{
    try {
        ::AppleAboutShelvana()->setEnabled(true);
        ::WindowShelvana()->setEnabled(true);
        // Preferences is enabled only while the main window is visible, and the Window item's text
        // switches between Hide and Show to match.
        const bool mainShown = ListWindow()->isVisible();
        ::WindowShelvana()->setText(mainShown ? QStringLiteral("Hide Shelvana Window")
                                              : QStringLiteral("Show Shelvana Window"));
        ::FilePreferences()->setEnabled(mainShown);
        ::WindowCloseWindow()->setEnabled(true);

        const QWidget* front = MainModule::frontWindow();
        // With no front window, or the main window in front, both the Close item and its divider
        // are hidden and the Close item keeps its earlier text.
        const bool otherInFront = front && front->windowTitle().compare(mainWindowTitle, Qt::CaseInsensitive) != 0;
        if (otherInFront)
            ::WindowCloseWindow()->setText("Close " + front->windowTitle());
        ::WIndowDiv1()->setVisible(otherInFront);
        ::WindowCloseWindow()->setVisible(otherInFront);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.EnableMenuItems");
    }
}

#pragma once

#include "platform/ProcessList.h"
#include "platform/handover/HandOverMessage.h"

#include <QStringList>

// Makes the main window visible and brings it to the front.
void showMainWindow();

// The desktop's activation changes reach App::Activate and App::Deactivate.
void connectApplicationEvents(class App& app);
// The list folder the start finds or makes, for a look at it begun before the start.
QString startListFolderPath();
// The program's own folder, which holds the list: the running instance locks it.
QString programFolderPath();
// The application's five menu items run its own handlers.
void bindApplicationMenuHandlers(class App& app);

// Items opened with the program, as absolute paths; nothing before the start-up has
// read the settings.
void openItems(class App& app, const QStringList& paths);
// Where the running instance keeps what second starts hand over until it is added:
// in the program's own folder, which outlives the instance.
QString handOverFolderPath();
// A second start handed items over (kept in a record by now): once no sheet, box or
// name edit is up, the main window comes to the front and they are added (see
// HandOverQueue); until then the keys stay where the user is.
void openHandedOverItems(class App& app);
// How a second start's hand-over is answered now; asked on the listener's thread. Its
// items are taken, kept on disk and added once the start-up has read the settings, and
// none from the moment a quit is asked for (the start then waits for this run to end
// and runs itself).
HandOverMessage::Answer handOverAnswer();

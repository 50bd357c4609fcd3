#pragma once

#include <QStringList>

// Makes the main window visible and brings it to the front.
void showMainWindow();

// The desktop's activation changes reach App::Activate and App::Deactivate.
void connectApplicationEvents(class App& app);
// Called right after the start's refresh: the activation that follows the start
// refreshes only when something that refresh read has changed meanwhile.
void noteStartRefresh();

// The application's five menu items run its own handlers.
void bindApplicationMenuHandlers(class App& app);

// Items opened with the program, as absolute paths; nothing before the start-up has
// read the settings.
void openItems(class App& app, const QStringList& paths);
// Items a second start handed over: the main window comes to the front first.
void openHandedOverItems(class App& app, const QStringList& paths);

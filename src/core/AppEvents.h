#pragma once

// Makes the main window visible and brings it to the front.
void showMainWindow();

// The desktop's activation changes reach App::Activate and App::Deactivate.
void connectApplicationEvents(class App& app);

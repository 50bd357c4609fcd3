#pragma once

// Makes the main window visible and brings it to the front.
void showMainWindow();

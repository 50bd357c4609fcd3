#pragma once

// Puts the program's icon into the desktop's tray, when there is one: its menu is
// the main window's tray (Dock tile) menu, and a click shows the program again.
void installTrayMenu();

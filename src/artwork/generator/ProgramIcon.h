#pragma once

// The sizes, in pixels, the program's icon is drawn at for the desktop's icon theme,
// and Shelvana Menu's status icon for the tray. The build reads this list: every size
// is one of its outputs, installed as share/icons/hicolor/<size>x<size>/apps/shelvana.png
// and carried as ShelvanaIcon<size>x<size>.png in Shelvana Menu's bundle.
constexpr int programIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// Those of them the program's windows carry as their icon, the sizes a window manager
// draws one at (title bar, task bar, tray); the resources hold these alone, in the
// program's own uncompressed form (formats/PixelFile.h). A desktop that shows the
// program larger (a window switcher) takes the desktop entry's icon from the theme,
// where the package installs every size.
constexpr int windowIconSizes[] = {16, 22, 24, 32, 48, 64};

// The same icon as a drawing, for the theme's scalable folder.
constexpr int programIconDrawingSize = 512;

#pragma once

// The sizes, in pixels, the program's icon is drawn at for the desktop's icon theme,
// and Shelvana Menu's status icon for the tray. The build reads this list: every size
// is one of its outputs, installed as share/icons/hicolor/<size>x<size>/apps/shelvana.png
// and carried as ShelvanaIcon<size>x<size>.png in Shelvana Menu's bundle.
constexpr int programIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// The same icon as a drawing, for the theme's scalable folder.
constexpr int programIconDrawingSize = 512;

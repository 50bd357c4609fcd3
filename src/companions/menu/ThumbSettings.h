#pragma once

// The menu's thumbnail settings while the program runs: read from the user
// defaults at start, changed by the preferences panel (which writes them back at
// once), read by every menu opening and by the preview.
struct ThumbSettings {
    bool showThumbnails = false;
    int currentRowHeight = 36;
};

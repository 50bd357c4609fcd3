#pragma once

#include "core/MainModulePrefs.h"
#include "core/PrefsFile.h"
#include "core/PrefsWindows.h"

// "SV Prefs" as a run that is not the first leaves it, with nothing shown or
// started besides the main window; with `thumbnails`, the list shows them in its
// tallest rows; with `welcomeTip`, the welcome tip shows too (its box not ticked yet).
inline bool writeSecondRunPrefs(const FolderItem& file, const QString& selectedEntry, bool thumbnails = false,
                                bool welcomeTip = false)
{
    using namespace MainModule;
    initDefaults();
    resetPrefs(-1);
    launchCount = 2;
    supressTipWelcome = !welcomeTip;
    checkVersionAtStartup = false;
    ShvMMode = ShvMLogin = false;
    PrefsWindowState state = PrefsWindows::defaults();
    state.selectedEntry = selectedEntry;
    if (thumbnails) {
        state.thumbNailMode = true;
        state.libListRowHeight = PrefsFile::maxRowHeight;
    }
    return PrefsFile::save(file, PrefsFile::write(state));
}

#pragma once

#include "artwork/ArtworkList.h"
#include "framework/Picture.h"
#include "framework/Sound.h"

#include <QIcon>
#include <vector>

// The named pictures and sounds of the program. Each accessor loads its asset from the
// application's resources at its first call and returns the same shared object for
// the rest of the run, so a mask drawn into a picture stays with it for every user.
// A missing asset raises NilObjectException (the build makes sure none is missing).
#define SHV_DECLARE_PICTURE(name, number, white) PicturePtr name();
#define SHV_DECLARE_SOUND(name, number) SoundPtr name();
SHV_ARTWORK(SHV_DECLARE_PICTURE, SHV_DECLARE_SOUND)
#undef SHV_DECLARE_PICTURE
#undef SHV_DECLARE_SOUND

// The "poof" cloud of a removed entry: five frames stacked top to bottom, each a
// fifth of the picture's height, with a soft mask.
PicturePtr poofPicture();

// The program's icon, at every size drawn for the desktop's icon theme.
QIcon programIcon();

// Drops every loaded asset. Runs by itself when the application object goes away.
void releaseArtwork();

// The catalogue as a table, for code that walks every asset.
struct PictureEntry {
    const char* name;
    int number;
    bool white;
    PicturePtr (*accessor)();
};
struct SoundEntry {
    const char* name;
    int number;
    SoundPtr (*accessor)();
};
const std::vector<PictureEntry>& pictureCatalogue();
const std::vector<SoundEntry>& soundCatalogue();

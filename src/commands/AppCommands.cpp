// The application object's part of the main window's commands: the launch button's icons.
#include "core/App.h"

#include "artwork/Artwork.h"
#include "core/MainModulePrefs.h"
#include "core/excetptionTracker.h"
#include "mainwindow/ListWindow.h"

// Every icon gets its application's mask, drawn into the catalogue's own picture.
void App::initLaunchButtonPics()
{
    // A RuntimeException from any step is passed on under the method's label. Icons already
    // assigned before the failure stay in place.
    try {
        // All three functions of the second slot come from the same set, chosen by comparing the
        // creator code with one fixed literal.
        const bool imovieHD = MainModule::iMovieCreatorCode == QLatin1String("Hway");
        struct Icons {
            PicturePtr (*normal)();
            PicturePtr (*dimmed)();
            PicturePtr (*mask)();
        };
        const Icons icons[5] = {
            {iPhotoIcon, iPhotoIconDisabled, iPhotoIconMask},
            {imovieHD ? iMovieIcon : iMovie08Icon, imovieHD ? iMovieIconDisabled : iMovie08IconDisabled,
             imovieHD ? iMovieIconMask : iMovie08IconMask},
            {iDVDIcon, iDVDIconDisabled, iDVDIconMask},
            {iWebIcon, iWebIconDisabled, iWebIconMask},
            {ApertureIcon, ApertureIconDisabled, ApertureIconMask},
        };
        class ListWindow* w = ListWindow();
        // For each of the five applications, state 0 takes the normal picture and state 1 the
        // dimmed one. The mask is fetched once and applied at offset (0, 0) to both.
        for (int app = 0; app < 5; ++app) {
            const PicturePtr mask = icons[app].mask();
            int state = 0;
            for (PicturePtr (*picture)() : {icons[app].normal, icons[app].dimmed}) {
                w->launchButtonIcon[app][state] = picture();
                w->launchButtonIcon[app][state]->drawIntoMask(*mask, 0, 0);
                ++state;
            }
        }
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "App.initLaunchButtonPics");
    }
}

#pragma once

class ArtSink;

// Each group of the catalogue has its own painter. The painters of pictures shown on
// the screen draw at the style's scale and are run once at each (Style.h).
void paintButtonBar(ArtSink& out);      // both looks of the main window's button bar
void paintControls(ArtSink& out);       // slider, path-mode segments, launch button, page arrows
void paintIcons(ArtSink& out);          // application icons, row markers, row pictures
void paintTreeIcons(ArtSink& out);      // the information tree
void paintFrames(ArtSink& out);         // frame pieces, window backgrounds, row highlights
void paintPadlocks(ArtSink& out);       // padlock animation and caps-lock sign
void paintBranding(ArtSink& out);       // About pictures, menu icon, poof
void paintProgramIcon(ArtSink& out);    // the program's icon for the desktop, outside the catalogue
void paintLauncherArt(ArtSink& out);    // the launcher's icon background, rocket and locked picture, drawn once
void paintMenuCompanion(ArtSink& out);  // Shelvana Menu's preview menu bar
void paintMenuStatusIcon(ArtSink& out); // its status icon at every size of the program's, drawn once
void paintMenuPhotos(ArtSink& out);     // the desktop and sample libraries of its preview, drawn once
void synthesiseSounds(ArtSink& out);    // also the companions' wrong-password buzz, outside the catalogue

#pragma once

class ArtSink;

// Each group of the catalogue has its own painter.
void paintButtonBar(ArtSink& out);     // both looks of the main window's button bar
void paintControls(ArtSink& out);      // slider, path-mode segments, launch button, page arrows
void paintIcons(ArtSink& out);         // application icons, row markers, row pictures
void paintTreeIcons(ArtSink& out);     // the information tree
void paintFrames(ArtSink& out);        // frame pieces, window backgrounds, row highlights
void paintPadlocks(ArtSink& out);      // padlock animation and caps-lock sign
void paintBranding(ArtSink& out);      // About pictures, menu icon, poof, locked-library picture
void paintProgramIcon(ArtSink& out);   // the program's icon for the desktop, outside the catalogue
void paintLauncherArt(ArtSink& out);   // the launcher's icon background and rocket, outside the catalogue
void paintMenuCompanion(ArtSink& out); // Shelvana Menu's status icon and preview pictures
void synthesiseSounds(ArtSink& out);   // also the companions' wrong-password buzz, outside the catalogue

#pragma once

#include <QString>

// The applications a companion works with: POSIX paths of their bundles, "" when
// not found.
struct ApplicationPaths {
    QString pathForAppiPhoto;
    QString pathForAppiMovie;
    QString pathForAppiDVD;
    QString pathForAppiWeb;
    QString pathForAppAperture;
    QString pathForAppShelvana;

    enum class Scope { IPhotoOnly, All };

    // Sets the paths from the application lines of "SV Prefs" (each line read
    // anew): a stored bundle with the right identifier wins, otherwise the system's
    // copy found by identifier. iMovie takes the first of eight tries: its four
    // identifiers at the stored path, then the same four located. pathForAppShelvana
    // is left as it is.
    void setiAppsFromShelvanasPrefs(Scope scope = Scope::All);
};

// The bundle at path ("~" expanded) when its identifier is exactly the wanted one;
// else, with locate, the first application found with that identifier; else "".
QString validateApp(const QString& identifier, const QString& path, bool locate);

// The register-on-quit library's alias file from "SV Prefs"; "" for none.
QString getReisterOnQuitLibFromShelvanasPrefs();

#pragma once

#include "framework/Picture.h"

#include <QString>
#include <optional>

// What an information-tree row of an album looks like: its catalogue picture with
// the mask that goes with it, and its kind phrase.
struct InfoRowKind {
    PicturePtr picture;
    PicturePtr mask;
    QString phrase;
};

enum class InfoRowLevel { TopLevel, Child };

// The look of a row of albumType (compared ignoring case) in a library of
// majorVersion; nullopt for a type that makes no row.
std::optional<InfoRowKind> infoRowKind(const QString& albumType, int majorVersion, InfoRowLevel level);

// The library version shown in the drawer's title, from the album data's
// "Application Version": the text before " (", with 3.0 read as 4.0.
QString libraryVersionText(const QString& applicationVersion);
// The number before the first "." of a version text; 0 when there is none.
int majorVersionOf(const QString& version);

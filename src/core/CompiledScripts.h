#pragma once

#include <QString>
#include <QVariantList>

// The program's compiled scripts, called as functions. Each hands its values on in
// order (an integer stays an integer, anything else is text) and answers the
// script's text; a script that fails answers "".
QString ASQuitApp(const QVariantList& values);         // a creator code; "true" when asked
QString ASchooseFolder(const QVariantList& values);    // a prompt; a folder's path or ""
QString ASchooseFolderURL(const QVariantList& values); // a prompt; a folder's file URL or ""
// Select an album by name in the photo application; false when that cannot be done.
bool SelectDeAlbum4(const QVariantList& values);
bool SelectDeAlbum5(const QVariantList& values);
bool SelectDeAlbum6(const QVariantList& values);

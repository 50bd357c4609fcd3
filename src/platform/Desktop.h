#pragma once

#include <QString>

// The desktop's file manager and address handlers.
namespace Desktop {

// Shows the item selected in the file manager (FileManager1 over D-Bus); without
// one, opens the folder that holds it. Answers whether either was done.
bool revealItem(const QString& path);

// Opens a folder in the file manager; anything else (a file, which the desktop
// might run) is only revealed. Answers whether either was done.
bool openFolder(const QString& path);

// Hands an http:, https: or mailto: address to the desktop; any other address is
// refused (false) and nothing is opened.
bool openAddress(const QString& address);

}

#pragma once

#include "commands/LaunchRules.h"

#include <QHash>
#include <QString>
#include <optional>

// The main window's menu enabling as a plain rule: from the window's state to the
// enabled state, visibility and caption of each of its items. Items not in the
// answer are left as they are; a caption not in an item's answer keeps its text.
struct MenuState {
    // Library list and the selected row (cells compared as text).
    int selCount = 0;
    bool rowSelected = false; // exactly the selected row lies within the list
    QString found;            // cell 1
    QString pictureCode;      // cell 2
    QString passwordRecord;   // cell 3
    QString locked;           // cell 4
    bool libraryListHasFocus = false;
    bool isRegisterOnQuitRow = false;
    int unlockedProtected = 0; // lockedCount(false)

    // Buttons.
    bool addDisabled = false;
    bool updateDisabled = false;
    bool infoDisabled = false;
    bool infoOn = false;
    bool thumbsDisabled = false;
    bool thumbsOn = false;

    bool editMode = false;

    // Information drawer.
    bool albumDataLoaded = false; // rootDictionary is not nil
    int photoCount = 0;           // LDphotoCount
    bool infoListHasFocus = false;
    std::optional<QString> infoKindPhrase; // column 2 of the information list's selected row
    int selectedAlbumPhotoCount = 0;

    bool apertureFound = false;
    LaunchKeys keys; // as for the current event
};

struct MenuItemState {
    std::optional<bool> enabled;
    std::optional<bool> visible;
    std::optional<QString> caption;
};

using MenuStates = QHash<QString, MenuItemState>;

MenuStates menuEnabling(const MenuState& s);

// The two launch captions, "Register " in place of "Launch " while Command is held.
QString selectCaption(const MenuState& s);
QString defaultLibraryCaption(const MenuState& s);

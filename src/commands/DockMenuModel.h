#pragma once

#include "commands/LaunchRules.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// The tray (Dock tile) menu as a plain model, rebuilt at each opening from the
// list, the selected row, the running and front applications and the DockMenuPrefs
// bits. Every item carries its action from the moment it is built, so a library
// whose name reads like a command still launches itself.
namespace DockMenu {

enum Bit : int {
    LibrariesBit = 1,
    UnmountedBit = 2,
    DefaultLibraryBit = 4,
    iPhotoBit = 8,
    iMovieBit = 16,
    QuitBit = 32,
    iDVDBit = 64,
    iWebBit = 128,
    ApertureBit = 256,
};

struct Action {
    enum Kind { None, Library, DefaultLibrary, Application, Quit } kind = None;
    LaunchApp app = LaunchApp::iPhoto;
    QString entryName; // for Library
    bool operator==(const Action&) const = default;
};

struct Item {
    QString text; // "-" for a separator
    bool enabled = true;
    bool italic = false;
    Action action;
    bool isSeparator() const { return text == QLatin1String("-"); }
};

struct Row {
    QString name;
    bool found = true;
};

struct SelectedRow {
    bool found = false;
    bool emptyFolder = false;
};

struct State {
    int prefs = 253;
    QList<Row> rows; // empty when the list holds only its placeholder row
    bool defaultLibraryExists = false;
    std::optional<SelectedRow> selected; // nullopt: no row selected
    std::function<QString()> frontApp;   // creator code of the front application
    std::function<bool(LaunchApp)> running;
    std::function<bool()> apertureFound; // validates and stores apertureApp
};

struct Model {
    QList<Item> items;
    int libCount = 0; // rows the library group examined
};

Model build(const State& s);

// The item text as a menu shows it: "&" doubled, so it is never a mnemonic.
QString shownText(const QString& text);

} // namespace DockMenu

#pragma once

#include <QList>
#include <QString>
#include <functional>

// The fixed items below the libraries and their titles and enabling, worked out
// each time the menu opens. An application item's title and its action use one
// running test: the application's name as appName() gives it.
namespace FixedItems {

enum Tag : int {
    Always = 1, // About, Preferences…, Quit
    IWeb = 3,
    IDVD = 4,
    IMovie = 5,
    IPhoto = 6,
    Shelvana = 7,
    Aperture = 8,
};

enum class Command { None, About, Preferences, Quit };

struct Item {
    int tag = Always;
    Command command = Command::None; // for the tag-1 items
    QString title;                   // for the tag-1 items; the others get theirs from state()
    bool isSeparator() const { return tag == 0; }
};

// The fixed part of the menu, in order, separators as tag 0.
const QList<Item>& layout();

// What the enabling reads: the application bundles ("" when not found), whether
// the password window is open, and the running test by application name.
struct Context {
    QString iPhoto, iMovie, iDVD, iWeb, aperture, shelvana;
    bool pwMode = false;
    std::function<bool(const QString&)> isRunning;
};

struct State {
    QString title; // "" leaves the item's title as it is
    bool enabled = false;
};

// The bundle an application item launches ("" for other tags).
QString bundleOf(int tag, const Context& c);
// The name an application item tests, quits and shows: the bundle's name ("iPhoto"
// for ".../iPhoto.app"); without a bundle the application's usual name, and for
// iMovie, which has several, "".
QString appName(int tag, const Context& c);

// Title and enabling of any item by its tag (library items included).
State state(int tag, const Context& c);

} // namespace FixedItems

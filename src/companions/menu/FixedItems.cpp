/*
 * Works out the fixed part of the status menu and each item's title and enabling from a Context
 * that is read fresh at every opening. layout() gives the order. state() turns a tag into a title
 * and an enabled flag, and uses appName() and bundleOf() so that the title's running test and the
 * item's action name the same application.
 */
#include "companions/menu/FixedItems.h"

#include "companions/core/AppControl.h"
#include "companions/menu/LibraryMenu.h"

namespace FixedItems {

const QList<Item>& layout()
{
    // The list is a function-local static, built on the first call and returned by reference.
    // Application rows carry no title here, because state() supplies one at each opening.
    static const QList<Item> items{
        {0, Command::None, {}},
        {IPhoto, Command::None, {}},
        {IMovie, Command::None, {}},
        {IDVD, Command::None, {}},
        {IWeb, Command::None, {}},
        {Aperture, Command::None, {}},
        {0, Command::None, {}},
        {Shelvana, Command::None, {}},
        {0, Command::None, {}},
        {Always, Command::About, QStringLiteral("About Shelvana Menu")},
        {Always, Command::Preferences, QStringLiteral("Preferences…")},
        {0, Command::None, {}},
        {Always, Command::Quit, QStringLiteral("Quit Shelvana Menu")},
    };
    return items;
}

QString bundleOf(int tag, const Context& c)
{
    switch (tag) {
    case IWeb: return c.iWeb;
    case IDVD: return c.iDVD;
    case IMovie: return c.iMovie;
    case IPhoto: return c.iPhoto;
    case Shelvana: return c.shelvana;
    case Aperture: return c.aperture;
    default: return {};
    }
}

QString appName(int tag, const Context& c)
{
    // Shelvana is tested and titled by this fixed name whatever its bundle is.
    if (tag == Shelvana)
        return QStringLiteral("Shelvana");
    const QString bundle = bundleOf(tag, c);
    if (!bundle.isEmpty())
        return AppControl::displayNameForApp(bundle);
    switch (tag) {
    case IWeb: return QStringLiteral("iWeb");
    case IDVD: return QStringLiteral("iDVD");
    case IPhoto: return QStringLiteral("iPhoto");
    case Aperture: return QStringLiteral("Aperture");
    default: return {};
    }
}

State state(int tag, const Context& c)
{
    // Library rows, and the iPhoto row when iPhoto is not running, need an iPhoto bundle and no
    // open password window.
    const bool librariesEnabled = !c.pwMode && !c.iPhoto.isEmpty();
    switch (tag) {
    case LibraryMenu::Unresolved: return {{}, false};
    case Always: return {{}, true};
    case IWeb:
    case IDVD:
    case IMovie:
    case IPhoto:
    case Shelvana:
    case Aperture: {
        const QString name = appName(tag, c);
        // An empty name, such as iMovie without a bundle, counts as not running. That item then
        // reads "Launch " and stays disabled, because its bundle is empty.
        const bool running = !name.isEmpty() && c.isRunning(name);
        State s{(running ? QStringLiteral("Quit ") : QStringLiteral("Launch ")) + name, false};
        // Shelvana stays enabled even in password mode. A running application can be quit unless
        // the password window is open, and one that is not running can be launched only when its
        // bundle was found.
        if (tag == Shelvana)
            s.enabled = true;
        else if (running)
            s.enabled = !c.pwMode;
        else
            s.enabled = tag == IPhoto ? librariesEnabled : !c.pwMode && !bundleOf(tag, c).isEmpty();
        return s;
    }
    // This case covers tag ResolvedLibrary (-1) and any other tag without a case of its own.
    // Unresolved (-2) is caught above and is always disabled.
    default: // library items and any other
        return {{}, librariesEnabled};
    }
}

} // namespace FixedItems

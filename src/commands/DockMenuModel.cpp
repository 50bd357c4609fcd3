/*
 * Builds the tray menu model from a State snapshot, in up to four groups: library rows, the
 * Default Library item, applications to launch and running applications to quit. build calls the
 * group helpers in that order on one Model. Each helper appends to its item list and reports
 * enough for the next to know whether a separator must go first. Every item gets its Action when
 * it is made, and shownText prepares a text for display afterwards.
 */
#include "commands/DockMenuModel.h"

#include "framework/FileName.h"

namespace DockMenu {

namespace {
bool has(int prefs, int bit)
{
    return (prefs & bit) > 0;
}

Item separatorItem()
{
    // Separators are recognised by this exact text, as Item::isSeparator tests.
    return Item{QStringLiteral("-"), false, false, {}};
}

Item appItem(LaunchApp app, Action::Kind kind)
{
    const QString name = applicationName(app);
    // A Quit item reads "Quit " plus the name, e.g. "Quit iMovie"; other kinds show the bare name.
    return Item{kind == Action::Quit ? QStringLiteral("Quit ") + name : name, true, false, {kind, app, {}}};
}

void libraryGroup(Model& m, const State& s)
{
    if (!has(s.prefs, LibrariesBit))
        return;
    for (const Row& row : s.rows) {
        // Counted before the unmounted check, so libCount includes rows that end up hidden.
        ++m.libCount;
        if (!row.found && !has(s.prefs, UnmountedBit))
            continue;
        // Unfound rows, shown only with UnmountedBit, are disabled and italic.
        m.items << Item{FileName::shown(row.name),
                        row.found,
                        !row.found,
                        {Action::Library, LaunchApp::iPhoto, row.name}};
    }
}

// Applications whose item needs the selected row to be no empty folder, with their bits.
struct AppBit {
    LaunchApp app;
    int bit;
};

bool applicationGroup(Model& m, const State& s, bool separatorFirst)
{
    // No selected row counts as a library that is not found: no application group.
    if (!s.selected || !s.selected->found)
        return false;
    QList<Item> items;
    auto offer = [&](LaunchApp app, int bit) {
        // The application already in front is never offered; codes compare ignoring case.
        if (has(s.prefs, bit) && s.frontApp().compare(creatorCodeOf(app), Qt::CaseInsensitive) != 0)
            items << appItem(app, Action::Application);
    };
    offer(LaunchApp::iPhoto, iPhotoBit);
    // An empty folder offers iPhoto alone; apertureFound is asked only past this point.
    if (!s.selected->emptyFolder) {
        offer(LaunchApp::iMovie, iMovieBit);
        offer(LaunchApp::iDVD, iDVDBit);
        offer(LaunchApp::iWeb, iWebBit);
        if (s.apertureFound())
            offer(LaunchApp::Aperture, ApertureBit);
    }
    if (items.isEmpty())
        return false;
    if (separatorFirst)
        m.items << separatorItem();
    m.items << items;
    // The return value tells quitGroup whether a separator should precede it.
    return true;
}

void quitGroup(Model& m, const State& s, bool separatorFirst)
{
    if (!has(s.prefs, QuitBit))
        return;
    bool first = true;
    for (LaunchApp app :
         {LaunchApp::iPhoto, LaunchApp::iMovie, LaunchApp::iDVD, LaunchApp::iWeb, LaunchApp::Aperture}) {
        if (!s.running(app))
            continue;
        // The separator goes only before the first running application, so it is never added when
        // none runs.
        if (first && separatorFirst)
            m.items << separatorItem();
        first = false;
        m.items << appItem(app, Action::Quit);
    }
}
} // namespace

Model build(const State& s)
{
    Model m;
    libraryGroup(m, s);
    bool defaultAdded = false;
    // With the default prefs 253 (bits 1, 4, 8, 16, 32, 64, 128), UnmountedBit and ApertureBit are
    // clear, so unfound rows are hidden and Aperture is never offered.
    if (has(s.prefs, DefaultLibraryBit) && s.defaultLibraryExists) {
        if (m.libCount > 0)
            m.items << separatorItem();
        m.items << Item{QStringLiteral("Default Library"), true, false, {Action::DefaultLibrary, LaunchApp::iPhoto, {}}};
        defaultAdded = true;
    }
    const bool apps = applicationGroup(m, s, m.libCount > 0 || defaultAdded);
    quitGroup(m, s, apps);
    return m;
}

QString shownText(const QString& text)
{
    QString shown = text;
    // For example, "A&B" becomes "A&&B".
    return shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace DockMenu

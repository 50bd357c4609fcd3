/*
 * Builds the help-tag lists for three windows and writes them onto the named controls as tooltips.
 * With tags off, each list keeps its control names and only loses its texts, so apply still visits
 * every control and blanks its tooltip. Waiting holds a tags function plus the last requested
 * on/off state for a window that may not exist yet, and applies it once that window is made.
 */
#include "commands/HelpTags.h"

#include "framework/KeyState.h"
#include "framework/RuntimeException.h"

#include <QWidget>

namespace HelpTags {

namespace {
Tags clearedIfOff(Tags tags, bool on)
{
    // Names stay, so turning tags off overwrites earlier tooltips instead of leaving them.
    if (!on) {
        for (auto& tag : tags)
            tag.second.clear();
    }
    return tags;
}
} // namespace

void apply(QWidget& window, const Tags& tags)
{
    for (const auto& [name, text] : tags) {
        QWidget* control = window.findChild<QWidget*>(name);
        // The throw stops the loop, so controls listed before the missing one keep their new
        // texts.
        if (!control)
            throw NilObjectException(QLatin1String(window.metaObject()->className()) + " has no control " + name);
        control->setToolTip(text);
    }
}

void Waiting::give(QWidget* window, bool on)
{
    // Without a window only the latest state is kept; an earlier call's state is overwritten.
    if (window)
        HelpTags::apply(*window, m_tags(on));
    else
        m_on = on;
}

void Waiting::takeInto(QWidget& window)
{
    // Nothing is applied when no give came since the last take, so the window keeps its own
    // tooltips.
    if (m_on)
        HelpTags::apply(window, m_tags(*m_on));
    // Reset so a later making does not apply the same state again.
    m_on.reset();
}

QString infoButtonTag(bool open)
{
    return open ? QStringLiteral("Hide additional Library information")
                : QStringLiteral("Show additional Library information");
}

QString thumbsButtonTag(bool thumbNailMode)
{
    return thumbNailMode ? QStringLiteral("Hide thumbnails") : QStringLiteral("Show thumbnails");
}

Tags mainWindow(bool on, bool infoOpen, bool thumbNailMode)
{
    // The option key's name is read each time the list is built.
    Tags tags{
        {QStringLiteral("LibraryList"), QStringLiteral("Library List")},
        {QStringLiteral("AddMB"), QStringLiteral("Add a new or existing Library to the Library List.  Hold down the "
                                                 "%1 key and click this button to create a new Library.")
                                      .arg(KeyState::optionKeyName())},
        {QStringLiteral("UpdateMB"), QStringLiteral("Refresh the Library List")},
        {QStringLiteral("InfoMB"), infoButtonTag(infoOpen)},
        {QStringLiteral("LockMB"), QStringLiteral("Lock/unlock password-protected Libraries")},
        {QStringLiteral("ThumbsMB"), thumbsButtonTag(thumbNailMode)},
        {QStringLiteral("thumbResizer"), QStringLiteral("Adjust thumbnail size")},
        {QStringLiteral("ModeButton(0)"), QStringLiteral("Show only the Library names in the Libary List")},
        {QStringLiteral("ModeButton(1)"),
         QStringLiteral("Include the actual Library folder names in the Library List")},
        {QStringLiteral("ModeButton(2)"), QStringLiteral("Include the actual Library folder names, and the Library "
                                                         "folders' volume (disk) names in the Library List")},
        {QStringLiteral("ModeButton(3)"),
         QStringLiteral("Include the full paths to the actual Library folders in the Library List")},
        {QStringLiteral("SelectMB"), QStringLiteral("Open the selected Library in iPhoto")},
        {QStringLiteral("SelectMBIcon"),
         QStringLiteral("The Launch button.  Launches iPhoto (or iMovie/iDVD/iWeb) with the selected Library.")},
    };
    // Index 11 is SelectMB, the twelfth entry, so TestButton lands right after ModeButton(3). It
    // is listed only when off, so tags on never touch its tooltip.
    if (!on)
        tags.insert(11, {QStringLiteral("TestButton"), QString()});
    // The state-dependent InfoMB and ThumbsMB texts are chosen even when off, then cleared here
    // with the rest.
    return clearedIfOff(tags, on);
}

Tags infoDrawer(bool on)
{
    return clearedIfOff({{QStringLiteral("InfoList"), QStringLiteral("Source List for the currently selected Library")},
                         {QStringLiteral("InfoST"),
                          QStringLiteral("Additional information for the item selected in the Source List")}},
                        on);
}

Tags searchWindow(bool on)
{
    return clearedIfOff(
        {{QStringLiteral("SearchListLB"), QStringLiteral("List of search locations")},
         {QStringLiteral("AddBB"), QStringLiteral("Click to add a search location to the list")},
         {QStringLiteral("DeleteBB"), QStringLiteral("Click to remove the selected search location from the list")},
         {QStringLiteral("AllPB"), QStringLiteral("Click to check all search locations in the list")},
         {QStringLiteral("NonePB"), QStringLiteral("Click to un-check all search locations in the list.")},
         {QStringLiteral("CancelPB"), QStringLiteral("Close the Library Search window without saving changes to the "
                                                     "list of search locations")},
         {QStringLiteral("ResultsLB"), QStringLiteral("List of search results")},
         {QStringLiteral("AddToLibBB"), QStringLiteral("Add the selected Library to the Library List")},
         {QStringLiteral("totalST"), QStringLiteral("Total number of Libraries found")}},
        on);
}

} // namespace HelpTags

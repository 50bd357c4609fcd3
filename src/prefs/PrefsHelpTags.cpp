/*
 * Holds the help-tag texts for the preferences controls in one list, each paired with its
 * control's object name; members of a control array carry their index in parentheses, as in
 * whichPrefsRB(0) to whichPrefsRB(5). Each entry is a name, its text and, for a caption with no
 * text of its own, the name of a check box whose entry is also in the list. keyTag builds the twin
 * texts of the Return and Enter check boxes so that they differ only in the key they name. The
 * list is built once, on the first call of table().
 */
#include "prefs/PrefsHelpTags.h"

#include "framework/KeyState.h"

namespace {

// The tag of the Return and Enter check boxes, around the key's name.
QString keyTag(const QString& key)
{
    // The key's name goes in straight double quotes and appears twice, once after "Checked:" and
    // once after "Not Checked:", so the Return text names "Return" in both paragraphs and the
    // Enter text names "Enter" in both.
    const QString quoted = QLatin1Char('"') + key + QLatin1Char('"');
    // The two paragraphs are split by "\r\r", the same break the other multi-paragraph texts in
    // the list use, and the double space after each colon matches theirs too.
    return QStringLiteral("Checked:  ") + quoted
         + QStringLiteral(" key launches iPhoto/iMovie/iDVD/iWeb with the selected Library\r\rNot Checked:  ") + quoted
         + QStringLiteral(" key allows for editing the Library name");
}

} // namespace

namespace PrefsHelpTags {

// Returns a reference to one list that lasts until the program ends, so callers may keep the
// reference; every call returns that same list.
const QList<Tag>& table()
{
    // A function-local static is built on the first call only, and C++ makes that first build
    // thread-safe. KeyState::commandKeyName() in the DefaultsPB text is therefore read once: %1
    // takes the key name as it was then, and later calls see the same text. The three entries with
    // {} as text (ResetDefaultST, AttemptST and newerCheckST) name, as their third member, the
    // check boxes ResetDefaultCB, AttemptMountAtStartupCB and newerCheckCB, each of which has its
    // own entry here. Every other entry leaves the third member empty.
    static const QList<Tag> tags = {
        {QStringLiteral("OKPB"), QStringLiteral("Accept Preferences as set"), {}},
        {QStringLiteral("whichPrefsRB(0)"), QStringLiteral("General Preferences"), {}},
        {QStringLiteral("whichPrefsRB(1)"), QStringLiteral("Startup Preferences"), {}},
        {QStringLiteral("whichPrefsRB(2)"), QStringLiteral("Launch Preferences"), {}},
        {QStringLiteral("whichPrefsRB(3)"), QStringLiteral("Dock Menu Preferences"), {}},
        {QStringLiteral("whichPrefsRB(4)"),
         QStringLiteral("Specify the iLife Applications that Shelvana will launch for you"),
         {}},
        {QStringLiteral("whichPrefsRB(5)"), QStringLiteral("Optionally enable Shelvana Menu"), {}},
        {QStringLiteral("CancelPB"), QStringLiteral("Reverts to previous Preferences"), {}},
        {QStringLiteral("DefaultsPB"),
         QStringLiteral("Sets all Preferences on this page to their defaults. Hold down the %1 key to set ALL "
                        "Preferences to their defaults")
             .arg(KeyState::commandKeyName()),
         {}},
        {QStringLiteral("HelpTagsCB"), QStringLiteral("Display/hide Help Tags"), {}},
        {QStringLiteral("ResetDefaultCB"),
         QStringLiteral(
             "Resets iPhoto and iMovie/iDVD/iWeb to use your original, default Library each time Shelvana is quit manually (by choosing 'Quit' from the 'Shelvana' menu)"),
         {}},
        {QStringLiteral("ResetDefaultST"), {}, QStringLiteral("ResetDefaultCB")},
        {QStringLiteral("saveIPhotoPrefsCB"), QStringLiteral("Save and use iPhoto's Preferences with each Library"), {}},
        {QStringLiteral("ReturnCB"), keyTag(QStringLiteral("Return")), {}},
        {QStringLiteral("EnterCB"), keyTag(QStringLiteral("Enter")), {}},
        {QStringLiteral("DClickSelectCB"),
         QStringLiteral(
             "Checked:  Double-clicking in the Library List launches iPhoto/iMovie/iDVD/iWeb with the selected Library\r\rNot Checked:  Double-clicking in the Library List allows for editing the Library name"),
         {}},
        {QStringLiteral("ConfirmDeleteCB"),
         QStringLiteral("Displays a warning/confirmation dialog before deleting a Library from the Library List"),
         {}},
        {QStringLiteral("StartUpRB(0)"),
         QStringLiteral("Launch Shelvana normally even if iPhoto is running at launch time"),
         {}},
        {QStringLiteral("StartUpRB(1)"),
         QStringLiteral("Display a warning dialog if iPhoto is already running when Shelvana is launched"),
         {}},
        {QStringLiteral("StartUpRB(2)"),
         QStringLiteral("Automatically quit iPhoto if it is already running when Shelvana is launched"),
         {}},
        {QStringLiteral("AttemptMountAtStartupCB"),
         QStringLiteral(
             "Attempt to mount all network drives in the Library List at startup, presenting authorization dialogs if necessary"),
         {}},
        {QStringLiteral("newerCheckCB"),
         QStringLiteral(
             "Check the Shelvana website to see if a newer version than this one is availalbe each time Shelvana is launched (active Internet connection required)?"),
         {}},
        {QStringLiteral("SelectRB(0)"),
         QStringLiteral("Do nothing if iPhoto is already running when the Launch button is pressed"),
         {}},
        {QStringLiteral("SelectRB(1)"),
         QStringLiteral(
             "Display a warning dialog if iPhoto/iMovie/iDVD/iWeb is already running when the Launch button is pressed"),
         {}},
        {QStringLiteral("SelectRB(2)"),
         QStringLiteral(
             "Automatically quit iPhoto/iMovie/iDVD/iWeb and immediately re-launch it to view the selected Library, if iPhoto/iMovie/iDVD/iWeb is already running when the Launch button is pressed"),
         {}},
        {QStringLiteral("StaticText6"),
         QStringLiteral(
             "Automatically quit iPhoto/iMovie/iDVD and immediately re-launch it to view the selected Library, if iPhoto/iMovie/iDVD/iWeb is already running when the Launch button is pressed"),
         {}},
        {QStringLiteral("DockMenuCB(0)"),
         QStringLiteral("Include the Libraries from the Library List in the Dock Menu"),
         {}},
        {QStringLiteral("DockMenuCB(1)"), QStringLiteral("Include Libraries on unmounted drives in the Dock Menu"), {}},
        {QStringLiteral("DockMenuCB(2)"), QStringLiteral("Include the Default Library in the Dock Menu"), {}},
        {QStringLiteral("DockMenuCB(3)"), QStringLiteral("Include iPhoto in the Dock Menu"), {}},
        {QStringLiteral("DockMenuCB(4)"), QStringLiteral("Include iMovie in the Dock Menu"), {}},
        {QStringLiteral("DockMenuCB(5)"),
         QStringLiteral("Include Quit option(s) for iPhoto/iMovie/iDVD/iWeb (when they are running) in the Dock Menu"),
         {}},
        {QStringLiteral("DockMenuCB(6)"), QStringLiteral("Include iDVD in the Dock Menu"), {}},
        {QStringLiteral("DockMenuCB(7)"), QStringLiteral("Include iWeb in the Dock Menu"), {}},
        {QStringLiteral("DockMenuCB(8)"), QStringLiteral("Include Aperture in the Dock Menu"), {}},
        {QStringLiteral("RightArrowMB"), QStringLiteral("Next Preferences Page"), {}},
        {QStringLiteral("LeftArrowMB"), QStringLiteral("Previous Preferences Page"), {}},
        {QStringLiteral("ColorFeedbackCB"),
         QStringLiteral(
             "Indicate iPhoto's/iMovie's/iDVD's/iWeb's status via the Launch button color.\r\u2022Red: No Library selected (cannot launch iPhoto/iMovie/iDVD/iWeb).\r\u2022Yellow: iPhoto/iMovie/iDVD/iWeb is already running (see Launch Preferences).\r\u2022Green: Ready to launch iPhoto/iMovie/iDVD/iWeb with selected Library"),
         {}},
        {QStringLiteral("onLaunchRB(0)"),
         QStringLiteral(
             "After launching iPhoto (or iMovie/iDVD/iWeb), Shelvana will take no further action but will stay at the ready"),
         {}},
        {QStringLiteral("onLaunchRB(1)"),
         QStringLiteral("After launching iPhoto (or iMovie/iDVD/iWeb), Shelvana will hide its main window"),
         {}},
        {QStringLiteral("onLaunchRB(2)"),
         QStringLiteral(
             "After launching iPhoto (or iMovie/iDVD/iWeb), Shelvana will minimize its main window to the Dock"),
         {}},
        {QStringLiteral("onLaunchRB(3)"),
         QStringLiteral("After launching iPhoto (or iMovie/iDVD/iWeb), Shelvana will quit"),
         {}},
        {QStringLiteral("ShvMModeCB"), QStringLiteral("Enable Shelvana Menu"), {}},
        {QStringLiteral("ShvMLoginCB"), QStringLiteral("Enable Shelvana Menu each time you log in"), {}},
        {QStringLiteral("AttemptST"), {}, QStringLiteral("AttemptMountAtStartupCB")},
        {QStringLiteral("newerCheckST"), {}, QStringLiteral("newerCheckCB")},
    };
    // Nothing in this file changes the list after it is built, so the reference stays valid and
    // its contents stay the same for the rest of the run.
    return tags;
}

} // namespace PrefsHelpTags

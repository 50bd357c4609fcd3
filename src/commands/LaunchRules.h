#pragma once

#include <QString>
#include <functional>

// The launch button's rules, shared by the button's look, the launch command, the
// menus and the context and tray menus: which application a launch goes to, and
// what the button shows. Command (Ctrl) never picks the application; it turns a
// launch into a registration and dims the icon.

enum class LaunchApp { iPhoto = 0, iMovie = 1, iDVD = 2, iWeb = 3, Aperture = 4 };

// The modifier keys in the Mac's terms (Command = Ctrl, Option = Alt, Control = Meta).
struct LaunchKeys {
    bool command = false;
    bool option = false;
    bool control = false;
    bool shift = false;

    static LaunchKeys now(); // as held at this moment (KeyState)
};

struct LaunchTarget {
    LaunchApp app = LaunchApp::iPhoto;
    bool named = true; // false: Shift with Option or Control, which launches nothing
};

// None iPhoto; Option iMovie; Control iDVD; Control and Option iWeb; Shift alone
// Aperture when it is found, else iPhoto; Shift with Option or Control: iPhoto, unnamed.
LaunchTarget targetFor(bool option, bool control, bool shift, bool apertureFound);

// Validates the stored Aperture location without asking, stores the answer back into
// apertureApp (nil when none is found) and answers whether Aperture exists.
bool apertureFound();

QString creatorCodeOf(LaunchApp app);   // the MainModule creator code of the application
QString applicationName(LaunchApp app); // "iPhoto", "iMovie", ...

// The flags a caller sets to launch in a chosen application (withOption, withControl, withShift).
struct TargetFlags {
    bool option = false;
    bool control = false;
    bool shift = false;
};
TargetFlags flagsFor(LaunchApp app);

// What the launch button's look depends on besides the keys.
struct LaunchConditions {
    bool activeWindow = false;
    bool rowSelected = false; // the selected row lies within the list
    bool found = false;       // cell 1 of the row is not "n/a"
    bool emptyFolder = false; // cell 2 of the row is "1"
    bool editMode = false;
    bool listDisabled = false; // the list shows its empty-list message
};

bool launchPossible(const LaunchConditions& c, const LaunchKeys& keys);

enum class GoFace { Green, Yellow, Red, Blue };

struct LaunchLook {
    GoFace face = GoFace::Blue;
    bool disabled = false;
    bool iphotoNowSet = false; // whether iphotoNow takes `iphotoNow` (else it keeps its value)
    bool iphotoNow = false;
    LaunchApp icon = LaunchApp::iPhoto;
    bool dimmed = false;
};

// The look of the launch button for these conditions and keys. `running` answers
// whether an application runs; `apertureFound` is asked only for Shift alone.
LaunchLook launchLook(const LaunchConditions& c, const LaunchKeys& keys, bool colorFeedback,
                      const std::function<bool(LaunchApp)>& running, const std::function<bool()>& apertureFound);

/*
 * Holds the launch rules: the modifier keys map to a target application, and each application maps
 * to its creator code, name and steering flags. launchPossible decides whether the button is
 * usable, and launchLook combines it with the running state and colour feedback to give the
 * button's face and icon. apertureFound revalidates and stores MainModule::apertureApp each time
 * it is called.
 */
#include "commands/LaunchRules.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "framework/KeyState.h"

LaunchKeys LaunchKeys::now()
{
    // One snapshot of the modifiers, so all four keys come from the same moment.
    const Qt::KeyboardModifiers held = KeyState::modifiers();
    return {KeyState::commandKey(held), KeyState::optionKey(held), KeyState::controlKey(held),
            KeyState::shiftKey(held)};
}

LaunchTarget targetFor(bool option, bool control, bool shift, bool apertureFound)
{
    // Shift is tested first, so Shift with Option and Control still yields iPhoto, unnamed.
    if (shift) {
        if (option || control)
            return {LaunchApp::iPhoto, false};
        return {apertureFound ? LaunchApp::Aperture : LaunchApp::iPhoto, true};
    }
    if (option && control)
        return {LaunchApp::iWeb, true};
    if (option)
        return {LaunchApp::iMovie, true};
    if (control)
        return {LaunchApp::iDVD, true};
    return {LaunchApp::iPhoto, true};
}

bool apertureFound()
{
    // The validated value replaces the stored one even when nothing is found.
    MainModule::apertureApp = App()->validateApp(MainModule::apertureApp, MainModule::apertureCreatorCode, false);
    return MainModule::apertureApp && MainModule::apertureApp.exists();
}

QString creatorCodeOf(LaunchApp app)
{
    switch (app) {
    case LaunchApp::iPhoto: return MainModule::iPhotoCreatorCode;
    case LaunchApp::iMovie: return MainModule::iMovieCreatorCode;
    case LaunchApp::iDVD: return MainModule::iDVDCreatorCode;
    case LaunchApp::iWeb: return MainModule::iWebCreatorCode;
    case LaunchApp::Aperture: return MainModule::apertureCreatorCode;
    }
    // Reached only for a value outside the enumerators, giving an empty code.
    return {};
}

QString applicationName(LaunchApp app)
{
    // Indexed by the enum's value, so this order must match iPhoto=0 to Aperture=4.
    static const char* const names[] = {"iPhoto", "iMovie", "iDVD", "iWeb", "Aperture"};
    return QString::fromLatin1(names[int(app)]);
}

TargetFlags flagsFor(LaunchApp app)
{
    switch (app) {
    case LaunchApp::iPhoto: return {};
    case LaunchApp::iMovie: return {true, false, false};
    case LaunchApp::iDVD: return {false, true, false};
    case LaunchApp::iWeb: return {true, true, false};
    // Shift alone goes to Aperture only if targetFor also gets apertureFound true, otherwise it
    // launches iPhoto.
    case LaunchApp::Aperture: return {false, false, true};
    }
    return {};
}

bool launchPossible(const LaunchConditions& c, const LaunchKeys& keys)
{
    if (!c.activeWindow || !c.rowSelected || !c.found || c.editMode || c.listDisabled)
        return false;
    // An empty folder allows only no keys or Shift, never Option or Control.
    return !c.emptyFolder || (!keys.option && !keys.control);
}

namespace {
// The application whose running state colours the button: only the single-key
// combinations name one, and Shift alone names Aperture whether it is found or not.
bool colourApp(const LaunchKeys& k, LaunchApp* app)
{
    // For example, Shift with Option gives held 2 and is not Option-Control, so no app is named.
    const int held = int(k.option) + int(k.control) + int(k.shift);
    if (held == 0)
        *app = LaunchApp::iPhoto;
    else if (k.option && k.control && !k.shift)
        *app = LaunchApp::iWeb;
    else if (held != 1)
        return false;
    else
        *app = k.option ? LaunchApp::iMovie : k.control ? LaunchApp::iDVD : LaunchApp::Aperture;
    return true;
}
} // namespace

LaunchLook launchLook(const LaunchConditions& c, const LaunchKeys& keys, bool colorFeedback,
                      const std::function<bool(LaunchApp)>& running, const std::function<bool()>& apertureFound)
{
    LaunchLook look;
    if (!colorFeedback) {
        look.face = GoFace::Blue;
    } else if (launchPossible(c, keys)) {
        look.iphotoNowSet = true;
        LaunchApp app;
        // With Command, or with no single named app, iphotoNow stays false and the face is Green,
        // yet iphotoNowSet is still true.
        if (!keys.command && colourApp(keys, &app))
            look.iphotoNow = running(app);
        look.face = look.iphotoNow ? GoFace::Yellow : GoFace::Green;
    } else {
        look.face = GoFace::Red;
        look.disabled = true;
    }
    const bool shiftAlone = keys.shift && !keys.option && !keys.control;
    // Short-circuiting means apertureFound runs only for Shift alone, for every face including Red
    // and Blue.
    look.icon = targetFor(keys.option, keys.control, keys.shift, shiftAlone && apertureFound()).app;
    look.dimmed = look.disabled || keys.command;
    return look;
}

// The target rule and the launch button's look.
#include "commands/LaunchRules.h"
#include "core/MainModulePrefs.h"

#include <gtest/gtest.h>

namespace {
// Fills the five creator-code globals with fixed values before launchLook is called; they are
// shared static state, so they stay set for any later test in the same process.
void useCreatorCodes()
{
    MainModule::iPhotoCreatorCode = QStringLiteral("iPho");
    MainModule::iMovieCreatorCode = QStringLiteral("spls");
    MainModule::iDVDCreatorCode = QStringLiteral("iDVD");
    MainModule::iWebCreatorCode = QStringLiteral("iweb");
    MainModule::apertureCreatorCode = QStringLiteral("fstp");
}
} // namespace

// Goes through all eight Option/Control/Shift combinations, each with and without Aperture found:
// Option gives iMovie, Control gives iDVD, both give iWeb, and Shift alone gives Aperture only
// when it is found. Shift with any other key falls back to iPhoto and is not named.
TEST(LaunchRules, TargetRuleOverEveryKeyCombination)
{
    using A = LaunchApp;
    // option, control, shift -> target without / with Aperture found, named
    const struct {
        bool option, control, shift;
        A withoutAperture, withAperture;
        // Expected named flag of the result with Aperture found; it is false for exactly the three
        // rows that hold Shift together with another key.
        bool named;
    } cases[] = {
        {false, false, false, A::iPhoto, A::iPhoto, true},  {true, false, false, A::iMovie, A::iMovie, true},
        {false, true, false, A::iDVD, A::iDVD, true},       {true, true, false, A::iWeb, A::iWeb, true},
        {false, false, true, A::iPhoto, A::Aperture, true}, {true, false, true, A::iPhoto, A::iPhoto, false},
        {false, true, true, A::iPhoto, A::iPhoto, false},   {true, true, true, A::iPhoto, A::iPhoto, false},
    };
    for (const auto& c : cases) {
        const LaunchTarget without = targetFor(c.option, c.control, c.shift, false);
        const LaunchTarget with = targetFor(c.option, c.control, c.shift, true);
        // The three booleans streamed after each check print as, say, "101", which shows the
        // failing row.
        EXPECT_EQ(without.app, c.withoutAperture) << c.option << c.control << c.shift;
        EXPECT_EQ(with.app, c.withAperture) << c.option << c.control << c.shift;
        EXPECT_EQ(with.named, c.named) << c.option << c.control << c.shift;
        if (c.named) { // the flags a caller sets for a target name that target again
            // The round trip is tried only with Aperture found. flagsFor(Aperture) has to yield
            // Shift alone, the one combination the table maps to Aperture, and Shift alone gives
            // iPhoto when Aperture is missing.
            EXPECT_EQ(
                targetFor(flagsFor(with.app).option, flagsFor(with.app).control, flagsFor(with.app).shift, true).app,
                with.app);
        }
    }
}

// Checks the face, disabled state, icon and dimming of the launch button for each mix of window
// conditions, held keys, feedback setting, running application and Aperture presence.
TEST(LaunchRules, LookOverConditionsFeedbackRunningAndKeys)
{
    // The creator codes are set first so that every case below runs against the same known codes.
    useCreatorCodes();
    // Baseline that every condition case starts from; a row built with the lambda below differs
    // from it in one named field only.
    const LaunchConditions launchable{true, true, true, false, false, false};
    // Copies the baseline, lets the passed lambda edit the copy, and returns it, so the const
    // baseline is never touched.
    auto with = [&](auto change) {
        LaunchConditions c = launchable;
        change(c);
        return c;
    };
    // Brace order is command, option, control, shift, as the variable names show; none holds no
    // key.
    const LaunchKeys none{}, command{true, false, false, false}, option{false, true, false, false},
        control{false, false, true, false}, shift{false, false, false, true}, shiftOption{false, true, false, true};
    using A = LaunchApp;
    const struct {
        const char* what;
        LaunchConditions conditions;
        LaunchKeys keys;
        bool feedback;
        A runningApp; // the one application that runs
        bool apertureFound;
        // Green means the target is idle and Yellow that it runs. Red goes with any unmet
        // condition. Blue appears in the two rows with feedback off.
        GoFace face;
        // Every Red row is also disabled and dimmed, while its icon still follows the held keys,
        // as the inactive-window row shows with iMovie under Option.
        bool disabled;
        A icon;
        bool dimmed;
    } cases[] = {
        {"launchable, iPhoto idle", launchable, none, true, A::iMovie, false, GoFace::Green, false, A::iPhoto, false},
        {"launchable, iPhoto runs", launchable, none, true, A::iPhoto, false, GoFace::Yellow, false, A::iPhoto, false},
        {"Command held while iPhoto runs", launchable, command, true, A::iPhoto, false, GoFace::Green, false, A::iPhoto,
         true},
        {"Option while iMovie runs", launchable, option, true, A::iMovie, false, GoFace::Yellow, false, A::iMovie,
         false},
        {"Control, iDVD idle", launchable, control, true, A::iPhoto, false, GoFace::Green, false, A::iDVD, false},
        {"Shift, no Aperture, Aperture runs", launchable, shift, true, A::Aperture, false, GoFace::Yellow, false,
         A::iPhoto, false},
        {"Shift with Aperture", launchable, shift, true, A::iPhoto, true, GoFace::Green, false, A::Aperture, false},
        {"Shift with Option", launchable, shiftOption, true, A::iPhoto, false, GoFace::Green, false, A::iPhoto, false},
        {"no row", with([](auto& c) { c.rowSelected = false; }), none, true, A::iMovie, false, GoFace::Red, true,
         A::iPhoto, true},
        {"inactive window", with([](auto& c) { c.activeWindow = false; }), option, true, A::iMovie, false, GoFace::Red,
         true, A::iMovie, true},
        {"rename under way", with([](auto& c) { c.editMode = true; }), none, true, A::iMovie, false, GoFace::Red, true,
         A::iPhoto, true},
        {"empty-list message", with([](auto& c) { c.listDisabled = true; }), none, true, A::iMovie, false, GoFace::Red,
         true, A::iPhoto, true},
        {"missing library", with([](auto& c) { c.found = false; }), none, true, A::iMovie, false, GoFace::Red, true,
         A::iPhoto, true},
        {"empty folder, no keys", with([](auto& c) { c.emptyFolder = true; }), none, true, A::iMovie, false,
         GoFace::Green, false, A::iPhoto, false},
        {"empty folder, Option", with([](auto& c) { c.emptyFolder = true; }), option, true, A::iMovie, false,
         GoFace::Red, true, A::iMovie, true},
        {"empty folder, Shift", with([](auto& c) { c.emptyFolder = true; }), shift, true, A::iMovie, false,
         GoFace::Green, false, A::iPhoto, false},
        {"no feedback, no row", with([](auto& c) { c.rowSelected = false; }), none, false, A::iPhoto, false,
         GoFace::Blue, false, A::iPhoto, false},
        {"no feedback, Command", launchable, command, false, A::iPhoto, false, GoFace::Blue, false, A::iPhoto, true},
    };
    for (const auto& c : cases) {
        // The running check answers true only for the row's single running application, and the
        // Aperture lookup returns the row's flag, so each row controls both without real
        // processes.
        const LaunchLook look = launchLook(
            c.conditions, c.keys, c.feedback, [&](LaunchApp app) { return app == c.runningApp; },
            [&] { return c.apertureFound; });
        EXPECT_EQ(look.face, c.face) << c.what;
        EXPECT_EQ(look.disabled, c.disabled) << c.what;
        EXPECT_EQ(look.icon, c.icon) << c.what;
        EXPECT_EQ(look.dimmed, c.dimmed) << c.what;
        // iphotoNowSet is expected exactly when feedback is on and the button is not disabled.
        EXPECT_EQ(look.iphotoNowSet, c.feedback && !c.disabled) << c.what;
    }
}

#pragma once

#include <QRect>
#include <QString>
#include <optional>

// Shelvana Menu's own user defaults, in the preference domain named by its bundle
// identifier. Each change is written at once.
namespace MenuDefaults {

constexpr int minimumThumbSize = 16;
constexpr int maximumThumbSize = 128;

QString domain();

// `thumbSize`, registered as "36": read as an integer (a text that is no number
// reads as 0), kept within minimumThumbSize … maximumThumbSize.
int thumbSize();
bool setThumbSize(int size); // written as decimal text

// `showThumbs`, registered as "NO": "YES" or a true boolean is on.
bool showThumbs();
bool setShowThumbs(bool on); // written as "YES" or "NO"

// The password window's saved frame ("NSWindow Frame passwordDialog", "x y w h");
// nullopt when none is saved or it cannot be read.
std::optional<QRect> passwordDialogFrame();
bool setPasswordDialogFrame(const QRect& frame);

} // namespace MenuDefaults

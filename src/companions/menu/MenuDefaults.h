#pragma once

#include <QRect>
#include <QString>
#include <optional>

// Shelvana Menu's own user defaults, in the preference domain named by its bundle
// identifier. Each change is written at once; a setter answers whether it is on
// disk, and when it is not, the stored value stays and error (when given) says why.
namespace MenuDefaults {

constexpr int minimumThumbSize = 16;
constexpr int maximumThumbSize = 128;

QString domain();
QString file(); // the domain's property list

// `thumbSize`, registered as "36": read as an integer (a text that is no number
// reads as 0), kept within minimumThumbSize … maximumThumbSize.
int thumbSize();
bool setThumbSize(int size, QString* error = nullptr); // written as decimal text

// `showThumbs`, registered as "NO": "YES" or a true boolean is on.
bool showThumbs();
bool setShowThumbs(bool on, QString* error = nullptr); // written as "YES" or "NO"

// The password window's saved frame ("NSWindow Frame passwordDialog", "x y w h");
// nullopt when none is saved or it cannot be read.
std::optional<QRect> passwordDialogFrame();
bool setPasswordDialogFrame(const QRect& frame, QString* error = nullptr);

} // namespace MenuDefaults

#pragma once

#include <QString>

class FolderItem;
class Picture;
class QFontMetrics;
class QWidget;

// Small text and system utilities of the global module.
namespace MainModule {

// Shortens text until it fits width pixels, dropping characters at the end
// ("... " marker, tail mode) or in the middle (" ... "); "" when nothing fits.
QString ellipsisString(const QString& text, int width, bool tailMode, const QFontMetrics& g);
QString CR(int count);                                 // count carriage returns
QString stringOfChars(const QString& text, int count); // text repeated count times
bool isInRange(int value, int low, int high);          // low <= value <= high
double dOSVersion();                                   // 10.6 on this platform
QWidget* frontWindow();                                // the frontmost visible window, or nil
// The poof cloud at screen point (x, y), size pixels square, with its sound.
void localPoof(int x, int y, int size, bool sound);
// Writes the picture as a JPEG file, whole or not at all; quality runs from 0 to
// 1023 (512 is normal). False when the file was not written.
bool saveAsJPEG(const Picture& picture, const FolderItem& file, int quality);

} // namespace MainModule

#pragma once

#include <QString>

class QFontMetrics;

// Small text and system utilities of the global module.
namespace MainModule {

// Shortens text until it fits width pixels, dropping characters at the end
// ("... " marker, tail mode) or in the middle (" ... "); "" when nothing fits.
QString ellipsisString(const QString& text, int width, bool tailMode, const QFontMetrics& g);
QString CR(int count);                                  // count carriage returns
QString stringOfChars(const QString& text, int count);  // text repeated count times
bool isInRange(int value, int low, int high);           // low <= value <= high
double dOSVersion();                                    // 10.6 on this platform

} // namespace MainModule

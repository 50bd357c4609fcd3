#pragma once

#include <QString>

// How a bundle shows in a file manager, which opens a bundle folder as any other
// folder: a desktop entry "<Name>.desktop" beside "<Name>.app" that starts the
// bundle's program with the files dropped on it, under the bundle's own icon.
namespace BundleEntry {

// "<folder>/<Name>.desktop" for "<folder>/<Name>.app" (or any other bundle name).
QString pathFor(const QString& bundle);

// Whether an entry can name this path: only valid UTF-8 without control characters
// (those with an escape aside) can stand in one. why says what keeps it out.
bool canName(const QString& path, QString* why = nullptr);
// Whether the bundle can have an entry at all: its path can be named, and so can the
// line that starts its program (why says what keeps it out).
bool canHaveEntry(const QString& bundle, QString* why = nullptr);

// Writes the bundle's entry whole, mode 0755, its icon the picture at icon; then
// asks the desktop (gio, when installed) to trust it, a request that only warns
// when it fails.
bool write(const QString& bundle, const QString& icon, QString* error = nullptr);

} // namespace BundleEntry

#pragma once

#include "framework/FileCalls.h"
#include "platform/BundleEntry.h"

#include <QString>

// A launcher's own bundle as the launcher sees it. Its Contents/Resources folder
// holds "Library" (the alias of its one library, with the password record the
// library had when the launcher was built), "thumbIcon.jpg" until the first run
// has made the icon from it, the icon file "ShvLauncher.icns" with its largest
// bitmap "ShvLauncher.png", and the pictures and sound the template was delivered
// with.
class LauncherBundle {
public:
    explicit LauncherBundle(const QString& bundlePath) : m_bundle(bundlePath) {}

    QString bundlePath() const { return m_bundle; }
    // The launcher's name: the bundle's name less ".app".
    QString name() const
    {
        const QString entry = FileCalls::nameOf(desktopEntry());
        return entry.left(entry.lastIndexOf(u'.'));
    }
    // The desktop entry beside the bundle, through which a file manager shows and
    // starts the launcher.
    QString desktopEntry() const { return BundleEntry::pathFor(m_bundle); }
    // The path of a named item in Contents/Resources.
    QString resource(const QString& name) const { return m_bundle + QStringLiteral("/Contents/Resources/") + name; }

    QString libraryAlias() const { return resource(QStringLiteral("Library")); }
    QString thumbIcon() const { return resource(QStringLiteral("thumbIcon.jpg")); }
    QString iconFile() const { return resource(QStringLiteral("ShvLauncher.icns")); }
    // The icon's largest bitmap, which the desktop entry names.
    QString iconPicture() const { return resource(QStringLiteral("ShvLauncher.png")); }

private:
    QString m_bundle;
};

#pragma once

#include <QString>

// A launcher's own bundle as the launcher sees it. Its Contents/Resources folder
// holds "Library" (the alias of its one library, with the password record the
// library had when the launcher was built), "thumbIcon.jpg" until the first run
// has made the icon from it, the icon file "ShvLauncher.icns", and the pictures
// and sound the template was delivered with.
class LauncherBundle {
public:
    explicit LauncherBundle(const QString& bundlePath) : m_bundle(bundlePath) {}

    QString bundlePath() const { return m_bundle; }
    // The path of a named item in Contents/Resources.
    QString resource(const QString& name) const { return m_bundle + QStringLiteral("/Contents/Resources/") + name; }

    QString libraryAlias() const { return resource(QStringLiteral("Library")); }
    QString thumbIcon() const { return resource(QStringLiteral("thumbIcon.jpg")); }
    QString iconFile() const { return resource(QStringLiteral("ShvLauncher.icns")); }

private:
    QString m_bundle;
};

#pragma once

#include <QString>
#include <QStringList>

// Application bundles: a folder "Name.app" holding Contents/PkgInfo ("APPL" and the
// creator code), Contents/Info.plist (CFBundleIdentifier, CFBundleExecutable,
// CFBundleShortVersionString), optionally Contents/version.plist, and the
// executable in Contents/MacOS. Paths are POSIX paths of bundle folders.
namespace Bundle {

// The creator code from Contents/PkgInfo; "" when it is missing or no application's.
QString creatorCode(const QString& bundle);
QString identifier(const QString& bundle);               // "" when unknown
QString shortVersion(const QString& bundle);             // from Info.plist; "" when unknown
QString buildVersion(const QString& bundle);             // CFBundleVersion of Info.plist; "" when unknown
QString versionPlistShortVersion(const QString& bundle); // from Contents/version.plist
QString executable(const QString& bundle);               // absolute path; "" when unknown
QString displayName(const QString& bundle);              // folder name without ".app"

// The bundle whose Contents/MacOS folder holds the file at this path, or "".
QString bundleOfExecutable(const QString& executablePath);

// The running program's own bundle ("" when it runs outside one). Tests may point it
// elsewhere; an empty path restores the real one.
QString ownBundle();
void setOwnBundle(const QString& bundle);

// The folders searched for applications, in order: the own bundle's
// Contents/Resources, the folder holding the own bundle, ~/Applications,
// /Applications. The own bundle itself is tried before them.
QStringList searchFolders();

// While one lives, the searches and the values read from Info.plist answer from what
// they read, or checked, since the first of them began: every answer of the look is
// equal to the one before, and each file is looked at once. Searches after it check
// what they kept again. Looks nest; the outermost ends the look.
class SameLook {
public:
    SameLook();
    ~SameLook();
    SameLook(const SameLook&) = delete;
    SameLook& operator=(const SameLook&) = delete;
};

// Finds an application by creator code (letter case ignored) or by bundle
// identifier. Each search folder is looked at with one level of subfolders; the
// first match wins. "" when none is found.
QString findByCreator(const QString& code);
QString findByIdentifier(const QString& identifier);

// Starts the bundle's executable with the documents as arguments. Without
// documents, an application that runs already is only brought to the front (when
// activate is set). Answers whether it was started or found running; when not,
// why holds the reason.
bool launch(const QString& bundle, const QStringList& documents = {}, bool activate = true, QString* why = nullptr);

}

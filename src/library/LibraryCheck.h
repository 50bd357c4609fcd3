#pragma once

#include <QString>
#include <functional>

// Whether a folder may join the library list, and the texts that explain a refusal.
namespace LibraryCheck {

// The items of a folder that count: visible ones whose name does not begin with
// "." (sidecars never count); aliases are not followed.
struct Contents {
    int files = 0;
    int folders = 0;
    bool isEmpty() const { return files == 0 && folders == 0; }
};
Contents countItems(const QString& folder);

enum class Verdict {
    NoFolder,    // refused without a word
    Ampersand,   // refused: "&" in the path
    EmptyFolder, // accepted after the empty-folder tip
    Library,     // accepted
    NotLibrary,  // refused: neither a library nor empty
};
// version answers the library's short version ("0" when it has none); it is asked
// only when the verdict depends on it.
Verdict judge(const QString& folder, const Contents& contents, const std::function<QString()>& version);

// The number a version text begins with (0 when none).
int versionNumber(const QString& versionText);

QString ampersandMessage(const Contents& contents, const QString& name, const QString& path);
QString emptyFolderMessage(const QString& name);
QString notLibraryMessage(const Contents& contents, const QString& name);
// A folder whose name cannot name a library entry (see LibraryEntries::isValidName).
QString unusableNameMessage(const QString& name);

// The web page the ampersand warning links to.
QString ampersandArticle();

} // namespace LibraryCheck

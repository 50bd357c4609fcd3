/*
 * Builds the texts of a library row: the entry name without its library extension and, per path
 * mode, the second line. A locked or missing library replaces that line with a dimmed notice,
 * whatever the mode.
 */
#include "mainwindow/LibraryRowText.h"

namespace {
constexpr int volumeMode = 2;
}

QString LibraryRowText::withoutLibraryExtension(const QString& text)
{
    static const QString extension = QStringLiteral(".photolibrary");
    // chopped drops exactly the extension's length, so the suffix's own letter case does not
    // matter.
    return text.endsWith(extension, Qt::CaseInsensitive) ? text.chopped(extension.size()) : text;
}

LibraryRowText::PathLine LibraryRowText::pathLine(int pathMode, bool locked, bool existing, const FolderNames& folder)
{
    if (locked)
        return {QStringLiteral("(Library Locked)"), true};
    if (!existing)
        return {QStringLiteral("Library Not Found."), true};
    switch (pathMode) {
    case 1: return {folder.name};
    case volumeMode: return {folder.volumeName + QStringLiteral(": ") + folder.displayName};
    case 3: return {folder.posixPath};
    default: return {};
    }
}

bool LibraryRowText::showsVolume(int pathMode)
{
    return pathMode == volumeMode;
}

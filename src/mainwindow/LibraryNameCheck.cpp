/*
 * Judges a proposed library entry name in two steps. First comes a form check, then a
 * case-insensitive clash test against the list folder's items that skips the entry's old name.
 * message() turns the verdict into the alert text.
 */
#include "mainwindow/LibraryNameCheck.h"

#include "framework/FolderItem.h"
#include "framework/Sidecar.h"

namespace {
// A file name holds at most 255 bytes; the longest name an entry brings along is
// the thumbnail's sidecar, "._TB_" + name + ".jpg".
constexpr int longestCompanionExtra = 9;
// 246 bytes, so the longest companion name still fits in 255.
constexpr int maxNameBytes = 255 - longestCompanionExtra;

bool isWellFormed(const QString& name)
{
    // Length is counted in UTF-8 bytes, not characters: 100 two-byte characters make 200 bytes and
    // pass, while 130 make 260 and fail.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || Sidecar::isSidecarName(name) || name.toUtf8().size() > maxNameBytes)
        return false;
    for (const QChar c : name)
        if (c == u'/' || c.category() == QChar::Other_Control)
            return false;
    return true;
}
} // namespace

LibraryNameCheck::Verdict LibraryNameCheck::check(const QString& name, const QString& oldName,
                                                  const FolderItem& listFolder)
{
    if (!isWellFormed(name) || listFolder.isNil())
        return Invalid;
    for (const FolderItem& item : listFolder.items()) {
        const QString taken = item.name();
        if (taken != oldName && taken.compare(name, Qt::CaseInsensitive) == 0)
            return Taken;
    }
    return Acceptable;
}

QString LibraryNameCheck::message(Verdict verdict)
{
    switch (verdict) {
    case Invalid:
        return QStringLiteral("Invalid Library Name.");
    case Taken:
        return QStringLiteral("Unique Name Required.");
    default:
        return {};
    }
}

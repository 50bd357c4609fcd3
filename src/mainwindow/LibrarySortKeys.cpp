/*
 * Builds a row's sort key for the name or date column from the entry name, the cell text and facts
 * about the library folder, and compares two keys. The constructor case-folds the text once, so
 * compare only compares folded strings. needsFolder and needsVolume tell the caller which facts to
 * fetch before building keys.
 */
#include "mainwindow/LibrarySortKeys.h"

namespace {
enum NameKind { EntryName = 0, FolderName = 1, VolumeEntryName = 2, VolumeFolderName = 3 };
enum DateKind { YearMonthDay = 0, MonthYearDay = 1 };

LibrarySortKey missingKey(const QString& cellText)
{
    return {true, cellText};
}

QString padded(int value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 10, QLatin1Char('0'));
}
} // namespace

LibrarySortKey::LibrarySortKey(bool missing, const QString& text) : missing(missing), text(text)
{
    // folded always has as many slots as the text has units. In a surrogate pair the high unit is
    // folded alone, and the low unit's slot holds the pair's folded code point.
    folded.resize(size_t(text.size()));
    char16_t last = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const bool pairEnds = QChar::isLowSurrogate(unit) && QChar::isHighSurrogate(last);
        folded[size_t(i)] = QChar::toCaseFolded(pairEnds ? QChar::surrogateToUcs4(last, unit) : char32_t(unit));
        last = unit;
    }
}

bool LibrarySortKeys::needsFolder(int column, int kind)
{
    if (column == 0)
        return kind == FolderName || kind == VolumeEntryName || kind == VolumeFolderName;
    return column == 1 && (kind == YearMonthDay || kind == MonthYearDay);
}

bool LibrarySortKeys::needsVolume(int column, int kind)
{
    return column == 0 && (kind == VolumeEntryName || kind == VolumeFolderName);
}

LibrarySortKey LibrarySortKeys::nameKey(int kind, const QString& entryName,
                                        const std::optional<LibraryFolderFacts>& folder)
{
    if (kind == EntryName)
        return {false, entryName};
    // Kinds outside 0 to 3 give every row an empty, non-missing key, so all rows compare equal.
    if (!needsFolder(0, kind))
        return {};
    if (!folder)
        return missingKey(entryName);
    switch (kind) {
    case FolderName: return {false, folder->name};
    case VolumeEntryName: return {false, folder->volumeName + entryName};
    default: return {false, folder->volumeName + folder->name};
    }
}

LibrarySortKey LibrarySortKeys::dateKey(int kind, const QString& cellText,
                                        const std::optional<LibraryFolderFacts>& folder)
{
    if (!needsFolder(1, kind))
        return {};
    if (!folder)
        return missingKey(cellText);
    const QDate d = folder->modified;
    const QString year = padded(d.year(), 4), month = padded(d.month(), 2), day = padded(d.day(), 2);
    // Zero-padded fields keep text order the same as numeric order. Kind 1 puts the month first,
    // then the year, then the day.
    return {false, kind == YearMonthDay ? year + month + day : month + year + day};
}

int LibrarySortKeys::compare(const LibrarySortKey& a, const LibrarySortKey& b, int direction)
{
    if (a.missing != b.missing)
        return (a.missing ? 1 : -1) * (direction < 0 ? -1 : 1);
    const int order = a.folded.compare(b.folded);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

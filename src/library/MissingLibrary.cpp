/*
 * Builds the explanation shown for a library-list entry whose library is gone, reads the entry's
 * last known location from its alias, and writes a new alias record into it. build() puts the
 * location straight before the advice paragraphs, so it relies on the location ending in a blank
 * line, as lastKnownLocation() gives it. It also records which case-blind match of "accidentally"
 * and "are" belongs to the advice, so a caller can still find those words when the name or path
 * contains them.
 */
#include "library/MissingLibrary.h"

#include "core/App.h"
#include "core/MainModuleUtilities.h"
#include "framework/ResourceFork.h"
#include "platform/AliasRecord.h"

using MainModule::CR;

namespace MissingLibrary {

namespace {

const QString relinkAdvice = QStringLiteral(
    "If you have moved the Library to another volume (drive), you can re-link it with the selected entry in the "
    "Library List.  To do so, click the 'Re-link' button below, and then choose the relocated Library in the ensuing "
    "dialog.");
const QString deleteAdvice = QStringLiteral(
    "If you have deliberately deleted the Library from your hard drive, then you can simply delete the selected entry "
    "in the Library List as well.  To to so, click the 'OK' button below to dismiss this dialog, then press the "
    "Delete key to delete the selected entry.");
const QString backupAdvice = QStringLiteral(
    "If you have accidentally deleted the Library and you have a backup copy (you are maintaining backup copies of "
    "your Libraries, aren't you?), you can restore the Library from your backup to the location of your choice, then "
    "re-link it with the selected entry in the Library List as described above, if necessary.");

// The number of the case-blind (overlapping) match of word that starts at position.
int occurrenceAt(const QString& text, const QString& word, qsizetype position)
{
    int count = 0;
    // Each search restarts one character after the last match, so overlapping matches count; the
    // loop stops at the first match past position, so the result is that match's ordinal, counting
    // from 1.
    for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0 && at <= position;
         at = text.indexOf(word, at + 1, Qt::CaseInsensitive))
        ++count;
    return count;
}

QString lineIfAny(const QString& label, const QString& value)
{
    return value.isEmpty() ? QString() : label + value + CR(1);
}

} // namespace

Message build(const QString& displayName, const QString& location)
{
    Message message;
    message.headline = QStringLiteral("The Library '") + displayName + QStringLiteral("' could not be found.");
    message.text = message.headline + CR(2) + QStringLiteral("Its last known location was:") + CR(2) + location
                 + relinkAdvice + CR(2) + deleteAdvice + CR(2) + backupAdvice;
    // backupAdvice is the last piece of the text, so it starts exactly this far from the end.
    const qsizetype backup = message.text.size() - backupAdvice.size();
    message.accidentallyOccurrence = occurrenceAt(message.text, QStringLiteral("accidentally"),
                                                  backup + backupAdvice.indexOf(QLatin1String("accidentally")));
    // The "+ 4" steps from "you " to "are". A display name such as "Care" puts one more match
    // before it and raises areOccurrence by one.
    message.areOccurrence = occurrenceAt(message.text, QStringLiteral("are"),
                                         backup + backupAdvice.indexOf(QLatin1String("you are ")) + 4);
    return message;
}

QString lastKnownLocation(const FolderItem& aliasFile)
{
    if (!aliasFile || !aliasFile.openResourceFork())
        return {};
    const FolderItem target = aliasFile.isAlias() ? App()->resolveAlias(aliasFile, false) : FolderItem();
    if (target)
        return target.posixPath() + CR(2);
    const auto info = [&aliasFile](int index) { return App()->aliasInfo(aliasFile, index); };
    // The server lines appear only when their values are non-empty; the volume and name lines
    // always appear.
    return lineIfAny(QStringLiteral("  AppleShare server zone: "), info(-3))
         + lineIfAny(QStringLiteral("  AppleShare server name: "), info(-2)) + QStringLiteral("  Volume (drive): ")
         + info(-1) + CR(1) + QStringLiteral("  Library Name: ") + info(0) + CR(2);
}

bool relink(const FolderItem& aliasFile, const FolderItem& folder)
{
    const auto record = AliasRecord::forTarget(folder.posixPath());
    // The fork is opened only when a record could be made; a missing record, a missing fork or a
    // failed addResource all give false.
    const auto fork = record ? aliasFile.openResourceFork() : nullptr;
    return fork && fork->addResource(record->encode(), QStringLiteral("alis"), 0, QString());
}

}

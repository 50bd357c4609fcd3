// The record of an entry change: any record that reads is written back to a record
// of the same change (of its own bytes when it is of the version written), and a
// change of any names reads back from its record to the same names and steps.
#include "FuzzInput.h"
#include "framework/FileName.h"
#include "library/EntryChange.h"

namespace {

bool namesAnItem(const QByteArray& name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/');
}

// The input as the names of a change: split at its first NUL into an old and a new
// name (a rename), or one name (a delete).
void checkChangeOfNames(const QByteArray& bytes)
{
    const qsizetype split = bytes.indexOf('\0');
    const QByteArray name = bytes.left(split < 0 ? bytes.size() : split);
    const QByteArray newName = split < 0 ? QByteArray() : bytes.mid(split + 1);
    if (!namesAnItem(name) || (split >= 0 && (!namesAnItem(newName) || newName.contains('\0'))))
        return;
    // Nothing is there: the steps note no identity.
    const QString folder = QStringLiteral("/nonexistent/SVList");
    const EntryChange change = split < 0
                                 ? EntryChange::deleting(folder, FileName::decode(name))
                                 : EntryChange::renaming(folder, FileName::decode(name), FileName::decode(newName));
    const std::optional<EntryChange> back = EntryChange::decode(change.encode());
    require(back && back->kind() == change.kind());
    require(FileName::encode(back->name()) == name && FileName::encode(back->newName()) == newName);
    require(back->steps() == change.steps());
}

// A record that reads is written in the version the program writes for that change
// (an older record with identities in the current one), which reads back to the same
// change and is written back to its own bytes; a record of that version is written
// back to the bytes it was read from.
void checkRecord(const QByteArray& bytes)
{
    const std::optional<EntryChange> change = EntryChange::decode(bytes);
    if (!change)
        return;
    const QByteArray written = change->encode();
    const std::optional<EntryChange> back = EntryChange::decode(written);
    require(back && back->kind() == change->kind() && back->name() == change->name());
    require(back->newName() == change->newName() && back->steps() == change->steps());
    require(back->encode() == written);
    const auto heading = [](const QByteArray& record) { return record.left(record.indexOf('\n')); };
    require(heading(written) != heading(bytes) || written == bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    checkRecord(bytes);
    checkChangeOfNames(bytes);
    return 0;
}

// The record of an entry change: any record that reads is written back to its own
// bytes, and a change of any names reads back from its record to the same names
// and steps.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    if (const std::optional<EntryChange> change = EntryChange::decode(bytes))
        require(change->encode() == bytes);
    checkChangeOfNames(bytes);
    return 0;
}

/*
 * Removes a selection from text, clamping start and length to the text first.
 */
#include "commands/EditText.h"

#include <QtGlobal>

QString withoutSelection(const QString& text, int start, int length)
{
    start = qBound(0, start, int(text.size()));
    length = qBound(0, length, int(text.size()) - start);
    return text.left(start) + text.mid(start + length);
}

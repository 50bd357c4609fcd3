#pragma once

#include <QString>

// The text of an edit field after its selection is removed: the first `start`
// characters, then those after the selection. The insertion point stays at `start`.
QString withoutSelection(const QString& text, int start, int length);

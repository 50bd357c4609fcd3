#pragma once

#include <QString>

// Names are matched as the user reads them, without regard to letter case, yet two
// items may differ by case alone ("Trip" and "trip"): a name stands for the item of
// exactly that name, and for one that differs from it only in case when no item has
// it exactly.
namespace NameMatch {

// The one of `count` names (the name of index i is nameAt(i)) that `name` stands
// for: the exact one, else the first that differs only in case; -1 for none.
template <class NameAt>
int indexOf(int count, const NameAt& nameAt, const QString& name)
{
    int caseOnly = -1;
    for (int i = 0; i < count; ++i) {
        const QString candidate = nameAt(i);
        if (candidate == name)
            return i;
        if (caseOnly < 0 && candidate.compare(name, Qt::CaseInsensitive) == 0)
            caseOnly = i;
    }
    return caseOnly;
}

} // namespace NameMatch

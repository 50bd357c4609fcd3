#include "companions/menu/LibraryOrder.h"

#include <QList>
#include <QStringView>

namespace LibraryOrder {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

qsizetype digitRunEnd(QStringView s, qsizetype from)
{
    while (from < s.size() && isDigit(s[from]))
        ++from;
    return from;
}

// Two runs of digits by value: leading zeros dropped, the longer run is larger,
// runs of one length compare digit by digit.
int compareNumbers(QStringView a, QStringView b)
{
    while (a.size() > 1 && a.front() == QLatin1Char('0'))
        a = a.mid(1);
    while (b.size() > 1 && b.front() == QLatin1Char('0'))
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// One name against another, ignoring case, digit runs by value; 0 when equal so.
int compareNames(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const qsizetype endA = digitRunEnd(a, i), endB = digitRunEnd(b, j);
            if (const int c = compareNumbers(a.sliced(i, endA - i), b.sliced(j, endB - j)))
                return c;
            i = endA;
            j = endB;
            continue;
        }
        const char32_t x = a[i].toCaseFolded().unicode(), y = b[j].toCaseFolded().unicode();
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    return (i < a.size()) - (j < b.size());
}

} // namespace

bool before(const QString& a, const QString& b)
{
    const QList<QStringView> left = QStringView(a).split(QLatin1Char('/'));
    const QList<QStringView> right = QStringView(b).split(QLatin1Char('/'));
    for (qsizetype k = 0; k < left.size() && k < right.size(); ++k) {
        int c = compareNames(left[k], right[k]);
        if (c == 0)
            c = left[k].compare(right[k]);
        if (c != 0)
            return c < 0;
    }
    return left.size() < right.size();
}

} // namespace LibraryOrder

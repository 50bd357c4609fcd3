/*
 * Sorts path lists with std::sort using LibraryOrder::before as the comparator, and checks the
 * resulting orders. Cases cover case folding, digit runs compared by value, a folder's entries
 * following it directly, and exact text as the last tie-break.
 */
#include "companions/menu/LibraryOrder.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Paths are taken by value, so the sort works on a copy.
QStringList sorted(QStringList paths)
{
    std::sort(paths.begin(), paths.end(), LibraryOrder::before);
    return paths;
}

} // namespace

// Digit runs compare by value at any length: "x 007" (7) precedes "x 8", and the 20-digit run
// precedes the 21-digit one.
TEST(LibraryOrder, SortsAsAFileManagerShowsNames)
{
    const struct {
        const char* what;
        QStringList given, expected;
    } cases[] = {
        {"case, numbers, folders",
         {"b", "A", "Trip 10", "Trip 2", "Trip 2009", "Trips/x"},
         {"A", "b", "Trip 2", "Trip 10", "Trip 2009", "Trips/x"}},
        {"a folder's entries right after it",
         {"Trips/b", "Trips 2", "Trips", "Trips/a/z", "Trips/a", "Trips/c"},
         {"Trips", "Trips/a", "Trips/a/z", "Trips/b", "Trips/c", "Trips 2"}},
        {"exact text breaks ties", {"trip", "Trip", "Trip 01", "Trip 1"}, {"Trip", "trip", "Trip 01", "Trip 1"}},
        {"leading zeros and long runs",
         {"x 100000000000000000001", "x 99999999999999999999", "x 007", "x 8"},
         {"x 007", "x 8", "x 99999999999999999999", "x 100000000000000000001"}},
        {"digits against letters and blanks", {"a1", "a b", "a", "ab"}, {"a", "a b", "a1", "ab"}},
        {"other letters fold case and follow ASCII", {"élan", "Zoo", "Élan 2"}, {"Zoo", "élan", "Élan 2"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sorted(c.given), c.expected) << c.what;
}

#pragma once

class ListBox3;

// The heading that shows the library list's sort, the list's heading index: the
// column whose heading carries the sort mark, drawn in that column's direction; -1
// for none. A sort of the list puts the mark on the sorted column.
namespace SortHeading {
int of(const ListBox3* list);
void show(ListBox3* list, int column);
}

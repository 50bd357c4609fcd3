/*
 * Reads and sets the sort mark on a ListBox3's header. Column -1 hides the mark; any other column
 * shows it, descending when ColumnSortDirection reports -1 and ascending otherwise.
 */
#include "mainwindow/SortHeading.h"

#include "mainwindow/ListBox3.h"

#include <QHeaderView>

int SortHeading::of(const ListBox3* list)
{
    const QHeaderView* heading = list->header();
    return heading->isSortIndicatorShown() ? heading->sortIndicatorSection() : -1;
}

void SortHeading::show(ListBox3* list, int column)
{
    QHeaderView* heading = list->header();
    heading->setSortIndicatorShown(column != -1);
    if (column != -1)
        heading->setSortIndicator(column,
                                  list->ColumnSortDirection(column) == -1 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

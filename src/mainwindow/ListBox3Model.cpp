// The name is kept as the design gives it.
#include "mainwindow/ListBox3Model.h"

#include "framework/RuntimeException.h"

int ListBox3Model::rowCount(const QModelIndex& parent) const
{
    // A valid parent would be a row asking for its children; the list is flat, so only the invalid
    // root index has rows.
    return parent.isValid() ? 0 : int(rows.size());
}

int ListBox3Model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant ListBox3Model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size() || index.column() >= columns)
        return {};
    // Display and edit roles both give the stored cell text; any other role gives an empty
    // QVariant.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return rows[index.row()].cells[index.column()];
    return {};
}

QVariant ListBox3Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns)
        return heading(section);
    return {};
}

void ListBox3Model::checkRow(int r) const
{
    // The message names the bad value and the count: asking for row 5 of a 3-row list throws "List
    // row 5 of 3".
    if (r < 0 || r >= rows.size())
        throw OutOfBoundsException(QStringLiteral("List row %1 of %2").arg(r).arg(rows.size()));
}

void ListBox3Model::checkColumn(int column) const
{
    if (column < 0 || column >= columns)
        throw OutOfBoundsException(QStringLiteral("List column %1 of %2").arg(column).arg(columns));
}

void ListBox3Model::fitRow(ListBoxRow& row) const
{
    // Pads a short row with empty cells or cuts a long one, so a 3-cell row in a 2-column model
    // keeps cells 0 and 1; tags of the cut columns go too, so no tag points past the last column.
    if (row.cells.size() != columns)
        row.cells.resize(columns);
    row.cellTags.removeIf([this](const std::pair<int, QVariant>& tag) { return tag.first >= columns; });
}

void ListBox3Model::setColumns(int count)
{
    if (count < 1)
        throw OutOfBoundsException(QStringLiteral("Column count %1").arg(count));
    // A reset, not column inserts or removals, because every row may change width at once.
    beginResetModel();
    columns = count;
    for (ListBoxRow& row : rows)
        fitRow(row);
    endResetModel();
}

QString ListBox3Model::heading(int column) const
{
    // Headings are kept only up to the highest column set, so a later column reads as an empty
    // string.
    return column < headings.size() ? headings[column] : QString();
}

void ListBox3Model::setHeading(int column, const QString& text)
{
    checkColumn(column);
    // Pads with empty headings, so column 3 can be named before columns 0 to 2.
    while (headings.size() <= column)
        headings.append(QString());
    headings[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

const ListBoxRow& ListBox3Model::row(int r) const
{
    checkRow(r);
    return rows[r];
}

void ListBox3Model::insertAt(int r, ListBoxRow row)
{
    // r may equal the row count, which inserts after the last row.
    if (r < 0 || r > rows.size())
        throw OutOfBoundsException(QStringLiteral("Insert at row %1 of %2").arg(r).arg(rows.size()));
    // The row is fitted before the view is told, so the view never sees a row of the wrong width.
    fitRow(row);
    beginInsertRows({}, r, r);
    rows.insert(r, std::move(row));
    endInsertRows();
}

void ListBox3Model::append(QVector<ListBoxRow> added)
{
    if (added.isEmpty())
        return;
    for (ListBoxRow& row : added)
        fitRow(row);
    // With 4 rows and 2 added, rows 4 to 5 are announced.
    beginInsertRows({}, int(rows.size()), int(rows.size() + added.size()) - 1);
    rows.append(std::move(added));
    endInsertRows();
}

void ListBox3Model::removeAt(int first, int count)
{
    if (count <= 0)
        return;
    // Both ends are checked before the view is told, so a range that runs past the end throws with
    // no row removed.
    checkRow(first);
    checkRow(first + count - 1);
    beginRemoveRows({}, first, first + count - 1);
    rows.remove(first, count);
    endRemoveRows();
}

void ListBox3Model::clear()
{
    beginResetModel();
    rows.clear();
    endResetModel();
}

void ListBox3Model::setCell(int r, int column, const QString& text)
{
    checkRow(r);
    checkColumn(column);
    rows[r].cells[column] = text;
    emit dataChanged(index(r, column), index(r, column));
}

QVariant ListBox3Model::cellTag(int r, int column) const
{
    checkRow(r);
    checkColumn(column);
    for (const auto& [tagged, tag] : rows[r].cellTags)
        if (tagged == column)
            return tag;
    return {};
}

void ListBox3Model::setCellTag(int r, int column, const QVariant& tag)
{
    checkRow(r);
    checkColumn(column);
    // An existing tag for the column is replaced in place rather than a second pair being added.
    for (auto& [tagged, kept] : rows[r].cellTags)
        if (tagged == column) {
            kept = tag;
            return;
        }
    rows[r].cellTags.append({column, tag});
}

void ListBox3Model::setRowTag(int r, const QVariant& tag)
{
    checkRow(r);
    rows[r].rowTag = tag;
}

void ListBox3Model::setPicture(int r, const QImage& picture)
{
    checkRow(r);
    rows[r].picture = picture;
    emit dataChanged(index(r, 0), index(r, 0));
}

void ListBox3Model::setExpandedFlag(int r, bool expanded)
{
    checkRow(r);
    rows[r].expanded = expanded;
    emit dataChanged(index(r, 0), index(r, 0));
}

void ListBox3Model::reorder(const QVector<int>& order)
{
    // order[i] is the old row that becomes row i, and each old row must appear once: order {2,0,1}
    // gives newRowOf {1,2,0}, so a persistent index on old row 0 moves to row 1.
    emit layoutAboutToBeChanged();
    QVector<ListBoxRow> sorted;
    sorted.reserve(order.size());
    for (int old : order)
        sorted.append(std::move(rows[old]));
    // Persistent indexes are read and remapped while rows still has its old size, before the
    // sorted rows replace it.
    const QModelIndexList before = persistentIndexList();
    QVector<int> newRowOf(rows.size());
    for (int i = 0; i < order.size(); ++i)
        newRowOf[order[i]] = i;
    QModelIndexList after;
    for (const QModelIndex& index : before)
        after.append(this->index(newRowOf[index.row()], index.column()));
    rows = std::move(sorted);
    // Between the two layout signals, views keep their selection and current cell on the same
    // rows.
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

Qt::ItemFlags ListBox3Model::flags(const QModelIndex& index) const
{
    // Every valid cell is editable; dragging is added only while setRowsDraggable has turned it
    // on.
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    return rowsDraggable ? flags | Qt::ItemIsDragEnabled : flags;
}

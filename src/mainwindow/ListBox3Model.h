// The name is kept as the design gives it.
#pragma once

#include <QAbstractTableModel>
#include <QImage>
#include <QVariant>
#include <QVector>
#include <utility>

// One row of a list box: its cell texts and tags, a row tag and picture, and its
// place in a hierarchical list (a folder row can be expanded; its children follow
// it with a greater depth).
struct ListBoxRow {
    QStringList cells;
    // The tags of the cells that have one, by column: a row tags few of its cells.
    QList<std::pair<int, QVariant>> cellTags;
    QVariant rowTag;
    QImage picture;
    bool folder = false;
    bool expanded = false;
    int depth = 0;
};

// The rows of a ListBox3, one model row per list row. Row and column arguments
// out of range raise OutOfBoundsException.
class ListBox3Model : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Every cell can take the in-place editor; the list opens it only through EditCell.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Whether the view may start a drag from a row.
    void setRowsDraggable(bool on) { rowsDraggable = on; }

    void setColumns(int count);
    QString heading(int column) const;
    void setHeading(int column, const QString& text);

    const ListBoxRow& row(int r) const;
    void insertAt(int r, ListBoxRow row);
    // Adds rows after the last one, announced to the view as one insertion.
    void append(QVector<ListBoxRow> added);
    void removeAt(int first, int count);
    void clear();
    void setCell(int r, int column, const QString& text);
    QVariant cellTag(int r, int column) const; // null for a cell without one
    void setCellTag(int r, int column, const QVariant& tag);
    void setRowTag(int r, const QVariant& tag);
    void setPicture(int r, const QImage& picture);
    void setExpandedFlag(int r, bool expanded);
    // Puts the rows in the order given by `order` (old row numbers).
    void reorder(const QVector<int>& order);

    void checkRow(int r) const;
    void checkColumn(int column) const;

private:
    void fitRow(ListBoxRow& row) const;

    int columns = 1;
    bool rowsDraggable = false;
    QStringList headings;
    QVector<ListBoxRow> rows;
};

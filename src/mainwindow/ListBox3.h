// The name is kept as the design gives it.
#pragma once

#include "framework/FolderItem.h"
#include "framework/Hold.h"
#include "mainwindow/ListBox3Model.h"

#include <QColor>
#include <QTreeView>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QMimeData;
class ListBox3Delegate;

// The program's list box: rows of text cells (with tags, row pictures and, when
// hierarchical, folder rows that expand), a heading, sorting and in-place editing.
// It passes its events on to the owning window through the members named after
// them (an unassigned event with a result answers false), raises Change only for
// a real change of the selected row, keeps hasFocus, and can show a centred
// message instead of its rows (setDisabledNow).
// Rows and columns out of range raise OutOfBoundsException.
class ListBox3 : public QTreeView {
public:
    explicit ListBox3(QWidget* parent = nullptr);

    // The heading's height in pixels, which the row positions take as given.
    static constexpr int headingHeight = 17;
    // The white the program's lists paint their rows on, whatever the desktop's palette:
    // the message row here, the drawer's tree and the panel round it.
    static constexpr QColor rowGround{255, 255, 255};

    // Fields, in declaration order. Owners hold disableChange round the selection
    // changes they make in code (Hold::Holder).
    Hold disableChange;
    bool hasFocus = false;
    int previousIndex = -1;
    bool disabledNow = false;
    int savedRowHeight = 0;
    int savedlistIndex = -1;
    bool savedFocus = false;
    QStringList disabledMessage{QString(), QString()};
    int disabledMessageSize = 18;
    bool disabledMessageBold = true;
    bool disabledMessageItalic = false;
    bool disabledMessageUnderline = false;
    QColor disabledMessageColor{194, 194, 194};
    QString disabledMessageFont;
    bool savedScrollBarVertical = true;

    // Events passed on to the owner.
    std::function<void(int row, int column)> CellAction;
    std::function<bool(QPainter& g, int row, int column)> CellBackgroundPaint;
    std::function<bool(int row, int column, int x, int y)> CellClick;
    std::function<void(int row, int column)> CellGotFocus;
    std::function<bool(int row, int column, const QString& key)> CellKeyDown;
    std::function<void(int row, int column)> CellTextChange;
    std::function<bool(QPainter& g, int row, int column, int x, int y)> CellTextPaint;
    std::function<void()> Change;
    std::function<void(int row)> CollapseRow;
    std::function<void()> DoubleClick;
    std::function<bool(QMimeData& drag, int row)> DragRow;
    std::function<void(const QList<FolderItem>& items)> DropObject;
    std::function<void(int row)> ExpandRow;
    std::function<void()> GotFocus;
    std::function<bool(int column)> HeaderPressed;
    std::function<bool(const QString& key)> KeyDown;
    std::function<void()> LostFocus;
    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseDrag;
    std::function<void()> MouseEnter;
    std::function<void()> MouseExit;
    std::function<void(int x, int y)> MouseMove;
    std::function<void(int x, int y)> MouseUp;
    std::function<void()> Open;
    std::function<bool(int column)> SortColumn;
    std::function<void(int row, int column)> CellLostFocus;
    // Straight from the list: true when the owner set `result` (-1, 0, 1, for
    // ascending order); false leaves the pair to the comparison of the cell texts.
    std::function<bool(int row1, int row2, int column, int& result)> CompareRows;
    // Straight from the list, once per sort and ahead of CompareRows: the owner's order
    // of two rows for that sort (-1, 0, 1 for ascending order), for an owner that works
    // out something per row once instead of at every comparison; none leaves the
    // rows to CompareRows. The rows do not change while the sort runs.
    using RowOrder = std::function<int(int row1, int row2)>;
    std::function<RowOrder(int column)> SortOrder;

    // Takes the start values and raises the owner's Open; the window calls it once
    // after setting the list's properties.
    void open();
    int RowY(int row) const;
    void doChange();
    void setDisabledNow(bool disable, bool disableControl, bool fireChange);

    // Rows.
    int ListCount() const;
    int ListIndex() const;
    void setListIndex(int row);
    bool Selected(int row) const;
    int SelCount() const;
    void AddRow(const QString& text);
    void AddRow(const QStringList& cells);
    // AddRow for each row in turn, in one insertion outside an expanding folder.
    void AddRows(const QList<QStringList>& rows);
    void AddFolder(const QString& text);
    void InsertRow(int row, const QString& text, int indent = 0);
    void InsertFolder(int row, const QString& text, int indent = 0);
    int LastIndex() const { return lastIndex; }
    void RemoveRow(int row);
    void DeleteAllRows();
    QString Cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    QVariant CellTag(int row, int column) const;
    void setCellTag(int row, int column, const QVariant& tag);
    QVariant RowTag(int row) const;
    void setRowTag(int row, const QVariant& tag);
    QImage RowPicture(int row) const;
    void setRowPicture(int row, const QImage& picture);

    // Hierarchy: expanding a folder row raises ExpandRow before the setter returns,
    // and rows added meanwhile become its children; collapsing removes them.
    bool Hierarchical() const { return hierarchical; }
    void setHierarchical(bool on);
    bool RowIsFolder(int row) const;
    int RowDepth(int row) const;
    bool Expanded(int row) const;
    void setExpanded(int row, bool expanded);

    // Columns and heading.
    int ColumnCount() const;
    void setColumnCount(int count);
    QString ColumnWidths() const;
    void setColumnWidths(const QString& widths);
    void setColumnResizable(int column, bool resizable);
    // The narrowest and widest a shown column gets, whether the user drags its edge
    // or its widths text asks for less or more.
    void setColumnWidthLimits(int column, int minimum, int maximum = QWIDGETSIZE_MAX);
    bool HasHeading() const;
    void setHasHeading(bool on);
    QString Heading(int column) const;
    void setHeading(int column, const QString& text);
    // Where the list draws a column's cell text; AlignDefault is left.
    enum Alignment { AlignDefault = 0, AlignLeft = 1, AlignCenter = 2, AlignRight = 3 };
    int ColumnAlignment(int column) const;
    void setColumnAlignment(int column, int alignment);

    // Sorting: the sorted column (-1 none) and each column's direction (1 up, -1 down, 0 none).
    int SortedColumn() const { return sortedColumn; }
    void setSortedColumn(int column);
    int ColumnSortDirection(int column) const;
    void setColumnSortDirection(int column, int direction);
    void Sort();

    // Scrolling and rows' height.
    int ScrollPosition() const;
    void setScrollPosition(int row);
    void scrollRowIntoView(int row); // as little as it takes; -1 leaves the list as it is
    bool ScrollBarVertical() const;
    void setScrollBarVertical(bool shown);
    int DefaultRowHeight() const { return rowHeight; }
    void setDefaultRowHeight(int height);

    void EditCell(int row, int column);
    // The editor open on a cell; nullptr when no cell is being edited.
    QWidget* cellEditor() const;
    bool EnableDrag = false;
    // Rows that the user drags within the list move to where they are dropped; the
    // owner opts in (flat lists only). Without it a drag over the rows selects.
    bool RowsReorderable() const { return reorderable; }
    void setRowsReorderable(bool on);
    // Moves a row, with its tags and picture, to stand before the row now at
    // `before` (ListCount() for the end); a selected row stays selected.
    void MoveRow(int row, int before);
    // What a drag of this row within this list carries.
    std::unique_ptr<QMimeData> rowDragData(int row) const;
    // Declares a dropped kind of item accepted (by its file-type name).
    void AcceptFileDrop(const QString& type);
    // Whether the press being handled asks for a context menu.
    bool IsContextualClick() const { return contextualClick; }
    // Where the menu of the latest contextual press opens, in global coordinates.
    // The Menu key and Shift+F10 press contextually on the selected row (on the
    // first row's place when none is), so that the owner's MouseDown opens the
    // menu a click there gives, at the row.
    QPoint ContextualMenuPosition() const { return contextualAt; }

    // Used by the delegate.
    void paintCell(QPainter& painter, const QRect& cell, int row, int column);
    // Numbers the list's paints, 0 outside one: what a cell's painter learns of its
    // row holds for the row's other cells in the same paint.
    quint64 paintNumber() const { return currentPaint; }
    std::pair<int, int> editedCell() const { return editing; }
    const ListBox3Model& rows() const { return model; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void takeDropsThroughParent();
    bool dragThroughParent(QEvent* event);
    struct Expansion {
        int parentDepth;
        int nextRow;
    };

    void baseChange();
    void afterRowsMoved(int oldSelected);
    void addRow(ListBoxRow row);
    void insertRow(int at, ListBoxRow row);
    void insertRowFromCode(int at, ListBoxRow row);
    void removeRows(int first, int count);
    void removeDescendants(int row);
    int descendantCount(int row) const;
    void layoutRows();
    void applyColumnWidths();
    void columnResized(int column, int width);
    void widthsChangedByUser();
    int limitedWidth(int column, int width) const;
    void pressHeading(int column);
    QPoint listPoint(const QPoint& viewportPoint) const;
    void pressContextually();
    bool toggleAt(const QPoint& viewportPoint);
    int indentOf(int row) const;
    int textOffset(int row, int column) const;
    void paintDefaultBackground(QPainter& g, const QRect& cell, int row) const;
    void paintDefaultText(QPainter& g, const QRect& area, int row, int column, int y) const;
    QString fittedCellText(const QFontMetrics& metrics, int row, int column, int areaWidth) const;
    int alignedTextX(const QFontMetrics& metrics, const QString& text, int column, int areaWidth) const;
    void paintDisclosure(QPainter& g, int row, int height) const;
    void paintDisabledRow(QPainter& painter, const QRect& firstCell) const;
    void paintDisabledMessage(QPainter& g, const QRect& cell) const;
    int compareRows(int row1, int row2, int column);
    std::optional<int> draggedRow(const QMimeData* data) const;
    int dropGapAt(const QPoint& viewportPoint) const;
    void setDropGap(int gap);
    void paintDropGap();
    void paintFocus();

    ListBox3Model model;
    ListBox3Delegate* delegate;
    int rowHeight = 18;
    int lastIndex = -1;
    int baseSelection = -1;
    bool hierarchical = false;
    QVector<Expansion> expansions;
    QString columnWidthsText;
    bool applyingWidths = false;
    bool userWidths = false;
    int sortedColumn = -1;
    QVector<int> sortDirections;
    QVector<int> columnAlignments;
    QVector<std::pair<int, int>> columnWidthLimits; // minimum, maximum
    QStringList acceptedDrops;
    bool contextualClick = false;
    QPoint contextualAt;
    bool reorderable = false;
    int dropGap = -1; // where a row being dragged within the list would go; -1 for none
    std::pair<int, int> editing{-1, -1};
    // From entering the disabled state until leaving it is done, selection changes
    // reach no one. Held apart from disableChange, which is the owners' own: an owner
    // that holds its flag round a refresh that empties the list gets it back as it
    // left it, not as it was when the list emptied.
    bool changesHeld = false;
    quint64 paints = 0;
    quint64 currentPaint = 0;
};

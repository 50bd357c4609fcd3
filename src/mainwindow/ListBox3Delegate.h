// The name is kept as the design gives it.
#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class ListBox3;

// Paints the cells of a ListBox3 through the list (which raises its owner's cell
// painting events) and provides the in-place cell editor.
class ListBox3Delegate : public QStyledItemDelegate {
public:
    explicit ListBox3Delegate(ListBox3* list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    ListBox3* list;
    QPointer<QObject> focusedEditor; // the editor whose edit has raised CellGotFocus
};

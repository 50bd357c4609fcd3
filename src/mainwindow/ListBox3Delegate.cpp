// The name is kept as the design gives it.
#include "mainwindow/ListBox3Delegate.h"

#include "mainwindow/ListBox3.h"
#include "mainwindow/MacKeys.h"

#include <QKeyEvent>
#include <QLineEdit>

ListBox3Delegate::ListBox3Delegate(ListBox3* owner) : QStyledItemDelegate(owner), list(owner) {}

void ListBox3Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    list->paintCell(*painter, option.rect, index.row(), index.column());
}

QSize ListBox3Delegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {1, list->DefaultRowHeight()};
}

QWidget* ListBox3Delegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->installEventFilter(const_cast<ListBox3Delegate*>(this));
    const int row = index.row();
    const int column = index.column();
    connect(editor, &QLineEdit::textEdited, list, [this, row, column] {
        if (list->CellTextChange)
            list->CellTextChange(row, column);
    });
    return editor;
}

void ListBox3Delegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    list->setCell(index.row(), index.column(), static_cast<QLineEdit*>(editor)->text());
}

// The editor's keys go to the owner first (CellKeyDown); true keeps them from the editor.
bool ListBox3Delegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && list->CellKeyDown) {
        const auto [row, column] = list->editedCell();
        if (row >= 0 && list->CellKeyDown(row, column, MacKeys::keyString(*static_cast<QKeyEvent*>(event))))
            return true;
    }
    if (event->type() == QEvent::FocusIn && list->CellGotFocus) {
        const auto [row, column] = list->editedCell();
        if (row >= 0)
            list->CellGotFocus(row, column);
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

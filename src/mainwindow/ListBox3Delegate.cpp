// The name is kept as the design gives it.
#include "mainwindow/ListBox3Delegate.h"

#include "mainwindow/ListBox3.h"
#include "mainwindow/MacKeys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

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
// CellGotFocus is raised once per edit, when its editor first has the focus: an edit
// stays open while its window is inactive, and its editor gets the focus back with
// the user's text when the window is active again. A window that closes ends it.
bool ListBox3Delegate::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && list->CellKeyDown) {
        const auto [row, column] = list->editedCell();
        if (row >= 0 && list->CellKeyDown(row, column, MacKeys::keyString(*static_cast<QKeyEvent*>(event))))
            return true;
    }
    if (event->type() == QEvent::FocusIn && object != focusedEditor) {
        const auto [row, column] = list->editedCell();
        focusedEditor = object;
        if (row >= 0 && list->CellGotFocus)
            list->CellGotFocus(row, column);
    }
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason
        && static_cast<QWidget*>(object)->isVisible())
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

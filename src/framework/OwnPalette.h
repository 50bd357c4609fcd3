#pragma once

#include <QColor>
#include <QList>
#include <QPalette>
#include <functional>
#include <utility>

class QWidget;

// A palette of a widget's own, made from the one it would inherit (its parent's, or the
// desktop's for a window): a panel's ground with text to match, a link's blue. It is made
// again whenever the desktop's palette or theme or the application's style changes while
// the program runs, and then only: a style sheet set on a widget changes none of these, and
// its colours stay (a widget coloured here takes no style sheet of its own). A desktop theme that changes its scheme live may also give every widget the new palette as
// its own (qt6ct does), which hides the palettes made here and stops the widgets in them
// from inheriting; such a palette is taken back, so that every window then draws as one
// made after the change.
namespace OwnPalette {

// Makes a widget's palette from the one it inherits.
using Recipe = std::function<QPalette(QPalette inherited)>;

// Gives widget the palette recipe makes, now and after each change; in place of any
// recipe given before.
void set(QWidget* widget, Recipe recipe);

// Gives widget these colours for their roles in every state, over what it inherits.
void setColours(QWidget* widget, const QList<std::pair<QPalette::ColorRole, QColor>>& colours);

// The recipe of widget's palette; one that keeps what it inherits when none was given.
Recipe of(const QWidget* widget);

} // namespace OwnPalette

#pragma once

#include <QWidget>

// A container laid out as designed at one size, whose children keep their distance
// to the edges they are anchored to (ControlPlacement::Anchor flags) at any other.
// Each child is placed from its designed rectangle against the area's current size,
// so any order of resizing and showing gives the same layout. A child that code has
// moved or resized since it was last placed keeps that change: the new rectangle
// becomes its designed one.
class AnchoredArea : public QWidget {
    Q_OBJECT
public:
    AnchoredArea(QSize designSize, QWidget* parent = nullptr);

    // Puts child, a child of this area, at its designed rectangle and keeps it there.
    void place(QWidget* child, const QRect& designRect, int anchors);
    // Places every child, and the children of nested areas, for the current size
    // now; a hidden area gets no resize events until it is shown.
    void relayout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow(QWidget* child);

    QSize m_designSize;
};

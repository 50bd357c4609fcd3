/*
 * Places each child from its designed rectangle and anchors, kept as properties on the child,
 * against the area's current size through ControlPlacement::follow; place stores these and places
 * at once, resizeEvent and relayout place every direct child again, nested areas included.
 */
#include "framework/AnchoredArea.h"

#include "framework/ControlPlacement.h"
#include "framework/RuntimeException.h"

#include <QVariant>

namespace {
const char* const designRectKey = "designRect";
const char* const anchorsKey = "anchors";
const char* const placedRectKey = "placedRect"; // where follow() last put the child
const char* const placedInKey = "placedIn";     // the area's size at that moment
}

AnchoredArea::AnchoredArea(QSize designSize, QWidget* parent) : QWidget(parent), m_designSize(designSize)
{
    resize(designSize);
}

void AnchoredArea::place(QWidget* child, const QRect& designRect, int anchors)
{
    if (!child || child->parentWidget() != this)
        throw InvalidParentException("AnchoredArea.place: not a child of this area");
    child->setProperty(designRectKey, designRect);
    child->setProperty(anchorsKey, anchors);
    // Cleared so that follow does not take the child's present geometry for a move made by code.
    child->setProperty(placedRectKey, QVariant());
    follow(child);
}

void AnchoredArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void AnchoredArea::relayout()
{
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        follow(child);
        if (auto* nested = qobject_cast<AnchoredArea*>(child))
            nested->relayout();
    }
}

void AnchoredArea::follow(QWidget* child)
{
    const QVariant designRect = child->property(designRectKey);
    // A child never given to place keeps its geometry.
    if (!designRect.isValid())
        return;
    const int anchors = child->property(anchorsKey).toInt();
    const QVariant placed = child->property(placedRectKey);
    // Moved by code since last placed: the new geometry is mapped back from the size it was placed
    // in to the design size and becomes the design.
    if (placed.isValid() && placed.toRect() != child->geometry())
        child->setProperty(designRectKey,
                           ControlPlacement::follow(child->geometry(), anchors, child->property(placedInKey).toSize(),
                                                    m_designSize));
    const QRect rect = ControlPlacement::follow(child->property(designRectKey).toRect(), anchors, m_designSize, size());
    child->setGeometry(rect);
    child->setProperty(placedRectKey, rect);
    child->setProperty(placedInKey, size());
}

#include "framework/AnchoredArea.h"

#include "framework/ControlPlacement.h"
#include "framework/RuntimeException.h"

#include <QVariant>

namespace {
const char* const kDesignRect = "designRect";
const char* const kAnchors = "anchors";
const char* const kPlacedRect = "placedRect";   // where follow() last put the child
const char* const kPlacedIn = "placedIn";       // the area's size at that moment
}

AnchoredArea::AnchoredArea(QSize designSize, QWidget* parent) : QWidget(parent), m_designSize(designSize)
{
    resize(designSize);
}

void AnchoredArea::place(QWidget* child, const QRect& designRect, int anchors)
{
    if (!child || child->parentWidget() != this)
        throw InvalidParentException("AnchoredArea.place: not a child of this area");
    child->setProperty(kDesignRect, designRect);
    child->setProperty(kAnchors, anchors);
    child->setProperty(kPlacedRect, QVariant());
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
    const QVariant designRect = child->property(kDesignRect);
    if (!designRect.isValid())
        return;
    const int anchors = child->property(kAnchors).toInt();
    const QVariant placed = child->property(kPlacedRect);
    if (placed.isValid() && placed.toRect() != child->geometry())
        child->setProperty(kDesignRect, ControlPlacement::follow(child->geometry(), anchors,
                                                                 child->property(kPlacedIn).toSize(),
                                                                 m_designSize));
    const QRect rect = ControlPlacement::follow(child->property(kDesignRect).toRect(), anchors, m_designSize,
                                                size());
    child->setGeometry(rect);
    child->setProperty(kPlacedRect, rect);
    child->setProperty(kPlacedIn, size());
}

#include "framework/AnchoredArea.h"

#include "framework/RuntimeException.h"
#include "framework/ControlPlacement.h"

#include <QVariant>

namespace {
const char* const kDesignRect = "designRect";
const char* const kAnchors = "anchors";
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

void AnchoredArea::follow(QWidget* child) const
{
    const QVariant designRect = child->property(kDesignRect);
    if (designRect.isValid())
        child->setGeometry(ControlPlacement::follow(designRect.toRect(), child->property(kAnchors).toInt(),
                                                    m_designSize, size()));
}

#include "framework/ControlShape.h"

#include "framework/GroundColour.h"

#include <QMarginsF>
#include <QPalette>
#include <QProxyStyle>
#include <QStyle>

#include <cstring>

namespace {

using Part = ControlShape::Part;

// A style the program knows the shapes of, under the proxies laid over it. Told by its class,
// which is read without making a string at each part drawn.
bool isFusion(const QStyle* style)
{
    while (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    return style && std::strcmp(style->metaObject()->className(), "QFusionStyle") == 0;
}

struct Known {
    QMarginsF inset; // from the rect the style is given; half a pixel out where its line lies on the rect's side
    qreal radius;
};

Known fusionShape(Part part)
{
    switch (part) {
    case Part::Field:
    case Part::Button:
    case Part::PopUp:
    case Part::CurrentTab: return {{}, 2};
    case Part::SpinBox: return {{0, 1, 0, 1}, 2};
    case Part::Tab: return {{0, 2, 0, 0}, 2};
    case Part::Page: return {{-0.5, -0.5, 0.5, 1}, 0};
    case Part::Box: return {{}, 1};
    case Part::Groove: return {{1, 1, 1, 1}, 1};
    case Part::Handle: return {{1, 1, 1, 1}, 2};
    case Part::Frame:
    case Part::Radio:
    case Part::Highlighted: break;
    }
    return {{}, 0};
}

// How far a style shades the fill just inside a control's edge, as QColor::lighter takes it.
constexpr int shading = 130;

QColor fillOf(Part part, const QPalette& palette)
{
    switch (part) {
    case Part::Field:
    case Part::SpinBox:
    case Part::Frame:
    case Part::Box:
    case Part::Radio: return palette.color(QPalette::Base);
    case Part::Button:
    case Part::PopUp:
    case Part::Handle: return palette.color(QPalette::Button);
    case Part::Highlighted: return palette.color(QPalette::Highlight);
    case Part::Page:
    case Part::Tab:
    case Part::CurrentTab:
    case Part::Groove: break;
    }
    return palette.color(QPalette::Window);
}

ControlEdge::Sides sidesOf(Part part)
{
    return part == Part::Tab || part == Part::CurrentTab ? ControlEdge::Sides::OpenBelow : ControlEdge::Sides::Around;
}

} // namespace

bool ControlShape::drawsAlike(const QStyle* desktop)
{
    return isFusion(desktop);
}

ControlEdge::Shape ControlShape::of(const QStyle* desktop, Part part, const QRect& rect)
{
    ControlEdge::Shape shape{QRectF(rect), 0, part == Part::Radio, sidesOf(part)};
    if (isFusion(desktop)) {
        const Known known = fusionShape(part);
        shape.rect = shape.rect.marginsRemoved(known.inset);
        shape.radius = known.radius;
    }
    return shape;
}

QColor ControlShape::edgeColour(Part part, const QPalette& palette)
{
    if (part == Part::Highlighted)
        return palette.color(QPalette::Highlight);
    return GroundColour::darker(palette.color(QPalette::Window), 140);
}

QList<QColor> ControlShape::insideColours(Part part, const QPalette& palette)
{
    const QColor fill = fillOf(part, palette);
    return {GroundColour::lighter(fill, shading), GroundColour::darker(fill, shading)};
}

#pragma once

#include "framework/ControlShape.h"

#include <QColor>
#include <QList>
#include <QProxyStyle>
#include <QRect>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QStyleOptionButton;
class QStyleOptionHeader;
class QStyleOptionSlider;
class QStyleOptionToolButton;

// The desktop's style, with these changes: a menu taller than its screen scrolls
// (rather than growing columns as wide as the screen); the menu bar's overflow arrows
// are read only once one is shown: every menu bar asks for them when made, and Qt
// reads them by guessing their format, which loads every image plugin there is; a
// button with a key letter (KeyboardAccess) shows that letter underlined; a pop-up's
// value too wide for it ends in an ellipsis where it is cut; a menu item with a key
// keeps an em of its font more between its text and the key (the desktop's style keeps
// some pixels only, however large the font).
//
// Every control a user acts on (a field, a box, a push or tool button, a pop-up, a spin box, a
// slider, a tab and its page, a list and its selected row, a menu's highlighted item) stands out
// from the ground around it on any palette: the style draws its edge itself, over what the
// desktop's style draws, whatever part that style draws the control with, on the shape that
// style gives it (ControlShape), in the desktop's
// colour made darker or lighter where it would not be seen there (ControlEdge); a selected
// row is told from the others as every list tells it (SelectedRow).
//
// The keyboard focus is seen all round every control that takes it: a band two device
// pixels deep is drawn on its edge in a shade of the highlight colour that stands apart
// from what it shows without the focus, and from the ground where a colour can do both
// (ControlEdge), whole on every side: a list's or a text area's frame is as deep as the band,
// so that its rows, heading or text leave it whole; a button, a box's or a radio button's
// caption, a slider and a list's current row have a dashed ring in that shade as well, darker
// or lighter where it would not be seen on what it is drawn over (FocusFrame). It is never
// taken for the default button's look: the default button is filled with a tint of the
// highlight colour inside a thick border of it, the border made
// darker or lighter as the ring is, so that the default can be told from the other buttons
// on any palette. A push button that cannot
// be pressed is greyed, frame and caption; so is a text field that cannot be used, and a
// caption drawn as disabled (a field's label) that its palette would draw in its enabled
// colour (a window that sets one colour for every state). A menu bar that holds the
// keyboard with no menu open (after Escape closed one) rings the title that Down or
// Return would open.
class AppStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    // What the desktop's style draws a part from beyond its option's state and palette and its
    // size, where all of it is known: the part is then drawn from a kept picture of its look.
    using Alike = std::array<qint64, 6>;
    // A part of a control whose edge the style draws, and what the desktop's style draws it with.
    struct Lifted {
        ControlShape::Part part;
        QRect rect;
        const QStyleOption& option;
        const QWidget* widget;
        QList<QColor> within = {}; // what lies just inside its edge, where known better than from the palette
        std::optional<Alike> alike = {};
        bool drawnWithinRect = false; // its drawing lies within rect, not anywhere on the control
        // What is drawn over the edge within the control (a button's caption), and the words it
        // draws, which its look names.
        std::function<void(QPainter*)> over = {};
        QString words = {};
    };
    using Draw = std::function<void(const QStyleOption*, QPainter*)>;
    void drawPushButton(const QStyleOptionButton& button, QPainter* painter, const QWidget* widget) const;
    void drawButtonFace(const QStyleOptionButton& button, QPainter* painter, const QWidget* widget) const;
    void drawHeaderLabel(const QStyleOptionHeader& header, QPainter* painter, const QWidget* widget) const;
    void drawSlider(const QStyleOptionSlider& slider, QPainter& painter, const QWidget* widget,
                    const Draw& drawn) const;
    void drawToolButton(const QStyleOptionToolButton& button, QPainter& painter, const QWidget* widget,
                        const Draw& drawn) const;
    struct Face {
        QList<QColor> withinEdge, underRing;
    };
    const Face& faceOf(const QStyleOptionButton& button, const QWidget* widget) const;
    bool edgeToBeSeen(const QStyleOption& option) const;
    void drawLifted(QPainter& painter, const Lifted& lifted, const QList<QColor>& grounds, const Draw& draw) const;

    mutable bool m_cutsToFit = false; // while a pop-up's value is drawn
    mutable bool m_edgeDrawn = false; // while a control is drawn for its edge to be seen
    mutable bool m_dimmed = false;    // while a control that cannot be used is drawn, to be dimmed whole
};

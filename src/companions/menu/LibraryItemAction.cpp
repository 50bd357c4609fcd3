/*
 * Builds one status-menu action per library item. The title is shortened to the main list's name
 * width, and the whole title becomes the tooltip when it was cut. With drawnRows on, each menu
 * gets a LibraryRow widget. It paints the style's menu highlight, then the thumbnail, the title
 * with its trailing gap, and the small pictures, and it closes every enclosing menu before
 * triggering the action. With drawnRows off, the action's text and its composed icon carry the
 * same content.
 */
#include "companions/menu/LibraryItemAction.h"

#include "companions/menu/LibraryMenu.h"
#include "companions/menu/MenuPictures.h"
#include "mainwindow/LibraryRowGeometry.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionMenuItem>

namespace {

constexpr int margin = 6;
// Both margin and leftInset are in device-independent pixels. sizeHint and paintEvent must use the
// same values, or the drawn content will overrun the row.
constexpr int leftInset = 28; // where the menu's own items begin their text

// One row of a menu: highlighted while the menu has it active; a click or Return
// triggers the action and closes the menus, as a plain item does.
class LibraryRow : public QWidget {
public:
    LibraryRow(LibraryItemAction* action, QWidget* parent) : QWidget(parent), m_action(action)
    {
        setToolTip(action->wholeTitle());
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics fm(m_action->titleFont());
        // Width is the inset, the title's advance (which includes its gap) and a margin on each
        // side. A thumbnail adds its width plus one margin, and each picture adds its own width.
        int width = leftInset + fm.horizontalAdvance(m_action->shownTitle()) + 2 * margin;
        int height = fm.height();
        if (!m_action->thumbnail().isNull()) {
            width += MenuPictures::shownSize(m_action->thumbnail()).width() + margin;
            height = std::max(height, MenuPictures::shownSize(m_action->thumbnail()).height());
        }
        for (const QImage& picture : m_action->pictures()) {
            width += MenuPictures::shownSize(picture).width();
            height = std::max(height, MenuPictures::shownSize(picture).height());
        }
        // Height is the tallest of the font and the pictures, plus 4. For example, a 17 px font
        // with a 32 px thumbnail gives 36.
        return {width, height + 4};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        auto* menu = qobject_cast<QMenu*>(parentWidget());
        // The row is highlighted either under the mouse or when the keyboard makes it the menu's
        // active action, but never while it is disabled.
        const bool active = m_action->isEnabled() && (underMouse() || (menu && menu->activeAction() == m_action));
        QStyleOptionMenuItem option;
        option.initFrom(this);
        option.rect = rect();
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.state = QStyle::State_None;
        if (m_action->isEnabled())
            option.state |= QStyle::State_Enabled;
        if (active)
            option.state |= QStyle::State_Selected;
        option.palette = palette();
        // The option has no text, so the style paints only the background and the selection.
        // Everything else is painted by hand below.
        style()->drawControl(QStyle::CE_MenuItem, &option, &p, this); // the highlight, without text

        int x = leftInset;
        const QImage& thumbnail = m_action->thumbnail();
        if (!thumbnail.isNull()) {
            // Pictures are centred vertically. For example, a 32 px thumbnail in a 36 px row is
            // drawn at y 2.
            p.drawImage(x, (height() - MenuPictures::shownSize(thumbnail).height()) / 2, thumbnail);
            x += MenuPictures::shownSize(thumbnail).width() + margin;
        }
        p.setFont(m_action->titleFont());
        const QPalette::ColorGroup group = m_action->isEnabled() ? QPalette::Active : QPalette::Disabled;
        // A disabled row takes the Disabled colour group. A highlighted row switches to
        // HighlightedText so the title stays readable on the selection.
        p.setPen(palette().color(group, active ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetrics fm(m_action->titleFont());
        const QString text = m_action->shownTitle();
        p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        // The pictures begin right after the title's advance. The gap at the end of shownTitle is
        // what separates them from the words.
        x += fm.horizontalAdvance(text);
        for (const QImage& picture : m_action->pictures()) {
            p.drawImage(x, (height() - MenuPictures::shownSize(picture).height()) / 2, picture);
            x += MenuPictures::shownSize(picture).width();
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // A release outside the row, after a press that was dragged off it, does nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            activate();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            activate();
        else
            QWidget::keyPressEvent(event);
    }

    // Entering or leaving repaints the row, because the highlight depends on underMouse().
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    void activate()
    {
        // A disabled row ignores both clicks and keys.
        if (!m_action->isEnabled())
            return;
        // Close the whole menu first, as a chosen item does, then act.
        for (QWidget* w = parentWidget(); auto* menu = qobject_cast<QMenu*>(w); w = w->parentWidget())
            menu->hide();
        m_action->trigger();
    }

    LibraryItemAction* m_action;
};

// A title no wider than the main list gives a name, shortened in its middle.
QString shortened(const QString& title, const QFont& font)
{
    // A title that already fits is returned unchanged. A longer one loses its middle to "…".
    return QFontMetrics(font).elidedText(title, Qt::ElideMiddle, LibraryRowGeometry::defaultNameWidth);
}

} // namespace

LibraryItemAction::LibraryItemAction(const LibraryMenu::Item& item, const QFont& font, const QImage& thumbnail,
                                     const QList<QImage>& pictures, bool drawnRows, QObject* parent)
    : QWidgetAction(parent), m_font(font), m_drawnRows(drawnRows), m_thumbnail(thumbnail), m_pictures(pictures)
{
    // Only the title is shortened. shownTitle then adds the gap when the item has pictures, so the
    // drawn row and text() share the shortened title.
    LibraryMenu::Item shown = item;
    shown.title = shortened(item.title, font);
    m_shownTitle = LibraryMenu::shownTitle(shown);
    // wholeTitle stays empty unless shortening actually changed the title, so the tooltip appears
    // only on cut titles.
    if (shown.title != item.title)
        m_wholeTitle = item.title;
    // Each '&' is doubled so that menus show it literally instead of treating it as a shortcut
    // marker.
    setText(QString(shown.title).replace(QLatin1Char('&'), QLatin1String("&&")));
    setToolTip(m_wholeTitle);
    setFont(font);
    // The composed icon is used only where the menu shows text and icon. A null result leaves the
    // action without an icon.
    const QImage icon = MenuPictures::composed(thumbnail, pictures);
    if (!icon.isNull())
        setIcon(QPixmap::fromImage(icon));
}

QWidget* LibraryItemAction::createWidget(QWidget* parent)
{
    // Returning no widget makes menus show the action's text and icon instead of a drawn row.
    return m_drawnRows ? new LibraryRow(this, parent) : nullptr;
}

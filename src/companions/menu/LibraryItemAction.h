#pragma once

#include "companions/menu/LibraryMenu.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QWidgetAction>

// A library item of the status menu drawn as the menu shows it: the thumbnail,
// the title in its font, then after a gap of four blanks the small pictures
// (padlock, markers). Each menu that shows the action gets a row of its own. A
// title wider than the main list gives a name is shortened in its middle with "…",
// and its whole text is the item's tooltip.
// Trays that show only text and one icon per item use text() and icon(), which
// carry the same title and a picture composed of the thumbnail and the small
// pictures.
class LibraryItemAction : public QWidgetAction {
    Q_OBJECT
public:
    // With drawnRows off the action has no row widget: menus show its text and icon.
    LibraryItemAction(const LibraryMenu::Item& item, const QFont& font, const QImage& thumbnail,
                      const QList<QImage>& pictures, bool drawnRows, QObject* parent);

    QString shownTitle() const { return m_shownTitle; } // the title, and the gap before pictures
    QString wholeTitle() const { return m_wholeTitle; } // the title when shown shortened, else ""
    QFont titleFont() const { return m_font; }
    QImage thumbnail() const { return m_thumbnail; }
    const QList<QImage>& pictures() const { return m_pictures; }

protected:
    QWidget* createWidget(QWidget* parent) override;

private:
    QString m_shownTitle;
    QString m_wholeTitle;
    QFont m_font;
    bool m_drawnRows;
    QImage m_thumbnail;
    QList<QImage> m_pictures;
};

#pragma once

#include "framework/Picture.h"

#include <QColor>
#include <QPalette>
#include <QPointF>
#include <QRect>
#include <QWidget>
#include <optional>

class AnchoredArea;
class ListBox3;
class QLabel;
class QPainter;

// The information drawer: a panel along the bottom edge of the main window, inside
// the same top-level window, inset 40 px at both ends. Showing it grows the window it
// has then by the drawer's height as far as the screen's work area allows, moving the
// window up where it would reach below; what the area does not give is taken from the
// content above, and all of it is while the window is maximised. Where the area cannot
// hold the window with the content and the drawer at their least heights, both are made
// shorter, and so is the drawer where the window manager leaves the window lower than
// asked. Hiding it takes what showing added from the window it has then, at the place
// the window has then; a window the drawer last placed and nobody moved since goes back
// to its place from before. A window maximised meanwhile comes back from it at its size
// from before with or without the drawer, as it shows then. A grip at its foot sets the
// height within MinHeight .. MaxHeight. Its controls are looked up by name at each use;
// its event handlers are the members named after them.
class InfoDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int MinHeight = 184;
    static constexpr int MaxHeight = 310;
    static constexpr int inset = 40;

    explicit InfoDrawer(QWidget* parent = nullptr);

    QColor theTextColor{0, 0, 0};

    // Controls.
    ListBox3* InfoList() const;
    QLabel* InfoST() const;
    QLabel* LibVerST() const;
    QWidget* InfoCanvas() const;
    QWidget* BigLockCanvas() const;

    // Geometry in the main window's terms: screen left, width and height of the panel.
    int Left() const;
    int Width() const;
    int Height() const { return m_height; }
    void setHeight(int height);
    // Shows the panel below the main window's content, growing the window; Hide gives
    // back the window's height and place from before.
    void ShowWithin(QWidget* window);
    void Hide();
    // Repaints the whole drawer at once.
    void Refresh();
    // Sets InfoST's text at pixelSize, or smaller where it would run under the padlock
    // or help button (shown before): it then fits above at any height of the drawer.
    void showText(const QString& text, Qt::Alignment alignment, int pixelSize);

    // Handlers of the tree list (libinfo/InfoDrawerList.cpp).
    void InfoList_Open();
    bool InfoList_KeyDown(const QString& key);
    void InfoList_DoubleClick();
    bool InfoList_CellTextPaint(QPainter& g, int row, int column, int x, int y);
    void InfoList_LostFocus();
    bool InfoList_CellBackgroundPaint(QPainter& g, int row, int column);
    void InfoList_GotFocus();
    bool InfoList_MouseDown(int x, int y);
    void InfoList_Change();
    void InfoList_CollapseRow(int row);
    void InfoList_ExpandRow(int row);

    // Title band and padlock button (libinfo/InfoDrawer.cpp).
    void InfoCanvas_Paint(QPainter& g);
    void BigLockCanvas_Paint(QPainter& g);
    bool BigLockCanvas_MouseDown(int x, int y);
    void BigLockCanvas_MouseUp(int x, int y);
    void BigLockCanvas_MouseDrag(int x, int y);

    // Window events.
    void Activate();
    void Deactivate();
    void Open();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createInfoList();
    void giveWay(bool shown);
    void growWindow(const QRect& before, std::optional<QPoint> beforeInDevice, int by);
    void placeWindow(const QRect& from, QSize size, std::optional<QPoint> fromInDevice);
    std::optional<QPoint> placeInDevicePixels(QPoint place, QSize size);
    void comeBackFromMaximised();
    std::optional<QRect> deviceGeometry() const;
    std::optional<QPoint> devicePlace() const;
    qreal ratio() const;
    QPointF fromDevice(QPoint device) const;
    void takeAnswer();
    int roomForTheWindow() const;
    void applyLimits();
    void useTextColour(QPalette::ColorGroup group);
    void fitText();

    AnchoredArea* m_area = nullptr;
    int m_height = MinHeight;      // as chosen
    int m_shownHeight = MinHeight; // as the screen allows
    int m_textSize = 12;
    // Of the window's height when not maximised, what is the drawer's.
    int m_grownBy = 0;
    // The window's geometry before showing, and the one the drawer asked for last; until
    // the window manager has answered a lift, the request is pending. Once it has left the
    // window lower than asked, moves are known to be ignored.
    QRect m_before;
    std::optional<QPoint> m_beforeInDevice; // its top-left, where the window system tells it
    std::optional<QRect> m_placed;
    std::optional<QPoint> m_askedInDevice; // the top-left of the request, where asked in device pixels
    bool m_answerPending = false;
    bool m_movesIgnored = false;
    // While the window is maximised: its geometry from before; whether it is coming back
    // from maximised and has not yet taken its geometry from before.
    std::optional<QRect> m_normal;
    bool m_comingBack = false;
};

// The one drawer, made hidden inside the main window on the first call; it sets
// MainModule::IL.
class InfoDrawer* InfoDrawer();
// The drawer when one exists, without making it.
class InfoDrawer* existingInfoDrawer();
// Gives the drawer its help tags: at once when it exists, else when it is made.
void giveInfoDrawerHelpTags(bool on);

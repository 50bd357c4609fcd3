/*
 * A shared sheet dialog showing a message with up to four buttons, an optional "Don't Ask Me
 * Again" box, a clickable link line and an alert icon. The WarningDlg() accessor builds one
 * instance on first use and rebuilds it if it was deleted. Callers set the buttons through
 * setControls, the default and cancel buttons through setDefault and setCancel, and size the sheet
 * with fitToMessage. A button click stores its index in result and hides the sheet unless that
 * button is persistent. While the sheet is active, the main window shows mainWindowTitle and gets
 * its own title back on deactivation; handlers pass any RuntimeException to
 * excetptionTracker::escalate with their name.
 */
#include "core/WarningDlg.h"

#include "artwork/Artwork.h"
#include "core/MainModulePrefs.h"
#include "core/Menu.h"
#include "core/SheetFrame.h"
#include "core/excetptionTracker.h"
#include "framework/AlertIcon.h"
#include "framework/AnchoredArea.h"
#include "framework/Clock.h"
#include "framework/ContextualClick.h"
#include "framework/ControlPlacement.h"
#include "framework/DisplayText.h"
#include "framework/Fonts.h"
#include "framework/GroundColour.h"
#include "framework/KeyboardAccess.h"
#include "framework/OwnPalette.h"
#include "framework/WindowPlacement.h"
#include "mainwindow/ListWindow.h"
#include "platform/Desktop.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QtMath>
#include <algorithm>

namespace {

// Short names for the anchor bits passed to every place call below.
constexpr int L = ControlPlacement::Left;
constexpr int T = ControlPlacement::Top;
constexpr int R = ControlPlacement::Right;
constexpr int B = ControlPlacement::Bottom;

const QColor panelGrey(203, 203, 203);
const QColor messageGrey(204, 204, 204);
const QColor linkBlue(0, 0, 255);
const QColor visitedLinkPurple(150, 0, 150);

// A QPointer goes null when the dialog is deleted, so the accessor then builds a new one.
QPointer<class WarningDlg> sharedDialog;

} // namespace

// index is the button's slot in PB and is what a click reports to PB_Action.
WarningDlgPB::WarningDlgPB(int index, QWidget* parent) : QPushButton(parent), index(index)
{
    setFont(systemFont(12));
}

// buildControls must run before Event_Open, which adds the Copy action to the menu built there and
// sets buttonCount.
WarningDlg::WarningDlg(QWidget* parent) : SheetWindow(parent)
{
    setWindowTitle(QString());
    resize(baseWidth, baseHeight);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);
    GroundColour::setGround(this, panelGrey);
    setAutoFillBackground(false);
    buildControls();
    Menu()->setEnabler(this, [this] { Event_EnableMenuItems(); });
    Event_Open();
}

void WarningDlg::buildControls()
{
    // All rectangles below are given for the base size; m_content is stretched over the whole
    // window by layoutNow, and the anchors move each control as it grows.
    m_content = new AnchoredArea(QSize(baseWidth, baseHeight), this);

    Canvas1 = new AnchoredArea(QSize(420, 149), m_content);
    m_content->place(Canvas1, {12, 12, 420, 149}, L | T | R | B);
    Canvas1->setAutoFillBackground(true);
    GroundColour::setGround(Canvas1, panelGrey);

    // Each button reports its own index to PB_Action and is stored at that index in PB.
    auto makeButton = [this](int index, const QRect& rect, int anchors, bool shown, bool cancel) {
        auto* button = new WarningDlgPB(index, Canvas1);
        Canvas1->place(button, rect, anchors);
        button->setVisible(shown);
        button->cancel = cancel;
        connect(button, &QPushButton::clicked, this, [this, index] { PB_Action(index); });
        PB[index] = button;
    };
    // Canvas1 coordinates: the window's less the panel's offset of 12.
    makeButton(0, {333, 117, 80, 20}, R | B, true, false);
    IconCanvas = new PaintCanvas(Canvas1, [this](QPainter& g) { IconCanvas_Paint(g); });
    Canvas1->place(IconCanvas, {13, 7, 32, 32}, L | T);

    // The context menu is prevented and presses go through the viewport filter, so a Control-click
    // shows WarningDlgCM instead.
    WarningMsgST = new QTextEdit(Canvas1);
    Canvas1->place(WarningMsgST, {57, 7, 345, 72}, L | T | R | B);
    WarningMsgST->setReadOnly(true);
    WarningMsgST->setAcceptRichText(false);
    WarningMsgST->setFrameShape(QFrame::NoFrame);
    WarningMsgST->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WarningMsgST->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WarningMsgST->setFocusPolicy(Qt::NoFocus);
    WarningMsgST->setTabChangesFocus(true);
    WarningMsgST->setContextMenuPolicy(Qt::PreventContextMenu);
    WarningMsgST->setFont(systemFont(12));
    WarningMsgST->setTextColor(Qt::black);
    OwnPalette::setColours(WarningMsgST, {{QPalette::Base, messageGrey}, {QPalette::Text, Qt::black}});
    WarningMsgST->viewport()->installEventFilter(this);

    makeButton(1, {243, 117, 80, 20}, R | B, true, false);
    makeButton(2, {152, 117, 80, 20}, R | B, false, true);
    makeButton(3, {8, 117, 80, 20}, L | B, false, true);

    // The frame canvases are created after Canvas1 as its siblings in m_content, so they are
    // stacked above the panel's edges where they overlap.
    buildFrame();

    dontAskCB = new QCheckBox(QStringLiteral("Don't Ask Me Again"), Canvas1);
    Canvas1->place(dontAskCB, {15, 87, 387, 19}, L | R | B);
    dontAskCB->setFont(systemFont(12));
    dontAskCB->hide();
    // Keyboard order runs from the box through buttons 3 to 0, left to right across the sheet.
    KeyboardAccess::chain({dontAskCB, PB[3], PB[2], PB[1], PB[0]});

    WarningDlgCM = new QMenu(this);
    connect(WarningDlgCM, &QMenu::triggered, this, [this] { WarningDlgCM_Action(); });

    // Hidden until needed; a release on it, caught in eventFilter, opens theURL.
    URLST = new QLabel(QStringLiteral("Untitled"), Canvas1);
    Canvas1->place(URLST, {17, 55, 385, 20}, L | R | B);
    URLST->setTextFormat(Qt::PlainText);
    URLST->setAlignment(Qt::AlignCenter);
    QFont linkFont = URLST->font();
    linkFont.setUnderline(true);
    URLST->setFont(linkFont);
    OwnPalette::setColours(URLST, {{QPalette::WindowText, linkBlue}});
    URLST->setCursor(Qt::PointingHandCursor);
    URLST->installEventFilter(this);
    URLST->hide();
}

// The frame around the panel: corners 9 x 11, side edges 9 wide, top and bottom 5 high.
void WarningDlg::buildFrame()
{
    // The order must match SheetFrame::Pieces. Example: the left edge starts at y 19, which is 8
    // plus the corner's 11, and its 135 rows end at 154, where the lower corner begins.
    const SheetFrame::Pieces pieces = {{
        {{8, 8, 9, 11}, L | T},
        {{8, 19, 9, 135}, L | T | B},
        {{8, 154, 9, 11}, L | B},
        {{15, 8, 414, 5}, L | T | R},
        {{427, 8, 9, 11}, T | R},
        {{17, 160, 414, 5}, L | R | B},
        {{427, 19, 9, 135}, T | R | B},
        {{427, 154, 9, 11}, R | B},
    }};
    SheetFrame::build(m_content, pieces, [this](QWidget* canvas, const SheetFrame::Piece& piece) {
        m_content->place(canvas, piece.rect, piece.anchors);
    });
}

// Called after every resize so the anchored controls follow the window's new size.
void WarningDlg::layoutNow()
{
    m_content->setGeometry(rect());
    m_content->relayout();
}

void WarningDlg::resizeEvent(QResizeEvent* event)
{
    SheetWindow::resizeEvent(event);
    layoutNow();
}

// ---- methods --------------------------------------------------------------------

template <class Apply>
void WarningDlg::setFlag(int index, Apply apply)
{
    // Every button is cleared first; an index outside 0 to buttonCount - 1, such as -1, leaves no
    // button flagged.
    for (int i = 0; i < buttonCount; ++i)
        apply(PB.at(i), false);
    if (index >= 0 && index < buttonCount)
        apply(PB.at(index), true);
}

void WarningDlg::setDefault(int index)
{
    try {
        setFlag(index, [](WarningDlgPB* button, bool on) { button->setDefault(on); });
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "WarningDlg.setDefault");
    }
}

void WarningDlg::setCancel(int index)
{
    try {
        setFlag(index, [](WarningDlgPB* button, bool on) { button->cancel = on; });
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "WarningDlg.setCancel");
    }
}

void WarningDlg::setControls(const QString& spec)
{
    try {
        // The spec is comma-separated captions, then ";" and the box caption. Example:
        // "OK,Cancel;Don't warn" shows PB 0 "OK" and PB 1 "Cancel", hides PB 2 and 3, and shows
        // the box unchecked.
        const QStringList fields = spec.split(';');
        const QStringList captions = fields.at(0).split(',');
        const QString boxCaption = fields.value(1);
        for (int i = 0; i < buttonCount; ++i) {
            const QString caption = captions.value(i);
            PB.at(i)->setText(caption);
            PB.at(i)->setVisible(!caption.isEmpty());
            KeyboardAccess::showKeyLetter(PB.at(i), caption.isEmpty() ? QChar() : caption.at(0));
        }
        if (!boxCaption.isEmpty()) {
            dontAskCB->setText(boxCaption);
            // The box starts unchecked at every showing, so an earlier answer does not carry over.
            dontAskCB->setChecked(false);
            dontAskCB->show();
        } else {
            dontAskCB->hide();
        }
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "WarningDlg.setControls");
    }
}

void WarningDlg::tripleClick(int, int)
{
    try {
        WarningMsgST->selectAll();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "WarningDlg.tripleClick");
    }
}

void WarningDlg::fitToMessage(const QString& message, bool withLinkLine)
{
    // The width is clamped and laid out first, so the field has its final width before the text is
    // measured.
    const QString text = withLineFeeds(message);
    const QSize room = WindowPlacement::room(this);
    resize(std::min(width(), room.width()), height());
    layoutNow();
    QTextDocument measure;
    measure.setDefaultFont(WarningMsgST->font());
    measure.setDocumentMargin(WarningMsgST->document()->documentMargin());
    measure.setTextWidth(WarningMsgST->width());
    measure.setPlainText(text);
    const int textHeight = qCeil(measure.size().height());
    // The window grows by as much as the text exceeds the field. Example: a window of 173, a field
    // of 72 and text of 120 give 221, plus linkLineHeight when the link line shows.
    const int wanted = height() + textHeight - WarningMsgST->height() + (withLinkLine ? linkLineHeight : 0);
    // Only when the wanted height does not fit the room is the window clamped and a scroll bar
    // allowed.
    WarningMsgST->setVerticalScrollBarPolicy(wanted > room.height() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    resize(width(), std::min(wanted, room.height()));
    layoutNow();
    WarningMsgST->setPlainText(text);
}

// ---- control handlers -----------------------------------------------------------

void WarningDlg::PB_Action(int index)
{
    // A persistent button leaves the sheet shown and only records its index.
    result = index;
    if (!persistent.at(index))
        hide();
}

void WarningDlg::IconCanvas_Paint(QPainter& g)
{
    // A new iconPict, told by its cache key, becomes m_backdrop and repaints the dialog, whose
    // Event_Paint draws it. The key check keeps this from repainting on every icon paint.
    if (!iconPict.isNull() && iconPict.cacheKey() != m_backdrop.cacheKey()) {
        m_backdrop = iconPict;
        update();
    }
    static const QHash<int, QStyle::StandardPixmap> icons = {
        {NoteIcon, QStyle::SP_MessageBoxInformation},
        {CautionIcon, QStyle::SP_MessageBoxWarning},
        {StopIcon, QStyle::SP_MessageBoxCritical},
    };
    // Any other iconMode draws no icon.
    if (icons.contains(iconMode))
        g.drawPixmap(0, 0, alertIconPicture(style(), icons.value(iconMode), 32, this));
}

// Answers whether the click is handled (kept from the text field).
bool WarningDlg::WarningMsgST_MouseDown(const QMouseEvent* event)
{
    // Without allowCopy every press is swallowed, so no selection can be made.
    if (!allowCopy)
        return true;
    if (isContextualClick(*event)) {
        if (WarningMsgST->textCursor().hasSelection())
            WarningDlgCM->popup(event->globalPosition().toPoint());
        // A Control-click must not move the caret away from what it offers to copy.
        return event->button() == Qt::LeftButton;
    }
    const qint64 now = Clock::ticks();
    // Example: with a 30-tick limit, presses at 0, 20 and 40 set didDouble on the second and
    // select all on the third.
    if (now - lastClickTicks <= Clock::doubleClickTicks()) {
        if (didDouble) {
            tripleClick(event->position().toPoint().x(), event->position().toPoint().y());
            return true;
        }
        didDouble = true;
    } else {
        didDouble = false;
    }
    lastClickTicks = now;
    // False lets the field handle the press, so single and double clicks select text normally.
    return false;
}

void WarningDlg::WarningDlgCM_Action()
{
    const QTextCursor cursor = WarningMsgST->textCursor();
    if (cursor.hasSelection())
        QGuiApplication::clipboard()->setText(cursor.selection().toPlainText());
}

void WarningDlg::URLST_MouseUp()
{
    // The link turns purple once clicked, as a visited link.
    OwnPalette::setColours(URLST, {{QPalette::WindowText, visitedLinkPurple}});
    Desktop::openAddress(theURL);
}

bool WarningDlg::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    // Without allowCopy, moves and releases over the text are swallowed too, so no drag selects.
    if (watched == WarningMsgST->viewport()) {
        if (press)
            return WarningMsgST_MouseDown(static_cast<QMouseEvent*>(event));
        const bool mouse = type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
        return mouse && !allowCopy;
    }
    if (watched == URLST) {
        if (type == QEvent::MouseButtonRelease)
            URLST_MouseUp();
        // Presses and releases on the link never reach the label; the release alone opens the
        // address.
        return press || type == QEvent::MouseButtonRelease;
    }
    return SheetWindow::eventFilter(watched, event);
}

// ---- window events --------------------------------------------------------------

// Clicks outside the controls are taken and do nothing.
void WarningDlg::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

// Both the deactivation and the hiding of the dialog give the main window its own
// title back; the title is swapped once per activation.
void WarningDlg::Event_Deactivate()
{
    try {
        // Restores the title only if this activation swapped it, so repeated deactivations do
        // nothing.
        if (!mainWindowTitle.isEmpty() && m_titleShown) {
            ListWindow()->setWindowTitle(saveMainWindowTitle);
            m_titleShown = false;
        }
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "WarningDlg.Deactivate");
    }
}

void WarningDlg::Event_EnableMenuItems()
{
    try {
        disableForSheetInFront();
        // Copy in the Edit menu follows allowCopy.
        EditCopy()->setEnabled(allowCopy);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "WarningDlg.EnableMenuItems");
    }
}

void WarningDlg::Event_Activate()
{
    try {
        class ListWindow* main = ListWindow();
        if (!mainWindowTitle.isEmpty() && !m_titleShown) {
            // The main title is saved as it is at each activation, so changes made while the sheet
            // was inactive are kept.
            saveMainWindowTitle = main->windowTitle();
            main->setWindowTitle(mainWindowTitle);
            m_titleShown = true;
        }
        if (main->isVisible())
            main->update();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "WarningDlg.Activate");
    }
}

// Answers whether the key was handled: never, even when it pushed a button.
bool WarningDlg::Event_KeyDown(const QString& key)
{
    try {
        // Keys with no text give an empty string and push nothing.
        if (key.isEmpty())
            return false;
        for (int i = 0; i < buttonCount; ++i) {
            const QString caption = PB.at(i)->text();
            // The first button in index order whose caption starts with the key's letter, in
            // either case, is clicked. Example: with captions "Save" and "Skip", "s" pushes PB 0.
            if (!caption.isEmpty() && caption.left(1).compare(key.left(1), Qt::CaseInsensitive) == 0) {
                PB.at(i)->click();
                break;
            }
        }
        return false;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "WarningDlg.KeyDown");
    }
}

void WarningDlg::Event_Paint(QPainter& g)
{
    try {
        // The backdrop is drawn first, and the background picture is drawn over it.
        g.fillRect(rect(), panelGrey);
        if (!m_backdrop.isNull())
            g.drawPixmap(0, 0, m_backdrop);
        SheetFrame::paintBackground(g, size());
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "WarningDlg.Paint");
    }
}

void WarningDlg::Event_Open()
{
    try {
        // Loops over the buttons use buttonCount, so none of them reach a button before this is
        // set.
        buttonCount = 4;
        WarningDlgCM->addAction(QStringLiteral("Copy"));
        saveMainWindowTitle = ListWindow()->windowTitle();
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "WarningDlg.Open");
    }
}

void WarningDlg::pushFirst(bool (*flagged)(const WarningDlgPB*))
{
    for (int i = 0; i < buttonCount; ++i) {
        WarningDlgPB* button = PB.at(i);
        // Hidden or disabled buttons are passed over; if none qualifies, the key does nothing.
        if (flagged(button) && button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
    }
}

// Return and Enter push the default button, Escape and Command-period the cancel
// button; other keys go to the caption rule.
void WarningDlg::keyPressEvent(QKeyEvent* event)
{
    switch (keyRole(event)) {
    case KeyRole::DefaultButton: pushFirst([](const WarningDlgPB* b) { return b->isDefault(); }); break;
    case KeyRole::CancelButton: pushFirst([](const WarningDlgPB* b) { return b->cancel; }); break;
    case KeyRole::Plain:
        Event_KeyDown(event->text());
        // Ignored after the caption rule, so the key also goes on to the parent.
        event->ignore();
        break;
    case KeyRole::MenuKey: event->ignore(); break;
    }
}

// Each showing starts with the focus on the default button, so that Space and
// Return answer alike until the user moves the focus.
void WarningDlg::showEvent(QShowEvent* event)
{
    for (int i = 0; i < buttonCount; ++i) {
        WarningDlgPB* button = PB.at(i);
        // isVisibleTo is used because the dialog itself is not shown yet when this runs.
        if (button->isDefault() && button->isVisibleTo(this) && button->isEnabled()) {
            button->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
    SheetWindow::showEvent(event);
}

void WarningDlg::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    Event_Paint(g);
}

void WarningDlg::activated()
{
    Event_Activate();
}

void WarningDlg::deactivated()
{
    Event_Deactivate();
}

class WarningDlg* WarningDlg()
{
    // Built without a parent on first call and kept for later calls.
    if (!sharedDialog)
        sharedDialog = new class WarningDlg;
    return sharedDialog;
}

/*
 * Builds the body every password sheet shares. The window is covered by an AnchoredArea holding
 * the bevelled frame pieces and, panelInset in from each edge, the panel Canvas1. Derived sheets
 * put their buttons, fields, labels, caps-lock sign, check box and padlock on Canvas1 through the
 * add helpers, giving rects in window coordinates. Keys typed in a password field go through
 * eventFilter to the derived fieldKeyDown, which can use filterKey and pressDefaultOrSelect. Once
 * startListening has run, modifier changes reach CarbonEvents1_KeyboardRawKeyModifiersChanged.
 * addPadlockAndMessage must run before loadPadlock, animatePadlock and fitToMessage, since they
 * use lockCanvas and passwordMsgST.
 */
#include "locking/PasswordSheet.h"

#include "artwork/Artwork.h"
#include "core/Menu.h"
#include "core/SheetFrame.h"
#include "core/excetptionTracker.h"
#include "framework/AnchoredArea.h"
#include "framework/Clock.h"
#include "framework/ControlPlacement.h"
#include "framework/DisplayText.h"
#include "framework/Fonts.h"
#include "framework/GroundColour.h"
#include "framework/OwnPalette.h"
#include "locking/PasswordRules.h"
#include "mainwindow/CarbonEvents.h"
#include "mainwindow/ListWindow.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <algorithm>

namespace {

// Short names for the anchor flags, combined with | in every place call below.
constexpr int L = ControlPlacement::Left;
constexpr int T = ControlPlacement::Top;
constexpr int R = ControlPlacement::Right;
constexpr int B = ControlPlacement::Bottom;
// placeOnPanel subtracts this from window coordinates, so a control given at window (20, 30) lands
// at (8, 18) on Canvas1.
constexpr int panelInset = 12;
// Must match the number of entries in loadPadlock's frames table.
constexpr int padlockFrames = 17;
const QColor panelGrey(203, 203, 203);
// The padlock's mask is filled with this colour while lockCanvas is disabled, and with black while
// it is enabled.
const QColor dimmedMask(128, 128, 128);

// One hook for all sheets: setShowHook sets it and showOverMainWindow runs it in place of showing.
PasswordSheet::ShowHook showHook;

// Passes the changes of the modifier keys on to the sheet; never handles them.
class SheetListener : public CarbonEvents {
public:
    SheetListener(QObject* parent, std::function<void(int)> changed)
        : CarbonEvents(parent), m_changed(std::move(changed))
    {
    }
    bool KeyboardRawKeyModifiersChanged(int modifiers) override
    {
        m_changed(modifiers);
        // Answering false lets the key or click go on to its widget after the sheet has been told.
        return false;
    }

private:
    std::function<void(int)> m_changed;
};

} // namespace

PasswordSheet::PasswordSheet(const QString& className, QSize size, QWidget* parent)
    : SheetWindow(parent), m_className(className)
{
    setFixedSize(size);
    GroundColour::setGround(this, panelGrey);
    m_content = new AnchoredArea(size, this);
    // Canvas1 is the window less 24 pixels each way, so a 400 x 300 sheet gets a 376 x 276 panel
    // at (12, 12), anchored on all four sides.
    Canvas1 = new AnchoredArea(size - QSize(2 * panelInset, 2 * panelInset), m_content);
    m_content->place(Canvas1, QRect(QPoint(panelInset, panelInset), Canvas1->size()), L | T | R | B);
    Canvas1->setAutoFillBackground(true);
    // buildFrame reads width() and height(), so it must follow setFixedSize.
    buildFrame();
    // The menu bar calls Event_EnableMenuItems for this sheet; without a menu bar nothing is
    // registered.
    if (class Menu* bar = Menu())
        bar->setEnabler(this, [this] { Event_EnableMenuItems(); });
}

// The bevelled frame: corners 9 x 11, the side edges 9 wide and the top and bottom
// edges 5 high, 8 pixels in from the window's edges.
void PasswordSheet::buildFrame()
{
    // For a 400 x 300 window the left edge is 9 x 262 at (8, 19), the top edge 365 x 5 at (17, 8)
    // and the right-hand pieces start at x = 382.
    const int w = width(), h = height();
    const SheetFrame::Pieces pieces = {{
        {{8, 8, 9, 11}, L | T},
        {{8, 19, 9, h - 38}, L | T | B},
        {{8, h - 19, 9, 11}, L | B},
        {{17, 8, w - 35, 5}, L | T | R},
        {{w - 18, 8, 9, 11}, T | R},
        {{17, h - 13, w - 35, 5}, L | R | B},
        {{w - 18, 19, 9, h - 38}, T | R | B},
        {{w - 18, h - 19, 9, 11}, R | B},
    }};
    // SheetFrame::build makes one canvas per piece and hands it back here to be placed at its rect
    // with its anchors.
    SheetFrame::build(m_content, pieces, [this](QWidget* canvas, const SheetFrame::Piece& piece) {
        m_content->place(canvas, piece.rect, piece.anchors);
    });
}

void PasswordSheet::placeOnPanel(QWidget* control, const QRect& windowRect, int anchors)
{
    Canvas1->place(control, windowRect.translated(-panelInset, -panelInset), anchors);
}

QPushButton* PasswordSheet::addButton(int index, const QString& caption, const QRect& rect, int anchors)
{
    auto* button = new QPushButton(caption, Canvas1);
    button->setFont(systemFont(12));
    // Return is routed by keyPressEvent and the fields' key filters, not by Qt's auto-default
    // buttons.
    button->setAutoDefault(false);
    placeOnPanel(button, rect, anchors);
    // A negative index leaves PB untouched.
    if (index < 0)
        return button;
    // PB grows with nullptr gaps to reach the index: adding index 2 to an empty PB gives {nullptr,
    // nullptr, button}. keyPressEvent and pressDefaultOrSelect read PB 0 and 1 with at(), so those
    // must be filled first.
    if (PB.size() <= size_t(index))
        PB.resize(size_t(index) + 1, nullptr);
    PB[size_t(index)] = button;
    return button;
}

QLineEdit* PasswordSheet::addPasswordField(const QString& name, const QRect& rect, int anchors)
{
    auto* field = new QLineEdit(Canvas1);
    field->setObjectName(name);
    field->setEchoMode(QLineEdit::Password);
    field->setFont(systemFont(12));
    // No right-click menu on a password field.
    field->setContextMenuPolicy(Qt::NoContextMenu);
    OwnPalette::setColours(field, {{QPalette::Base, Qt::white}, {QPalette::Text, Qt::black}});
    // eventFilter passes this field's key presses to fieldKeyDown and its focus changes to
    // fieldFocusChanged.
    field->installEventFilter(this);
    placeOnPanel(field, rect, anchors);
    return field;
}

QLabel* PasswordSheet::addLabel(const QString& text, const QRect& rect, int anchors, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, Canvas1);
    // The text is never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(systemFont(12));
    label->setAlignment(alignment);
    OwnPalette::setColours(label, {{QPalette::WindowText, Qt::black}});
    placeOnPanel(label, rect, anchors);
    return label;
}

QWidget* PasswordSheet::addCapsLockSign(const QRect& rect, int anchors)
{
    // The sign paints the caps-lock picture at its top left and starts hidden, for the derived
    // sheet to show.
    auto* sign = new PaintCanvas(Canvas1, [](QPainter& g) { g.drawImage(0, 0, capslockindicator()->image(g)); });
    placeOnPanel(sign, rect, anchors);
    sign->hide();
    return sign;
}

QCheckBox* PasswordSheet::addCheckBox(const QString& caption, const QRect& rect, int anchors)
{
    auto* box = new QCheckBox(caption, Canvas1);
    box->setFont(systemFont(12));
    // Wide enough for its caption in the desktop's font, which may be wider than the design's.
    placeOnPanel(box, QRect(rect.topLeft(), QSize(std::max(rect.width(), box->sizeHint().width()), rect.height())),
                 anchors);
    return box;
}

void PasswordSheet::addPadlockAndMessage(QPoint padlock, const QRect& message, const QString& text)
{
    // Every repaint of lockCanvas draws through lockCanvas_Paint.
    lockCanvas = new PaintCanvas(Canvas1, [this](QPainter& g) { lockCanvas_Paint(g); });
    // 33 x 33 until loadPadlock resizes it to the frames' own size.
    placeOnPanel(lockCanvas, QRect(padlock, QSize(33, 33)), L | T);
    // Disabled, so the padlock is drawn dimmed until a derived sheet enables it.
    lockCanvas->setEnabled(false);
    passwordMsgST = addLabel(text, message, L | T | R | B, Qt::AlignLeft | Qt::AlignTop);
    // Wrapping here matches the wrapped measurement in fitToMessage.
    passwordMsgST->setWordWrap(true);
}

void PasswordSheet::loadPadlock(int startFrame)
{
    static PicturePtr (*const frames[padlockFrames])() = {
        AnimatedPadlock01, AnimatedPadlock02, AnimatedPadlock03, AnimatedPadlock04, AnimatedPadlock05,
        AnimatedPadlock06, AnimatedPadlock07, AnimatedPadlock08, AnimatedPadlock09, AnimatedPadlock10,
        AnimatedPadlock11, AnimatedPadlock12, AnimatedPadlock13, AnimatedPadlock14, AnimatedPadlock15,
        AnimatedPadlock16, AnimatedPadlock17,
    };
    // Clearing first keeps a second call from appending another 17 frames.
    padlockImages.clear();
    for (auto* frame : frames)
        padlockImages.push_back(frame());
    // The canvas takes the first frame's size and keeps its design top-left corner.
    const QSize size = padlockImages.front()->size();
    const QRect design = lockCanvas->property("designRect").toRect();
    Canvas1->place(lockCanvas, QRect(design.topLeft(), size), L | T);
    // at() throws std::out_of_range unless startFrame is 0 to 16.
    iconPict = padlockImages.at(size_t(startFrame));
    // Each load resets the frame time, whatever it was set to before.
    delayTime = 7500;
}

void PasswordSheet::animatePadlock(int first, int last)
{
    // With first = 16 and last = 0 the frames count down.
    const int step = first <= last ? 1 : -1;
    // The loop stops only after drawing `last`, so both ends are shown; first == last shows a
    // single frame.
    for (int f = first;; f += step) {
        iconPict = padlockImages.at(size_t(f));
        const qint64 start = Clock::microseconds();
        // repaint() draws at once, so each frame is on screen before the wait.
        lockCanvas->repaint();
        // Painting time is taken off the frame time: with 7500 and a 2000 µs paint the wait is
        // 0.0055 s, and a paint longer than the frame time gives no wait.
        const qint64 left = qint64(delayTime) - (Clock::microseconds() - start);
        if (left > 0)
            Clock::delay(double(left) / 1e6);
        if (f == last)
            break;
    }
}

void PasswordSheet::pressDefaultOrSelect(QLineEdit* field)
{
    if (PB.at(0)->isEnabled())
        PB.at(0)->click();
    else
        field->selectAll();
}

bool PasswordSheet::filterKey(const QString& keyText)
{
    // Accepted keys answer false and reach the field; any other key beeps and is swallowed.
    if (PasswordRules::isAcceptedKey(keyText))
        return false;
    ShortBeep()->play();
    return true;
}

void PasswordSheet::fitToMessage(const QString& message, int extra)
{
    const QString text = withLineFeeds(message);
    // A 100000-pixel-high box leaves only the label's width to limit the text, so the result is
    // the wrapped text's full height.
    const QRect needed = QFontMetrics(passwordMsgST->font())
                             .boundingRect(QRect(0, 0, passwordMsgST->width(), 100000),
                                           Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    // A 40-pixel label whose text needs 68, plus extra 10, grows the window by 38; a shorter text
    // shrinks it.
    setHeight(height() + needed.height() - passwordMsgST->height() + extra);
    passwordMsgST->setText(text);
}

void PasswordSheet::shiftControl(QWidget* control, int dy, int dh)
{
    const QRect now = control->property("designRect").toRect();
    // For design rect (10, 50, 100 x 20), dy = 20 and dh = 10 give (10, 70, 100 x 30).
    Canvas1->place(control, now.adjusted(0, dy, 0, dy + dh), control->property("anchors").toInt());
}

void PasswordSheet::setHeight(int height)
{
    setFixedSize(width(), height);
    // m_content is set to the new window rect and laid out again, so anchored children follow the
    // new height.
    m_content->setGeometry(rect());
    m_content->relayout();
}

void PasswordSheet::setShowHook(ShowHook hook)
{
    // The hook is shared by every sheet until it is set again; an empty hook restores real
    // showing.
    showHook = std::move(hook);
}

void PasswordSheet::showOverMainWindow()
{
    class ListWindow* main = ListWindow();
    // With a hook the sheet is left unshown and the main window untouched.
    if (showHook) {
        showHook(*this);
        return;
    }
    main->show();
    ShowModalWithin(main);
}

void PasswordSheet::startListening()
{
    // The listener is made once; later calls only Listen again, and Listen ignores a listener that
    // is already listening.
    if (!m_listener)
        m_listener = new SheetListener(this, [this](int modifiers) {
            CarbonEvents1_KeyboardRawKeyModifiersChanged(modifiers);
        });
    m_listener->Listen();
}

void PasswordSheet::repaintMainWindow()
{
    class ListWindow* main = ListWindow();
    // A hidden main window is not repainted.
    if (main->isVisible())
        main->repaint();
}

void PasswordSheet::lockCanvas_Paint(QPainter& g)
{
    // Nothing is drawn until loadPadlock has set iconPict.
    if (!iconPict)
        return;
    // The mask colour is set anew on every paint, so enabling or disabling lockCanvas changes the
    // look at its next repaint.
    iconPict->fillMask(lockCanvas->isEnabled() ? QColor(Qt::black) : dimmedMask);
    g.drawImage(lockCanvas->rect(), iconPict->image(g));
}

void PasswordSheet::Event_Paint(QPainter& g)
{
    try {
        g.fillRect(rect(), panelGrey);
        SheetFrame::paintBackground(g, size());
    } catch (RuntimeException& e) {
        // The trail names where it happened, such as "EnterNewPasswordDlg.Paint".
        excetptionTracker::escalate(e, trail() + QStringLiteral(".Paint"));
    }
}

void PasswordSheet::Event_EnableMenuItems()
{
    try {
        disableForSheetInFront(SheetEditing::PasswordField);
    } catch (RuntimeException& e) {
        // The new-password sheet's trail keeps its historical spelling.
        const bool newPassword = trail() == QLatin1String("EnterNewPasswordDlg");
        excetptionTracker::escalate(e, trail()
                                           + (newPassword ? QStringLiteral(".EnableMenuIems")
                                                          : QStringLiteral(".EnableMenuItems")));
    }
}

bool PasswordSheet::eventFilter(QObject* watched, QEvent* event)
{
    // Only QLineEdit objects get special handling; the answer of fieldKeyDown decides whether the
    // key is swallowed.
    if (auto* field = qobject_cast<QLineEdit*>(watched)) {
        if (event->type() == QEvent::KeyPress)
            return fieldKeyDown(field, static_cast<QKeyEvent*>(event)->text());
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            fieldFocusChanged(field, event->type() == QEvent::FocusIn);
    }
    return SheetWindow::eventFilter(watched, event);
}

bool PasswordSheet::event(QEvent* event)
{
    // The derived sheet hears of activation before the base class handles it.
    if (event->type() == QEvent::WindowActivate)
        Event_Activate();
    return SheetWindow::event(event);
}

// Keys the focused control leaves: Return and Enter press the main button when it
// can be pressed, Escape presses Cancel.
void PasswordSheet::keyPressEvent(QKeyEvent* event)
{
    switch (keyRole(event)) {
    case KeyRole::DefaultButton: PB.at(0)->click(); break;
    case KeyRole::CancelButton: PB.at(1)->click(); break;
    // Other keys are ignored so they go on to the parent.
    default: event->ignore(); break;
    }
}

void PasswordSheet::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    Event_Paint(g);
}

void PasswordSheet::resizeEvent(QResizeEvent* event)
{
    // The base class runs first, then m_content is stretched to cover the window again.
    SheetWindow::resizeEvent(event);
    m_content->setGeometry(rect());
}

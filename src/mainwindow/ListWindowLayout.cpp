// The main window's properties, its controls and how they follow a resize.
#include "mainwindow/ListWindow.h"

#include "framework/AnchoredArea.h"
#include "framework/Fonts.h"
#include "framework/OwnPalette.h"
#include "framework/RuntimeException.h"
#include "framework/Timer.h"
#include "framework/WindowPlacement.h"
#include "mainwindow/EntryBoundTimer.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindowListener.h"
#include "mainwindow/ListWindowPlacements.h"
#include "mainwindow/MetalButton.h"
#include "mainwindow/VroSlider.h"

#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// Indexed controls get names like "ModeButton(2)"; a negative index leaves the name bare.
// ModeButton() rebuilds the same string to find a segment, so the two forms must stay in step.
QString controlName(const QString& name, int index)
{
    return index < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

// Puts a control of the content area where the placement table says; the area keeps
// it there, by its anchors, at every size.
void place(QWidget* control, const QString& name, int index = -1)
{
    // The placement is looked up by the bare name and index, not by the built object name.
    const auto& placement = ListWindowPlacements::find(name, index);
    control->setObjectName(controlName(name, index));
    // The parent is cast without a check, so every control placed here must already have the
    // content area as its parent.
    static_cast<AnchoredArea*>(control->parentWidget())->place(control, placement.rect, placement.anchors);
}

}

// The window properties. The content area (the window's Width x Height) is the
// central widget; the menu bar sits above it.
void ListWindow::Layout()
{
    setWindowTitle(QStringLiteral("Shelvana"));
    // The content area starts at the design size. Its object name is what eventFilter and
    // contentArea() match on.
    auto* content = new AnchoredArea(ListWindowPlacements::designSize());
    content->setObjectName(QStringLiteral("content"));
    content->setMinimumSize(ListWindowPlacements::minimumSize());
    content->setMaximumSize(ListWindowPlacements::maximumSize());
    // Without this filter the window never gets the area's paint, press and move events, so no
    // background, no re-centred segments, no frame and no drag.
    content->installEventFilter(this);
    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(content);
    // The column gives the central widget its largest size (the content's, and the drawer's
    // height while it shows); its least width is the menu bar's keeper's to give.
    column->setSizeConstraint(QLayout::SetMaximumSize);
    setCentralWidget(central);
    layout()->setSizeConstraint(QLayout::SetMinimumSize); // the least size, plus the menu bar; see limitToContent
    resize(ListWindowPlacements::designSize());
    // Centring comes after the resize so that it uses the design size, not the default one.
    WindowPlacement::placeCentred(this);
    // A close hides the window without deleting it, so the controls that the accessors look up by
    // name are still there after Event_Close.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

// Qt's main window layout hands the window manager no largest size, so a maximised
// window would grow round content that stops at its own: the window is at most as
// wide as the content, and as high as the content and the drawer when it shows
// (the central widget's column), with the bar above.
void ListWindow::limitToContent()
{
    // The width comes from the content area. The height comes from the central widget, whose
    // column sums the content and the drawer.
    QSize largest(contentArea()->maximumWidth(), centralWidget()->maximumHeight());
    if (const QWidget* bar = menuWidget(); bar && !bar->isHidden()) {
        // heightForWidth gives a negative value when the bar has no height-for-width rule; the
        // bar's size hint is used then.
        const int barHeight = bar->heightForWidth(largest.width());
        largest.rheight() += barHeight >= 0 ? barHeight : bar->sizeHint().height();
    }
    // Never below the least size: a menu bar whose titles need more keeps them in view.
    largest = largest.expandedTo(minimumSize()).boundedTo(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // A maximised window larger than that is shrunk by the window manager, told the new
    // largest size: a resize of the program's own would end the maximised state. The
    // window's own limit follows at the resize that comes of it.
    if (isMaximized() && !QRect(QPoint(), largest).contains(QRect(QPoint(), size())) && windowHandle()) {
        // Only the native window's limit changes here; the widget's own maximum is left for the
        // next call, which comes with the resize.
        windowHandle()->setMaximumSize(largest);
        return;
    }
    // Not maximised, or already within bounds: the widget's limit is set directly.
    setMaximumSize(largest);
}

void ListWindow::CreateControls()
{
    _CreateControls0();
}

void ListWindow::_CreateControls0()
{
    // Each accessor throws until its control exists. Nothing here asks for a control made later,
    // and the timers' entry lookup runs only when it is called.
    createLibraryList();
    createWarningLine();
    createButtons();
    createMenusAndListener();
    createTimers();
}

void ListWindow::createLibraryList()
{
    // The content area is the parent, so the cast in place() holds.
    auto* list = new ListBox3(contentArea());
    place(list, QStringLiteral("LibraryList"));
    list->setColumnCount(7);
    // Only the first three columns get headings; the width string gives the other four columns 0.
    list->setColumnWidths(QStringLiteral("3*,1*,0,0,0,0,0"));
    list->setHasHeading(true);
    const QStringList headings{QStringLiteral("Library"), QStringLiteral("Modified"), QStringLiteral("Data")};
    for (int column = 0; column < headings.size(); ++column)
        list->setHeading(column, headings[column]);
    list->setSortedColumn(-1);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->EnableDrag = true;
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setDefaultRowHeight(18);
    list->setFont(systemFont(12));
    list->setAttribute(Qt::WA_MacShowFocusRect, false);
    list->disabledMessageColor = Qt::black;
    list->disabledMessageBold = false;

    // Each callback forwards to the window's handler of the same name, capturing this. The list is
    // a child of the window, so it cannot outlive it.
    list->SortOrder = [this](int column) { return LibraryList_SortOrder(column); };
    list->MouseDown = [this](int x, int y) { return LibraryList_MouseDown(x, y); };
    list->LostFocus = [this] { LibraryList_LostFocus(); };
    list->GotFocus = [this] { LibraryList_GotFocus(); };
    list->CellKeyDown = [this](int row, int column, const QString& key) {
        return LibraryList_CellKeyDown(row, column, key);
    };
    list->CellAction = [this](int row, int column) { LibraryList_CellAction(row, column); };
    list->CellGotFocus = [this](int row, int column) { LibraryList_CellGotFocus(row, column); };
    list->CellLostFocus = [this](int row, int column) { LibraryList_CellLostFocus(row, column); };
    list->CellBackgroundPaint = [this](QPainter& g, int row, int column) {
        return LibraryList_CellBackgroundPaint(g, row, column);
    };
    list->KeyDown = [this](const QString& key) { return LibraryList_KeyDown(key); };
    list->HeaderPressed = [this](int column) { return LibraryList_HeaderPressed(column); };
    list->CellClick = [this](int row, int column, int x, int y) { return LibraryList_CellClick(row, column, x, y); };
    list->CellTextPaint = [this](QPainter& g, int row, int column, int x, int y) {
        return LibraryList_CellTextPaint(g, row, column, x, y);
    };
    list->Open = [this] { LibraryList_Open(); };
    list->DoubleClick = [this] { LibraryList_DoubleClick(); };
    list->Change = [this] { LibraryList_Change(); };
    list->DropObject = [this](const QList<FolderItem>& items) { LibraryList_DropObject(items); };
}

void ListWindow::createWarningLine()
{
    auto* warning = new QLabel(QStringLiteral("Warning Label"), contentArea());
    place(warning, QStringLiteral("WarningST"));
    warning->setTextFormat(Qt::PlainText);
    // Along its top edge: the path-mode segments overlap the line's lower part.
    warning->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    warning->setWordWrap(true);
    // Red text on the label's own palette; the rest of the window's colours are left alone.
    OwnPalette::setColours(warning, {{QPalette::WindowText, QColor(255, 0, 0)}});
    QFont font = systemFont(10);
    font.setBold(true);
    warning->setFont(font);
    warning->hide();
}

namespace {
// Every metal button goes through the placement table, so its name doubles as its table key and
// its lookup name.
MetalButton* makeButton(QWidget* parent, const QString& name, int index = -1)
{
    auto* button = new MetalButton(parent);
    place(button, name, index);
    return button;
}
}

void ListWindow::createButtons()
{
    QWidget* content = contentArea();
    struct Spec {
        const char* name;
        // Member-function pointers let one loop wire each named button to its own setter and
        // action.
        void (ListWindow::*set)(bool);
        void (ListWindow::*action)();
    };
    for (const Spec& spec : {Spec{"AddMB", &ListWindow::AddMB_set, &ListWindow::AddMB_Action},
                             Spec{"UpdateMB", &ListWindow::UpdateMB_set, &ListWindow::UpdateMB_Action},
                             Spec{"InfoMB", &ListWindow::InfoMB_set, &ListWindow::InfoMB_Action},
                             Spec{"LockMB", &ListWindow::LockMB_set, &ListWindow::LockMB_Action},
                             Spec{"ThumbsMB", &ListWindow::ThumbsMB_set, &ListWindow::ThumbsMB_Action}}) {
        auto* button = makeButton(content, QString::fromLatin1(spec.name));
        // The pointer is copied into the lambda, so each button keeps its own setter after the
        // loop's Spec is gone.
        button->set = [this, set = spec.set](bool refresh) { (this->*set)(refresh); };
        button->Action = [this, action = spec.action] { (this->*action)(); };
    }

    // These are the four segments that Event_Paint lines up edge to edge at every paint.
    for (int index = 0; index < 4; ++index) {
        auto* segment = makeButton(content, QStringLiteral("ModeButton"), index);
        segment->set = [this, index](bool refresh) { ModeButton_set(index, refresh); };
        segment->MouseDrag = [this, index](int x, int y) { ModeButton_MouseDrag(index, x, y); };
        segment->Action = [this, index] { ModeButton_Action(index); };
    }

    // The test button is placed and wired but hidden, so it only acts once something shows it.
    auto* test = new QPushButton(QStringLiteral("•"), content);
    place(test, QStringLiteral("TestButton"));
    test->hide();
    connect(test, &QPushButton::clicked, this, [this] { TestButton_Action(); });

    auto* select = makeButton(content, QStringLiteral("SelectMB"));
    select->set = [this](bool refresh) { SelectMB_set(refresh); };
    select->Action = [this] { SelectMB_Action(); };
    // The icon is a child of the select button, so findControl, which searches children
    // recursively, still finds it from the window.
    auto* icon = new QWidget(select);
    icon->setObjectName(QStringLiteral("SelectMBIcon"));
    // Sized once, from the button's placed size at this moment; makeButton has already run
    // place().
    icon->setGeometry(QRect(QPoint(0, 0), select->size()));
    icon->setEnabled(false);
    // Disabled and transparent to the mouse, so every click lands on the button underneath. Its
    // painting arrives through eventFilter's SelectMBIcon branch.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    icon->installEventFilter(this);

    auto* slider = new VroSlider(content);
    place(slider, QStringLiteral("thumbResizer"));
    // The slider starts disabled, and Event_KeyDown ignores "+" and "-" until it is enabled.
    slider->setEnabled(false);
    slider->MouseDown = [this](int x, int y) { return thumbResizer_MouseDown(x, y); };
    slider->valChanged = [this] { thumbResizer_valChanged(); };
}

void ListWindow::createMenusAndListener()
{
    auto* contentMenu = new QMenu(this);
    contentMenu->setObjectName(QStringLiteral("ListContentCM"));
    // The handler gets only the item's text, so menu items are told apart by their titles, and two
    // items with the same text act alike.
    connect(contentMenu, &QMenu::triggered, this, [this](QAction* item) { ListContentCM_Action(item->text()); });
    auto* headerMenu = new QMenu(this);
    headerMenu->setObjectName(QStringLiteral("ListHeaderCM"));
    connect(headerMenu, &QMenu::triggered, this, [this](QAction* item) { ListHeaderCM_Action(item->text()); });
    new ListWindowListener(this);
}

void ListWindow::createTimers()
{
    // Gives the column-0 text of the selected row, or an empty string when ListIndex() is negative
    // (no selection). It reads the list each time it is called.
    const auto selectedEntry = [this] {
        ListBox3* list = LibraryList();
        return list->ListIndex() < 0 ? QString() : list->Cell(list->ListIndex(), 0);
    };
    struct Spec {
        const char* name;
        int period;
        void (ListWindow::*action)();
        bool boundToEntry;
    };
    for (const Spec& spec : {Spec{"TypeTimer", 1000, &ListWindow::TypeTimer_Action, false},
                             Spec{"SelectRowTimer", 50, &ListWindow::SelectRowTimer_Action, false},
                             Spec{"CMMTimer", 10, &ListWindow::CMMTimer_Action, false},
                             Spec{"HideTextTimer", 2500, &ListWindow::HideTextTimer_Action, false},
                             Spec{"EditCellTimer", 10, &ListWindow::EditCellTimer_Action, true},
                             Spec{"launcher", 200, &ListWindow::launcher_Action, true}}) {
        // Only EditCellTimer and launcher are bound to the selected entry, through the lookup
        // above; the others are plain timers.
        Timer* timer = spec.boundToEntry ? new EntryBoundTimer(selectedEntry, this) : new Timer(this);
        timer->setObjectName(QString::fromLatin1(spec.name));
        timer->setPeriod(spec.period);
        // Each timer's Action signal calls its member handler directly, with no lambda in between.
        connect(timer, &Timer::Action, this, spec.action);
    }
}

// The Open events of the controls, in creation order.
void ListWindow::openControls()
{
    // Open events follow creation order: the list, the four segments from index 0 up, the select
    // button, then the slider.
    LibraryList()->open();
    for (int index = 0; index < 4; ++index)
        ModeButton_Open(index);
    SelectMB_Open();
    thumbResizer_Open();
}

template <class T>
T* ListWindow::findControl(const QString& name) const
{
    // findChild searches all descendants by object name. A control of the wrong type fails the
    // dynamic_cast and is treated like a missing one.
    if (auto* control = dynamic_cast<T*>(findChild<QObject*>(name)))
        return control;
    // The lookup throws instead of returning null, so callers never test for null. Inside the
    // event handlers the exception reaches their catch blocks.
    throw NilObjectException("ListWindow has no control " + name);
}

QWidget* ListWindow::contentArea() const
{
    return findControl<QWidget>(QStringLiteral("content"));
}
QLabel* ListWindow::WarningST() const
{
    return findControl<QLabel>(QStringLiteral("WarningST"));
}
QPushButton* ListWindow::TestButton() const
{
    return findControl<QPushButton>(QStringLiteral("TestButton"));
}
QMenu* ListWindow::ListContentCM() const
{
    return findControl<QMenu>(QStringLiteral("ListContentCM"));
}
QMenu* ListWindow::ListHeaderCM() const
{
    return findControl<QMenu>(QStringLiteral("ListHeaderCM"));
}
Timer* ListWindow::TypeTimer() const
{
    return findControl<Timer>(QStringLiteral("TypeTimer"));
}
Timer* ListWindow::SelectRowTimer() const
{
    return findControl<Timer>(QStringLiteral("SelectRowTimer"));
}
Timer* ListWindow::CMMTimer() const
{
    return findControl<Timer>(QStringLiteral("CMMTimer"));
}
Timer* ListWindow::HideTextTimer() const
{
    return findControl<Timer>(QStringLiteral("HideTextTimer"));
}
Timer* ListWindow::EditCellTimer() const
{
    return findControl<Timer>(QStringLiteral("EditCellTimer"));
}
Timer* ListWindow::launcher() const
{
    return findControl<Timer>(QStringLiteral("launcher"));
}
ListBox3* ListWindow::LibraryList() const
{
    return findControl<ListBox3>(QStringLiteral("LibraryList"));
}
MetalButton* ListWindow::AddMB() const
{
    return findControl<MetalButton>(QStringLiteral("AddMB"));
}
MetalButton* ListWindow::UpdateMB() const
{
    return findControl<MetalButton>(QStringLiteral("UpdateMB"));
}
MetalButton* ListWindow::InfoMB() const
{
    return findControl<MetalButton>(QStringLiteral("InfoMB"));
}
MetalButton* ListWindow::LockMB() const
{
    return findControl<MetalButton>(QStringLiteral("LockMB"));
}
MetalButton* ListWindow::ThumbsMB() const
{
    return findControl<MetalButton>(QStringLiteral("ThumbsMB"));
}
MetalButton* ListWindow::ModeButton(int index) const
{
    // Same "ModeButton(index)" name that place() gave it, so an index outside 0 to 3 throws.
    return findControl<MetalButton>(controlName(QStringLiteral("ModeButton"), index));
}
MetalButton* ListWindow::SelectMB() const
{
    return findControl<MetalButton>(QStringLiteral("SelectMB"));
}
QWidget* ListWindow::SelectMBIcon() const
{
    return findControl<QWidget>(QStringLiteral("SelectMBIcon"));
}
VroSlider* ListWindow::thumbResizer() const
{
    return findControl<VroSlider>(QStringLiteral("thumbResizer"));
}
CarbonEvents* ListWindow::CarbonEvents1() const
{
    return findControl<CarbonEvents>(QStringLiteral("CarbonEvents1"));
}

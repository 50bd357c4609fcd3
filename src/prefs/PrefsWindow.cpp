// The Preferences sheet itself: its controls, page navigation, keys and window events.
#include "prefs/PrefsWindow.h"

#include "artwork/Artwork.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/Menu.h"
#include "core/SheetFrame.h"
#include "core/excetptionTracker.h"
#include "framework/AnchoredArea.h"
#include "framework/ControlPlacement.h"
#include "framework/Fonts.h"
#include "framework/GroundColour.h"
#include "framework/KeyboardAccess.h"
#include "framework/MessageBox.h"
#include "framework/ScreenRoom.h"
#include "framework/Timer.h"
#include "framework/WindowPlacement.h"
#include "mainwindow/ListWindow.h"
#include "mainwindow/MetalButton.h"
#include "prefs/ChasingArrows.h"
#include "prefs/PrefsLayout_p.h"
#include "prefs/PrefsPages.h"
#include "prefs/SavedPrefsStep.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <algorithm>

using namespace PrefsLayout;

namespace {

// The designed sheet size. fitPages adds to it only what the pages' controls reach beyond
// pageRoom, and every panel, frame and button rectangle below is laid out for it.
const QSize sheetSize(391, 370);
// The register-on-quit popup takes the desktop's font; what stands below it on the
// General page keeps its distance when the popup grows.
const QRect registerOnQuitPopup(146, 253, 223, 20), separatorLine(126, 283, 243, 4), resetTipsButton(169, 301, 153, 20);
// The two Shelvana Menu boxes take it too; the lower keeps its distance to the upper.
const QRect shvMModeBox(140, 279, 193, 20), shvMLoginBox(159, 301, 123, 20);
// fitPages moves these by half the sheet's growth in width and all of its growth in height, so the
// arrows stay centred under the page.
const QRect leftArrow(237, 342, 11, 11), rightArrow(252, 342, 11, 11);
// With pageOrigin at (118, 12), the pageRoom below comes to 256 by 330 page pixels: 374 - 118 wide
// and 342 - 12 high.
constexpr int rightFrameLeft = 374; // the frame over the page panel's right edge
// What the frame and the arrows leave of the page panel, in page coordinates: the room
// the pages' controls are laid out in.
const QSize pageRoom(rightFrameLeft - pageOrigin.x(), leftArrow.top() - pageOrigin.y());
// Anchor flags for m_content->place, combined with |. A piece anchored on both opposite edges
// stretches as the sheet grows; one anchored on a single edge keeps its distance to that edge.
constexpr int L = ControlPlacement::Left;
constexpr int T = ControlPlacement::Top;
constexpr int R = ControlPlacement::Right;
constexpr int B = ControlPlacement::Bottom;
// Used for the sheet's ground and for both panel canvases, so the panels and the ground around
// them match.
const QColor panelGrey(203, 203, 203);
// Passed to MetalButton::Push in Event_KeyDown, so an arrow key shows the arrow pressed briefly.
constexpr double arrowPush = 0.1; // seconds an arrow shows its down picture for a key

// A QPointer becomes null when the sheet is destroyed, so PrefsWindow() then builds a new one
// rather than returning a dangling pointer.
QPointer<class PrefsWindow> sharedSheet;

// A radio group of its own: buttons of different groups may share a page.
template <size_t N>
void radioGroup(QWidget* page, const char* name, std::array<QRadioButton*, N>& buttons,
                const std::array<std::pair<const char*, QRect>, N>& specs)
{
    // Parented to the page, so it is deleted with it. Each button's id is its index in specs, so a
    // group's checked id is its position in the table.
    auto* group = new QButtonGroup(page);
    for (size_t i = 0; i < N; ++i) {
        // Named with its index, such as "StartUpRB(0)", and grown by captioned to fit its caption
        // in the desktop's font.
        buttons[i] = captioned(named(new QRadioButton(QString::fromUtf8(specs[i].first), page), indexed(name, int(i))),
                               specs[i].second, pageOrigin);
        // Adding a button to this group makes it exclusive only within this group, not with other
        // radio buttons on the same page.
        group->addButton(buttons[i], int(i));
    }
}

// Fills the canvas's whole area. The canvas pointer is read at paint time, so the canvas is always
// painted at its current size.
void fillGrey(QPainter& g, const QWidget* canvas)
{
    g.fillRect(QRect(0, 0, canvas->width(), canvas->height()), panelGrey);
}

} // namespace

// Accepted without calling the base class, so a press never starts the box's own toggle.
void ClickOnlyCheckBox::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void ClickOnlyCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // The owner's callback, if set, runs on each release wherever the pointer is, and the owner
    // decides the box's state.
    if (MouseUp)
        MouseUp();
}

// The box changes only through its owner: Space, released, is taken as its click.
void ClickOnlyCheckBox::keyPressEvent(QKeyEvent* event)
{
    // Unmodified Space is accepted on the press so it goes no further. Any other key is left
    // unaccepted and passes on to the parent.
    event->setAccepted(event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier);
}

void ClickOnlyCheckBox::keyReleaseEvent(QKeyEvent* event)
{
    const bool space = event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier;
    event->setAccepted(space);
    // Auto-repeated releases are skipped, so holding Space calls MouseUp once rather than once per
    // repeat.
    if (space && !event->isAutoRepeat() && MouseUp)
        MouseUp();
}

PrefsWindow::PrefsWindow() : SheetWindow(nullptr)
{
    // The page and side controls are all placed in sheet coordinates at this designed size before
    // fitPages grows the sheet.
    setWindowTitle(QStringLiteral("Preferences"));
    setFixedSize(sheetSize);
    GroundColour::setGround(this, panelGrey);
    m_content = new AnchoredArea(sheetSize, this);
    // Panels come first: siblings created later stack above earlier ones, so the page stack and
    // buttons from buildSideControls lie above the grey canvases.
    buildPanels();
    buildSideControls();
    // Listed in page-number order, so a page's index in PrefsPP equals its PrefsPages::Page value
    // and its whichPrefsRB index.
    const std::array<void (PrefsWindow::*)(QWidget*), PrefsPages::count> builders = {
        &PrefsWindow::buildGeneralPage,  &PrefsWindow::buildStartupPage,   &PrefsWindow::buildLaunchPage,
        &PrefsWindow::buildDockMenuPage, &PrefsWindow::buildILifeAppsPage, &PrefsWindow::buildShvMenuPage,
    };
    for (auto build : builders) {
        // Parented to PrefsPP before it is built, so the builder's controls get the right parent
        // from the start.
        auto* page = new QWidget(PrefsPP);
        (this->*build)(page);
        PrefsPP->addWidget(page);
    }
    // Connected only after every page is added, so the currentChanged that the first addWidget
    // emits does not run PrefsPP_Change during construction.
    connect(PrefsPP, &QStackedWidget::currentChanged, this, [this] { PrefsPP_Change(); });
    // Needs every page built, because it measures the children of all pages. ScreenRoom::follow
    // runs it again later.
    fitPages();
    ScreenRoom::follow(this, [this] { fitPages(); });
    // Runs last among the builders, because the chain names controls from every page.
    chainControls();
    // SavedPrefsStep::run returns an empty string on success. Any other text is a failure message
    // and is shown over the sheet.
    savedPreferencesStep = [this] {
        const QString failure = SavedPrefsStep::run(SavedPrefsStep::mainWindowLibraries(), App()->ListFolder);
        if (!failure.isEmpty())
            MessageBox::show(failure, this);
    };
    // An application-wide filter, so keys reach the sheet before its controls. eventFilter narrows
    // it to this window's widgets.
    qApp->installEventFilter(this);
    Menu()->setEnabler(this, [this] { Event_EnableMenuItems(); });
    // Runs after the pages exist, since Event_Open counts them.
    Event_Open();
}

// The two grey panels, then the frames around them, which lie over their edges. The
// page panel and its frame grow with the sheet.
void PrefsWindow::buildPanels()
{
    // The lambda reads Canvas9 only when painting, which happens after this assignment.
    Canvas9 = new PaintCanvas(m_content, [this](QPainter& g) { fillGrey(g, Canvas9); });
    // Anchored left, top and bottom: the side panel grows in height only.
    m_content->place(Canvas9, {12, 12, 89, 346}, L | T | B);
    Canvas17 = new PaintCanvas(m_content, [this](QPainter& g) { fillGrey(g, Canvas17); });
    m_content->place(Canvas17, {118, 12, 261, 346}, L | T | R | B);
    const auto place = [this](QWidget* canvas, const SheetFrame::Piece& piece) {
        m_content->place(canvas, piece.rect, piece.anchors);
    };
    // The side panel's frame has four corners, four edges and two sides, with every piece anchored
    // left, so it grows downward only.
    SheetFrame::build(m_content,
                      {{
                          {{8, 8, 9, 11}, L | T},
                          {{8, 19, 9, 338}, L | T | B},
                          {{8, 351, 9, 11}, L | B},
                          {{17, 8, 79, 5}, L | T},
                          {{96, 8, 9, 11}, L | T},
                          {{17, 357, 79, 5}, L | B},
                          {{96, 19, 9, 338}, L | T | B},
                          {{96, 351, 9, 11}, L | B},
                      }},
                      place);
    // The page panel's frame: right-hand pieces anchored R follow the right edge, and the top and
    // bottom edges, anchored L | R, stretch between the corners.
    SheetFrame::build(m_content,
                      {{
                          {{113, 8, 9, 11}, L | T},
                          {{113, 19, 9, 338}, L | T | B},
                          {{113, 351, 9, 11}, L | B},
                          {{122, 8, 252, 5}, L | T | R},
                          {{rightFrameLeft, 8, 9, 11}, T | R},
                          {{122, 357, 252, 5}, L | R | B},
                          {{rightFrameLeft, 19, 9, 338}, T | R | B},
                          {{rightFrameLeft, 351, 9, 11}, R | B},
                      }},
                      place);
}

void PrefsWindow::buildSideControls()
{
    // Captions in page-number order. Button i is the page of index i.
    static const char* const pages[] = {"General", "Startup", "Launch", "Dock Menu", "iLife Apps", "Shv Menu"};
    auto* pageGroup = new QButtonGroup(this);
    for (int i = 0; i < PrefsPages::count; ++i) {
        // Stacked 26 pixels apart from y 19: button 0 at 19, and button 5 at 19 + 130 = 149. Drawn
        // in 11 points.
        whichPrefsRB[i] = captioned(named(new QRadioButton(QString::fromLatin1(pages[i]), m_content),
                                          indexed("whichPrefsRB", i), 11),
                                    {16, 19 + 26 * i, 83, 25});
        pageGroup->addButton(whichPrefsRB[i], i);
    }
    // idToggled fires for the button turned off as well as the one turned on. Acting only on on
    // handles each change once.
    connect(pageGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            whichPrefsRB_Action(id);
    });
    const auto button = [this](const char* name, const char* caption, int top, void (PrefsWindow::*action)()) {
        auto* pb = named(new QPushButton(QString::fromLatin1(caption), m_content), QString::fromLatin1(name), 11);
        // Anchored left and bottom, so these follow the sheet's bottom edge as fitPages grows it.
        m_content->place(pb, {25, top, 65, 19}, L | B);
        // Auto-default is off, so a focused side button does not take over as the default button.
        pb->setAutoDefault(false);
        connect(pb, &QPushButton::clicked, this, action);
        return pb;
    };
    DefaultsPB = button("DefaultsPB", "Defaults", 274, &PrefsWindow::DefaultsPB_Action);
    CancelPB = button("CancelPB", "Cancel", 302, &PrefsWindow::CancelPB_Action);
    OKPB = button("OKPB", "OK", 330, &PrefsWindow::OKPB_Action);
    OKPB->setDefault(true);

    PrefsPP = new QStackedWidget(m_content);
    // Anchored on all four edges like Canvas17, so the pages grow with the page panel.
    m_content->place(PrefsPP, {118, 12, 261, 337}, L | T | R | B);
    PrefsPP->setObjectName(QStringLiteral("PrefsPP"));
    LeftArrowMB = new MetalButton(m_content);
    LeftArrowMB->setObjectName(QStringLiteral("LeftArrowMB"));
    LeftArrowMB->Action = [this] { LeftArrowMB_Action(); };
    RightArrowMB = new MetalButton(m_content);
    RightArrowMB->setObjectName(QStringLiteral("RightArrowMB"));
    RightArrowMB->Action = [this] { RightArrowMB_Action(); };
    // The arrows get their pictures here. Their places are set by fitPages, not by m_content.
    dressArrows();

    KeyTimer = new Timer(this);
    // Its mode is set in Event_Activate and Event_Deactivate.
    KeyTimer->setPeriod(10);
    connect(KeyTimer, &Timer::Action, this, &PrefsWindow::KeyTimer_Action);
}

// The sheet as designed, or larger where a caption in the desktop's font outgrew the
// room of its page (the controls below the popup moved down first): the page panel
// and the frame grow, the buttons below the pages follow the bottom edge, and the
// arrows stay centred under the page. The sheet grows no larger than the usable part
// of its screen holds.
void PrefsWindow::fitPages()
{
    // The moved controls must stand at their new places before the pages are measured, or the
    // measured reach would miss them.
    keepBelowPopup();
    keepBelowShvMModeBox();
    QSize reach;
    for (int page = 0; page < PrefsPP->count(); ++page) {
        // Direct children only: their geometry is in page coordinates, the same as pageRoom.
        for (const QWidget* control : PrefsPP->widget(page)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            const QRect at = control->geometry();
            // Reach is the furthest right and bottom edge of any control: a control at x 200 and
            // 70 wide reaches 270.
            reach = reach.expandedTo({at.x() + at.width(), at.y() + at.height()});
        }
    }
    // Reach (270, 330) against pageRoom (256, 330) adds (14, 0), giving 405 by 370, then capped to
    // the screen's room. A reach inside pageRoom adds nothing.
    const QSize size = (sheetSize + (reach - pageRoom).expandedTo({0, 0})).boundedTo(WindowPlacement::room(this));
    const QSize grown = size - sheetSize;
    setFixedSize(size);
    // m_content follows the new size, and relayout moves and stretches its anchored pieces.
    m_content->setGeometry(rect());
    m_content->relayout();
    // A growth of 14 by 0 moves each arrow 7 pixels right and leaves its height unchanged.
    LeftArrowMB->setGeometry(leftArrow.translated(grown.width() / 2, grown.height()));
    RightArrowMB->setGeometry(rightArrow.translated(grown.width() / 2, grown.height()));
}

// The separator and Reset Tips/Warnings stand as far below the popup as designed,
// however tall the desktop's font makes it.
void PrefsWindow::keepBelowPopup()
{
    // A popup 26 high against the designed 20 gives a lower of 6: the separator moves to y 289 and
    // the button to 307. max keeps a shorter popup from lifting them.
    const int lower = std::max(0, registerOnQuitPM->height() - registerOnQuitPopup.height());
    placed(Separator1, separatorLine.translated(0, lower), pageOrigin);
    placed(resetTipsPB, resetTipsButton.translated(0, lower), pageOrigin);
}

// Enable At Login stands as far below Enable Shelvana Menu as designed, however tall the
// desktop's font makes that box.
void PrefsWindow::keepBelowShvMModeBox()
{
    const int lower = std::max(0, ShvMModeCB->height() - shvMModeBox.height());
    // Moved only, so the box keeps the size captioned gave it.
    ShvMLoginCB->move(shvMLoginBox.topLeft() - pageOrigin + QPoint(0, lower));
}

bool PrefsWindow::event(QEvent* event)
{
    // Sent when a child's size hint or layout changes, such as a caption in a new font, so the
    // sheet is fitted again before the event is handled as usual.
    if (event->type() == QEvent::LayoutRequest)
        fitPages();
    return SheetWindow::event(event);
}

// Momentary picture buttons whose pressed pictures are their normal ones: only a
// push from the keyboard shows the down picture.
void PrefsWindow::dressArrows()
{
    const auto dress = [](MetalButton* arrow, const PicturePtr& up, const PicturePtr& down) {
        arrow->buttonStyle = 0;
        // The pressed pictures equal the normal ones, so a mouse press shows no change. Push
        // selects the down picture.
        arrow->upPic = arrow->upPicPressed = up;
        arrow->downPic = arrow->downPicPressed = down;
    };
    dress(LeftArrowMB, LeftArrow(), LeftArrowDown());
    dress(RightArrowMB, RightArrow(), RightArrowDown());
}

void PrefsWindow::buildGeneralPage(QWidget* page)
{
    title(page, "StaticText1", QStringLiteral("General Preferences"), {134, 19, 218, 20});
    // Every General box starts at x 126 and is 20 high. Only top and width vary.
    const auto box = [page](const char* name, const QString& caption, int top, int width) {
        return checkBox(page, QString::fromLatin1(name), caption, {126, top, width, 20});
    };
    ReturnCB = box("ReturnCB", QStringLiteral("\"Return\" Key = Launch"), 43, 235);
    EnterCB = box("EnterCB", QStringLiteral("\"Enter\" Key = Launch"), 67, 235);
    DClickSelectCB = box("DClickSelectCB", QStringLiteral("Double-Click = Launch"), 91, 235);
    ColorFeedbackCB = box("ColorFeedbackCB", QStringLiteral("iApp Status via Launch Button color"), 115, 244);
    ConfirmDeleteCB = box("ConfirmDeleteCB", QStringLiteral("Confirm Library delete"), 139, 235);
    HelpTagsCB = box("HelpTagsCB", QStringLiteral("Display Help Tags"), 163, 235);
    saveIPhotoPrefsCB = box("saveIPhotoPrefsCB", QStringLiteral("Save iPhoto's Prefs with each Library"), 187, 240);
    // The caption's second line is the label below it. The help tags show this box's tag on that
    // label.
    ResetDefaultCB = box("ResetDefaultCB", QStringLiteral("Register this iPhoto Library when"), 211, 240);
    ResetDefaultST = label(page, "ResetDefaultST", QStringLiteral("Shelvana quits:"), {147, 228, 217, 20});
    // In the desktop's font: as tall as a line of it needs, as wide as laid out whatever the names.
    registerOnQuitPM = new QComboBox(page);
    registerOnQuitPM->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // captioned grows the popup to its font's height, and keepBelowPopup uses that height.
    captioned(registerOnQuitPM, registerOnQuitPopup, pageOrigin);
    registerOnQuitPM->setObjectName(QStringLiteral("registerOnQuitPM"));
    Separator1 = new QFrame(page);
    Separator1->setObjectName(QStringLiteral("Separator1"));
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);
    // Left unplaced here. keepBelowPopup places it together with Separator1.
    resetTipsPB = named(new QPushButton(QStringLiteral("Reset Tips/Warnings"), page), QStringLiteral("resetTipsPB"));
    // Must follow the creation of Separator1 and resetTipsPB, which it places.
    keepBelowPopup();
    resetTipsPB->setAutoDefault(false);

    // toggled also fires when code calls setChecked, not only on clicks.
    connect(HelpTagsCB, &QCheckBox::toggled, this, [this] { HelpTagsCB_Action(); });
    connect(ResetDefaultCB, &QCheckBox::toggled, this, [this] { ResetDefaultCB_Action(); });
    connect(resetTipsPB, &QPushButton::clicked, this, [this] { resetTipsPB_Action(); });
}

void PrefsWindow::buildStartupPage(QWidget* page)
{
    title(page, "StaticText2", QStringLiteral("Startup Preferences"), {134, 19, 218, 20});
    groupBox(page, "GroupBox1", {136, 55, 225, 125});
    multiLine(page, "StaticText7", QStringLiteral("If iPhoto is already running when Shelvana is launched:"),
              {145, 58, 208, 48});
    // Ids 0 to 2 follow the table order, top to bottom.
    radioGroup<3>(page, "StartUpRB", StartUpRB,
                  {{{"Ignore and proceed with launch", {145, 107, 209, 20}},
                    {"Display warning", {145, 129, 130, 20}},
                    {"Quit iPhoto", {145, 151, 130, 20}}}});
    AttemptMountAtStartupCB = checkBox(page, QStringLiteral("AttemptMountAtStartupCB"),
                                       QStringLiteral("Attempt to mount network and"), {145, 189, 221, 26});
    // The second line of AttemptMountAtStartupCB's caption.
    AttemptST = label(page, "AttemptST", QStringLiteral("Disk Image volumes at startup"), {166, 210, 185, 20});
    groupBox(page, "GroupBox4", {136, 242, 225, 88});
    newerCheckCB = checkBox(page, QStringLiteral("newerCheckCB"), QStringLiteral("Check for a newer version of"),
                            {147, 246, 207, 26});
    // The second line of newerCheckCB's caption.
    newerCheckST = label(page, "newerCheckST", QStringLiteral("Shelvana at startup"), {168, 267, 186, 19});
    PushButton1 = placed(named(new QPushButton(QStringLiteral("Check Now"), page), QStringLiteral("PushButton1")),
                         {195, 298, 94, 20}, pageOrigin);
    PushButton1->setAutoDefault(false);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    // Overlaps the Check Now button's place and starts hidden.
    CheckingST = label(page, "CheckingST", QStringLiteral("Checking..."), {184, 298, 72, 20});
    CheckingST->hide();
    // Also starts hidden, and stands partly over the Check Now button.
    VersionArrows = placed(new ChasingArrows(page), {284, 301, 16, 16}, pageOrigin);
    VersionArrows->setObjectName(QStringLiteral("VersionArrows"));
    VersionArrows->hide();
}

void PrefsWindow::buildLaunchPage(QWidget* page)
{
    title(page, "StaticText4", QStringLiteral("Launch Preferences"), {123, 19, 247, 20});
    groupBox(page, "GroupBox2", {134, 45, 231, 151});
    multiLine(page, "StaticText5",
              QStringLiteral("If iPhoto (or an iApp) is already running when a Library is launched for viewing, "
                             "Shelvana should:"),
              {145, 52, 217, 47});
    radioGroup<3>(page, "SelectRB", SelectRB,
                  {{{"Do nothing", {145, 103, 185, 20}},
                    {"Display warning", {145, 123, 185, 20}},
                    {"Quit and re-launch iPhoto", {145, 143, 185, 20}}}});
    // Kept as a member: it is the second line of the caption of SelectRB(2), the button just above
    // it.
    StaticText6 = multiLine(page, "StaticText6", QStringLiteral("(or an iApp) with the selected Library"),
                            {166, 161, 196, 30});
    groupBox(page, "GroupBox3", {134, 200, 231, 136});
    multiLine(page, "StaticText9", QStringLiteral("After launching iPhoto (or an iApp), Shelvana should:"),
              {145, 208, 209, 36});
    // Four choices, ids 0 to 3, top to bottom.
    radioGroup<4>(page, "onLaunchRB", onLaunchRB,
                  {{{"Do nothing", {145, 250, 89, 20}},
                    {"Hide", {145, 270, 177, 20}},
                    {"Minimize", {145, 290, 197, 20}},
                    {"Quit", {145, 310, 80, 20}}}});
}

void PrefsWindow::buildDockMenuPage(QWidget* page)
{
    title(page, "StaticText3", QStringLiteral("Dock Menu Preferences"), {123, 21, 247, 20});
    multiLine(page, "StaticText8", QStringLiteral("Include the following items in the Dock Menu:"), {145, 50, 208, 37});
    // Entries are in index order, not page order: Quit iApps is index 5 but stands lowest, at y
    // 281. chainControls' tab order follows the page.
    const struct {
        const char* caption;
        QRect rect;
    } boxes[] = {
        {"Libraries from the Library List", {136, 90, 215, 20}},
        {"Libraries on unmounted drives", {155, 111, 214, 20}},
        {"Default Library", {136, 137, 179, 20}},
        {"iPhoto", {136, 161, 179, 20}},
        {"iMovie", {136, 185, 179, 20}},
        {"Quit iApps", {136, 281, 179, 20}},
        {"iDVD", {136, 209, 179, 20}},
        {"iWeb", {136, 233, 179, 20}},
        {"Aperture", {136, 257, 179, 20}},
    };
    // Bounded by DockMenuCB's size, and boxes holds nine entries, so the array must not hold more
    // than nine.
    for (int i = 0; i < int(DockMenuCB.size()); ++i) {
        DockMenuCB[i] = checkBox(page, indexed("DockMenuCB", i), QString::fromLatin1(boxes[i].caption), boxes[i].rect);
        // i is captured by value, so each box reports its own index.
        connect(DockMenuCB[i], &QCheckBox::toggled, this, [this, i] { DockMenuCB_Action(i); });
    }
}

void PrefsWindow::buildShvMenuPage(QWidget* page)
{
    Canvas20 = placed(new PaintCanvas(page,
                                      [this](QPainter& g) {
                                          // The icon is drawn into its mask on every paint, then
                                          // scaled into the canvas's whole 64 by 64 area.
                                          const PicturePtr icon = ShelvanaMenuIcon();
                                          icon->drawIntoMask(*ShelvanaMenuIconMask());
                                          g.drawImage(QRect(0, 0, Canvas20->width(), Canvas20->height()),
                                                      icon->image(g));
                                      }),
                      {140, 27, 64, 64}, pageOrigin);
    Canvas20->setObjectName(QStringLiteral("Canvas20"));
    // A larger 15-point caption beside the icon.
    label(page, "ShvMTitleST", QStringLiteral("Shelvana Menu"), {216, 25, 146, 64}, 15);
    multiLine(page, "ShvMDescriptionST",
              QStringLiteral("Shelvana Menu is a persistent Status Menu in your Menu Bar.  It functions independently "
                             "of Shelvana.  Use Shelvana Menu to:\n\n"
                             "  \u2022 Instantly open any Library in iPhoto.\n"
                             "  \u2022 Launch or quit Shelvana.\n"
                             "  \u2022 Launch or quit iPhoto, iDVD, \n"
                             "     iMovie, iWeb, or Aperture.\n"),
              {135, 108, 228, 152});
    // These two take the desktop's font, size and all.
    ShvMModeCB = captioned(new ClickOnlyCheckBox(QStringLiteral("Enable Shelvana Menu"), page), shvMModeBox,
                           pageOrigin);
    ShvMModeCB->setObjectName(QStringLiteral("ShvMModeCB"));
    // A click-only box: it changes state only through ShvMModeCB_MouseUp.
    ShvMModeCB->MouseUp = [this] { ShvMModeCB_MouseUp(); };
    // keepBelowShvMModeBox later moves it below ShvMModeCB, however tall that box grows.
    ShvMLoginCB = captioned(new QCheckBox(QStringLiteral("Enable At Login"), page), shvMLoginBox, pageOrigin);
    ShvMLoginCB->setObjectName(QStringLiteral("ShvMLoginCB"));
}

// The page buttons and the three buttons below them, then the page on show, each
// top to bottom. The letter keys of the three buttons are shown on them.
void PrefsWindow::chainControls()
{
    // Page buttons come first, so Tab starts among them.
    QList<QWidget*> order(whichPrefsRB.begin(), whichPrefsRB.end());
    order << DefaultsPB << CancelPB << OKPB;
    order << ReturnCB << EnterCB << DClickSelectCB << ColorFeedbackCB << ConfirmDeleteCB << HelpTagsCB
          << saveIPhotoPrefsCB << ResetDefaultCB << registerOnQuitPM << resetTipsPB;
    order << StartUpRB[0] << StartUpRB[1] << StartUpRB[2] << AttemptMountAtStartupCB << newerCheckCB << PushButton1;
    order << SelectRB[0] << SelectRB[1] << SelectRB[2];
    order << onLaunchRB[0] << onLaunchRB[1] << onLaunchRB[2] << onLaunchRB[3];
    for (int index : {0, 1, 2, 3, 4, 6, 7, 8, 5}) // as they stand on the page
        order << DockMenuCB[size_t(index)];
    order << iPhotoCanvas << iMovieCanvas << iDVDCanvas << iWebCanvas << ApertureCanvas;
    order << ShvMModeCB << ShvMLoginCB;
    // Tab then moves through the list in this order. Controls on hidden pages are skipped as Qt
    // skips hidden widgets.
    KeyboardAccess::chain(order);
    // The letters match the ones Event_KeyDown takes for OK, Defaults and Cancel.
    KeyboardAccess::showKeyLetter(OKPB, QLatin1Char('o'));
    KeyboardAccess::showKeyLetter(DefaultsPB, QLatin1Char('d'));
    KeyboardAccess::showKeyLetter(CancelPB, QLatin1Char('c'));
}

// ---- navigation -----------------------------------------------------------------

void PrefsWindow::whichPrefsRB_Action(int index)
{
    // Changing the index emits currentChanged, which runs PrefsPP_Change.
    PrefsPP->setCurrentIndex(index);
    // The page is remembered, so the sheet can reopen on it.
    MainModule::whichPrefsPage = index;
}

void PrefsWindow::PrefsPP_Change()
{
    const int page = PrefsPP->currentIndex();
    // currentIndex is -1 when the stack holds no page.
    if (page < 0)
        return;
    // Pages changed by the arrows or the number keys check their button here. Checking it again
    // does not change the index, so the signals do not loop.
    if (!whichPrefsRB[page]->isChecked())
        whichPrefsRB[page]->setChecked(true);
    // The tips can be suppressed while the sheet is open, so the button's state is refreshed each
    // time General is shown.
    if (page == PrefsPages::General)
        updateResetTips();
    QWidget* focus = QApplication::focusWidget();
    // Focus that was on a page button or inside a page, which may now be hidden, moves to the new
    // page's button. Focus on the side push buttons is left where it is.
    if (isPageButton(focus) || PrefsPP->isAncestorOf(focus))
        focusPageButton();
    // Repaints the page panel behind the new page.
    Canvas17->update();
}

// The page's own radio button, so that the arrows go on stepping the pages with the
// focus on the chosen page. Given as from the keyboard, so that it is drawn.
void PrefsWindow::focusPageButton()
{
    const int page = PrefsPP->currentIndex();
    if (page >= 0)
        whichPrefsRB[page]->setFocus(Qt::TabFocusReason);
}

bool PrefsWindow::isPageButton(const QWidget* widget) const
{
    // A linear search over the six page buttons. Any other widget, or null, gives false.
    return std::find(whichPrefsRB.begin(), whichPrefsRB.end(), widget) != whichPrefsRB.end();
}

void PrefsWindow::updateResetTips()
{
    using namespace MainModule;
    // Enabled when at least one tip or warning is suppressed. With none suppressed there is
    // nothing to reset.
    resetTipsPB->setEnabled(supressTipNonLibrary || supressTipEmptyFolder || supressTipWelcome || supressTipRegisterQuit
                            || supressTipAmpersands);
}

void PrefsWindow::RightArrowMB_Action()
{
    stepPage(1);
}

void PrefsWindow::LeftArrowMB_Action()
{
    stepPage(-1);
}

// Disabled pages are passed over; the search goes round the pages.
void PrefsWindow::stepPage(int direction)
{
    // One flag per page in stack order, from each page's radio button.
    QList<bool> enabled;
    for (int page = 0; page < PrefsPP->count(); ++page)
        enabled.append(whichPrefsRB[page]->isEnabled());
    // On page 5 stepping right, with page 0 enabled, the step wraps to 0. With every other page
    // disabled, the index stays put.
    PrefsPP->setCurrentIndex(PrefsPages::stepped(PrefsPP->currentIndex(), direction, enabled));
}

bool PrefsWindow::Event_KeyDown(const QString& key)
{
    try {
        if (key.isEmpty())
            return false;
        // Only the first character counts. Empty text, as from a modifier key, returns false
        // above.
        const QChar c = key.at(0);
        // Lowered so that the letters work in either case.
        const QChar lower = c.toLower();
        if (lower == QLatin1Char('o')) {
            OKPB->click();
        } else if (lower == QLatin1Char('d')) {
            DefaultsPB->click();
        } else if (lower == QLatin1Char('c')) {
            CancelPB->click();
        } else if (c == QChar(28) || c == QChar(30)) {
            LeftArrowMB->Push(arrowPush);
        } else if (c == QChar(29) || c == QChar(31)) {
            RightArrowMB->Push(arrowPush);
        } else if (c >= QLatin1Char('1') && c <= QLatin1Char('6')) {
            // '1' to '6' map to pages 0 to 5: '3' gives 2, the Launch page. A disabled page's key
            // does nothing, though it still counts as handled.
            const int page = c.unicode() - '1';
            if (whichPrefsRB[page]->isEnabled())
                PrefsPP->setCurrentIndex(page);
        } else {
            // Unhandled, so the key goes on to the focused control.
            return false;
        }
        return true;
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "PrefsWindow.KeyDown");
    }
}

// Whether the focused control of a page takes the arrow key itself: a radio button
// chooses within its group, the popup its row with Up and Down.
bool PrefsWindow::choosesWithArrow(int key) const
{
    const QWidget* focus = QApplication::focusWidget();
    // Focus outside the pages, as on a page button, leaves every arrow to the sheet for stepping
    // pages.
    if (!PrefsPP->isAncestorOf(focus))
        return false;
    if (qobject_cast<const QRadioButton*>(focus))
        return true;
    // A focused popup gives Left and Right to the sheet.
    return qobject_cast<const QComboBox*>(focus) && (key == Qt::Key_Up || key == Qt::Key_Down);
}

// Keys reach the sheet before its controls (but Return and Enter on a focused
// button, which press that button): Return and Enter push OK, Escape and
// Command-period Cancel, the rest go to Event_KeyDown but Tab, which moves the focus
// through the controls, and the arrows that the focused control of a page chooses with.
bool PrefsWindow::handleKey(const QKeyEvent* event)
{
    // Return and Enter are handled here before any arrow or letter logic, and menu keys are let
    // through to the menus.
    switch (keyRole(event)) {
    case KeyRole::DefaultButton: OKPB->click(); return true;
    case KeyRole::CancelButton: CancelPB->click(); return true;
    case KeyRole::MenuKey: return false;
    case KeyRole::Plain: break;
    }
    const int key = event->key();
    static const QHash<int, QChar> moves = {
        {Qt::Key_Left, QChar(28)},
        {Qt::Key_Right, QChar(29)},
        {Qt::Key_Up, QChar(30)},
        {Qt::Key_Down, QChar(31)},
    };
    // Tab and Backtab pass on, so focus moves through the chain from chainControls.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return false;
    if (moves.contains(key) && choosesWithArrow(key))
        return false;
    // Arrows become the codes Event_KeyDown steps with. Other keys send their text.
    return Event_KeyDown(moves.contains(key) ? QString(moves.value(key)) : event->text());
}

// An application icon takes the keys that press it, and a focused button its Return, before the sheet does.
bool PrefsWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees every application key press. Only presses on this visible sheet's own
    // widgets are handled.
    if (event->type() == QEvent::KeyPress && isVisible() && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Returning true consumes the key, so the focused control never sees it.
        if (!appCanvasTakes(watched, key) && !KeyboardAccess::buttonForReturn(watched, key))
            return handleKey(key);
    }
    return SheetWindow::eventFilter(watched, event);
}

// ---- window events --------------------------------------------------------------

void PrefsWindow::Event_Open()
{
    try {
        // Counted after construction, when every page is in the stack.
        prefsPages = PrefsPP->count();
        setHelpTags(MainModule::HelpTags);
        dummyCanvas->setFont(systemFont(10));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "PrefsWindow.Open");
    }
}

void PrefsWindow::Event_Activate()
{
    try {
        // Recorded so Event_Deactivate acts only once for each activation.
        m_active = true;
        // While the sheet is active, the list window's title names it.
        ListWindow()->setWindowTitle(QStringLiteral("Shelvana Preferences"));
        KeyTimer->setMode(2);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "PrefsWindow.Activate");
    }
}

void PrefsWindow::Event_Deactivate()
{
    try {
        // A deactivation without an activation leaves the title and timer unchanged.
        if (!m_active)
            return;
        m_active = false;
        ListWindow()->setWindowTitle(QStringLiteral("Shelvana"));
        KeyTimer->setMode(0);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "PrefsWindow.Deactivate");
    }
}

void PrefsWindow::Event_EnableMenuItems()
{
    try {
        // The sheet's menus follow the sheet-in-front rule, with Copy also disabled.
        disableForSheetInFront();
        EditCopy()->setEnabled(false);
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "PrefsWindow.EnableMenuItems");
    }
}

void PrefsWindow::paintEvent(QPaintEvent*)
{
    try {
        QPainter g(this);
        // Painted at the sheet's current size, which fitPages may have grown beyond sheetSize.
        SheetFrame::paintBackground(g, size());
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "PrefsWindow.Paint");
    }
}

void PrefsWindow::activated()
{
    Event_Activate();
}

void PrefsWindow::deactivated()
{
    Event_Deactivate();
}

// The class keyword is needed because this function has the same name as the class. The sheet is
// built on the first call and built again after it has been destroyed.
class PrefsWindow* PrefsWindow()
{
    if (!sharedSheet)
        sharedSheet = new class PrefsWindow;
    return sharedSheet;
}

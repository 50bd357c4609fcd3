/*
 * Builds the About sheet by hand, each control at a fixed pixel spot, and keeps one instance for
 * the run in sharedSheet, made on the first call of AboutWindow() and reused after that. The
 * mail-donation button's checked state, read by setDonationText, decides what fills the spot below
 * the links: the donation paragraph, or the payee address with its copy button. The same state
 * enables Edit > Copy. Version texts given before the sheet exists wait in givenVersion until the
 * constructor applies them. Mouse events on the two links and on the address pass through
 * eventFilter, which colours the links and makes any click on the address select all of it.
 */
#include "prefs/AboutWindow.h"

#include "artwork/Artwork.h"
#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/Menu.h"
#include "core/SheetFrame.h"
#include "core/excetptionTracker.h"
#include "framework/AfterModal.h"
#include "framework/DisplayText.h"
#include "framework/Fonts.h"
#include "framework/GroundColour.h"
#include "framework/KeyboardAccess.h"
#include "framework/OwnPalette.h"
#include "framework/ScreenRoom.h"
#include "framework/WindowPlacement.h"
#include "mainwindow/ListWindow.h"
#include "platform/Desktop.h"
#include "prefs/ChasingArrows.h"
#include "prefs/LinkLabel.h"
#include "prefs/SiteAddresses.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>

#include <optional>
#include <utility>

namespace {

// The sheet's designed size in pixels; the constructor bounds it by the screen's room, so on a
// small screen the window shrinks while the controls keep their fixed spots.
constexpr int sheetWidth = 444;
constexpr int sheetHeight = 440;
const QColor panelGrey(203, 203, 203);
const QColor linkBlue(0, 0, 255);
const QColor linkHeld(200, 0, 0);
const QColor linkVisited(150, 0, 150);
const QColor addressGrey(241, 241, 241);
const QString labelFamily = QStringLiteral("Lucida Grande");

// Holds the one sheet; as a QPointer it falls back to null if the sheet is destroyed, and both
// AboutWindow() and giveVersionTexts test it. The keyword class is needed because the function
// AboutWindow() hides the class's name.
QPointer<class AboutWindow> sharedSheet;
// Set by giveVersionTexts even before any sheet exists, so the constructor can fill in the texts;
// a later call replaces the pair.
std::optional<std::pair<QString, int>> givenVersion; // short version and build

// Names and positions a new child in one step and returns the same pointer with its own type, so
// the result can go straight into typed members.
template <class W>
W* placed(W* widget, const char* name, const QRect& rect)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(rect);
    return widget;
}

// Plain text keeps captions from being read as rich text, and AlignTop is always added. Wrapping
// turns on only for labels taller than 30 pixels: StaticText7, at 31 high, wraps, while VersionST,
// at 20, stays on one line. The height read here is the one placed() just set, so this must run
// after placement.
QLabel* dressText(QLabel* st, Qt::Alignment alignment, const QFont& font)
{
    st->setTextFormat(Qt::PlainText);
    st->setAlignment(alignment | Qt::AlignTop);
    st->setFont(font);
    st->setWordWrap(st->height() > 30);
    return st;
}

// Makes, places and dresses a label in one call; the sheet is its parent, and the font defaults to
// 12-point system text.
QLabel* text(QWidget* parent, const char* name, const QString& caption, const QRect& rect,
             Qt::Alignment alignment = Qt::AlignLeft, const QFont& font = systemFont(12))
{
    return dressText(placed(new QLabel(caption, parent), name, rect), alignment, font);
}

QFont styled(int points, bool bold, bool italic)
{
    QFont font = systemFont(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// A bevel button that shows a catalogue picture.
QToolButton* bevel(QWidget* parent, const char* name, const QRect& rect, const PicturePtr& picture)
{
    auto* button = placed(new QToolButton(parent), name, rect);
    QIcon icon(QPixmap::fromImage(picture->image()));
    // When the picture has a twin, its double-scale image joins the icon so Qt can pick it on a
    // high-density screen; the icon size stays the picture's own size.
    if (picture->hasTwin())
        icon.addPixmap(QPixmap::fromImage(picture->image(2.0)));
    button->setIcon(icon);
    button->setIconSize(picture->size());
    return button;
}

} // namespace

// Parentless, so the sheet is a window of its own. Order matters: buildControls must make
// VersionST, BuildST and the donation controls before setVersionTexts and setDonationText touch
// them.
AboutWindow::AboutWindow() : SheetWindow(nullptr)
{
    setWindowTitle(QStringLiteral("About Shelvana"));
    // As designed, or what the usable part of a smaller screen holds.
    const auto fit = [this] { setFixedSize(QSize(sheetWidth, sheetHeight).boundedTo(WindowPlacement::room(this))); };
    // Sizes the window now, and ScreenRoom::follow runs the same fit again when the room changes;
    // a screen with 400 usable pixels of height gives a 444×400 window.
    fit();
    ScreenRoom::follow(this, fit);
    GroundColour::setGround(this, panelGrey);
    buildControls();
    if (givenVersion)
        setVersionTexts(givenVersion->first, givenVersion->second);
    // With SnailMailBB still unchecked, this shows the donation paragraph and hides the address,
    // its explanation and its copy button.
    setDonationText();
    Menu()->setEnabler(this, [this] { Event_EnableMenuItems(); });
    // Edit > Copy copies what is selected of the address while it shows.
    Menu()->bindHandler(this, QStringLiteral("EditCopy"), [this] {
        // copy() takes only the selection; a click on the address selects all of it, through
        // eventFilter.
        AddressEF->copy();
        return true;
    });
}

void AboutWindow::buildControls()
{
    // Made first, so later siblings stack above it and it serves only as the grey ground behind
    // them. The paint callback reads Canvas9 at paint time, by which point the assignment has
    // happened.
    Canvas9 = placed(new PaintCanvas(this, [this](QPainter& g) { g.fillRect(Canvas9->rect(), panelGrey); }), "Canvas9",
                     {15, 11, 414, 417});
    placed(new QGroupBox(this), "GroupBox4", {25, 204, 392, 52});
    placed(new QGroupBox(this), "GroupBox2", {26, 262, 391, 85});
    placed(new QGroupBox(this), "GroupBox1", {26, 352, 308, 68});
    const PicturePtr logo = ShvGraphicsmall();
    // The callback captures logo by value, so it does not depend on the local that goes out of
    // scope.
    placed(new PaintCanvas(this, [logo](QPainter& g) { g.drawImage(0, 0, logo->image(g)); }), "Canvas10",
           {25, 19, 392, 133});
    OKPB = placed(new QPushButton(QStringLiteral("OK"), this), "OKPB", {346, 390, 71, 20});
    OKPB->setFont(systemFont(12));
    // Default button, so Return clicks OK; keyPressEvent routes Escape to it as well.
    OKPB->setDefault(true);
    connect(OKPB, &QPushButton::clicked, this, [this] { OKPB_Action(); });
    // Eight pieces frame the panel: a 9×11 piece at each corner, 9-wide strips down the sides and
    // 5-high strips along the top and bottom, together spanning (8,8) to (436,432).
    SheetFrame::build(this, {{
                                {{8, 8, 9, 11}},
                                {{8, 19, 9, 403}},
                                {{8, 421, 9, 11}},
                                {{17, 8, 410, 5}},
                                {{427, 8, 9, 11}},
                                {{17, 427, 410, 5}},
                                {{427, 19, 9, 403}},
                                {{427, 421, 9, 11}},
                            }});

    SnailMailBB = bevel(this, "SnailMailBB", {254, 359, 70, 39}, DonateBySnailMail());
    // Checkable so it stays down; its checked state is what setDonationText and the menu enabling
    // read.
    SnailMailBB->setCheckable(true);
    connect(SnailMailBB, &QToolButton::clicked, this, [this] { SnailMailBB_Action(); });
    text(this, "StaticText7", QStringLiteral("Help Keep Shelvana Free.  \n\nDonate TODAY!"), {37, 359, 114, 31},
         Qt::AlignHCenter, styled(12, true, true));
    BevelButton1 = bevel(this, "BevelButton1", {167, 359, 70, 39}, PayPalDonate());
    connect(BevelButton1, &QToolButton::clicked, this, [] { Desktop::openAddress(SiteAddresses::donationPage); });
    // AddressEF must exist before the constructor's setDonationText and the EditCopy handler use
    // it.
    buildDonationPanel();
    text(this, "StaticText6", QStringLiteral("Click A Payment Method"), {191, 404, 128, 15}, Qt::AlignLeft,
         systemFont(10));
    placed(new QGroupBox(this), "GroupBox3", {178, 131, 239, 67});
    VersionST = text(this, "VersionST", QStringLiteral("VERSION TEXT"), {183, 134, 227, 20}, Qt::AlignHCenter,
                     styled(12, true, false));
    StaticText3 = link("StaticText3", QStringLiteral("Shelvana Website"), {178, 233, 137, 20});
    StaticText4 = link("StaticText4", QStringLiteral("email me!"), {299, 211, 78, 21});
    text(this, "StaticText5", QStringLiteral("Questions?  Comments?  Suggestions?"), {56, 212, 234, 20},
         Qt::AlignRight);
    text(this, "StaticText2", QStringLiteral("Donate Today!"), {36, 398, 114, 18}, Qt::AlignHCenter,
         styled(12, true, true));
    text(this, "StaticText8", QStringLiteral("Visit the"), {113, 234, 59, 18}, Qt::AlignRight);
    // The arrows and CheckingST lie over versonCheckPB's rectangle and start hidden;
    // showVersionCheckRunning swaps them with the button.
    VersionArrows = placed(new ChasingArrows(this), "VersionArrows", {341, 174, 16, 16});
    VersionArrows->hide();
    CheckingST = text(this, "CheckingST", QStringLiteral("Checking..."), {241, 171, 72, 20});
    CheckingST->hide();
    // Shares the spot at (34,270) with DonationST; setDonationText shows exactly one of the two.
    SnailMailDonateST = text(this, "SnailMailDonateST",
                             QStringLiteral("Prefer to donate by check or money order?  Please use the following "
                                            "address and payee information.  And thank you for supporting "
                                            "Shelvana!\n"),
                             {34, 270, 212, 50});
    setFontInFamily(SnailMailDonateST, systemFont(10), labelFamily);
    copyAddressPB = placed(new QToolButton(this), "copyAddressPB", {140, 319, 106, 17});
    copyAddressPB->setText(QStringLiteral("Copy to clipboard"));
    copyAddressPB->setFont(systemFont(10));
    connect(copyAddressPB, &QToolButton::clicked, this, [this] { copyAddressPB_Action(); });
    versonCheckPB = placed(new QPushButton(QStringLiteral("Check For Newer Version"), this), "versonCheckPB",
                           {197, 171, 201, 20});
    versonCheckPB->setFont(systemFont(12));
    // Keeps this button from turning default when it has the focus, so Return still means OK.
    versonCheckPB->setAutoDefault(false);
    connect(versonCheckPB, &QPushButton::clicked, this, [this] { versonCheckPB_Action(); });
    DonationST = text(this, "DonationST",
                      QStringLiteral("Shelvana is currently \"donationware\"--you may download and use it for as long "
                                     "as you like at no charge.  However, considerable time and effort has gone into "
                                     "its ongoing development and support.  If you use it beyond a resonable trial "
                                     "period, please consider making a donation to the author in the spirit of "
                                     "shareware.  You'll be doing your part to keep Shelvana free.  Thank you for "
                                     "supporting Shelvana!"),
                      {34, 270, 376, 72});
    setFontInFamily(DonationST, systemFont(10), labelFamily);
    text(this, "StaticText9", QStringLiteral("\u00a9 The Shelvana authors. All rights reserved."), {178, 106, 232, 16},
         Qt::AlignHCenter, systemFont(10));
    BevelButton2 = bevel(this, "BevelButton2", {66, 155, 63, 41}, UBLogo());
    connect(BevelButton2, &QToolButton::clicked, this, [] { Desktop::openAddress(SiteAddresses::universalPage); });
    BuildST = text(this, "BuildST", QStringLiteral("Build xxxx"), {197, 154, 201, 16}, Qt::AlignHCenter,
                   systemFont(10));
    // Top to bottom, left to right; the address's copy button shows only with the address.
    KeyboardAccess::chain(
        {BevelButton2, versonCheckPB, StaticText4, StaticText3, copyAddressPB, BevelButton1, SnailMailBB, OKPB});
}

// The payee's address, shown instead of the donation paragraph while the
// mail-donation button is down.
void AboutWindow::buildDonationPanel()
{
    // Read-only, without scroll bars and never focused: the keyboard cannot reach it, and its text
    // leaves it only through copyAddressPB or Edit > Copy.
    AddressEF = placed(new QPlainTextEdit(this), "AddressEF", {251, 276, 161, 60});
    AddressEF->setReadOnly(true);
    AddressEF->setPlainText(withLineFeeds(QStringLiteral("The Shelvana Project\rDonations Office\r"
                                                         "PO Box 138\rShelvana Falls 00138")));
    AddressEF->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AddressEF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AddressEF->setFocusPolicy(Qt::NoFocus);
    setFontInFamily(AddressEF, styled(11, true, false), labelFamily);
    // Centres every line by changing the document's default option, which applies to all its
    // blocks.
    QTextOption centred = AddressEF->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    AddressEF->document()->setDefaultTextOption(centred);
    OwnPalette::setColours(AddressEF, {{QPalette::Base, addressGrey}, {QPalette::Text, Qt::black}});
    // Mouse events land on the viewport, not on the edit itself, so that is what eventFilter must
    // watch.
    AddressEF->viewport()->installEventFilter(this);
    AddressEF->hide();
}

// Underlined, blue, with a pointing hand. The filter colours the link while the mouse is held and
// opens it on release; keyboard activation from LinkLabel goes straight to linkMouseUp and skips
// the held colour.
QLabel* AboutWindow::link(const char* name, const QString& caption, const QRect& rect)
{
    QFont underlined = systemFont(12);
    underlined.setUnderline(true);
    auto* label = new LinkLabel(caption, this);
    dressText(placed(label, name, rect), Qt::AlignLeft, underlined);
    OwnPalette::setColours(label, {{QPalette::WindowText, linkBlue}});
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    connect(label, &LinkLabel::activated, this, [this, label] { linkMouseUp(label); });
    return label;
}

void AboutWindow::setVersionTexts(const QString& shortVersion, int build)
{
    // Replaces the placeholders "VERSION TEXT" and "Build xxxx"; a build of 412 reads "Build 412".
    VersionST->setText(QStringLiteral("Version ") + shortVersion);
    BuildST->setText(QStringLiteral("Build ") + QString::number(build));
}

void AboutWindow::giveVersionTexts(const QString& shortVersion, int build)
{
    // Stored first so a sheet made later gets the same pair; a sheet that already exists is
    // updated at once.
    givenVersion.emplace(shortVersion, build);
    if (sharedSheet)
        sharedSheet->setVersionTexts(shortVersion, build);
}

void AboutWindow::setDonationText()
{
    try {
        // Every visibility setting below follows this one flag, so calling this after any change
        // to SnailMailBB brings the sheet back in line.
        const bool byMail = SnailMailBB->isChecked();
        DonationST->setVisible(!byMail);
        SnailMailDonateST->setVisible(byMail);
        AddressEF->setVisible(byMail);
        AddressEF->setEnabled(byMail);
        copyAddressPB->setVisible(byMail);
        // A fresh cursor at the document's start drops any selection left by an earlier click.
        AddressEF->setTextCursor(QTextCursor(AddressEF->document()));
    } catch (RuntimeException& e) {
        // A RuntimeException goes to excetptionTracker with the place's name, as in the event
        // handlers below; other exceptions propagate.
        excetptionTracker::escalate(e, "AboutWindow.setDonationText");
    }
}

void AboutWindow::showVersionCheckRunning(bool running)
{
    // While running, the spinner and "Checking..." replace the button; false restores it.
    versonCheckPB->setVisible(!running);
    VersionArrows->setVisible(running);
    CheckingST->setVisible(running);
}

// A version check hides the sheet from inside its loop and then reports in a window
// of its own, which must not open inside this loop.
void AboutWindow::ShowModal()
{
    AfterModal::throughLoop([this] { SheetWindow::ShowModal(); });
}

// ---- control handlers -----------------------------------------------------------

void AboutWindow::OKPB_Action()
{
    // Unchecking first makes the next showing start with the donation paragraph. setChecked does
    // not emit clicked, so setDonationText is called by hand.
    SnailMailBB->setChecked(false);
    setDonationText();
    update();
    // Hiding ends the modal showing begun in ShowModal.
    hide();
}

void AboutWindow::SnailMailBB_Action()
{
    setDonationText();
    // Edit > Copy depends on this button, so the menu is asked to re-enable now.
    Menu()->updateEnabling();
}

void AboutWindow::copyAddressPB_Action()
{
    // Copies the whole address whatever is selected, unlike Edit > Copy.
    QGuiApplication::clipboard()->setText(AddressEF->toPlainText());
}

void AboutWindow::versonCheckPB_Action()
{
    // true asks for a verbose check; App::versionCheck first calls showVersionCheckRunning(true).
    App()->versionCheck(true);
}

void AboutWindow::linkMouseDown(QLabel* link)
{
    OwnPalette::setColours(link, {{QPalette::WindowText, linkHeld}});
}

// The target opens wherever the button is released; the link stays visited.
void AboutWindow::linkMouseUp(QLabel* link)
{
    OwnPalette::setColours(link, {{QPalette::WindowText, linkVisited}});
    // StaticText3 opens the home page; any other link, which here can only be StaticText4, opens
    // the support mail.
    Desktop::openAddress(link == StaticText3 ? SiteAddresses::homePage : SiteAddresses::supportMail);
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // A double click counts as a press, so a quick second click still takes the held colour.
    const bool press = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
    const bool release = type == QEvent::MouseButtonRelease;
    if (watched == StaticText3 || watched == StaticText4) {
        auto* label = static_cast<QLabel*>(watched);
        if (press)
            linkMouseDown(label);
        else if (release)
            linkMouseUp(label);
        // Presses and releases are consumed, so the label itself never handles them; other events
        // on the links return false and carry on as usual, without the base filter.
        return press || release;
    }
    // Press, move and release on the address are all swallowed, so neither a cursor nor a partial
    // drag selection can form; the release selects the whole text instead.
    if (watched == AddressEF->viewport() && (press || release || type == QEvent::MouseMove)) {
        if (release)
            AddressEF->selectAll();
        return true;
    }
    return SheetWindow::eventFilter(watched, event);
}

// ---- window events --------------------------------------------------------------

void AboutWindow::Event_Activate()
{
    try {
        // m_active lets Event_Deactivate restore the title only after a matching activation.
        m_active = true;
        ListWindow()->setWindowTitle(QStringLiteral("About Shelvana"));
        // Only a count of exactly 1 is raised, to 2; any other value is left as it is.
        if (MainModule::launchCount == 1)
            MainModule::launchCount = 2;
        // In mail mode the address is enabled again and its cursor put back at the start, which
        // drops any selection.
        if (SnailMailBB->isChecked()) {
            AddressEF->setEnabled(true);
            AddressEF->update();
            AddressEF->setTextCursor(QTextCursor(AddressEF->document()));
        }
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "AboutWindow.Activate");
    }
}

void AboutWindow::Event_Deactivate()
{
    try {
        if (!m_active)
            return;
        m_active = false;
        ListWindow()->setWindowTitle(QStringLiteral("Shelvana"));
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "AboutWindow.Deactivate");
    }
}

void AboutWindow::Event_EnableMenuItems()
{
    try {
        disableForSheetInFront();
        // Copy is enabled only while the address shows, the same time copyAddressPB shows.
        EditCopy()->setEnabled(SnailMailBB->isChecked());
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "AboutWindow.EnableMenuItems");
    }
}

void AboutWindow::paintEvent(QPaintEvent*)
{
    try {
        QPainter g(this);
        SheetFrame::paintBackground(g, size());
    } catch (RuntimeException& e) {
        excetptionTracker::escalate(e, "AboutWindow.Paint");
    }
}

void AboutWindow::activated()
{
    Event_Activate();
}

void AboutWindow::deactivated()
{
    Event_Deactivate();
}

// OK is both the default and the cancel button.
void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape clicks OK, so it unchecks the mail button and hides the sheet just as OK does; every
    // other key goes to SheetWindow.
    if (event->key() == Qt::Key_Escape)
        OKPB->click();
    else
        SheetWindow::keyPressEvent(event);
}

class AboutWindow* AboutWindow()
{
    // Makes a new hidden sheet on the first call and again if the last one was destroyed;
    // otherwise returns the same sheet.
    if (!sharedSheet)
        sharedSheet = new class AboutWindow;
    return sharedSheet;
}

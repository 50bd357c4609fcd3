#pragma once

#include "framework/FolderItem.h"
#include "framework/Picture.h"
#include "framework/SheetWindow.h"

#include <QCheckBox>
#include <array>
#include <functional>

class AnchoredArea;
class ChasingArrows;
class MetalButton;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPainter;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class Timer;

// A check box that takes the click without toggling itself: its owner decides.
class ClickOnlyCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;
    std::function<void()> MouseUp;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

// The Preferences sheet: six pages of settings (General, Startup, Launch, Dock Menu,
// iLife Apps, Shv Menu) beside their page buttons and OK, Cancel and Defaults. One
// hidden instance for the run, only ever hidden. Its controls keep the user's
// choices; the settings change when OK stores them, apart from the few actions
// that take effect at once.
class PrefsWindow : public SheetWindow {
    Q_OBJECT
public:
    PrefsWindow();

    // Properties, in declaration order.
    int prefsPages = 0;
    PicturePtr changeIphotoIcon, changeiMovieIcon, changeiDVDIcon, changeiWebIcon;
    FolderItem tempIPhotoApp, tempIMovieApp, tempIDVDApp, tempIWebApp;
    bool tempSaveIPhotoPrefs = false;
    FolderItem tempApertureApp;
    PicturePtr changeApertureIcon;

    // Controls outside the pages.
    QWidget* Canvas9;
    QWidget* Canvas17;
    std::array<QRadioButton*, 6> whichPrefsRB;
    QPushButton* DefaultsPB;
    QPushButton* CancelPB;
    QPushButton* OKPB;
    QStackedWidget* PrefsPP;
    MetalButton* LeftArrowMB;
    MetalButton* RightArrowMB;
    Timer* KeyTimer;

    // Page 0, General.
    QCheckBox *ReturnCB, *EnterCB, *DClickSelectCB, *ColorFeedbackCB, *ConfirmDeleteCB, *HelpTagsCB, *saveIPhotoPrefsCB,
        *ResetDefaultCB;
    QLabel* ResetDefaultST;
    QComboBox* registerOnQuitPM;
    QFrame* Separator1;
    QPushButton* resetTipsPB;
    // Page 1, Startup.
    std::array<QRadioButton*, 3> StartUpRB;
    QCheckBox* AttemptMountAtStartupCB;
    QLabel* AttemptST;
    QCheckBox* newerCheckCB;
    QLabel* newerCheckST;
    QPushButton* PushButton1;
    QLabel* CheckingST;
    ChasingArrows* VersionArrows;
    // Page 2, Launch.
    std::array<QRadioButton*, 3> SelectRB;
    QLabel* StaticText6;
    std::array<QRadioButton*, 4> onLaunchRB;
    // Page 3, Dock Menu.
    std::array<QCheckBox*, 9> DockMenuCB;
    // Page 4, iLife Apps.
    QWidget* dummyCanvas;
    QWidget *iPhotoCanvas, *iMovieCanvas, *iDVDCanvas, *iWebCanvas, *ApertureCanvas;
    QLabel *iPhotoAppST, *iMovieAppST, *iDVDAppST, *iWebAppST, *ApertureAppST;
    // Page 5, Shv Menu.
    QWidget* Canvas20;
    ClickOnlyCheckBox* ShvMModeCB;
    QCheckBox* ShvMLoginCB;

    // Loads one page (0 to 5), or all (-1), from the settings, after selecting the
    // remembered page.
    void setPrefsControls(int page);
    // Stores one page, or all, into the settings with the side effects of storing.
    void setPrefs(int page);
    void setHelpTags(bool on);
    void setiLifeIcons();
    // The Check Now button's place while a version check runs.
    void showVersionCheckRunning(bool running);

    // The step that restores and saves iPhoto's preferences per library when the
    // option has just been turned on (tests may replace it).
    std::function<void()> savedPreferencesStep;

    // Control handlers, run by clicks and, for buttons and boxes, by code alike.
    void whichPrefsRB_Action(int index);
    void PrefsPP_Change();
    void OKPB_Action();
    void CancelPB_Action();
    void DefaultsPB_Action();
    void KeyTimer_Action();
    void RightArrowMB_Action();
    void LeftArrowMB_Action();
    void HelpTagsCB_Action();
    void DockMenuCB_Action(int index);
    void resetTipsPB_Action();
    void PushButton1_Action();
    void ResetDefaultCB_Action();
    void ShvMModeCB_MouseUp();

    // Answers whether the key was handled. The arrows are given as characters 28
    // to 31.
    bool Event_KeyDown(const QString& key);

protected:
    void activated() override;
    void deactivated() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct AppSlot;
    void buildPanels();
    void buildSideControls();
    void buildGeneralPage(QWidget* page);
    void buildStartupPage(QWidget* page);
    void buildLaunchPage(QWidget* page);
    void buildDockMenuPage(QWidget* page);
    void buildILifeAppsPage(QWidget* page);
    void buildShvMenuPage(QWidget* page);
    void fitPages();
    void keepBelowPopup();
    void keepBelowShvMModeBox();
    void dressArrows();
    void chainControls();
    void focusPageButton();
    bool isPageButton(const QWidget* widget) const;
    std::array<AppSlot, 5> appSlots();
    void appCanvasMouseUp(int slot);
    void paintAppIcon(QPainter& g, int slot);
    static PicturePtr iMovieIconFor(const FolderItem& bundle);
    void loadPage(int page);
    void storePage(int page);
    void storeLoginItem();
    void fillRegisterOnQuitPM();
    void updateResetTips();
    void stepPage(int direction);
    void selectRemembered();
    bool choosesWithArrow(int key) const;
    bool handleKey(const QKeyEvent* event);
    // Whether the key presses the application icon it goes to (Space, Return and
    // Enter), which then takes it before the sheet's own keys.
    static bool appCanvasTakes(const QObject* receiver, const QKeyEvent* event);

    void Event_Open();
    void Event_Activate();
    void Event_Deactivate();
    void Event_EnableMenuItems();

    AnchoredArea* m_content;
    bool m_active = false;
};

// The one Preferences sheet, made hidden on first use.
class PrefsWindow* PrefsWindow();

#pragma once

#include "framework/SheetWindow.h"

class ChasingArrows;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// The About sheet: logo, version and build, the maker's links, the donation appeal
// with its two ways to donate, and the "Check For Newer Version" button. One hidden
// instance for the run, shown modally and only ever hidden.
class AboutWindow : public SheetWindow {
    Q_OBJECT
public:
    AboutWindow();

    QWidget* Canvas9;
    QPushButton* OKPB;
    QToolButton* SnailMailBB;
    QToolButton* BevelButton1; // web donation
    QToolButton* BevelButton2; // Universal logo
    QPlainTextEdit* AddressEF;
    QLabel* VersionST;
    QLabel* BuildST;
    QLabel* StaticText3; // "Shelvana Website"
    QLabel* StaticText4; // "email me!"
    ChasingArrows* VersionArrows;
    QLabel* CheckingST;
    QLabel* SnailMailDonateST;
    QToolButton* copyAddressPB;
    QPushButton* versonCheckPB;
    QLabel* DonationST;

    // The version texts the start-up gives the sheet: "Version <short version>" and
    // "Build <build number>".
    void setVersionTexts(const QString& shortVersion, int build);
    // The same texts for a sheet that may not be made yet: it gets them when it is,
    // so a start that never shows it never builds it.
    static void giveVersionTexts(const QString& shortVersion, int build);
    void setDonationText();
    // The check button's place while a version check runs.
    void showVersionCheckRunning(bool running);

    // Shows the sheet modally over the active window; returns when it is hidden.
    // Work given to AfterModal meanwhile runs once this has returned.
    void ShowModal();

    void OKPB_Action();
    void SnailMailBB_Action();
    void copyAddressPB_Action();
    void versonCheckPB_Action();

protected:
    void activated() override;
    void deactivated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildControls();
    void buildDonationPanel();
    QLabel* link(const char* name, const QString& caption, const QRect& rect);
    void linkMouseDown(QLabel* link);
    void linkMouseUp(QLabel* link);

    void Event_Activate();
    void Event_Deactivate();
    void Event_EnableMenuItems();

    bool m_active = false;
};

// The one About sheet, made hidden on first use.
class AboutWindow* AboutWindow();

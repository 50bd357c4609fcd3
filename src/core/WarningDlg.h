#pragma once

#include "framework/SheetWindow.h"

#include <QPixmap>
#include <QPushButton>
#include <array>

class AnchoredArea;
class QCheckBox;
class QLabel;
class QMenu;
class QTextEdit;

// One of the dialog's four push buttons; it knows its place in the button array.
class WarningDlgPB : public QPushButton {
    Q_OBJECT
public:
    WarningDlgPB(int index, QWidget* parent);
    const int index;
    bool cancel = false; // Escape and Command-period push it
};

// The common message dialog: an optional system icon, a read-only message, up to
// four buttons, an optional checkbox and an optional link line, inside a drawn
// frame. Configure it, show it modally, then read `result` and dontAskCB.
//
// The button spec given to setControls is "caption1,caption2,caption3,caption4;
// checkbox caption": caption k goes to PB(k-1), the first one rightmost; an empty
// caption hides its button, an empty checkbox caption hides the checkbox.
class WarningDlg : public SheetWindow {
    Q_OBJECT
public:
    static constexpr int baseWidth = 444;
    static constexpr int baseHeight = 173;
    static constexpr int linkLineHeight = 20;
    // The codes of iconMode; any other value shows no icon.
    enum IconMode { NoIcon = 0, NoteIcon = 1, CautionIcon = 2, StopIcon = 3 };

    explicit WarningDlg(QWidget* parent = nullptr);

    int result = 0;
    std::array<bool, 5> persistent{};
    QPixmap iconPict;
    int iconMode = NoIcon;
    int buttonCount = 0;
    QString mainWindowTitle; // shown by the main window while the dialog is active
    QString saveMainWindowTitle;
    bool allowCopy = false;
    qint64 lastClickTicks = 0;
    bool didDouble = false;
    QString theURL;

    AnchoredArea* Canvas1;
    std::array<WarningDlgPB*, 4> PB;
    QWidget* IconCanvas;
    QTextEdit* WarningMsgST;
    QCheckBox* dontAskCB;
    QMenu* WarningDlgCM;
    QLabel* URLST;

    void setDefault(int index);
    void setCancel(int index);
    void setControls(const QString& spec);
    void tripleClick(int x, int y);

    // Fits the dialog's height to the message wrapped at the message field's width
    // (and room for the link line when it will be shown), then shows the message as
    // plain text. Call it after any change of width. The dialog is no wider or taller
    // than the usable part of its screen holds: a longer message scrolls.
    void fitToMessage(const QString& message, bool withLinkLine = false);

protected:
    void activated() override;
    void deactivated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void buildFrame();
    void PB_Action(int index);
    bool WarningMsgST_MouseDown(const QMouseEvent* event);
    void WarningDlgCM_Action();
    void URLST_MouseUp();
    void IconCanvas_Paint(QPainter& g);

    void Event_Deactivate();
    void Event_EnableMenuItems();
    void Event_Activate();
    bool Event_KeyDown(const QString& key);
    void Event_Paint(QPainter& g);
    void Event_Open();

    template <class Apply>
    void setFlag(int index, Apply apply);
    void pushFirst(bool (*flagged)(const WarningDlgPB*));
    void layoutNow();

    AnchoredArea* m_content;
    QPixmap m_backdrop; // iconPict once the icon area has applied it
    bool m_titleShown = false;
};

// The shared dialog, made on first use; it keeps what its last user left in it.
class WarningDlg* WarningDlg();

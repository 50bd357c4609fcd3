#pragma once

#include <QDialog>
#include <QPointer>

class QKeyEvent;

// A sheet: a borderless dialog placed at the top of the window it belongs to, which
// ends only through its own controls (a close request of the window system and the
// Escape key do nothing unless a subclass gives them a meaning). Once placed it keeps
// its place, centred below the window's menu bar, whenever the sheet, the window or
// its menu bar changes size (a change of the desktop's font does all three) or the
// window moves.
class SheetWindow : public QDialog {
    Q_OBJECT
public:
    explicit SheetWindow(QWidget* parent = nullptr);

    // Modal for the whole application; placed at the top of the front window when
    // one is shown, else in the middle of the screen. Returns when the sheet hides.
    void ShowModal();
    // Modal within parent only, placed at its top. Returns when the sheet hides.
    void ShowModalWithin(QWidget* parent);
    // Modal within parent only, placed at its top; returns at once.
    void ShowWithin(QWidget* parent);

public slots:
    void reject() override {}

protected:
    // The part a key plays in a sheet: Return and Enter push the default button,
    // Escape and Command-period (Control and ".") the cancel button; a key without
    // Command, Option or Control may be the sheet's own, one with them is a menu's.
    enum class KeyRole { DefaultButton, CancelButton, Plain, MenuKey };
    static KeyRole keyRole(const QKeyEvent* event);

    // The sheet became the active window; it stopped being it, or was hidden.
    virtual void activated() {}
    virtual void deactivated() {}

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void attachTo(QWidget* parent);
    void placeOver(QWidget* window);
    void place();
    void watch(QWidget* window);

    bool m_placed = false;
    QPointer<QWidget> m_over;    // the window the sheet is placed over; none: the screen
    QPointer<QWidget> m_overBar; // that window's menu bar when it was placed
};

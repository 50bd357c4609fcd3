#pragma once

#include <QWidget>

class FittedWindow;
class QLabel;
class QLineEdit;
class QPushButton;

// The launcher's "Unlock Library" window: a message, a password field and the
// Cancel and Unlock buttons, of one size that follows the message in the window's
// font. It is no modal dialog: it stays above other windows while the launcher goes
// on with its event loop. Its close box is Cancel; the launcher itself puts it away
// with hide().
class PasswordWindow : public QWidget {
    Q_OBJECT
public:
    explicit PasswordWindow(QWidget* parent = nullptr);

    void setMessage(const QString& text);
    QString message() const;
    QString typed() const;
    void clearTyped();

    // Shows the window centred on the screen, raised and active, the field focused.
    void present();

    QLineEdit* passwordField() const { return m_field; }
    QPushButton* unlockButton() const { return m_unlock; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    void unlockClicked();
    void cancelClicked();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_message;
    QLineEdit* m_field;
    QPushButton* m_unlock;
    QPushButton* m_cancel;
    FittedWindow* m_fit;
};

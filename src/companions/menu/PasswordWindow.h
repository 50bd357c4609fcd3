#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;

// The window that asks for a protected library's password: "Library Locked:
// <title>", on top of other windows, where the user last left it (centred the
// first time). Unlock accepts it when `check` takes the typed text; a wrong text
// plays the buzz, says so and empties the field, with no limit on the tries.
// Cancel (or Escape) rejects it.
class PasswordWindow : public QDialog {
    Q_OBJECT
public:
    PasswordWindow(const QString& itemTitle, std::function<bool(const QString&)> check,
                   std::function<void()> buzz, QWidget* parent = nullptr);

    static const QString lockedMessage;
    static const QString invalidMessage;

    QString message() const;
    QLineEdit* passwordField() const { return m_field; }

    void pwUnlock();

protected:
    void done(int result) override;

private:
    std::function<bool(const QString&)> m_check;
    std::function<void()> m_buzz;
    QLabel* m_message;
    QLineEdit* m_field;
};

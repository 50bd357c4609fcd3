#pragma once

#include <QObject>
#include <functional>
#include <memory>

class PasswordWindow;

// Asks for a protected library's password in the companions' password window,
// titled "Library Locked: <item title>", modal, on top of other windows and where
// the user last left it (centred the first time; a place that cannot be saved is
// told when the window closes). Unlock succeeds when `check`
// takes the typed text; a wrong text plays the buzz, says so and empties the
// field, with no limit on the tries. Cancel or the close box gives up.
class PasswordPrompt : public QObject {
    Q_OBJECT
public:
    PasswordPrompt(const QString& itemTitle, std::function<bool(const QString&)> check, std::function<void()> buzz);
    ~PasswordPrompt() override;

    // Runs until the library is unlocked (true) or the user gives up (false).
    bool exec();

    static const QString lockedMessage;
    static const QString invalidMessage;

    PasswordWindow* window() const { return m_window.get(); }
    void pwUnlock();
    void pwCancel();

private:
    void finish(bool unlocked);

    std::unique_ptr<PasswordWindow> m_window;
    std::function<bool(const QString&)> m_check;
    std::function<void()> m_buzz;
    class QEventLoop* m_loop = nullptr;
    bool m_unlocked = false;
};

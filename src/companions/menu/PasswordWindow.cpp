/*
 * Implements the password window as a QDialog that checks the typed text itself through the given
 * callback, accepting or staying open. Its frame is read from the user defaults when it is built.
 * The frame is written back in done(), through which accept, reject and closing all pass, and the
 * field is emptied there too.
 */
#include "companions/menu/PasswordWindow.h"

#include "companions/menu/MenuDefaults.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

const QString PasswordWindow::lockedMessage =
    QStringLiteral("This Library is locked.  Enter the password below to unlock it.");
const QString PasswordWindow::invalidMessage =
    QStringLiteral("Invalid password.  Enter the correct password below to unlock this Library.");

PasswordWindow::PasswordWindow(const QString& itemTitle, std::function<bool(const QString&)> check,
                               std::function<void()> buzz, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
    , m_check(std::move(check))
    , m_buzz(std::move(buzz))
    , m_message(new QLabel(lockedMessage))
    , m_field(new QLineEdit)
{
    setObjectName(QStringLiteral("passwordDialog"));
    setWindowTitle(QStringLiteral("Library Locked: ") + itemTitle);
    setModal(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_field->setEchoMode(QLineEdit::Password);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QDialogButtonBox::Cancel);
    // Only Unlock's clicked signal is connected, and the box's accepted signal is not, so the
    // dialog is accepted only after the check passes. Being the default button, Unlock is also
    // what Return presses.
    QPushButton* unlock = buttons->addButton(QStringLiteral("Unlock"), QDialogButtonBox::AcceptRole);
    unlock->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(unlock, &QPushButton::clicked, this, &PasswordWindow::pwUnlock);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_field);
    layout->addWidget(buttons);
    // The width is fixed at 380 and the height taken from the layout, so the centring below uses a
    // real size.
    resize(380, sizeHint().height());

    if (const auto frame = MenuDefaults::passwordDialogFrame()) {
        // A saved frame replaces the size set above.
        setGeometry(*frame);
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect centred = geometry();
        centred.moveCenter(screen->availableGeometry().center());
        move(centred.topLeft());
    }
}

QString PasswordWindow::message() const
{
    return m_message->text();
}

void PasswordWindow::pwUnlock()
{
    if (m_check(m_field->text())) {
        accept();
        return;
    }
    m_buzz();
    m_message->setText(invalidMessage);
    m_field->clear();
}

void PasswordWindow::done(int result)
{
    // Saving here covers Unlock, Cancel, Escape and the close box alike, since each ends in
    // done().
    MenuDefaults::setPasswordDialogFrame(geometry());
    m_field->clear();
    QDialog::done(result);
}

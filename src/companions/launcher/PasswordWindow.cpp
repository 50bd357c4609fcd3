/*
 * Asks for a library password in an always-on-top window and only reports Unlock or Cancel;
 * whoever connects to its signals checks the password. setMessage refits the window to each new
 * text through FittedWindow. present shows the window, centres it and focuses the field. Return,
 * Enter, Escape and the close box are mapped onto the two buttons' signals.
 */
#include "companions/launcher/PasswordWindow.h"

#include "framework/FittedWindow.h"
#include "framework/KeyboardAccess.h"
#include "framework/WindowPlacement.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int windowWidth = 380;
}

PasswordWindow::PasswordWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_message(new QLabel(this)), m_field(new QLineEdit(this)),
      m_unlock(new QPushButton(QStringLiteral("Unlock"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setWindowTitle(QStringLiteral("Unlock Library"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_field->setEchoMode(QLineEdit::Password);
    m_unlock->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_unlock);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_field);
    layout->addLayout(buttons);
    m_fit = new FittedWindow(this, windowWidth);
    KeyboardAccess::chain({m_field, m_cancel, m_unlock});

    connect(m_unlock, &QPushButton::clicked, this, &PasswordWindow::unlockClicked);
    connect(m_cancel, &QPushButton::clicked, this, &PasswordWindow::cancelClicked);
}

void PasswordWindow::setMessage(const QString& text)
{
    m_message->setText(text);
    // The window is refitted for each new text, since messages of different lengths wrap to
    // different heights at the fixed width.
    m_fit->fit();
}

QString PasswordWindow::message() const
{
    return m_message->text();
}

QString PasswordWindow::typed() const
{
    return m_field->text();
}

void PasswordWindow::clearTyped()
{
    m_field->clear();
}

void PasswordWindow::present()
{
    show();
    // Placed once shown, when the layout has given the window its final height.
    WindowPlacement::placeCentred(this);
    raise();
    activateWindow();
    m_field->setFocus();
}

// Return and Enter that the focused control leaves press Unlock; Escape presses
// Cancel wherever the focus is.
void PasswordWindow::keyPressEvent(QKeyEvent* event)
{
    // Only the keypad flag is ignored, so keypad Enter counts but Shift-Return does not.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // While Unlock is disabled, Return goes on to the base handler.
    if (returnKey && plain && m_unlock->isEnabled())
        m_unlock->click();
    else if (event->key() == Qt::Key_Escape && plain)
        m_cancel->click();
    else
        QWidget::keyPressEvent(event);
}

// The close box counts as Cancel, so the controller still gets its quit request.
void PasswordWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit cancelClicked();
}

#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

// While one lives, each modal window that opens is hidden, which ends its modal
// run with the answer it had. For tests that start the program, whose first start
// greets the user with its sheets.
class ModalCloser {
public:
    ModalCloser()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->hide();
        });
        m_poll.start(10);
    }

private:
    QTimer m_poll;
};

#pragma once

#include "core/WarningDlg.h"

#include <QApplication>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>
#include <functional>

// While one lives, each warning dialog that runs modally is answered with its first
// button, and its message kept in order. For tests of main programs' operations.
class WarningAnswers {
public:
    WarningAnswers()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<class WarningDlg*>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible()) {
                messages << dialog->WarningMsgST->toPlainText();
                if (whenShown)
                    whenShown();
                dialog->PB[0]->click();
            }
        });
        m_poll.start(5);
    }

    QStringList messages;
    std::function<void()> whenShown; // run while each dialog is up, before its answer

private:
    QTimer m_poll;
};

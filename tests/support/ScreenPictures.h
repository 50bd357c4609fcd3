#pragma once

#include "core/WarningDlg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QThread>
#include <QTimer>
#include <cstdio>

// For the picture programs (not tests), which show windows on a display (Xvfb) and
// save pictures of the screen for people to look at.
namespace ScreenPictures {

// Lets the window system show what was asked of it.
inline void settle()
{
    for (int i = 0; i < 10; ++i) {
        QApplication::processEvents();
        QThread::msleep(30);
    }
}

// Saves the whole screen as <folder>/<name>.png and prints the path.
inline void snap(const QString& folder, const QString& name)
{
    settle();
    const QString path = folder + "/" + name + ".png";
    QGuiApplication::primaryScreen()->grabWindow(0).save(path);
    std::printf("%s\n", qPrintable(path));
}

// The next modal window is pictured, then closed with its first button (a warning
// dialog) or cancelled.
inline void snapNextDialog(const QString& folder, const QString& name)
{
    QTimer::singleShot(400, [folder, name] {
        snap(folder, name);
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dlg = dynamic_cast<class WarningDlg*>(modal))
            dlg->PB.at(0)->click();
        else if (modal)
            modal->close();
    });
}

} // namespace ScreenPictures

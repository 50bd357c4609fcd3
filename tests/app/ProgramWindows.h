#pragma once

#include "../companions/CompanionFixture.h"
#include "companions/menu/ThumbSettings.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

// Every window of the three programs, each made anew as the program makes it, in a
// private $HOME. A test walks them all, so that a window added here is covered by each.
class ProgramWindows : public CompanionFixture {
protected:
    using Window = std::shared_ptr<QWidget>;

    struct MadeWindow {
        const char* what;
        std::function<Window()> make;
        QStringList cutByDesign; // the object names of captions cut on purpose
    };

    QList<MadeWindow> everyWindow();

private:
    Window preferencesAt(int page);
    Window libraryNotFound();
    static Window unlockLibrary(const QString& message);
    static Window libraryLocked(bool tried);

    ThumbSettings menuSettings{true, 36};
};

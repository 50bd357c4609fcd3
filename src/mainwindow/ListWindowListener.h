#pragma once

#include "mainwindow/CarbonEvents.h"

class ListWindow;

// The main window's application-event listener (CarbonEvents1): hands the
// application's events to the window's handlers.
class ListWindowListener : public CarbonEvents {
public:
    explicit ListWindowListener(class ListWindow* owner);

    void ApplicationShown() override;
    QMenu* ApplicationGetDockTileMenu() override;
    bool KeyboardRawKeyModifiersChanged(int modifiers) override;
    bool MouseWheelMoved(int modifiers, int axis, int delta) override;
    bool ProcessCommand(int attributes, int commandID, int menuRef, int menuItemIndex) override;

private:
    class ListWindow* owner;
};

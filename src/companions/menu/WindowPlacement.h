#pragma once

class QWidget;

// Shows a window centred on the screen, in front, and makes it the active one.
void showCentredInFront(QWidget* window);

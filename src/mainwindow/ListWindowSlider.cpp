// The thumbnail-size slider: its value is the row height of the list in thumbnail mode.
#include "mainwindow/ListWindow.h"

#include "core/MainModulePrefs.h"
#include "mainwindow/LibraryRowGeometry.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/VroSlider.h"

namespace {
// Pixels the thumb moves for each press on the track outside it.
constexpr int sliderStep = 5;
// The row heights outside thumbnail mode: 36 when pathMode is above 0, else 21.
constexpr int nameOnlyRowHeight = 21;
constexpr int twoLineRowHeight = 36;
} // namespace

void ListWindow::thumbResizer_Open()
{
    VroSlider* slider = thumbResizer();
    slider->Minimum = MainModule::minRowHeight;
    slider->Maximum = LibraryRowGeometry::largestRowHeight;
    slider->LineStep = sliderStep;
    slider->LiveScroll = true;
    // Reversed, so the top of the track stands for the largest row height.
    slider->reverse = true;
}

bool ListWindow::thumbResizer_MouseDown(int, int)
{
    return true;
}

void ListWindow::thumbResizer_valChanged()
{
    libListRowHeight = thumbResizer()->Value;
    ListBox3* list = LibraryList();
    // The text-mode height is set on every change, so leaving thumbnail mode keeps the right
    // height; in thumbnail mode the slider's value then replaces it.
    list->setDefaultRowHeight(MainModule::pathMode > 0 ? twoLineRowHeight : nameOnlyRowHeight);
    if (!thumbNailMode)
        return;
    list->setDefaultRowHeight(libListRowHeight);
    // Only when a row is selected is the present scroll position applied again after the height
    // change.
    if (list->ListIndex() >= 0) {
        list->setScrollBarVertical(true);
        list->setScrollPosition(list->ScrollPosition());
    }
}

#pragma once

#include <future>

// Reads the desktop's font configuration ahead (see WorkAhead). Qt reads it at the
// first text it measures, which at a start is in the making of the main window:
// begun as soon as the application object is made, the read overlaps the work
// before the window instead of adding to it. (Begun earlier, it would slow the
// making of the application object, which maps libraries just as it does.) The
// configuration is read once either way; the process keeps it. Where no thread can
// be had, the read waits for finish().
class FontConfigReading {
public:
    FontConfigReading();

    // Waits for the read. Call it before the first text is measured: a second read
    // begun meanwhile would not wait for this one but do all the work again.
    void finish();

private:
    std::shared_future<void> m_reading;
};

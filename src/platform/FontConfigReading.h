#pragma once

#include <future>

// Reads the desktop's font configuration ahead (see WorkAhead). Qt reads it at the
// first text it measures, which at a start is in the making of the main window's
// menu bar, before the preferences place the window: begun once the shared pool runs,
// the read overlaps the making of the window and the list's repair instead of adding
// to them. The configuration is read once either way; the process keeps it. Where no
// thread can be had, the read waits for finish().
class FontConfigReading {
public:
    FontConfigReading();

    // Waits for the read. Call it before the first text is measured: a second read
    // begun meanwhile would not wait for this one but do all the work again.
    void finish();

private:
    std::shared_future<void> m_reading;
};

/*
 * Remembers the selected entry when armed, and fires only while that exact name is still selected.
 */
#include "mainwindow/EntryBoundTimer.h"

EntryBoundTimer::EntryBoundTimer(std::function<QString()> selectedEntry, QObject* parent)
    : Timer(parent), m_selectedEntry(std::move(selectedEntry))
{
}

void EntryBoundTimer::armed()
{
    m_entry = m_selectedEntry();
}

bool EntryBoundTimer::shouldFire()
{
    return m_selectedEntry() == m_entry;
}

#pragma once

#include <QString>
#include <cstddef>
#include <memory>

// Memory taken from the system in whole pages, for large inputs read and put aside
// again: an album data file's bytes and what is read from them. When its last holder
// lets go, a block is kept for the next one asked for (the two largest are kept; those in
// huge pages, from 16 MB, leave them for the system to take back should it run short,
// smaller ones keep theirs, so under 32 MB stays in use). A block taken again whose
// pages the system left in place costs no fault and no zeroing, where new memory costs
// both for every page first touched (on a virtual machine a trap to the host as well):
// for a large file, as much as its parse.
class MappedMemory {
public:
    static constexpr qint64 largestFile = qint64(1) << 30;

    // A file's bytes, read whole into memory of their own, which may be written freely.
    // Null, with the reason, for a file that cannot be opened, is no regular file, is
    // empty, is larger than largestFile or has a hole before its end (its size then says
    // nothing of what it holds), all checked on the open file before anything is read;
    // and for one cut short while it was read.
    static std::shared_ptr<MappedMemory> ofFile(const QString& path, QString* error = nullptr);
    // size bytes holding whatever an earlier holder left in them. Null when the system
    // refuses the memory.
    static std::shared_ptr<MappedMemory> scratch(size_t size);

    MappedMemory(const MappedMemory&) = delete;
    MappedMemory& operator=(const MappedMemory&) = delete;

    char* data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    MappedMemory(char* data, size_t size, size_t mapped) : m_data(data), m_size(size), m_mapped(mapped) {}
    static void giveBack(MappedMemory* memory);

    char* m_data;
    size_t m_size;
    size_t m_mapped; // whole pages
};

#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <memory>
#include <optional>

// Memory taken from the system in whole pages and given back when the object goes.
// Used for large inputs, where copying a file into the heap costs more than reading it.
class MappedMemory {
public:
    static constexpr qint64 largestFile = qint64(1) << 30;

    // A file's bytes, private to this process: writing into them changes this copy
    // only, never the file (but costs a copy of the page written). Every page is read
    // in at once. Should the file be cut short while it is mapped, the bytes past its
    // new end read as zeros and damaged() holds from then on, rather than the process
    // being stopped by the system. Null, with the reason, for a file that cannot be
    // opened, is no regular file, is empty, is larger than largestFile or has a hole
    // before its end (its size then says nothing of what it holds); all of this is
    // checked on the open file before anything is read.
    //
    // With room, as many zeroed bytes as the file holds follow its last page (at
    // room()), for what is made from the bytes.
    static std::shared_ptr<MappedMemory> ofFile(const QString& path, bool withRoom = false, QString* error = nullptr);
    // Whether mapping a file of that size pays: only for large files, where a copy
    // into the heap and its page faults cost more than the mapping's own setting up
    // and tearing down.
    static bool paysFor(qint64 fileSize);
    // A file's bytes read into the heap, for files too small to pay for a mapping: null,
    // with the reason, wherever ofFile would refuse the file.
    static std::optional<QByteArray> readWhole(const QString& path, QString* error = nullptr);
    // size bytes of zeroed memory, in huge pages when large and the system gives them. Pages
    // never touched cost address space only. Null when the system refuses.
    static std::shared_ptr<MappedMemory> zeroed(size_t size);

    ~MappedMemory();
    MappedMemory(const MappedMemory&) = delete;
    MappedMemory& operator=(const MappedMemory&) = delete;

    char* data() const { return m_data; }
    size_t size() const { return m_size; }
    char* room() const { return m_room; } // null without room
    // The file was cut short while mapped: some of its bytes read as zeros.
    bool damaged() const;

private:
    MappedMemory(char* data, size_t size, char* room, size_t mapped, int guard);

    char* m_data;
    size_t m_size;
    char* m_room;
    size_t m_mapped; // whole pages, the room included
    int m_guard;     // the file's slot in the table the bus-error handler reads; -1 for none
};

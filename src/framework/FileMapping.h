#pragma once

#include <QByteArrayView>

class RegularFile;

// A regular file's bytes mapped read-only. Reading them maps the pages the system
// already holds for the file, where a copy fills memory of its own page by page (on a
// virtual machine a trap to the host each). For files that are only ever replaced
// whole, as the program writes its own (see AtomicFile): one cut short in place by
// another program while it is mapped would end the process at the next read past
// its new end.
class FileMapping {
public:
    // The open file as large as its descriptor said; empty for an empty file, one
    // over cap or one the system does not map.
    FileMapping(const RegularFile& file, qint64 cap);
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    QByteArrayView bytes() const { return {m_data, qsizetype(m_size)}; }

private:
    const char* m_data = nullptr;
    size_t m_size = 0;
};

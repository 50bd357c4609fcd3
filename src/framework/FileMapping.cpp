/*
 * Maps an open RegularFile read-only and private in the constructor, keeping pointer and size only
 * when mmap succeeds, and unmaps in the destructor; skipped or failed mappings leave bytes()
 * empty.
 */
#include "framework/FileMapping.h"

#include "framework/RegularFile.h"

#include <sys/mman.h>

FileMapping::FileMapping(const RegularFile& file, qint64 cap)
{
    if (!file.isOpen() || file.size() == 0 || file.size() > cap)
        return;
    void* mapping = ::mmap(nullptr, size_t(file.size()), PROT_READ, MAP_PRIVATE, file.descriptor(), 0);
    if (mapping == MAP_FAILED)
        return;
    m_data = static_cast<const char*>(mapping);
    m_size = size_t(file.size());
}

FileMapping::~FileMapping()
{
    if (m_data)
        ::munmap(const_cast<char*>(m_data), m_size);
}

#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// What every target shares: the input as bytes (a deep copy, so readers that
// decode in place own their buffer), and the check that stops the run when an
// invariant breaks, so the input is kept as a finding.
inline QByteArray fuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline void require(bool holds)
{
    if (!holds)
        std::abort();
}

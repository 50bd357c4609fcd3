#pragma once

#include "platform/Keychain.h"

#include <ostream>

// Readable failures for the keychain's answers (GoogleTest would print bytes). A copy's
// password is printed: every one a test keeps is made up.
inline void PrintTo(const Keychain::Answer& answer, std::ostream* out)
{
    switch (answer.kind) {
    case Keychain::Answer::Copy: *out << "a copy \"" << answer.password.toStdString() << '"'; break;
    case Keychain::Answer::NoCopy: *out << "no copy"; break;
    case Keychain::Answer::NotKnown:
        *out << "not known (" << (answer.noService ? "no service: " : "") << answer.why.toStdString() << ')';
        break;
    }
}

inline void PrintTo(const Keychain::Removal& removal, std::ostream* out)
{
    switch (removal.kind) {
    case Keychain::Removal::Removed: *out << "removed"; break;
    case Keychain::Removal::NoCopy: *out << "no copy"; break;
    case Keychain::Removal::Refused: *out << "refused (" << removal.why.toStdString() << ')'; break;
    case Keychain::Removal::NoService: *out << "no service (" << removal.why.toStdString() << ')'; break;
    }
}

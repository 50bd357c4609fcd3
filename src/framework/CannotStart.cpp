/*
 * Writes the reason to standard error, then hands it to the notice, if one was set.
 */
#include "framework/CannotStart.h"

#include <QString>
#include <cstdio>

namespace {
CannotStart::Notice shown = nullptr;
}

void CannotStart::setNotice(Notice notice)
{
    shown = notice;
}

void CannotStart::say(const QString& text)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
    if (shown)
        shown(text);
}

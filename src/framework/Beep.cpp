#include "framework/Beep.h"

#include <QApplication>
#include <canberra.h>
#include <utility>

namespace {
std::function<void()>& hook()
{
    static std::function<void()> theHook;
    return theHook;
}

ca_context* soundContext()
{
    static ca_context* context = [] {
        ca_context* c = nullptr;
        return ca_context_create(&c) == CA_SUCCESS ? c : nullptr;
    }();
    return context;
}
} // namespace

void Beep::beep()
{
    if (hook()) {
        hook()();
        return;
    }
    ca_context* context = soundContext();
    if (!context || ca_context_play(context, 0, CA_PROP_EVENT_ID, "bell", nullptr) != CA_SUCCESS)
        QApplication::beep();
}

std::function<void()> Beep::setHook(std::function<void()> newHook)
{
    return std::exchange(hook(), std::move(newHook));
}

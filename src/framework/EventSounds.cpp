/*
 * Plays desktop event sounds through libcanberra, opened at run time with dlopen instead of being
 * linked: load looks up the three functions needed and makes one context named for the
 * application, and service keeps the result in a local static that both play calls share. A failed
 * load leaves an empty Service, whose null context makes each play call answer false without
 * calling play.
 */
#include "framework/EventSounds.h"

#include "framework/FileName.h"

#include <canberra.h>
#include <dlfcn.h>

namespace {

// The service's library is loaded at the first sound, not with the program: most
// runs play none, and a start then maps no sound libraries.
struct Service {
    ca_context* context = nullptr;
    decltype(&ca_context_play) play = nullptr;
};

Service load()
{
    void* library = ::dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return {};
    const auto create = reinterpret_cast<decltype(&ca_context_create)>(::dlsym(library, "ca_context_create"));
    const auto describe = reinterpret_cast<decltype(&ca_context_change_props)>(
        ::dlsym(library, "ca_context_change_props"));
    Service service;
    service.play = reinterpret_cast<decltype(&ca_context_play)>(::dlsym(library, "ca_context_play"));
    // Any symbol missing, or a context not made, answers an empty Service.
    if (!create || !describe || !service.play || create(&service.context) != CA_SUCCESS)
        return {};
    describe(service.context, CA_PROP_APPLICATION_NAME, "Shelvana", nullptr);
    return service;
}

const Service& service()
{
    // Built once, even when two threads ask together.
    static const Service loaded = load();
    return loaded;
}

} // namespace

bool EventSounds::playEvent(const char* eventId)
{
    const Service& sounds = service();
    return sounds.context && sounds.play(sounds.context, 0, CA_PROP_EVENT_ID, eventId, nullptr) == CA_SUCCESS;
}

bool EventSounds::playFile(const QString& path, const QString& description)
{
    const Service& sounds = service();
    return sounds.context
        && sounds.play(sounds.context, 0, CA_PROP_MEDIA_FILENAME, FileName::encode(path).constData(),
                       CA_PROP_EVENT_DESCRIPTION, description.toUtf8().constData(), nullptr)
               == CA_SUCCESS;
}

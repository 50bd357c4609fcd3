#include "framework/EventSounds.h"

ca_context* eventSoundService()
{
    static ca_context* context = [] {
        ca_context* made = nullptr;
        if (ca_context_create(&made) != CA_SUCCESS)
            return static_cast<ca_context*>(nullptr);
        ca_context_change_props(made, CA_PROP_APPLICATION_NAME, "Shelvana", nullptr);
        return made;
    }();
    return context;
}

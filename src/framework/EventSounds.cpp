#include "framework/EventSounds.h"

#include <QFile>

#include <canberra.h>

namespace {

ca_context* service()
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

} // namespace

bool EventSounds::playEvent(const char* eventId)
{
    ca_context* context = service();
    return context && ca_context_play(context, 0, CA_PROP_EVENT_ID, eventId, nullptr) == CA_SUCCESS;
}

bool EventSounds::playFile(const QString& path, const QString& description)
{
    ca_context* context = service();
    return context
        && ca_context_play(context, 0, CA_PROP_MEDIA_FILENAME, QFile::encodeName(path).constData(),
                           CA_PROP_EVENT_DESCRIPTION, description.toUtf8().constData(), nullptr)
        == CA_SUCCESS;
}

/*
 * Reaches the Secret Service in two ways. find, add and remove use libsecret's synchronous
 * password calls, which dlopen resolves once, at first use. count calls the service's SearchItems
 * method directly over the session D-Bus, so no item is unlocked. Every call uses the one schema
 * and the same attribute names, so the same service and account always meet the same items.
 * Failures come back as text, and a library that cannot be loaded turns each libsecret call into
 * its message.
 */
#include "platform/SecretItems.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QMap>
#include <dlfcn.h>
#include <libsecret/secret.h>

namespace {

// The schema's name and three string attributes. Lookups and stores give "type" as textType, while
// removal leaves it out and so matches items of any type.
const SecretSchema itemSchema = {"org.qt.keychain",
                                 SECRET_SCHEMA_NONE,
                                 {{"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {"type", SECRET_SCHEMA_ATTRIBUTE_STRING}}};
// Every item holds the password as text.
constexpr const char* textType = "plaintext";

// The library's calls, or why it cannot be loaded.
struct Library {
    // All stay null until library() fills them, and they are called only when missing is empty.
    decltype(&secret_password_lookup_sync) lookup = nullptr;
    decltype(&secret_password_store_sync) store = nullptr;
    decltype(&secret_password_clear_sync) clear = nullptr;
    decltype(&secret_password_free) free = nullptr;
    decltype(&g_error_free) freeError = nullptr;
    QString missing;
};

const Library& library()
{
    // The lambda runs once, on the first call, under C++'s thread-safe static initialisation. The
    // handle is never closed, so the resolved pointers stay valid for the rest of the process.
    static const Library loaded = [] {
        Library calls;
        void* handle = ::dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            calls.missing = QStringLiteral("the Secret Service's library cannot be loaded: %1")
                                .arg(QString::fromLocal8Bit(::dlerror()));
            return calls;
        }
        calls.lookup = reinterpret_cast<decltype(calls.lookup)>(::dlsym(handle, "secret_password_lookup_sync"));
        calls.store = reinterpret_cast<decltype(calls.store)>(::dlsym(handle, "secret_password_store_sync"));
        calls.clear = reinterpret_cast<decltype(calls.clear)>(::dlsym(handle, "secret_password_clear_sync"));
        calls.free = reinterpret_cast<decltype(calls.free)>(::dlsym(handle, "secret_password_free"));
        calls.freeError = reinterpret_cast<decltype(calls.freeError)>(::dlsym(handle, "g_error_free"));
        // One unresolved symbol makes the whole library count as missing, so no call is ever made
        // through a null pointer.
        if (!calls.lookup || !calls.store || !calls.clear || !calls.free || !calls.freeError)
            calls.missing = QStringLiteral("the Secret Service's library lacks a call the program makes");
        return calls;
    }();
    return loaded;
}

// The error's message, and the error freed; "" for none.
QString taken(GError* error)
{
    if (!error)
        return {};
    const QString message = QString::fromUtf8(error->message);
    library().freeError(error);
    // An error with no message still yields non-empty text, so callers can treat "" as "no error".
    return message.isEmpty() ? QStringLiteral("the keychain failed and said nothing") : message;
}

// Whether a call's error says that no Secret Service is there to ask: none owns its
// name on the session bus and none can be started for it, or there is no session bus.
bool isNoService(const QDBusMessage& reply)
{
    // A successful reply has no error name, so it never counts as "no service".
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
        || name == QLatin1String("org.freedesktop.DBus.Error.Disconnected")
        || name.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."));
}

} // namespace

SecretItems::Found SecretItems::find(const QString& service, const QString& account)
{
    const Library& calls = library();
    if (!calls.missing.isEmpty())
        return {std::nullopt, calls.missing};
    GError* error = nullptr;
    // The attribute list is variadic and ends in nullptr. The temporaries from qUtf8Printable live
    // until the end of the full expression, which covers the call.
    gchar* password = calls.lookup(&itemSchema, nullptr, &error, "user", qUtf8Printable(account), "server",
                                   qUtf8Printable(service), "type", textType, nullptr);
    // A null password with no error (no matching item, or a dismissed unlock) gives {nullopt, ""}.
    if (!password)
        return {std::nullopt, taken(error)};
    // The password is copied into a QString before the library's buffer is freed.
    Found found{QString::fromUtf8(password), {}};
    calls.free(password); // wiped first
    return found;
}

QString SecretItems::add(const QString& service, const QString& account, const QString& password)
{
    const Library& calls = library();
    if (!calls.missing.isEmpty())
        return calls.missing;
    QByteArray bytes = password.toUtf8();
    GError* error = nullptr;
    // The item's label is the service name.
    const bool added = calls.store(&itemSchema, SECRET_COLLECTION_DEFAULT, qUtf8Printable(service), bytes.constData(),
                                   nullptr, &error, "user", qUtf8Printable(account), "server", qUtf8Printable(service),
                                   "type", textType, nullptr);
    // The UTF-8 copy of the password is overwritten before it is freed.
    bytes.fill('\0');
    const QString why = taken(error);
    // A store that reports failure without an error still answers a reason, never "".
    return added ? QString() : why.isEmpty() ? QStringLiteral("the keychain did not add the item") : why;
}

QString SecretItems::remove(const QString& service, const QString& account)
{
    const Library& calls = library();
    if (!calls.missing.isEmpty())
        return calls.missing;
    GError* error = nullptr;
    // The boolean result is ignored and only an error is reported, so "" comes back whether or not
    // an item was there.
    calls.clear(&itemSchema, nullptr, &error, "user", qUtf8Printable(account), "server", qUtf8Printable(service),
                nullptr);
    return taken(error);
}

SecretItems::Count SecretItems::count(const QString& service, const QString& account)
{
    using Attributes = QMap<QString, QString>;
    // Registered once, before the first message; the map must be registered before it can be
    // marshalled as a D-Bus string dictionary.
    static const QMetaType registered = qDBusRegisterMetaType<Attributes>();
    Q_UNUSED(registered);
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"),
                                                       QStringLiteral("/org/freedesktop/secrets"),
                                                       QStringLiteral("org.freedesktop.Secret.Service"),
                                                       QStringLiteral("SearchItems"));
    // The attributes a lookup and a removal match.
    call << QVariant::fromValue(Attributes{{QStringLiteral("xdg:schema"), QString::fromLatin1(itemSchema.name)},
                                           {QStringLiteral("user"), account},
                                           {QStringLiteral("server"), service}});
    // A blocking call that waits for the reply.
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call);
    // SearchItems answers two path lists. Anything else is an error, and one without a message
    // gets a fallback text.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        return {std::nullopt,
                reply.errorMessage().isEmpty() ? QStringLiteral("the keychain's answer is not understood")
                                               : reply.errorMessage(),
                isNoService(reply)};
    // Unlocked and locked items are summed, e.g. one unlocked and two locked give 3.
    return {qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0)).size()
                + qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).size(),
            {}};
}

/*
 * Turns each of the program's compiled scripts into a plain function. The helper names the script
 * by its Latin-1 name and passes the values to the shared script runner, which returns an empty
 * optional when the run fails.
 */
#include "core/CompiledScripts.h"

#include "platform/ScriptRunner.h"

namespace {

std::optional<QString> run(const char* script, const QVariantList& values)
{
    return ScriptRunner::instance().run(QString::fromLatin1(script), values);
}

} // namespace

QString ASQuitApp(const QVariantList& values)
{
    return run("ASQuitApp", values).value_or(QString());
}

QString ASchooseFolder(const QVariantList& values)
{
    return run("ASchooseFolder", values).value_or(QString());
}

QString ASchooseFolderURL(const QVariantList& values)
{
    return run("ASchooseFolderURL", values).value_or(QString());
}

// Only success counts here; whatever text the script answers is dropped.
bool SelectDeAlbum4(const QVariantList& values)
{
    return run("SelectDeAlbum4", values).has_value();
}

bool SelectDeAlbum5(const QVariantList& values)
{
    return run("SelectDeAlbum5", values).has_value();
}

bool SelectDeAlbum6(const QVariantList& values)
{
    return run("SelectDeAlbum6", values).has_value();
}

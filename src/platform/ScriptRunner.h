#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

// The compiled scripts the program calls by name. No script text is ever built or
// run here: each script is a fixed operation of this platform.
//   ASQuitApp (creator code)       asks the application to quit; "true" when asked
//                                  (or when none runs), "false" otherwise
//   ASchooseFolder (prompt)        a folder chooser; the folder's path or ""
//   ASchooseFolderURL (prompt)     the same, answering the folder's file URL or ""
//   SelectDeAlbum4/5/6 (album)     there is no scriptable photo application here:
//                                  they fail
// Tests put RecordingScriptRunner in place.
class ScriptRunner {
public:
    virtual ~ScriptRunner() = default;

    // The script's answer, or nullopt when it failed or does not exist.
    virtual std::optional<QString> run(const QString& script, const QVariantList& values) = 0;

    static ScriptRunner& instance();
    static void setInstance(ScriptRunner* runner); // nullptr restores the platform's
};

class SystemScriptRunner : public ScriptRunner {
public:
    std::optional<QString> run(const QString& script, const QVariantList& values) override;
};

// Records every call and answers what the test has set per script (failure when
// nothing is set).
class RecordingScriptRunner : public ScriptRunner {
public:
    struct Call {
        QString script;
        QVariantList values;
    };

    std::optional<QString> run(const QString& script, const QVariantList& values) override
    {
        calls.append({script, values});
        return answers.value(script);
    }

    QList<Call> calls;
    QHash<QString, std::optional<QString>> answers;
};

#pragma once

#include "framework/FileCalls.h"
#include "platform/PropertyList.h"

#include <QFile>
#include <QList>
#include <QString>
#include <cerrno>
#include <functional>
#include <sys/stat.h>

// The ways a preference domain's file refuses a new value, each made by the test
// just before the step it watches, with the reason the user is told. The test
// undoes them afterwards: FileCalls::setFault({}) and mode 0600.
struct DomainFault {
    const char* what;
    std::function<void()> make;
    QString reason;
};

inline QList<DomainFault> domainFaults(const QString& file)
{
    const QString folder = FileCalls::folderOf(file);
    const auto failing = [folder](FileCalls::Call failed, int error) {
        return [=] {
            FileCalls::setFault([=](FileCalls::Call call, const QString& path) {
                return call == failed && FileCalls::folderOf(path) == folder ? error : 0;
            });
        };
    };
    // The file's string values as they are, in the XML form, with one more key holding
    // a control character.
    const auto unfitKey = [file] {
        const QVariantMap values = PropertyList::readFile(file).toMap();
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>";
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            xml += "<key>" + it.key().toHtmlEscaped().toUtf8() + "</key><string>"
                 + it.value().toString().toHtmlEscaped().toUtf8() + "</string>";
        xml += "<key>Note</key><string>a&#1;b</string></dict></plist>";
        QFile out(file);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(xml);
    };
    return {
        {"read-only folder", failing(FileCalls::Call::Create, EACCES),
         FileCalls::realPath(folder) + ": " + qt_error_string(EACCES)},
        {"full disk", failing(FileCalls::Call::Write, ENOSPC), qt_error_string(ENOSPC)},
        {"locked", [file] { ::chmod(QFile::encodeName(file).constData(), 0444); }, "the file is locked"},
        {"another key holds what XML cannot carry", unfitKey,
         "a string holds a character an XML property list cannot carry"},
    };
}

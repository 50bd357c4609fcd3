// An application bundle's Info.plist and PkgInfo, read the way the program
// looks applications up. The first byte splits the input between the two files.
#include "platform/Bundle.h"
#include "FuzzInput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir dir;
    static const QString bundle = dir.filePath(QStringLiteral("Fuzz.app"));
    static const bool made = QDir().mkpath(bundle + "/Contents/MacOS");
    if (!made || size == 0)
        return 0;
    const QByteArray bytes = fuzzBytes(data + 1, size - 1);
    const qsizetype split = std::min<qsizetype>(data[0], bytes.size());
    put(bundle + "/Contents/PkgInfo", bytes.left(split));
    put(bundle + "/Contents/Info.plist", bytes.mid(split));
    put(bundle + "/Contents/version.plist", bytes.mid(split));
    Bundle::creatorCode(bundle);
    Bundle::identifier(bundle);
    Bundle::shortVersion(bundle);
    Bundle::versionPlistShortVersion(bundle);
    Bundle::executable(bundle);
    return 0;
}

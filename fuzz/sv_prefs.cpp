// "SV Prefs" as another program (or a damaged disk) may leave it.
#include "FuzzInput.h"
#include "core/PrefsFile.h"

namespace {

class NoApplications : public AppLocator {
public:
    FolderItem validateApp(const FolderItem&, const QString&) const override { return {}; }
    QString getCreatorCode(const FolderItem&) const override { return {}; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = PrefsFile::splitLines(fuzzBytes(data, size));
    require(lines.size() == PrefsFile::LineCount);
    const PrefsWindowState state = PrefsFile::read(lines, PrefsLimits(), NoApplications());
    require(PrefsFile::write(state).size() == PrefsFile::LineCount);
    return 0;
}

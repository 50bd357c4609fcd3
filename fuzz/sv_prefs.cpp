// "SV Prefs" as another program (or a damaged disk) may leave it: the main
// program's reading of all 48 lines, and the companions' strict split.
#include "FuzzInput.h"
#include "core/PrefsFile.h"
#include "formats/SvPrefsLines.h"

namespace {

class NoApplications : public AppLocator {
public:
    FolderItem validateApp(const FolderItem&, const QString&) const override { return {}; }
    QString getCreatorCode(const FolderItem&) const override { return {}; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const QStringList lines = PrefsFile::splitLines(bytes);
    require(lines.size() == PrefsFile::lineCount);
    const PrefsWindowState state = PrefsFile::read(lines, PrefsLimits(), NoApplications());
    require(PrefsFile::write(state).size() == PrefsFile::lineCount);

    // The companions' lines put back together are the file's text.
    if (const auto text = SvPrefsLines::decodeStrict(bytes))
        require(SvPrefsLines::split(*text, SvPrefsLines::LineEnds::CarriageReturn).join(u'\r') == *text);
    return 0;
}

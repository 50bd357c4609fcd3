// A reason names a path as every other text shows a name (FileName::shown): a byte that
// is not UTF-8 reads "\xE9", never a replacement character, in the text and in the log.
#include "RecordedWarnings.h"
#include "TestHome.h"
#include "framework/AtomicFile.h"
#include "framework/FailureLog.h"
#include "framework/FileCalls.h"
#include "framework/FileName.h"
#include "framework/FolderItem.h"
#include "framework/MappedMemory.h"
#include "framework/RegularFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <sys/stat.h>

namespace {

// True when any character is U+FFFD or falls in 0xDC80 to 0xDCFF, the lone low surrogates a raw
// byte can become in decoded text; either one means a byte reached the text undescribed instead of
// written out as \xE9.
bool holdsUnshownBytes(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c == QChar::ReplacementCharacter || (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF);
    });
}

} // namespace

using ShownReasons = TestHome;

TEST_F(ShownReasons, APathThatIsNotUtf8ReadsAsEveryNameReads)
{
    // The literal is split after \xE9 because the escape would otherwise take the following f as
    // another hex digit.
    const QByteArray raw = QFile::encodeName(home())
                         + "/Pr\xE9"
                           "fs";
    // Made through the raw bytes, so the folder's name holds the single byte 0xE9, which no UTF-8
    // QString could spell.
    ASSERT_EQ(::mkdir(raw.constData(), 0700), 0);
    const QString folder = FileName::decode(raw);
    // The expected text: the byte written out as a backslash, x and E9, not decoded.
    const QString shown = home() + "/Pr\\xE9fs";
    // The empty file is moved into the odd folder so the mapping case below has a real file at a
    // non-UTF-8 path.
    writeFile("empty", {});
    ASSERT_TRUE(FileCalls::rename(home() + "/empty", folder + "/empty"));

    using Call = FileCalls::Call;
    const std::pair<const char*, std::function<QString()>> reasons[] = {
        {"the system's reason at a path", [&] { return FailureLog::reasonAt(folder, EACCES); }},
        {"a lookup refused on the way",
         [&] {
             FileCalls::Refusal refusal;
             FileCalls::openedPath(folder + "/missing/prefs", &refusal);
             return refusal.text();
         }},
        {"the folder that refused a new file",
         [&] {
             // Only Create calls fail, with EACCES, so the write stops at the new file; the fault
             // is cleared before returning so later cases run without it.
             FileCalls::setFault([](Call call, const QString&) { return call == Call::Create ? EACCES : 0; });
             // The watch records the refusal raised while it lives; it is read after the write
             // returns.
             const FileCalls::FailureWatch watch;
             AtomicFile::write(folder + "/prefs", "new");
             FileCalls::setFault({});
             return watch.refusal();
         }},
        {"a whole-file write",
         [&] {
             QString error;
             // The missing subfolder makes the write fail, and the error names the path under the
             // odd folder.
             AtomicFile::write(folder + "/missing/prefs", "new", &error);
             return error;
         }},
        {"a file object's change",
         [&] {
             // Nothing exists at this path, so remove fails and leaves its reason in lastError.
             const FolderItem gone(folder + "/gone");
             gone.remove();
             return gone.lastError();
         }},
        {"a file that is no regular file", [&] { return RegularFile(folder, RegularFile::Links::Refuse).lastError(); }},
        {"a file that cannot be read",
         [&] {
             QString error;
             MappedMemory::ofFile(folder + "/empty", &error);
             return error;
         }},
    };
    for (const auto& [what, reason] : reasons) {
        warnings.clear();
        // The recorder is installed only around the one call, so the warnings checked below are
        // the ones this reason logged; the previous handler is back before any expectation runs.
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        const QString text = reason();
        qInstallMessageHandler(previous);
        EXPECT_TRUE(text.contains(shown)) << what << ": " << qPrintable(text);
        EXPECT_FALSE(holdsUnshownBytes(text)) << what;
        for (const QString& warning : std::as_const(warnings))
            EXPECT_FALSE(holdsUnshownBytes(warning)) << what << ", logged: " << qPrintable(warning);
    }
    FileCalls::removeFolder(folder); // a name the temporary folder's own removal cannot reach
}

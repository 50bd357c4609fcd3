// Exceptions of the standard library that escape an event: reported like our own,
// and the quit that follows the report still writes "SV Prefs".
#include "ModalCloser.h"
#include "TestHome.h"
#include "core/App.h"
#include "core/AppExceptions.h"
#include "core/AppQuit.h"
#include "framework/KeyState.h"
#include "framework/MessageBox.h"

#include <QFileInfo>
#include <QTimer>
#include <functional>
#include <new>
#include <stdexcept>

namespace {

// Sends every message box's text into shown instead of a window, and fakes a key state with no
// modifiers, so each test reads exactly what would have been displayed.
class StandardExceptionTest : public TestHome {
protected:
    void SetUp() override
    {
        TestHome::SetUp();
        MessageBox::setHook([this](const QString& text) { shown << text; });
        KeyState::setFake(Qt::NoModifier);
    }
    void TearDown() override
    {
        MessageBox::setHook({});
        KeyState::setFake(std::nullopt);
        // Reports raise the emergency level, so it is set back to 0 here to keep one test's level
        // out of the next.
        App()->emergencyLevel = 0;
        TestHome::TearDown();
    }
    QStringList shown;
};

TEST_F(StandardExceptionTest, AreReportedByKindWithTheirText)
{
    const struct {
        const char* what;
        std::function<void()> thrower;
        const char* report;
    } cases[] = {
        {"out of memory", [] { throw std::bad_alloc(); },
         "Type: OutOfMemoryException\rLevel: 1\r\rStack:\rstd::bad_alloc"},
        {"any other", [] { throw std::out_of_range("index 7 of 3"); },
         "Type: Unknown exception type (possibly from a plugin)\rLevel: 1\r\rStack:\rindex 7 of 3"},
    };
    for (const auto& c : cases) {
        shown.clear();
        // Each case starts at level 0, so its report reads "Level: 1".
        App()->emergencyLevel = 0;
        try {
            c.thrower();
        } catch (const std::exception& e) {
            AppExceptions::reportStandardException(e);
        }
        ASSERT_EQ(shown.size(), 1) << c.what;
        // Only the end of the text is compared, so whatever the report puts before "Type:" does
        // not matter.
        EXPECT_TRUE(shown[0].endsWith(QLatin1String(c.report))) << c.what << ": " << shown[0].toStdString();
    }
}

TEST_F(StandardExceptionTest, OutOfMemoryInAnEventEndsInTheQuitThatWritesThePreferences)
{
    {
        ModalCloser closer;
        App()->Open();
    }
    connectQuitSequence(*App());
    const QString prefs = home() + "/Library/Preferences/Shelvana/SV Prefs";
    // Removed first, so its presence afterwards proves this run's quit wrote it.
    QFile::remove(prefs);
    // A zero-delay timer throws from inside the running event loop, so the exception escapes an
    // event rather than this test's own code.
    QTimer::singleShot(0, App(), [] { throw std::bad_alloc(); });
    App()->exec();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().contains(QLatin1String("Type: OutOfMemoryException")));
    EXPECT_TRUE(QFileInfo::exists(prefs));
}

} // namespace

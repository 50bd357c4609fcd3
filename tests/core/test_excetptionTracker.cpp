/*
 * Tests the exception tracker. Nested handlers each pass an exception to escalate with their own
 * name, and escalate rethrows that same object. The outermost handler reads the trail back with
 * appStack, where each handler appears as a carriage return, some indentation, then its name.
 * registeredCount is read before and after so the expected indentation can be worked out.
 * exceptionType maps each known subclass to its name, and any other class falls to one fallback
 * text.
 */
#include "core/excetptionTracker.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs `body` inside two handlers named inner and outer, as nested methods do,
// and answers the trail of what came out.
QString trailThrough(const std::function<void()>& body, const QString& inner, const QString& outer)
{
    // Each level catches the exception and escalates it with its own name, which rethrows it. The
    // outermost catch reads the trail; a body that throws nothing yields "not thrown".
    try {
        try {
            try {
                body();
            } catch (RuntimeException& e) {
                excetptionTracker::escalate(e, inner);
            }
        } catch (RuntimeException& e) {
            excetptionTracker::escalate(e, outer);
        }
    } catch (RuntimeException& e) {
        return excetptionTracker::appStack(e);
    }
    return "not thrown";
}

// Indentation counts the exceptions recorded so far in the run, not the depth.
TEST(excetptionTracker, TrailIndentsByExceptionsSeen)
{
    // The indentation depends on how many exceptions were recorded earlier in the run, so the
    // expected pad is built from the count before.
    const int before = excetptionTracker::registeredCount();
    const QString pad = QString("  ").repeated(before);
    // The first exception's lines indent by pad and pad plus two spaces. The second exception's
    // lines start two spaces further in, and the count grows by one per exception, not per
    // escalate.
    EXPECT_EQ(trailThrough([] { throw NilObjectException(); }, "ListWindow.RefreshList", "App.Open"),
              "\r" + pad + "ListWindow.RefreshList\r" + pad + "  App.Open");
    EXPECT_EQ(trailThrough([] { throw OutOfBoundsException(); }, "A.b", "C.d"),
              "\r" + pad + "  A.b\r" + pad + "    C.d");
    EXPECT_EQ(excetptionTracker::registeredCount(), before + 2);
}

TEST(excetptionTracker, RethrowsTheSameObject)
{
    const RuntimeException* thrown = nullptr;
    try {
        try {
            throw KeyNotFoundException("k");
        } catch (RuntimeException& e) {
            thrown = &e;
            excetptionTracker::escalate(e, "mm.x");
        }
    } catch (KeyNotFoundException& e) {
        // The outer catch takes the derived type, so escalate rethrows the same object with its
        // dynamic type and message kept.
        EXPECT_EQ(&e, thrown);
        EXPECT_EQ(e.message(), "k");
    }
}

TEST(excetptionTracker, AppStackReadsAndWrites)
{
    // A fresh exception has an empty trail until setAppStack writes one.
    RuntimeException e;
    EXPECT_EQ(excetptionTracker::appStack(e), "");
    excetptionTracker::setAppStack(e, "\rX");
    EXPECT_EQ(excetptionTracker::appStack(e), "\rX");
}

TEST(excetptionTracker, KindNames)
{
    struct Case {
        std::shared_ptr<RuntimeException> e;
        const char* name;
    };
    const std::vector<Case> cases = {
        {std::make_shared<IllegalCastException>(), "IllegalCastException"},
        {std::make_shared<OutOfBoundsException>(), "OutOfBoundsException"},
        {std::make_shared<ScriptAlreadyRunningException>(), "ScriptAlreadyRunningException"},
        {std::make_shared<ScriptException>(), "ScriptException"},
        {std::make_shared<RegExSearchPatternException>(), "RegExSearchPatternException"},
        {std::make_shared<RegExException>(), "RegExException"},
        {std::make_shared<NilObjectException>(), "NilObjectException"},
        {std::make_shared<XMLDOMException>(), "XMLDOMException"},
        {std::make_shared<XMLReaderException>(), "XMLReaderException"},
        {std::make_shared<XMLException>(), "XMLException"},
        {std::make_shared<KeyChainException>(), "KeyChainException"},
        {std::make_shared<IOException>(), "Unknown exception type (possibly from a plugin)"},
        {std::make_shared<RuntimeException>(), "Unknown exception type (possibly from a plugin)"},
    };
    // IOException and the base RuntimeException both fall to the fallback text.
    for (const Case& c : cases)
        EXPECT_EQ(excetptionTracker::exceptionType(*c.e), c.name);
}

} // namespace

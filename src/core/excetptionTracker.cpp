// The name is kept as the design gives it, spelling and all.
#include "core/excetptionTracker.h"

#include "core/MainModuleUtilities.h"

#include <functional>
#include <utility>
#include <vector>

namespace {
// Counts the exception objects that have had a trail stored. setAppStack raises it once per
// object, using the object's trailRegistered flag, and nothing lowers it. escalate turns it into
// the indentation of each new trail line.
int registered = 0;

// Pairs a test of whether the exception's dynamic type is Kind, or derives from Kind, with the
// kind's name. Since a base kind also matches its derived kinds, the table's order decides which
// name a derived exception gets.
template <typename Kind>
std::pair<std::function<bool(const RuntimeException&)>, QString> kind(const char* text)
{
    return {[](const RuntimeException& e) { return dynamic_cast<const Kind*>(&e) != nullptr; },
            QString::fromLatin1(text)};
}
} // namespace

void excetptionTracker::escalate(RuntimeException& e, const QString& trailName)
{
    // The indentation is taken before setAppStack counts this exception. So the first escalate on
    // a fresh exception, with registered at 2, turns trail "A" into "A", a line end, four blanks
    // and the new name.
    const QString trail = appStack(e) + MainModule::CR(1) + MainModule::stringOfChars(QStringLiteral("  "), registered)
                        + trailName;
    setAppStack(e, trail);
    // Rethrows the object being handled, so the stored trail travels on with it. Outside a catch
    // there is nothing to rethrow, and the program terminates.
    throw;
}

QString excetptionTracker::appStack(const RuntimeException& e)
{
    return e.trail;
}

void excetptionTracker::setAppStack(RuntimeException& e, const QString& trail)
{
    // The flag keeps each object to one count, however many handlers it passes through.
    if (!e.trailRegistered) {
        e.trailRegistered = true;
        ++registered;
    }
    e.trail = trail;
}

int excetptionTracker::registeredCount()
{
    return registered;
}

// Derived kinds come before the kinds they derive from.
QString excetptionTracker::exceptionType(const RuntimeException& e)
{
    static const std::vector<std::pair<std::function<bool(const RuntimeException&)>, QString>> table = {
        kind<IllegalCastException>("IllegalCastException"),
        kind<KeyNotFoundException>("KeyNotFoundException"),
        kind<OutOfBoundsException>("OutOfBoundsException"),
        kind<OutOfMemoryException>("OutOfMemoryException"),
        kind<ScriptAlreadyRunningException>("ScriptAlreadyRunningException"),
        kind<ScriptException>("ScriptException"),
        kind<RegExSearchPatternException>("RegExSearchPatternException"),
        kind<RegExException>("RegExException"),
        kind<ShellNotAvailableException>("ShellNotAvailableException"),
        kind<ShellNotRunningException>("ShellNotRunningException"),
        kind<StackOverflowException>("StackOverflowException"),
        kind<TypeMismatchException>("TypeMismatchException"),
        kind<UnsupportedFormatException>("UnsupportedFormatException"),
        kind<NoOpenTransportException>("NoOpenTransportException"),
        kind<InvalidParentException>("InvalidParentException"),
        kind<EndException>("EndException"),
        kind<NilObjectException>("NilObjectException"),
        kind<KeyChainException>("KeyChainException"),
        kind<OLEException>("OLEException"),
        kind<RegistryAccessErrorException>("RegistryAccessErrorException"),
        kind<SOAPException>("SOAPException"),
        kind<XMLDOMException>("XMLDOMException"),
        kind<XMLReaderException>("XMLReaderException"),
        kind<XMLException>("XMLException"),
    };
    // The first match wins. A type outside the table, including one unrelated to these kinds, gets
    // the fallback text.
    for (const auto& [matches, text] : table)
        if (matches(e))
            return text;
    return QStringLiteral("Unknown exception type (possibly from a plugin)");
}

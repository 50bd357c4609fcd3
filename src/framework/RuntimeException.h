#pragma once

#include <QString>
#include <stdexcept>

// Failures of the framework and of the program are exceptions of these kinds.
// Handlers catch RuntimeException by reference and rethrow with `throw;`, so an
// exception keeps its identity (and its trail) all the way to the outermost event.
class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const QString& message = {})
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

    // The trail of handler names this exception has passed; see excetptionTracker.
    QString trail;
    bool trailRegistered = false;

private:
    QString m_message;
};

#define SHV_DECLARE_EXCEPTION(Name, Base) \
    class Name : public Base { \
    public: \
        explicit Name(const QString& message = {}) : Base(message) {} \
    };

SHV_DECLARE_EXCEPTION(IllegalCastException, RuntimeException)
SHV_DECLARE_EXCEPTION(KeyNotFoundException, RuntimeException)
SHV_DECLARE_EXCEPTION(OutOfBoundsException, RuntimeException)
SHV_DECLARE_EXCEPTION(OutOfMemoryException, RuntimeException)
SHV_DECLARE_EXCEPTION(ScriptException, RuntimeException)
SHV_DECLARE_EXCEPTION(ScriptAlreadyRunningException, ScriptException)
SHV_DECLARE_EXCEPTION(RegExException, RuntimeException)
SHV_DECLARE_EXCEPTION(RegExSearchPatternException, RegExException)
SHV_DECLARE_EXCEPTION(ShellNotAvailableException, RuntimeException)
SHV_DECLARE_EXCEPTION(ShellNotRunningException, RuntimeException)
SHV_DECLARE_EXCEPTION(StackOverflowException, RuntimeException)
SHV_DECLARE_EXCEPTION(TypeMismatchException, RuntimeException)
SHV_DECLARE_EXCEPTION(UnsupportedFormatException, RuntimeException)
SHV_DECLARE_EXCEPTION(NoOpenTransportException, RuntimeException)
SHV_DECLARE_EXCEPTION(InvalidParentException, RuntimeException)
SHV_DECLARE_EXCEPTION(EndException, RuntimeException)
SHV_DECLARE_EXCEPTION(NilObjectException, RuntimeException)
SHV_DECLARE_EXCEPTION(KeyChainException, RuntimeException)
SHV_DECLARE_EXCEPTION(OLEException, RuntimeException)
SHV_DECLARE_EXCEPTION(RegistryAccessErrorException, RuntimeException)
SHV_DECLARE_EXCEPTION(SOAPException, RuntimeException)
SHV_DECLARE_EXCEPTION(XMLException, RuntimeException)
SHV_DECLARE_EXCEPTION(XMLDOMException, XMLException)
SHV_DECLARE_EXCEPTION(XMLReaderException, XMLException)
SHV_DECLARE_EXCEPTION(IOException, RuntimeException)

#undef SHV_DECLARE_EXCEPTION

#include "library/QuitForLaunch.h"

#include "library/RegistrationTargets.h"
#include "library/RegistrationValues.h"

#include <QStringList>

namespace {

// The creator codes of the applications quit for the launches under way, innermost last.
QStringList quitForLaunches;

} // namespace

QuitForLaunch::QuitForLaunch(const QString& creatorCode) : m_creatorCode(creatorCode)
{
    quitForLaunches.append(creatorCode);
}

QuitForLaunch::~QuitForLaunch()
{
    quitForLaunches.removeAt(quitForLaunches.lastIndexOf(m_creatorCode));
}

QString QuitForLaunch::told(const QString& creatorCode, const QString& failure)
{
    if (!quitForLaunches.contains(creatorCode, Qt::CaseInsensitive))
        return failure;
    return RegistrationValues::quitNotStartedMessage(RegistrationValues::applicationOf(creatorCode), failure);
}

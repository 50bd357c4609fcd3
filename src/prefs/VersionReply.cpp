/*
 * Interprets the version server's reply and builds the address it is fetched from. evaluate
 * reports Failure for a non-zero exit or a "timed out!" text, and otherwise compares
 * releaseNumber's value with the running version.
 */
#include "prefs/VersionReply.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <limits>

namespace VersionReply {

Outcome evaluate(int exitCode, const QByteArray& output, int numericVersion)
{
    if (exitCode != 0 || QString::fromUtf8(output).contains(QLatin1String("timed out!"), Qt::CaseInsensitive))
        return Outcome::Failure;
    // A reply with no readable field 2 gives 0 and so counts as UpToDate; "x~139" against version
    // 138 gives Newer.
    return numericVersion < releaseNumber(output) ? Outcome::Newer : Outcome::UpToDate;
}

bool isReported(Outcome outcome, bool verbose)
{
    return outcome == Outcome::Newer || verbose;
}

int releaseNumber(const QByteArray& output)
{
    const QList<QByteArray> fields = output.split('~');
    if (fields.size() < 2)
        return 0;
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch match = leadingNumber.match(QString::fromLatin1(fields.at(1)));
    if (!match.hasMatch())
        return 0;
    // " 140.9abc" truncates to 140, "-2.5" to -2, and "1e12" is clamped to INT_MAX.
    const double value = std::trunc(match.captured(1).toDouble());
    constexpr double highest = std::numeric_limits<int>::max();
    constexpr double lowest = std::numeric_limits<int>::min();
    return int(std::clamp(value, lowest, highest));
}

QString address(const QString& host)
{
    const QUrl url(QStringLiteral("http://") + host + QStringLiteral("/TempImages/cv"), QUrl::StrictMode);
    // The address is kept only when the host text reparses to exactly that path: a host holding
    // "/", "@", "?" or "#" changes the path, user info, query or fragment and yields "".
    const bool onlyHost = url.isValid() && !url.host().isEmpty() && url.userInfo().isEmpty()
                       && url.path() == QLatin1String("/TempImages/cv") && !url.hasQuery() && !url.hasFragment();
    return onlyHost ? url.toString(QUrl::FullyEncoded) : QString();
}

} // namespace VersionReply

/*
 * Maps QVariant values onto property-list kinds and converts dates to and from seconds since
 * 2001-01-01 UTC. kindOf decides what a writer stores, and the reason functions word the refusals.
 */
#include "formats/PlistVariant.h"

#include <cmath>

namespace PlistVariant {
namespace {

const QDateTime& epoch()
{
    static const QDateTime e(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return e;
}

// About ±300,000 years: far beyond any real date, well inside what a double holds
// to the millisecond and what QDateTime can represent.
constexpr double largestSeconds = 1e13;

} // namespace

Kind kindOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return Kind::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong: return Kind::Integer;
    case QMetaType::ULongLong:
        // A ULongLong within the signed range is an ordinary Integer: 5 gives Integer, while 2^63
        // gives Unsigned.
        return value.toULongLong() > quint64(std::numeric_limits<qint64>::max()) ? Kind::Unsigned : Kind::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return Kind::Real;
    case QMetaType::QString: return Kind::String;
    // An invalid date is refused here, and unsupportedReason then reports it as an invalid date.
    case QMetaType::QDateTime: return value.toDateTime().isValid() ? Kind::Date : Kind::Unsupported;
    case QMetaType::QByteArray: return Kind::Data;
    case QMetaType::QVariantList:
    case QMetaType::QStringList: return Kind::Array;
    case QMetaType::QVariantMap: return Kind::Dictionary;
    default: return Kind::Unsupported;
    }
}

QString unsupportedReason(const QVariant& value)
{
    if (!value.isValid())
        return QStringLiteral("a property list cannot hold an empty value");
    if (value.typeId() == QMetaType::QDateTime)
        return QStringLiteral("a property list cannot hold an invalid date");
    return QStringLiteral("a property list cannot hold a value of type %1").arg(QLatin1String(value.typeName()));
}

bool isText(const QString& text)
{
    return text.isValidUtf16();
}

QString notTextReason()
{
    return QStringLiteral("a string holds half of a surrogate pair, which is no Unicode text");
}

QDateTime dateFromSeconds(double seconds)
{
    // A NaN, an infinity or a count beyond 1e13 seconds gives an invalid QDateTime.
    if (!std::isfinite(seconds) || std::fabs(seconds) > largestSeconds)
        return {};
    // The count is rounded to the nearest millisecond: 86400.5 gives 86400500 ms, which is
    // 2001-01-02 00:00:00.500 UTC.
    return epoch().addMSecs(std::llround(seconds * 1000.0));
}

double secondsOf(const QDateTime& date)
{
    // This is the inverse of dateFromSeconds, exact to the millisecond.
    return double(epoch().msecsTo(date)) / 1000.0;
}

} // namespace PlistVariant

/*
 * Reads and writes the menu's preferences as CFPreferencesMBS app values in the domain named by
 * the bundle identifier. value() falls back to the registered text when nothing is stored, and
 * write() sets a value and synchronizes at once, so each setter's result says whether the change
 * reached disk. Stored values are read leniently: as text or booleans, trimmed, and clamped to a
 * range where one applies.
 */
#include "companions/menu/MenuDefaults.h"

#include "platform/Bundle.h"
#include "platform/CFPreferencesMBS.h"

#include <QStringList>
#include <algorithm>

namespace MenuDefaults {

namespace {
const QString thumbSizeKey = QStringLiteral("thumbSize");
const QString showThumbsKey = QStringLiteral("showThumbs");
const QString frameKey = QStringLiteral("NSWindow Frame passwordDialog");

QVariant value(const QString& key, const QString& registered)
{
    const QVariant v = CFPreferencesMBS::CopyAppValue(key, domain());
    // The fallback is a string, so stored and registered values go through the same text parsing
    // in the callers.
    return v.isValid() ? v : QVariant(registered);
}

bool write(const QString& key, const QString& text, QString* error)
{
    CFPreferencesMBS::SetAppValue(key, text, domain());
    // Only the synchronize reports failure, so its result stands for the whole write.
    return CFPreferencesMBS::AppSynchronize(domain(), error);
}
} // namespace

QString domain()
{
    const QString own = Bundle::identifier(Bundle::ownBundle());
    // An empty identifier falls back to a fixed domain, so the preferences still have somewhere to
    // live.
    return own.isEmpty() ? QStringLiteral("org.shelvana.ShelvanaMenu") : own;
}

QString file()
{
    return CFPreferencesMBS::domainFile(domain());
}

int thumbSize()
{
    const QVariant v = value(thumbSizeKey, QStringLiteral("36"));
    bool ok = false;
    int size = v.toString().trimmed().toInt(&ok);
    // Unparsable text reads as 0, which the clamp raises to minimumThumbSize: "abc" gives 16,
    // "200" gives 128.
    if (!ok)
        size = 0;
    return std::clamp(size, minimumThumbSize, maximumThumbSize);
}

bool setThumbSize(int size, QString* error)
{
    return write(thumbSizeKey, QString::number(size), error);
}

bool showThumbs()
{
    const QVariant v = value(showThumbsKey, QStringLiteral("NO"));
    // A stored boolean is taken as is; anything else is read as text, so "YES", "yes" or "1" turn
    // it on and "NO", "0" or unparsable text turn it off.
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString text = v.toString().trimmed();
    return text.compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0 || text.toInt() != 0;
}

bool setShowThumbs(bool on, QString* error)
{
    return write(showThumbsKey, on ? QStringLiteral("YES") : QStringLiteral("NO"), error);
}

std::optional<QRect> passwordDialogFrame()
{
    const QStringList parts = CFPreferencesMBS::CopyAppValue(frameKey, domain()).toString().split(QLatin1Char(' '));
    if (parts.size() != 4)
        return std::nullopt;
    int n[4];
    for (int k = 0; k < 4; ++k) {
        bool ok = false;
        n[k] = parts[k].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // A zero or negative width or height counts as unreadable: "10 20 0 300" gives nullopt.
    if (n[2] <= 0 || n[3] <= 0)
        return std::nullopt;
    return QRect(n[0], n[1], n[2], n[3]);
}

bool setPasswordDialogFrame(const QRect& frame, QString* error)
{
    // Written in the same space-separated "x y w h" form that passwordDialogFrame parses.
    return write(frameKey,
                 QStringLiteral("%1 %2 %3 %4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height()),
                 error);
}

} // namespace MenuDefaults

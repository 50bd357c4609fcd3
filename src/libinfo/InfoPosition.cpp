/*
 * Reads and writes the drawer's saved tree position as text. parse splits on ';' into two or three
 * fields and needs whole numbers in the first two. text rebuilds the same form, and isExpanded
 * looks an id up in the list of open rows.
 */
#include "libinfo/InfoPosition.h"

std::optional<InfoPosition> InfoPosition::parse(const QString& text)
{
    const QStringList fields = text.split(QLatin1Char(';'));
    if (fields.size() < 2 || fields.size() > 3)
        return std::nullopt;
    InfoPosition position;
    bool indexRead = false, scrollRead = false;
    position.index = fields[0].toInt(&indexRead);
    position.scroll = fields[1].toInt(&scrollRead);
    if (!indexRead || !scrollRead)
        return std::nullopt;
    // An empty third field, as in "3;0;", gives no open ids rather than one empty id.
    if (fields.size() == 3 && !fields[2].isEmpty())
        position.expandedIds = fields[2].split(QLatin1Char(','));
    return position;
}

QString InfoPosition::text() const
{
    QString text = QStringLiteral("%1;%2").arg(index).arg(scroll);
    if (!expandedIds.isEmpty())
        text += QLatin1Char(';') + expandedIds.join(QLatin1Char(','));
    return text;
}

bool InfoPosition::isExpanded(int id) const
{
    return expandedIds.contains(QString::number(id));
}

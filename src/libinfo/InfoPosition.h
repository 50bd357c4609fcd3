#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The information-tree position of one library: the selected row, the scroll
// position and the ids of the open rows, written "index;scroll;id,id,...".
struct InfoPosition {
    int index = 0;
    int scroll = 0;
    QStringList expandedIds;

    // nullopt for an empty or damaged text (a field that is no whole number).
    static std::optional<InfoPosition> parse(const QString& text);
    QString text() const;
    // Whether id is listed as open; ids compare whole (12 is not 112).
    bool isExpanded(int id) const;
};

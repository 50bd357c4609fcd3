#pragma once

#include <QList>
#include <QString>

// The help tags of the Preferences sheet, in the order they are set. A control of
// an array is named with its index, "whichPrefsRB(4)". A second line of a caption
// shows the tag of its check box or radio button (copyOf). Texts hold carriage
// returns where a tag breaks its lines.
namespace PrefsHelpTags {

struct Tag {
    QString control;
    QString text; // empty when copyOf names the control whose tag is shown
    QString copyOf;
};

const QList<Tag>& table();

} // namespace PrefsHelpTags

#pragma once

#include "PlistFixtures.h"

#include <QByteArray>
#include <QList>

// One album of a made-up library. A type of "Master" marks the library's own album.
struct AlbumSpec {
    int id;
    QByteArray name;
    QByteArray type;
    int parent = -1;
    int photos = -1;
    QByteArray extra = {};
};

inline QByteArray albumXml(const AlbumSpec& a)
{
    QByteArray xml = "<dict><key>AlbumId</key><integer>" + QByteArray::number(a.id)
                   + "</integer><key>AlbumName</key><string>" + a.name + "</string>";
    if (a.type == "Master")
        xml += "<key>Master</key><true/>";
    else if (!a.type.isEmpty())
        xml += "<key>Album Type</key><string>" + a.type + "</string>";
    if (a.parent >= 0)
        xml += "<key>Parent</key><integer>" + QByteArray::number(a.parent) + "</integer>";
    if (a.photos >= 0)
        xml += "<key>PhotoCount</key><integer>" + QByteArray::number(a.photos) + "</integer>";
    return xml + a.extra + "</dict>\n";
}

// An AlbumData.xml of the given version with the albums, `rolls` rolls named
// "Roll 1" ... and whatever else the root should hold.
inline QByteArray libraryXml(const QByteArray& version, const QList<AlbumSpec>& albums, int rolls = 0,
                             const QByteArray& more = {})
{
    QByteArray xml = "<dict><key>Application Version</key><string>" + version
                   + "</string>\n"
                     "<key>List of Albums</key><array>\n";
    for (const AlbumSpec& a : albums)
        xml += albumXml(a);
    xml += "</array>\n";
    if (rolls > 0) {
        xml += "<key>List of Rolls</key><array>";
        for (int i = 1; i <= rolls; ++i)
            xml += "<dict><key>RollID</key><integer>" + QByteArray::number(i)
                 + "</integer><key>RollName</key>"
                   "<string>Roll "
                 + QByteArray::number(i) + "</string></dict>";
        xml += "</array>\n";
    }
    return plist(xml + more + "</dict>");
}

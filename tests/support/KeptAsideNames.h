#pragma once

#include <QDir>
#include <QStringList>

// The names in the one "Kept Aside <date>" folder the program made in programFolder, none
// when there is none.
inline QStringList keptAsideNames(const QString& programFolder)
{
    const QStringList folders = QDir(programFolder).entryList({"Kept Aside *"}, QDir::Dirs);
    return folders.size() == 1 ? QDir(programFolder + "/" + folders.first())
                                     .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                               : QStringList();
}

#pragma once

#include <QString>

// A kind of file as the framework names it for drops, open dialogs and new
// files: extensions with their dots, separated by ";", and Mac type and creator.
struct FileType {
    QString name;
    QString extensions;
    QString macType;
    QString macCreator;
};

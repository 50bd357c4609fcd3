#pragma once

#include "framework/ChildProcess.h"
#include "libinfo/PlistValue.h"

#include <QObject>
#include <QStringList>

// Measures, in the background, what the selected tree row stands for: the whole
// library folder for the first row, the album's image files for another, with
// `du -ch`, and appends "Size: " and the total to the drawer's text. Only the
// latest Sizer measures: starting one stops the one before it, and its `du` with it.
// Its line is written only when the rows it was started for, and the same library,
// are still selected.
class Sizer : public QObject {
    Q_OBJECT
public:
    explicit Sizer(QObject* parent = nullptr);

    int infoListIndex = -1;
    int libraryListIndex = -1;

    // Starts the measurement; the Sizer deletes itself when it is done.
    void Run();
    // Stops the running measurement, if any, without a line.
    static void stopAll();

    // The "ImagePath" of every image the album's "KeyList" names, in order; keys
    // without an image or a path are skipped.
    static QStringList albumImagePaths(const PlistDictionary& root, const PlistDictionary& album);

private:
    bool selectionCurrent() const;
    void finish(int exitCode);

    QString m_entryName;
    ChildProcess m_du;
};

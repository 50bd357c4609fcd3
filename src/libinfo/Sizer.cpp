/*
 * Runs one `du` child process per Sizer, over either a library folder or an album's image files,
 * and appends the total it reports to the info drawer's label. A file-wide guarded pointer holds
 * the latest Sizer. Run deletes the previous Sizer before it claims that slot, and
 * selectionCurrent compares against the slot, so a superseded Sizer's result is dropped. Set
 * infoListIndex and libraryListIndex before calling Run. Every early exit ends in deleteLater, and
 * once du starts, finish does it.
 */
#include "libinfo/Sizer.h"

#include "core/App.h"
#include "core/MainModulePrefs.h"
#include "core/MainModuleUtilities.h"
#include "libinfo/DuTotal.h"
#include "libinfo/InfoDrawer.h"
#include "libinfo/MainModuleAlbumData.h"
#include "mainwindow/ListBox3.h"
#include "mainwindow/ListWindow.h"

#include <QLabel>
#include <QPointer>

namespace {
// A QPointer becomes null when its Sizer is destroyed, so stopAll and the identity check in
// selectionCurrent never reach a deleted object.
QPointer<Sizer> latest;
}

Sizer::Sizer(QObject* parent) : QObject(parent)
{
    // finish gets du's exit code once the process ends.
    connect(&m_du, &ChildProcess::finished, this, &Sizer::finish);
}

void Sizer::stopAll()
{
    // Deleting null does nothing, so this is harmless when no Sizer is live.
    delete latest.data();
}

bool Sizer::selectionCurrent() const
{
    const ListBox3* libraries = ListWindow()->LibraryList();
    const ListBox3* tree = MainModule::IL;
    // The && order matters: tree is tested before it is used. Both lists must still select the
    // rows chosen at start, and the library row must still show the entry name Run recorded.
    return this == latest && tree && tree->ListIndex() == infoListIndex && libraries->ListIndex() == libraryListIndex
        && MainModule::isInRange(infoListIndex, 0, tree->ListCount() - 1)
        && MainModule::isInRange(libraryListIndex, 0, libraries->ListCount() - 1)
        && libraries->Cell(libraryListIndex, 0) == m_entryName;
}

QStringList Sizer::albumImagePaths(const PlistDictionary& root, const PlistDictionary& album)
{
    QStringList paths;
    const PlistArray keys = MainModule::CFArrayForKey(album, QStringLiteral("KeyList"));
    const PlistDictionary images = MainModule::CFDictionaryForKey(root, QStringLiteral("Master Image List"));
    // A missing key list or image table gives an empty list, which Run treats as nothing to
    // measure.
    if (keys.isNil() || images.isNil())
        return paths;
    for (int i = 0; i < keys.count(); ++i) {
        const PlistValue key = keys.at(i);
        // Keys that are not strings, or have no image, are skipped rather than ending the loop.
        if (!key.is(PlistKind::String))
            continue;
        const PlistValue image = images.value(key.text());
        if (!image.is(PlistKind::Dictionary))
            continue;
        const PlistValue path = image.toDictionary().value(QStringLiteral("ImagePath"));
        if (path.is(PlistKind::String))
            paths.append(path.text());
    }
    return paths;
}

void Sizer::Run()
{
    stopAll();
    // The previous Sizer is gone before this one becomes the one selectionCurrent accepts.
    latest = this;
    class ListWindow* window = ListWindow();
    const ListBox3* libraries = window->LibraryList();
    const PlistDictionary root = window->rootDictionary;
    if (!MainModule::isInRange(libraryListIndex, 0, libraries->ListCount() - 1) || root.isNil()) {
        deleteLater();
        return;
    }
    // The name lets finish tell whether the row still shows the same library after the list is
    // rebuilt.
    m_entryName = libraries->Cell(libraryListIndex, 0);
    if (!selectionCurrent()) {
        deleteLater();
        return;
    }
    // -c adds a grand-total line, and -h gives readable sizes.
    QStringList arguments{QStringLiteral("-ch")};
    if (infoListIndex == 0) {
        const FolderItem library = App()->resolveAlias(App()->ListFolder.child(m_entryName), false);
        if (!library.isNil())
            arguments << QStringLiteral("--") << library.absolutePath();
    } else {
        // Version-2 libraries find the album by the name in column 0, and other versions by the
        // numeric ID in column 1.
        const QString cell = MainModule::IL->Cell(infoListIndex, window->LDmajorVer == 2 ? 0 : 1);
        const PlistDictionary album = window->LDmajorVer == 2 ? MainModule::albumByName(root, cell)
                                                              : MainModule::albumForAlbumID(root, cell.toInt());
        const QStringList paths = albumImagePaths(root, album);
        if (!paths.isEmpty()) {
            // Any byte but NUL may be in a path, so the list goes to du NUL-separated.
            m_du.setInput(paths.join(QChar(0)).toUtf8() + '\0');
            arguments << QStringLiteral("--files0-from=-");
        }
    }
    // Only "-ch" left means no target: the alias did not resolve, or the album names no image
    // paths.
    if (arguments.size() == 1) {
        deleteLater();
        return;
    }
    // du runs under the C locale.
    m_du.setEnvironment({QStringLiteral("LC_ALL=C")});
    m_du.start(QStringLiteral("du"), arguments);
}

void Sizer::finish(int exitCode)
{
    if (selectionCurrent()) {
        QLabel* text = InfoDrawer()->InfoST();
        // The size is appended to the text the label already holds.
        text->setText(text->text() + QStringLiteral("Size: ") + duTotal(exitCode, m_du.output()));
    }
    deleteLater();
}

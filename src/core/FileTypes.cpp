/*
 * Holds the program's file types as twenty globals and finds one by name. initialize fills each
 * global from fixed values, and byName scans a pointer table in its order; byName only sees the
 * values initialize has put in, so it belongs after that call.
 */
#include "core/FileTypes.h"

#include <array>

namespace FileTypes {
FileType pAnyFile, pApplicationIPho, pFolder, pFolderAlias, pApplicationHway, pApplicationIDVD, pShelvanaBinary,
    pImageGif, pImageJpeg, pImageJpeg2000, pImagePict, pImagePng, pImageXSgi, pImagePhotoshop, pImageXTiff,
    pApplicationSpls, pApplicationIweb, pFolderIPhoto7Library, pImagePdf, pApplicationAperture;
}

namespace {
// The table points at the globals rather than copying them, so byName sees the values initialize
// assigns later. Its order decides which entry is returned first when names match.
const std::array<FileType*, 20> entries = {
    &FileTypes::pAnyFile,         &FileTypes::pApplicationIPho,
    &FileTypes::pFolder,          &FileTypes::pFolderAlias,
    &FileTypes::pApplicationHway, &FileTypes::pApplicationIDVD,
    &FileTypes::pShelvanaBinary,  &FileTypes::pImageGif,
    &FileTypes::pImageJpeg,       &FileTypes::pImageJpeg2000,
    &FileTypes::pImagePict,       &FileTypes::pImagePng,
    &FileTypes::pImageXSgi,       &FileTypes::pImagePhotoshop,
    &FileTypes::pImageXTiff,      &FileTypes::pApplicationSpls,
    &FileTypes::pApplicationIweb, &FileTypes::pFolderIPhoto7Library,
    &FileTypes::pImagePdf,        &FileTypes::pApplicationAperture,
};
} // namespace

// The values stand exactly as the table has them, blanks included.
void FileTypes::initialize()
{
    // Assignment replaces each whole value, so calling this again sets every entry back to these
    // values.
    pAnyFile = {"AnyFile", "", "????", "????"};
    pApplicationIPho = {"Application/iPho", "", "APPL", "iPho"};
    pFolder = {"Folder", "", "fold", ""};
    pFolderAlias = {"Folder Alias", "", "fdrp", "MACS"};
    pApplicationHway = {"Application/Hway", "", "APPL", "Hway"};
    pApplicationIDVD = {"Application/iDVD", "", "APPL", "iDVD"};
    pShelvanaBinary = {"Shelvana/Binary", "", "ShvD", "ShvK"};
    pImageGif = {"image/gif", ".gif", "GIFf", "prvw"};
    pImageJpeg = {"image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG", "prvw"};
    pImageJpeg2000 = {"image/jpeg2000", ".jp2 ;.jp2", "jp2 ", "????"};
    pImagePict = {"image/pict", ".pict;.pic;.pct", "PICT", "ttxt"};
    pImagePng = {"image/png", ".png", "PNGf", "ogle"};
    pImageXSgi = {"image/x-sgi", ".sgi;.rgb", ".SGI", "ogle"};
    pImagePhotoshop = {"image/photoshop", ".psd", "8BPS", "????"};
    pImageXTiff = {"image/x-tiff", ".tif;.tiff", "TIFF", "ogle"};
    pApplicationSpls = {"Application/spls", "", "APPL", "spls"};
    pApplicationIweb = {"Application/iweb", "", "APPL", "iweb"};
    pFolderIPhoto7Library = {"Folder/iPhoto7Library", "", "iPlb", "iPho"};
    pImagePdf = {"image/pdf", ".pdf", "PDF ", "????"};
    pApplicationAperture = {"Application/fstp", ".app", "APPL", "fstp"};
}

const FileType* FileTypes::byName(const QString& name)
{
    for (const FileType* entry : entries)
        if (!entry->name.isEmpty() && entry->name.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return nullptr;
}

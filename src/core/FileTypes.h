#pragma once

#include "framework/FileType.h"

// The program's table of file types, built once at start before the
// application object exists.
namespace FileTypes {
extern FileType pAnyFile, pApplicationIPho, pFolder, pFolderAlias, pApplicationHway, pApplicationIDVD, pShelvanaBinary,
    pImageGif, pImageJpeg, pImageJpeg2000, pImagePict, pImagePng, pImageXSgi, pImagePhotoshop, pImageXTiff,
    pApplicationSpls, pApplicationIweb, pFolderIPhoto7Library, pImagePdf, pApplicationAperture;

void initialize();
// The entry of that name (letter case ignored), or nullptr.
const FileType* byName(const QString& name);
}

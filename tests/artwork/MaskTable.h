/*
 * A table of each mask picture's catalogue name and the names of the pictures drawn through it.
 * The artwork test looks every name up in the picture catalogue, checks that each listed picture
 * has its mask's size, and draws the mask into it. The table is built on the first call and shared
 * by every later call. Its row count must equal the number of catalogue names containing "Mask",
 * so a mask added to the catalogue needs a row here, and a row here needs its mask in the
 * catalogue.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// Each mask picture and the pictures its users draw it into.
struct MaskUse {
    // The mask's name, spelt exactly as its catalogue entry. A name the catalogue lacks makes the
    // test's lookup throw, naming it.
    QString mask;
    // Every name must be in the catalogue and must have the mask's width and height. One mask may
    // serve pictures of several names: infoButtonMaskL serves both the refresh and the info
    // buttons of the L set.
    QStringList pictures;
};

// A function-local static: it is built once, on first use, and every caller gets a reference to
// that same vector.
inline const std::vector<MaskUse>& maskUses()
{
    // There are 53 rows, one per mask; the test asserts that count. Each listed picture gets its
    // mask drawn in when the test walks the rows in this order.
    static const std::vector<MaskUse> uses = {
        {"AddButtonMask", {"AddButton", "AddButtondown", "AddButtonDisabled", "AddButtonNew",
                           "AddButtonNewdown", "AddButtonDisabledNew", "RefreshButton",
                           "RefreshButtondown", "RefreshButtonDisabled", "RefreshButton2",
                           "RefreshButton2down", "RefreshButton2Disabled", "InfoButton",
                           "InfoButtonDown", "InfoButtonPressed", "InfoButtonDisabled",
                           "InfoButtonDownDisabled", "LockButton", "LockButtonDown",
                           "LockButtonDisabled", "ThumbsButton", "ThumbsButtonDown",
                           "ThumbsButtonPressed", "ThumbsButtonDisabled", "ThumbsButtonDownDisabled"}},
        {"addButtonMaskL", {"addButtonL", "addButtonDownL", "addButtonDisabledL", "addButtonDownDisabledL",
                            "addButtonNewL", "addButtonDownNewL", "addButtonDisabledNewL",
                            "addButtonDownDisabledNewL"}},
        {"infoButtonMaskL", {"refreshButtonL", "refreshButtonDownL", "refreshButtonDisabledL",
                             "refreshButton2L", "refreshButtonDown2L", "refreshButtonDisabled2L",
                             "infoButtonL", "infoButtonDownL", "infoButtonPressedL", "infoButtonDisabledL"}},
        {"LockButtonMaskL", {"LockButtonL", "LockButtonDownL", "LockButtonDisabledL"}},
        {"thumbsButtonMaskL", {"thumbsButtonL", "thumbsButtonDownL", "thumbsButtonPressedL", "thumbsButtonDisabledL"}},
        {"SmallSliderThumbMask", {"SmallSliderThumb", "SmallSliderThumbClicked", "SmallSliderThumbDisabled"}},
        {"SmallSliderThumbMaskL", {"SmallSliderThumbL", "SmallSliderThumbClickedL", "SmallSliderThumbDisabledL"}},
        {"LMask", {"LNotSelected", "LNotSelectedPressed", "LSelected", "LSelectedPressed"}},
        {"RMask", {"RNotSelected", "RNotSelectedPressed", "RSelected", "RSelectedPressed"}},
        {"GoButtonMask", {"GreenGoButton", "YellowGoButton", "RedGoButton", "BlueGoButton", "GoButtonSelected"}},
        {"iPhotoIconMask", {"iPhotoIcon", "iPhotoIconDisabled"}},
        {"iMovie08IconMask", {"iMovie08Icon", "iMovie08IconDisabled"}},
        {"iMovieIconMask", {"iMovieIcon", "iMovieIconDisabled"}},
        {"iDVDIconMask", {"iDVDIcon", "iDVDIconDisabled"}},
        {"iWebIconMask", {"iWebIcon", "iWebIconDisabled"}},
        {"ApertureIconMask", {"ApertureIcon", "ApertureIconDisabled"}},
        {"LockedPadlockMask", {"LockedPadlock"}},
        {"UnlockedPadlockMask", {"UnlockedPadlock"}},
        {"iPhotoIconSmallMask", {"iPhotoIconSmall"}},
        {"iDVDIconSmallMask", {"iDVDIconSmall"}},
        {"ApertureIconSmallMask", {"ApertureIconSmall"}},
        {"dotMask", {"blueDot"}},
        {"ShvIconThumbMask", {"ShvIconThumb"}},
        {"FolderIconMask", {"FolderIcon"}},
        {"iPhoto7LibraryIconMask", {"iPhoto7LibraryIcon"}},
        {"BigLockMask", {"BigLock"}},
        {"HelpButtonMask", {"HelpButton", "HelpButtonClicked"}},
        {"ShelvanaMenuIconMask", {"ShelvanaMenuIcon"}},
        {"v2LibraryIconMask", {"v2LibraryIcon"}},
        {"v2AlbumIconMask", {"v2AlbumIcon"}},
        {"v4LibraryIconMask", {"v4LibraryIcon"}},
        {"v5LibraryIconMask", {"v5LibraryIcon"}},
        {"v5AlbumIconMask", {"v5AlbumIcon"}},
        {"v5SmartAblumIconMask", {"v5SmartAlbumIcon"}},
        {"v5BookIconMask", {"v5BookIcon"}},
        {"v5FolderIconMask", {"v5FolderIcon"}},
        {"v5RollIconMask", {"v5RollIcon"}},
        {"v5SlideShowIconMask", {"v5SlideShowIcon"}},
        {"v5CalIconMask", {"v5CalIcon"}},
        {"v6SubscribedIconMask", {"v6SubscribedIcon"}},
        {"v6PublishedIconMask", {"v6PublishedIcon", "v6PublishedIconSelected"}},
        {"v7LibraryIconMask", {"v7LibraryIcon"}},
        {"v7EventIconMask", {"v7EventIcon"}},
        {"v7EventsIconMask", {"v7EventsIcon"}},
        {"v7LastImportMask", {"v7LastImport"}},
        {"v7FlaggedIconMask", {"v7FlaggedIcon"}},
        {"v7CalIconMask", {"v7CalIcon"}},
        {"v8FacesIconMask", {"v8FacesIcon"}},
        {"v8PlacesIconMask", {"v8PlacesIcon"}},
        {"v8FolderIconMask", {"v8FolderIcon"}},
        {"v9FolderIconMask", {"v9FolderIcon"}},
        {"v9LastImportMask", {"v9LastImport"}},
        {"v9PlacesIconMask", {"v9PlacesIcon"}},
    };
    // The same vector on every call, never a copy.
    return uses;
}

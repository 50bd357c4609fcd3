#pragma once

// The catalogue of the program's named pictures and sounds: accessor name, resource
// number and, for pictures, whether pure white is drawn transparent. The artwork
// generator, the accessors and their tests all read this one list.
//
//   P(name, number, whiteTransparent)   a picture, stored as :/artwork/pict/<number>.pixels,
//                                       with its twin at twice the resolution beside it
//                                       as <number>@2x.pixels
//   S(name, number)                     a sound, stored as :/artwork/snd/<number>.wav
#define SHV_ARTWORK(P, S) \
    /* Main window button bar, metal look */ \
    P(AddButton, 173, true) \
    P(AddButtondown, 171, true) \
    P(AddButtonDisabled, 190, true) \
    P(AddButtonMask, 244, false) \
    P(AddButtonNew, 356, false) \
    P(AddButtonNewdown, 358, false) \
    P(AddButtonDisabledNew, 357, false) \
    P(RefreshButton, 172, false) \
    P(RefreshButtondown, 170, false) \
    P(RefreshButtonDisabled, 189, false) \
    P(RefreshButton2, 193, false) \
    P(RefreshButton2down, 191, false) \
    P(RefreshButton2Disabled, 192, false) \
    P(InfoButton, 168, false) \
    P(InfoButtonDown, 169, false) \
    P(InfoButtonPressed, 259, false) \
    P(InfoButtonDisabled, 271, false) \
    P(InfoButtonDownDisabled, 317, false) \
    P(LockButton, 262, false) \
    P(LockButtonDown, 263, false) \
    P(LockButtonDisabled, 261, false) \
    P(ThumbsButton, 219, false) \
    P(ThumbsButtonDown, 218, false) \
    P(ThumbsButtonPressed, 260, false) \
    P(ThumbsButtonDisabled, 270, false) \
    P(ThumbsButtonDownDisabled, 318, false) \
    /* Main window button bar, second look */ \
    P(addButtonL, 330, false) \
    P(addButtonDownL, 323, false) \
    P(addButtonDisabledL, 341, false) \
    P(addButtonDownDisabledL, 351, false) \
    P(addButtonMaskL, 340, false) \
    P(addButtonNewL, 353, false) \
    P(addButtonDownNewL, 354, false) \
    P(addButtonDisabledNewL, 355, false) \
    P(addButtonDownDisabledNewL, 359, false) \
    P(refreshButtonL, 339, false) \
    P(refreshButtonDownL, 337, false) \
    P(refreshButtonDisabledL, 333, false) \
    P(refreshButton2L, 325, false) \
    P(refreshButtonDown2L, 331, false) \
    P(refreshButtonDisabled2L, 332, false) \
    P(infoButtonL, 328, false) \
    P(infoButtonDownL, 335, false) \
    P(infoButtonPressedL, 327, false) \
    P(infoButtonDisabledL, 329, false) \
    P(infoButtonMaskL, 334, false) \
    P(LockButtonL, 338, false) \
    P(LockButtonDownL, 324, false) \
    P(LockButtonDisabledL, 326, false) \
    P(LockButtonMaskL, 336, false) \
    P(thumbsButtonL, 346, false) \
    P(thumbsButtonDownL, 344, false) \
    P(thumbsButtonPressedL, 342, false) \
    P(thumbsButtonDisabledL, 345, false) \
    P(thumbsButtonMaskL, 343, false) \
    /* Thumbnail-size slider */ \
    P(SmallSliderThumb, 241, false) \
    P(SmallSliderThumbClicked, 239, false) \
    P(SmallSliderThumbDisabled, 243, false) \
    P(SmallSliderThumbMask, 238, false) \
    P(SmallSliderThumbL, 350, false) \
    P(SmallSliderThumbClickedL, 349, false) \
    P(SmallSliderThumbDisabledL, 347, false) \
    P(SmallSliderThumbMaskL, 348, false) \
    P(smallSliderTrack, 240, true) \
    P(smallSliderTrackDisabled, 242, true) \
    /* Path-mode button ModeButton(0) to ModeButton(3) */ \
    P(LNotSelected, 246, false) \
    P(LNotSelectedPressed, 247, false) \
    P(LSelected, 248, false) \
    P(LSelectedPressed, 249, false) \
    P(LMask, 245, false) \
    P(MNotSelected, 250, false) \
    P(MNotSelectedPressed, 251, false) \
    P(MSelected, 252, false) \
    P(MSelectedPressed, 253, false) \
    P(RNotSelected, 255, false) \
    P(RNotSelectedPressed, 256, false) \
    P(RSelected, 257, false) \
    P(RSelectedPressed, 258, false) \
    P(RMask, 254, false) \
    /* Launch button */ \
    P(GreenGoButton, 186, false) \
    P(YellowGoButton, 188, false) \
    P(RedGoButton, 187, false) \
    P(BlueGoButton, 182, false) \
    P(GoButtonSelected, 185, false) \
    P(GoButtonMask, 184, false) \
    /* Application icons */ \
    P(iPhotoIcon, 305, false) \
    P(iPhotoIconDisabled, 307, false) \
    P(iPhotoIconMask, 306, false) \
    P(iMovie08Icon, 308, false) \
    P(iMovie08IconDisabled, 310, false) \
    P(iMovie08IconMask, 309, false) \
    P(iMovieIcon, 311, false) \
    P(iMovieIconDisabled, 279, false) \
    P(iMovieIconMask, 274, false) \
    P(iDVDIcon, 276, false) \
    P(iDVDIconDisabled, 278, false) \
    P(iDVDIconMask, 277, false) \
    P(iWebIcon, 292, false) \
    P(iWebIconDisabled, 293, false) \
    P(iWebIconMask, 294, false) \
    P(ApertureIcon, 387, false) \
    P(ApertureIconDisabled, 388, false) \
    P(ApertureIconMask, 389, false) \
    /* Library list rows */ \
    P(RowHighlight, 220, false) \
    P(RowHighlightGray, 280, false) \
    P(LockedPadlock, 265, false) \
    P(LockedPadlockMask, 264, false) \
    P(UnlockedPadlock, 267, false) \
    P(UnlockedPadlockMask, 266, false) \
    P(iPhotoIconSmall, 322, false) \
    P(iPhotoIconSmallMask, 321, false) \
    P(iDVDIconSmall, 320, false) \
    P(iDVDIconSmallMask, 319, false) \
    P(ApertureIconSmall, 390, false) \
    P(ApertureIconSmallMask, 391, false) \
    P(blueDot, 364, false) \
    P(dotMask, 365, false) \
    P(ShvIconThumb, 370, false) \
    P(ShvIconThumbMask, 371, false) \
    P(FolderIcon, 269, false) \
    P(FolderIconMask, 268, false) \
    P(iPhoto7LibraryIcon, 312, false) \
    P(iPhoto7LibraryIconMask, 313, false) \
    P(BigLock, 273, false) \
    P(BigLockMask, 272, false) \
    /* Information drawer */ \
    P(HelpButton, 366, false) \
    P(HelpButtonClicked, 367, false) \
    P(HelpButtonMask, 368, false) \
    /* Frame of the drawer, sheets and dialogs */ \
    P(UpperLeft, 176, true) \
    P(UpperRight, 174, true) \
    P(LowerLeft, 177, true) \
    P(LowerRight, 175, true) \
    P(LeftPic, 291, false) \
    P(RightPic, 290, false) \
    P(TopPic, 288, false) \
    P(BottomPic, 289, false) \
    P(WindowBGPanther, 315, false) \
    P(WindowBGJaguar, 316, false) \
    /* Password dialogs */ \
    P(AnimatedPadlock01, 221, true) \
    P(AnimatedPadlock02, 222, true) \
    P(AnimatedPadlock03, 223, true) \
    P(AnimatedPadlock04, 224, true) \
    P(AnimatedPadlock05, 225, true) \
    P(AnimatedPadlock06, 226, true) \
    P(AnimatedPadlock07, 227, true) \
    P(AnimatedPadlock08, 228, true) \
    P(AnimatedPadlock09, 229, true) \
    P(AnimatedPadlock10, 230, true) \
    P(AnimatedPadlock11, 231, true) \
    P(AnimatedPadlock12, 232, true) \
    P(AnimatedPadlock13, 233, true) \
    P(AnimatedPadlock14, 234, true) \
    P(AnimatedPadlock15, 235, true) \
    P(AnimatedPadlock16, 236, true) \
    P(AnimatedPadlock17, 237, true) \
    P(capslockindicator, 281, true) \
    /* Preferences window */ \
    P(LeftArrow, 178, false) \
    P(LeftArrowDown, 181, false) \
    P(RightArrow, 179, false) \
    P(RightArrowDown, 180, false) \
    P(ShelvanaMenuIcon, 360, false) \
    P(ShelvanaMenuIconMask, 361, false) \
    /* About window */ \
    P(ShvGraphicsmall, 369, false) \
    P(UBLogo, 314, false) \
    P(PayPalDonate, 194, false) \
    P(DonateBySnailMail, 195, false) \
    /* Information tree icons, by the iPhoto version whose look they follow */ \
    P(v2LibraryIcon, 198, false) \
    P(v2LibraryIconMask, 197, false) \
    P(v2AlbumIcon, 196, false) \
    P(v2AlbumIconMask, 199, false) \
    P(v4LibraryIcon, 200, false) \
    P(v4LibraryIconMask, 201, false) \
    P(v5LibraryIcon, 213, false) \
    P(v5LibraryIconMask, 202, false) \
    P(v5AlbumIcon, 207, false) \
    P(v5AlbumIconMask, 215, false) \
    P(v5SmartAlbumIcon, 210, false) \
    P(v5SmartAblumIconMask, 211, false) \
    P(v5BookIcon, 205, false) \
    P(v5BookIconMask, 209, false) \
    P(v5FolderIcon, 206, false) \
    P(v5FolderIconMask, 214, false) \
    P(v5RollIcon, 212, false) \
    P(v5RollIconMask, 208, false) \
    P(v5SlideShowIcon, 203, false) \
    P(v5SlideShowIconMask, 216, false) \
    P(v5CalIcon, 204, false) \
    P(v5CalIconMask, 217, false) \
    P(v6SubscribedIcon, 284, false) \
    P(v6SubscribedIconMask, 283, false) \
    P(v6PublishedIcon, 287, false) \
    P(v6PublishedIconMask, 285, false) \
    P(v6PublishedIconSelected, 286, false) \
    P(v7LibraryIcon, 299, false) \
    P(v7LibraryIconMask, 300, false) \
    P(v7EventIcon, 296, false) \
    P(v7EventIconMask, 295, false) \
    P(v7EventsIcon, 373, false) \
    P(v7EventsIconMask, 374, false) \
    P(v7LastImport, 298, false) \
    P(v7LastImportMask, 297, false) \
    P(v7FlaggedIcon, 302, false) \
    P(v7FlaggedIconMask, 301, false) \
    P(v7CalIcon, 304, false) \
    P(v7CalIconMask, 303, false) \
    P(v8FacesIcon, 375, false) \
    P(v8FacesIconMask, 376, false) \
    P(v8PlacesIcon, 377, false) \
    P(v8PlacesIconMask, 378, false) \
    P(v8FolderIcon, 379, false) \
    P(v8FolderIconMask, 380, false) \
    P(v9FolderIcon, 381, false) \
    P(v9FolderIconMask, 382, false) \
    P(v9LastImport, 383, false) \
    P(v9LastImportMask, 384, false) \
    P(v9PlacesIcon, 385, false) \
    P(v9PlacesIconMask, 386, false) \
    /* Sounds */ \
    S(PoofSoundFile, 168) \
    S(lockClosingFile, 169) \
    S(lockOpeningFile, 170) \
    S(ShortBeep, 171) \
    S(WrongAnswer, 172)

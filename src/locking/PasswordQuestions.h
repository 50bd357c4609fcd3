#pragma once

#include <QString>

// The two questions of the password operations, each in a new warning dialog.
namespace PasswordQuestions {

// Offers to delete a library whose password is forgotten (stop icon, "Cancel" and
// "Delete", a window of its own); true for "Delete".
bool deleteForgottenLibrary(const QString& name);

// Asks, as a sheet of the main window, whether to quit iPhoto, which uses the
// library, and lock it; true for "Yes". Escape answers "No".
bool quitIPhotoAndLock();

} // namespace PasswordQuestions

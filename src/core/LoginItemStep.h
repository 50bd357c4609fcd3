#pragma once

#include <functional>

class FolderItem;
class QWidget;

// The step that brings an application's login item in line with the setting that
// asks for it (Preferences OK and the start): it adds the item when wanted, removes
// it when not. A change that cannot be made is told over window, with the
// operation, the application and the system's reason, and the answer is what the
// login items hold then, for the setting to follow.
namespace LoginItemStep {

// The caller has found that app's login item is not as wanted. Answers whether app
// has a login item now, and hands that to follow first, so that what the user sees
// behind the notice is already what is there. For an app that is missing, nothing
// is changed or told and the answer is `wanted`.
bool change(const FolderItem& app, bool wanted, QWidget* window, const std::function<void(bool)>& follow);

} // namespace LoginItemStep

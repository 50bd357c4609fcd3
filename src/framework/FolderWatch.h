#pragma once

#include <QString>
#include <functional>

// Whether anything in a folder changed since the watch began: an item made, removed,
// renamed, written (in place too) or given other attributes, or the folder itself
// removed or moved. The kernel's notices tell it, and they see every change made on
// this machine; a file system that others may change behind them (a network or a
// layered one) has no watch, and neither has a folder no watch can be set on: there
// every question answers "changed".
class FolderWatch {
public:
    explicit FolderWatch(const QString& folder);
    ~FolderWatch();
    FolderWatch(FolderWatch&& other) noexcept;
    FolderWatch& operator=(FolderWatch&& other) noexcept;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Whether a change was seen; one that only wrote an item or changed its
    // attributes counts when `counts` says so of the item's name. The notices are
    // taken: ask once.
    bool sawChange(const std::function<bool(const QString& name)>& counts);

private:
    int m_fd = -1; // -1: no watch, or a change seen already
};

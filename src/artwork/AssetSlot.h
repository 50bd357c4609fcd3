#pragma once

#include "framework/Picture.h"
#include "framework/RuntimeException.h"
#include "framework/Sound.h"

#include <QString>
#include <type_traits>

// One cached asset of the catalogue: empty until its first successful load, then the
// shared object until release(). A failed load leaves it empty and is tried again at
// the next call.
template <class Asset>
class AssetSlot {
public:
    AssetSlot(const char* name, const QString& path, bool white = false) : m_name(name), m_path(path), m_white(white) {}

    std::shared_ptr<Asset> get()
    {
        if (m_asset)
            return m_asset;
        m_asset = Asset::fromFile(m_path);
        if (!m_asset)
            throw NilObjectException(QString("Missing artwork %1 (%2)").arg(m_name, m_path));
        if constexpr (std::is_same_v<Asset, Picture>) {
            if (m_white)
                m_asset->setTransparent(1);
        }
        return m_asset;
    }
    bool isLoaded() const { return m_asset != nullptr; }
    void release() { m_asset.reset(); }

private:
    const char* m_name;
    QString m_path;
    bool m_white;
    std::shared_ptr<Asset> m_asset;
};

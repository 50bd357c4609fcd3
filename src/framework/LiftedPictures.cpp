#include "framework/LiftedPictures.h"

#include <QCache>

namespace {

// As much memory as the desktop's styles keep their own pictures in.
constexpr qsizetype keptBytes = 10 * 1024 * 1024;

QCache<QByteArray, LiftedPictures::Lifted>& kept()
{
    static QCache<QByteArray, LiftedPictures::Lifted> pictures(keptBytes);
    return pictures;
}

} // namespace

const LiftedPictures::Lifted* LiftedPictures::find(const QByteArray& key)
{
    return kept().object(key);
}

void LiftedPictures::keep(const QByteArray& key, const Lifted& lifted)
{
    kept().insert(key, new Lifted(lifted), qMax<qsizetype>(1, lifted.picture.sizeInBytes()));
}

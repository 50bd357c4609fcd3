#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <functional>

// An icon whose pictures are made by `make` only when one is first asked for: a run
// that never shows it decodes nothing. Until then it tells `sizes` as its sizes.
QIcon deferredIcon(std::function<QIcon()> make, const QList<QSize>& sizes = {});

/*
 * Gives the main window's size limits and a fixed table of control rectangles laid out for its 600
 * x 275 design size, each with the edges it is anchored to. Controls are looked up by name plus
 * index, with -1 for a control that is not part of an array. The table is built once and returned
 * by reference, so the references find hands out stay valid.
 */
#include "mainwindow/ListWindowPlacements.h"

#include "framework/RuntimeException.h"

QSize ListWindowPlacements::designSize()
{
    return {600, 275};
}

QSize ListWindowPlacements::minimumSize()
{
    return {600, 275};
}

QSize ListWindowPlacements::maximumSize()
{
    return {1000, 900};
}

const std::vector<ControlPlacement>& ListWindowPlacements::table()
{
    using P = ControlPlacement;
    // Built on the first call and kept for the program's life; ModeButton appears four times, told
    // apart only by index 0 to 3.
    static const std::vector<ControlPlacement> placements = {
        {"LibraryList", -1, {2, 2, 596, 225}, P::Left | P::Top | P::Right | P::Bottom},
        {"WarningST", -1, {2, 228, 597, 20}, P::Left | P::Right | P::Bottom},
        {"AddMB", -1, {2, 242, 33, 25}, P::Left | P::Bottom},
        {"UpdateMB", -1, {37, 242, 33, 25}, P::Left | P::Bottom},
        {"InfoMB", -1, {72, 242, 33, 25}, P::Left | P::Bottom},
        {"LockMB", -1, {107, 242, 33, 25}, P::Left | P::Bottom},
        {"ThumbsMB", -1, {470, 242, 33, 25}, P::Right | P::Bottom},
        {"ModeButton", 0, {182, 242, 60, 25}, P::Left | P::Bottom},
        {"ModeButton", 1, {242, 242, 60, 25}, P::Left | P::Bottom},
        {"ModeButton", 2, {302, 242, 60, 25}, P::Left | P::Bottom},
        {"ModeButton", 3, {362, 242, 60, 25}, P::Left | P::Bottom},
        {"TestButton", -1, {583, 242, 15, 20}, P::Right | P::Bottom},
        {"SelectMB", -1, {532, 234, 50, 40}, P::Right | P::Bottom},
        {"SelectMBIcon", -1, {532, 234, 50, 40}, P::Right | P::Bottom},
        {"thumbResizer", -1, {509, 234, 11, 40}, P::Right | P::Bottom},
    };
    return placements;
}

const ControlPlacement& ListWindowPlacements::find(const QString& name, int index)
{
    for (const auto& placement : table())
        if (placement.name == name && placement.index == index)
            return placement;
    // A known name with the wrong index also ends here, such as ModeButton asked for with the
    // default -1.
    throw NilObjectException("No control " + name);
}

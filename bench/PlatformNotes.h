#pragma once

// Qt's platform plugins say of each call they cannot carry out that they do not
// support it ("This plugin does not support propagateSizeHints()"); on the offscreen
// platform the benchmarks meet that at every window they show, and it would fall among
// their figures. Called first in a benchmark's main, this leaves those lines out and,
// as the program ends, says on standard error in one line which it left out and how
// often; every other message of Qt's is written as before.
namespace PlatformNotes {
void leaveOut();
}

#pragma once

class QString;
class QThreadPool;

// Qt draws large fills, and converts and scales large pictures, in parts on the threads
// of its shared pool, and the drawing thread waits until every part is done. A part
// handed to a thread the system would not start (under a limit on threads or on address
// space) is never done, and the drawing waits for ever. So the pool's threads are
// started once, before anything is drawn, and kept for the run; the pool makes no
// thread later. Each is tried first with a thread that ends at once, since the pool
// would count one that does not start as busy for good, and wait for it at its end.
namespace DrawingThreads {
// Starts and keeps the pool's threads; how many run. 0 when the system started none:
// then nothing can be drawn.
int keep(QThreadPool* pool);
// Keeps the threads of Qt's shared pool, the one it draws with. False when not one would
// start, with a line on standard error that says so for `program`, which then ends.
bool keepShared(const QString& program);
} // namespace DrawingThreads

#pragma once

class QString;
class QThreadPool;
class QWidget;

// Qt draws large fills, and converts and scales large pictures, in parts on the threads
// of its shared pool, and the drawing thread waits until every part is done. A part
// handed to a thread the system would not start (under a limit on threads or on address
// space) is never done, and the drawing waits for ever. So the pool's threads are
// started by these calls and kept for the run; the pool makes no thread of its own.
// Each is tried first with a thread that ends at once, since the pool would count one
// that does not start as busy for good, and wait for it at its end; and each is seen to
// run before the next is started.
namespace DrawingThreads {
// Starts threads in the pool and keeps them until it has `wanted` (as many as a limit on
// address space leaves room for), the `running` it has already counted; how many run. 0
// when the system started none: then nothing can be drawn.
int start(QThreadPool* pool, int wanted, int running = 0);
// Starts and keeps the threads of Qt's shared pool, the one it draws with: all it would
// make by itself, or with `Start::OneFirst` one for now, which does every part the
// drawing hands the pool (the rest follow through startSharedRestOnceDrawn). False when
// not one would start, said for `program` through CannotStart (standard error and the display's
// notice); the program then ends.
enum class Start { All, OneFirst };
bool startShared(const QString& program, Start start = Start::All);
// Starts the rest of the shared pool's threads a moment after `window`, shown, is first
// drawn (see OnceDrawn): its start does not wait for threads the drawing has no use for.
// Nothing where startShared started none.
void startSharedRestOnceDrawn(QWidget* window);
// Qt's shared pool once startShared started a thread in it; else none, and the pool would
// make threads untried for the work it is handed.
QThreadPool* sharedStarted();
} // namespace DrawingThreads

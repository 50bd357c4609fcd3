#include "platform/Keychain.h"

#include "platform/SecretItems.h"

#include <QCoreApplication>
#include <QStringList>
#include <QThread>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>

namespace {

Keychain* replacement = nullptr;

// An answer handed from the thread that asks the keychain to the one that waits for
// it, which may stop waiting; the asking thread then asks nothing, and an answer that
// comes after all is dropped.
class PendingAnswer {
public:
    void give(Keychain::Answer found)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_found = std::move(found);
            m_given = true;
        }
        m_wake.notify_all();
    }
    bool abandoned()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_abandoned;
    }
    // The answer, or "not known" when none came within the bound.
    Keychain::Answer within(std::chrono::milliseconds bound)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, bound, [this] { return m_given; }))
            return m_found;
        m_abandoned = true;
        return Keychain::Answer::notKnown(
            QStringLiteral("the keychain did not answer within %1 ms; its answer is not waited for").arg(bound.count()));
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Keychain::Answer m_found;
    bool m_given = false;
    bool m_abandoned = false;
};

thread_local bool onKeychainThread = false;

// The one thread the desktop's keychain is asked on, one call at a time. A call's wait
// for the service runs there: it runs nothing of the thread that asked, nor the next
// call, which is not yet posted to it.
class KeychainThread : public QThread {
public:
    // Never destroyed: a call the service never answers may hold the thread when the
    // program ends, which then ends without it.
    static KeychainThread& instance()
    {
        static KeychainThread* const thread = new KeychainThread;
        return *thread;
    }

    // Runs `work` there after the work asked before, about `account`; the caller goes on
    // at once. Work asked for once the program ends is not done, and the log says so.
    void post(const QString& account, std::function<void()> work) { push({account, std::move(work), false}); }
    // As post, but ahead of the work queued about other accounts: a read the user waits for.
    void postAhead(const QString& account, std::function<void()> work) { push({account, std::move(work), true}); }

    // Runs `work` there after the work asked before; the caller waits without running an
    // event loop. Once the program ends, or where the thread never started, the work is
    // not done and the wait ends at once. Answers why it was not done; "" when it was.
    QString wait(const QString& account, const std::function<void()>& work)
    {
        // Held by the posted work alone: work dropped breaks the promise, which ends the wait.
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> finished = done->get_future();
        bool ran = false;
        post(account, [&work, &ran, done = std::move(done)] {
            work();
            ran = true;
            done->set_value();
        });
        finished.wait();
        return ran ? QString() : refusal();
    }

    // Why work asked for now is not done; "" while the thread takes it.
    QString refusal()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_started)
            return QStringLiteral("the system would not start the thread the keychain is asked on");
        return m_stopping ? QStringLiteral("the program ends") : QString();
    }

    // Stops taking work, gives what was asked for at most `bound`, and answers the
    // accounts of the work left then, which is dropped.
    QStringList finish(std::chrono::milliseconds bound)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        if (QThread::wait(QDeadlineTimer(bound.count())))
            return {};
        QStringList left;
        std::deque<Job> dropped;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_running.isEmpty())
                left.append(m_running);
            for (const Job& job : m_queue) {
                if (!job.read)
                    left.append(job.account);
            }
            dropped.swap(m_queue);
        }
        left.removeDuplicates();
        return left;
    }

private:
    struct Job {
        QString account;
        std::function<void()> work;
        bool read = false;
    };

    KeychainThread()
    {
        start();
        // A thread the system would not start neither runs nor ran.
        const bool started = isRunning() || isFinished();
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_started = started;
        }
        qAddPostRoutine([] {
            const QStringList left = instance().finish(SecretServiceKeychain::quitBound);
            if (!left.isEmpty())
                qWarning("The program ends before the keychain has done its work for the accounts %s",
                         qUtf8Printable(left.join(QStringLiteral(", "))));
        });
    }

    void push(Job job)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (m_started && !m_stopping) {
                auto at = m_queue.begin();
                if (job.read) {
                    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
                        if (it->account == job.account)
                            at = it + 1;
                    }
                } else {
                    at = m_queue.end();
                }
                m_queue.insert(at, std::move(job));
                job.work = nullptr;
            }
        }
        if (job.work) {
            if (!job.read)
                qWarning("The keychain's work for the account %s is not done: %s", qUtf8Printable(job.account),
                         qUtf8Printable(refusal()));
            return;
        }
        m_wake.notify_one();
    }

    void run() override
    {
        onKeychainThread = true;
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_queue.empty())
                    return;
                job = std::move(m_queue.front());
                m_queue.pop_front();
                m_running = job.read ? QString() : job.account;
            }
            job.work();
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_running.clear();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    QString m_running; // the account of the work being done; "" for none or a read
    bool m_started = false;
    bool m_stopping = false;
};

// Runs `work` on the keychain thread, the caller waiting; at once on that thread.
// Answers why it was not run; "" when it was.
QString onTheKeychainThread(const QString& account, const std::function<void()>& work)
{
    if (!onKeychainThread)
        return KeychainThread::instance().wait(account, work);
    work();
    return {};
}

// A lookup finds no item also where the service keeps one it would not unlock: the
// items are counted first, without unlocking any.
Keychain::Answer readPassword(const QString& service, const QString& account)
{
    const SecretItems::Count kept = SecretItems::count(service, account);
    if (!kept.items)
        return kept.noService ? Keychain::Answer::withoutService(kept.why) : Keychain::Answer::notKnown(kept.why);
    if (*kept.items == 0)
        return Keychain::Answer::noCopy();
    const SecretItems::Found found = SecretItems::find(service, account);
    if (found.password)
        return Keychain::Answer::copy(*found.password);
    return Keychain::Answer::notKnown(found.error.isEmpty() ? QStringLiteral("the keychain keeps the item locked: its "
                                                                             "unlock was refused or dismissed")
                                                            : found.error);
}

// Deletes the item. The service answers success whether or not it deleted one, so it
// is asked before and after.
Keychain::Removal removePassword(const QString& service, const QString& account)
{
    const SecretItems::Count before = SecretItems::count(service, account);
    if (!before.items)
        return before.noService ? Keychain::Removal::noService(before.why) : Keychain::Removal::refused(before.why);
    if (*before.items == 0)
        return Keychain::Removal::noCopy();
    const QString failed = SecretItems::remove(service, account);
    const SecretItems::Count after = SecretItems::count(service, account);
    if (!after.items)
        return Keychain::Removal::refused(after.why);
    if (*after.items == 0)
        return Keychain::Removal::removed();
    return Keychain::Removal::refused(failed.isEmpty() ? QStringLiteral("the keychain kept the item: its unlock was "
                                                                        "refused or dismissed")
                                                       : failed);
}

} // namespace

// On the keychain thread, where every call of the desktop's keychain is made, so that the
// answer waited for goes ahead of the work for later; on another keychain the same.
Keychain::Answer Keychain::findPasswordWithin(const QString& service, const QString& account,
                                              std::chrono::milliseconds bound)
{
    if (onKeychainThread)
        return findPassword(service, account);
    if (const QString notRun = KeychainThread::instance().refusal(); !notRun.isEmpty())
        return Answer::notKnown(notRun);
    auto answer = std::make_shared<PendingAnswer>();
    KeychainThread::instance().postAhead(account, [this, service, account, answer] {
        if (!answer->abandoned())
            answer->give(findPassword(service, account));
    });
    return answer->within(bound);
}

Keychain& Keychain::instance()
{
    static SecretServiceKeychain desktop;
    return replacement ? *replacement : desktop;
}

void Keychain::setInstance(Keychain* keychain)
{
    replacement = keychain;
}

Keychain::Answer SecretServiceKeychain::findPassword(const QString& service, const QString& account)
{
    Answer found;
    const QString notRun = onTheKeychainThread(account, [&] { found = readPassword(service, account); });
    return notRun.isEmpty() ? found : Answer::notKnown(notRun);
}

bool SecretServiceKeychain::addPassword(const QString& service, const QString& account, const QString& password)
{
    bool added = false;
    onTheKeychainThread(account, [&] {
        const QString refused = SecretItems::add(service, account, password);
        if (!refused.isEmpty())
            qWarning("The keychain did not add the copy under the account %s: %s", qUtf8Printable(account),
                     qUtf8Printable(refused));
        added = refused.isEmpty();
    });
    return added;
}

Keychain::Removal SecretServiceKeychain::deletePassword(const QString& service, const QString& account)
{
    Removal removal = Removal::refused(QStringLiteral("the program ends"));
    const QString notRun = onTheKeychainThread(account, [&] { removal = removePassword(service, account); });
    return notRun.isEmpty() ? removal : Removal::refused(notRun);
}

void SecretServiceKeychain::later(const QString& account, std::function<void(Keychain&)> work)
{
    KeychainThread::instance().post(account, [this, work = std::move(work)] { work(*this); });
}

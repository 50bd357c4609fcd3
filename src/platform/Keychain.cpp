#include "platform/Keychain.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <qt6keychain/keychain.h>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>

namespace {

Keychain* replacement = nullptr;

// The one thread the desktop's keychain is asked on, one call at a time in the order
// of asking. A call's event loop, which waits for the service, runs there: it runs
// nothing of the thread that asked, nor the next call, which is not yet posted to it.
class KeychainThread : public QThread {
public:
    static KeychainThread& instance()
    {
        static KeychainThread thread;
        return thread;
    }

    // Runs `work` there after everything asked before; the caller waits without
    // running an event loop.
    void wait(const std::function<void()>& work)
    {
        if (QThread::currentThread() == this || isFinished())
            return work();
        std::promise<void> done;
        post([&] {
            work();
            done.set_value();
        });
        done.get_future().wait();
    }

    // Runs `work` there after everything asked before; the caller goes on at once.
    void post(std::function<void()> work)
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_stopping) {
                m_queue.push_back(std::move(work));
                work = nullptr;
            }
        }
        if (work)
            return work();
        m_wake.notify_one();
    }

private:
    KeychainThread()
    {
        start();
        // A removal asked for just before the end is still made.
        qAddPostRoutine([] { instance().finish(); });
    }
    ~KeychainThread() override { finish(); }

    void run() override
    {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_queue.empty())
                    return;
                work = std::move(m_queue.front());
                m_queue.pop_front();
            }
            work();
        }
    }

    // Runs what was asked for, then ends the thread.
    void finish()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        QThread::wait();
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_queue;
    bool m_stopping = false;
};

// Runs a job to its end on the keychain thread; answers its error, and why in *why.
QKeychain::Error runToEnd(QKeychain::Job& job, const QString& account, QString* why = nullptr)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(account);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    if (why)
        *why = job.errorString();
    return job.error();
}

} // namespace

Keychain& Keychain::instance()
{
    static SecretServiceKeychain desktop;
    return replacement ? *replacement : desktop;
}

void Keychain::setInstance(Keychain* keychain)
{
    replacement = keychain;
}

std::optional<QString> SecretServiceKeychain::findPassword(const QString& service, const QString& account)
{
    std::optional<QString> found;
    KeychainThread::instance().wait([&] {
        QKeychain::ReadPasswordJob job(service);
        if (runToEnd(job, account) == QKeychain::NoError)
            found = job.textData();
    });
    return found;
}

bool SecretServiceKeychain::addPassword(const QString& service, const QString& account, const QString& password)
{
    bool added = false;
    KeychainThread::instance().wait([&] {
        QKeychain::WritePasswordJob job(service);
        job.setTextData(password);
        added = runToEnd(job, account) == QKeychain::NoError;
    });
    return added;
}

bool SecretServiceKeychain::deletePassword(const QString& service, const QString& account, QString* error)
{
    bool deleted = false;
    QString why;
    KeychainThread::instance().wait([&] {
        // The service answers success for an item that is not there; tell the two apart.
        QKeychain::ReadPasswordJob find(service);
        const QKeychain::Error found = runToEnd(find, account, &why);
        if (found == QKeychain::EntryNotFound) {
            why.clear();
            return;
        }
        if (found != QKeychain::NoError)
            return;
        QKeychain::DeletePasswordJob job(service);
        deleted = runToEnd(job, account, &why) == QKeychain::NoError;
    });
    if (error)
        *error = deleted ? QString() : why;
    return deleted;
}

void SecretServiceKeychain::later(std::function<void(Keychain&)> work)
{
    KeychainThread::instance().post([this, work = std::move(work)] { work(*this); });
}

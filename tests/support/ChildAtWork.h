#pragma once

// Another program caught at work: a child process that runs `work`, which opens what it holds
// and then calls `hold` with its report (empty: it failed). `hold` tells the test the report
// and never returns, so everything `work` opened stays open until kill() ends the child as a
// user or a crash would.

#include <QByteArray>

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

class ChildAtWork
{
public:
    using Hold = std::function<void(const QByteArray &report)>;

    explicit ChildAtWork(const std::function<void(const Hold &hold)> &work)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const Hold hold = [&fds](const QByteArray &report) {
                if (::write(fds[1], report.constData(), size_t(report.size())) < 0)
                    ::_exit(1);
                ::close(fds[1]);
                for (;;)
                    ::pause();
            };
            work(hold);
            hold({});
        }
        ::close(fds[1]);
        char buffer[256];
        for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
            m_report.append(buffer, n);
        ::close(fds[0]);
    }
    ~ChildAtWork() { kill(); }
    ChildAtWork(const ChildAtWork &) = delete;
    ChildAtWork &operator=(const ChildAtWork &) = delete;

    QByteArray report() const { return m_report; }
    void kill()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    QByteArray m_report;
};

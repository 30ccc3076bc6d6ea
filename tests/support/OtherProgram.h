#pragma once

// A second program with a meet open, for the tests of what one program refuses while another
// holds a meet: a child process that opens the meet in a workspace of its own, says so, and
// then does what the test tells it (finish or kill).

#include "mainwindow/MeetWorkspace.h"
#include "platform/db/Database.h"
#include "platform/prompts/ScriptedForms.h"
#include "platform/prompts/ScriptedPrompter.h"

#include <QString>

#include <csignal>
#include <iostream>
#include <sys/wait.h>
#include <unistd.h>

class OtherProgram
{
public:
    explicit OtherProgram(const QString &path)
    {
        if (::pipe(m_toParent) != 0 || ::pipe(m_toChild) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0)
            run(path);
        ::close(m_toParent[1]);
        ::close(m_toChild[0]);
    }
    ~OtherProgram()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        ::close(m_toParent[0]);
        ::close(m_toChild[1]);
    }

    // True once the child has the meet open (false when it failed or died first).
    bool ready()
    {
        char byte = 0;
        return m_pid > 0 && ::read(m_toParent[0], &byte, 1) == 1 && byte == 'r';
    }
    // Lets the child write its meet name and exit; its exit code (0 when the write was kept).
    int finish()
    {
        ::write(m_toChild[1], "w", 1);
        return reap();
    }
    // Kills the child where it stands, its meet still open.
    void kill()
    {
        ::kill(m_pid, SIGKILL);
        reap();
    }

private:
    int reap()
    {
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    [[noreturn]] void run(const QString &path)
    {
        ::close(m_toParent[0]);
        ::close(m_toChild[1]);
        int code = 1;
        try {
            ScriptedPrompter prompter;
            ScriptedForms forms;
            MeetWorkspace workspace(prompter, forms);
            workspace.open(path);
            ::write(m_toParent[1], "r", 1);
            char byte = 0;
            if (::read(m_toChild[0], &byte, 1) == 1 && byte == 'w') {
                workspace.database()->exec("UPDATE Meet SET MeetName = 'Written by the first'");
                code = 0;
            }
        } catch (const std::exception &e) {
            std::cerr << "the other program failed: " << e.what() << std::endl;
            code = 2;
        }
        ::_exit(code);
    }

    pid_t m_pid = -1;
    int m_toParent[2] = { -1, -1 };
    int m_toChild[2] = { -1, -1 };
};

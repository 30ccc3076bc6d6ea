#pragma once

#include "interchange/SDIFile.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/ScriptedPrompter.h"
#include "support/TestMeetDb.h"

// A fresh meet with an SDIFile on it whose messages go to a scripted prompter; the meet's
// folder is the current folder while the test runs, as it is for an open meet (the imports
// write their error list there).
class SdiTestMeet : public TestMeetDb
{
protected:
    void SetUp() override
    {
        TestMeetDb::SetUp();
        AppPaths::setCurrentFolder(folder());
        m_sdi.setDB(db());
        m_sdi.setPrompter(&m_prompter);
    }
    void TearDown() override { AppPaths::setCurrentFolder({}); }

    SDIFile m_sdi;
    ScriptedPrompter m_prompter;
};

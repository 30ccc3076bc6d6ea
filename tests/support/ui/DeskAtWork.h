#pragma once

#include "support/MeetGenerator.h"

#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"

#include <memory>

class Database;
class EnterKids;

// The entry desk ("Enter kids in meet") and its club window ("Add team to meet") worked as a
// director works them: every call fills in the windows' own boxes and presses their buttons,
// so what a generated meet holds is what the desk made of what was typed. Anything the desk
// says back that a director would stop at (a beep with its status text, a message) is a test
// failure naming the call.
class DeskAtWork : public MeetGenerator::Desk
{
public:
    // The meet's settings file is the caller's (its current folder or data path).
    explicit DeskAtWork(Database &db);
    ~DeskAtWork() override;

    int addClub(const Club &club) override;
    int addSwimmer(int club, const Typed &typed) override;
    int addRelayTeam(
        int club, const QString &name, const QString &letter, const QString &sex) override;
    void saveNames(
        int club, int swimmer, bool relayTeam, const QString &first, const QString &last) override;
    void saveId(int club, int swimmer, const QString &id) override;
    void saveAge(int club, int swimmer, int age) override;
    void saveBirthday(int club, int swimmer, const QDate &birthday) override;
    QList<int> offered(int club, int swimmer, bool relayTeam) override;
    void enterFromList(int club, int swimmer, bool relayTeam, int event, const QString &seed,
        const QString &course) override;
    void enterByNumber(
        int club, int swimmer, bool relayTeam, const QString &number, const QString &seed) override;

private:
    class NoOutput;
    EnterKids &desk();
    // Picks the club, the list of the kind and, when given, the swimmer.
    void pick(int club, bool relayTeam, int swimmer);
    // A failure for whatever the desk said since the last call.
    void heard(const QString &call);

    Database &m_db;
    ScriptedPrompter m_prompter;
    clsPrinters m_printer;
    std::unique_ptr<NoOutput> m_output;
    std::unique_ptr<EnterKids> m_desk;
    std::size_t m_messages = 0;
    int m_beeps = 0;
};

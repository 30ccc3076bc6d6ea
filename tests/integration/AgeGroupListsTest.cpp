// The commands that list by age group read the meet's age group lists ("agegrps.dat",
// "relagegrps.dat" beside the meet database), which the program never writes. Where a list a
// command needs is missing or holds no group, the command says so (which file, where, what it
// holds) and prints or writes nothing, instead of an empty list.

#include "printouts/PrintoutsDb.h"

#include "platform/prompts/ScriptedPrompter.h"
#include "print/clsPrinters.h"
#include "printouts/WebExport.h"
#include "printouts/dialogs/printSheets.h"
#include "scoring/Scoring.h"
#include "scoring/dialogs/ScoreEvent.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

class AgeGroupLists : public PrintoutsDb
{
protected:
    void SetUp() override
    {
        PrintoutsDb::SetUp();
        // The lists are read beside the recorded meet; the record is put back after.
        before = SetupData().getDataPath();
        SetupData().setDataPath(dir.filePath(QStringLiteral("meet.sqlite")));
        const int team = addTeam(QStringLiteral("AAA"));
        individual = addEvent();
        relay = addEvent(6);
        int lane = 0;
        for (const int age : { 10, 12 }) {
            const int s
                = addSwimmer(QStringLiteral("Ann"), QStringLiteral("Age%1").arg(age), team, age);
            addSwim(addEntry(s, individual, 40.0f).entryKey, 1, 30.0f + float(age), 1, ++lane);
        }
        const int teamRow = addSwimmer(QStringLiteral("AAA"), QStringLiteral("A"), team, 12);
        addSwim(addEntry(teamRow, relay, 150.0f).entryKey, 1, 140.0f, 1, 1);
        addSession(QStringLiteral("Sat"), { individual, relay });
    }
    void TearDown() override
    {
        SetupData().setDataPath(before);
        PrintoutsDb::TearDown();
    }

    template<class T>
    static T *child(QWidget &dialog, const char *name)
    {
        T *w = dialog.findChild<T *>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }

    void writeList(const char *name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QString before;
    int individual = 0;
    int relay = 0;
    ScriptedPrompter prompter;
};

} // namespace

// Each command over each state of the lists: none, lists that hold no group (a heading line
// alone), and lists of groups. `made` counts what the command printed or wrote.
TEST_F(AgeGroupLists, NoCommandListsByAgeGroupWithoutTheGroups)
{
    clsPrinters printer;
    struct Command
    {
        const char *name;
        std::function<int()> made;
    };
    const Command commands[] = {
        { "Programs and results: final results by age group",
            [&] {
                const size_t docs = paper->documents().size();
                printSheets dialog(*db, printer, prompter);
                auto *sessions = child<QListWidget>(dialog, "lsSessions");
                emit sessions->itemClicked(sessions->item(0));
                child<QCheckBox>(dialog, "printAll")->click();
                child<QRadioButton>(dialog, "opFinalResults")->click();
                child<QCheckBox>(dialog, "ckbyAge")->setChecked(true);
                QTest::mouseClick(child<QPushButton>(dialog, "Printit"), Qt::LeftButton);
                return int(paper->documents().size() - docs);
            } },
        { "Save times: results by age group",
            [&] {
                const size_t docs = paper->documents().size();
                Scoring scoring;
                scoring.setDB(*db);
                scoring.setPrompter(&prompter);
                for (int event : { individual, relay })
                    scoring.printPrelimResults(event, 1, false, true);
                return int(paper->documents().size() - docs);
            } },
        { "Score event: award labels by age group",
            [&] {
                ScoreEvent dialog(*db, printer, prompter, {});
                child<QRadioButton>(dialog, "singleLevel")->click();
                child<QListWidget>(dialog, "lsSessions")->setCurrentRow(0);
                auto *events = child<QListWidget>(dialog, "lsEvents");
                for (int i = 0; i < events->count(); ++i)
                    events->item(i)->setSelected(true);
                child<QCheckBox>(dialog, "ckbyAge")->setChecked(true);
                child<QLineEdit>(dialog, "txNumLabels")->setText(QStringLiteral("1"));
                child<QPushButton>(dialog, "Print_labels")->click();
                return int(dialog.printedLabels().size());
            } },
        { "Make web pages: Separate age groups",
            [&] {
                WebExport web;
                web.setDB(*db);
                WebExport::Options options;
                options.meetDir = dir.filePath(QStringLiteral("web"));
                options.subDir = QStringLiteral("meet");
                options.byAgeGroup = true;
                web.setOptions(options);
                web.makeResultPages(prompter);
                return int(QDir(WebExport::webFolder(options.meetDir, options.subDir))
                               .entryList({ QStringLiteral("reslt*.htm") }, QDir::Files)
                               .size());
            } },
    };
    struct State
    {
        const char *name;
        QByteArray individual; // the files' bytes; null: no file
        QByteArray relays;
        const char *said; // in what each message says of both files; null: no message
    };
    const State states[] = {
        { "no lists", {}, {}, "is not in the meet's folder" },
        { "lists without a group", "Age groups\r\n", "9-10\r\n", "holds no age group" },
        { "lists of groups", "0,10\r\n11,12\r\n", "11,12\r\n", nullptr },
    };
    static const QRegularExpression indivFile(QStringLiteral("(^|[ /])agegrps\\.dat"));
    for (const State &state : states) {
        SCOPED_TRACE(state.name);
        for (const char *name : { "agegrps.dat", "relagegrps.dat" })
            QFile::remove(dir.filePath(QLatin1String(name)));
        if (!state.individual.isNull())
            writeList("agegrps.dat", state.individual);
        if (!state.relays.isNull())
            writeList("relagegrps.dat", state.relays);
        for (const Command &command : commands) {
            SCOPED_TRACE(command.name);
            prompter.messages.clear();
            QDir(dir.filePath(QStringLiteral("web"))).removeRecursively();
            const int made = command.made();
            QStringList said;
            for (const auto &m : prompter.messages)
                said << m.text;
            const QString all = said.join(QLatin1Char('\n'));
            if (!state.said) {
                EXPECT_TRUE(said.isEmpty()) << all;
                EXPECT_GT(made, 0);
                continue;
            }
            EXPECT_EQ(made, 0) << "an empty list printed";
            ASSERT_FALSE(said.isEmpty());
            EXPECT_TRUE(all.contains(indivFile)) << all;
            EXPECT_TRUE(all.contains(QLatin1String("relagegrps.dat"))) << all;
            EXPECT_TRUE(all.contains(QLatin1String(state.said))) << all;
            EXPECT_TRUE(all.contains(QLatin1String("one age group a line"))) << all;
        }
    }
}

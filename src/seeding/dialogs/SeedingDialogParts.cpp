/*
 * Builds the widgets, layout and set-up steps that both seeding dialogs share, so each dialog only
 * adds its own options. A dialog calls makeLists and makeGrid first, passes their widgets and its
 * own options column to layOut, and then calls openModels, which fills the session list. The
 * scoreboard helpers share one folder string: scoreboardPath reads it and keepScoreboardFolder
 * replaces it. failureOf turns a thrown database or standard exception into text, so a caller can
 * report it and choose what to do next.
 */
#include "seeding/dialogs/SeedingDialogParts.h"

#include "foundation/SetupData.h"
#include "meet/Events.h"
#include "meet/Sessions.h"
#include "meet/dialogs/SessionLists.h"
#include "platform/db/DbError.h"
#include "platform/paths/AppPaths.h"
#include "seeding/Seeding.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace SeedingDialogParts {

Lists makeLists(QWidget *parent)
{
    Lists lists;
    // Both lists are parented to the dialog, so Qt deletes them with it; the returned struct only
    // holds the pointers.
    lists.sessions = new QListWidget(parent);
    lists.sessions->setObjectName(QStringLiteral("lsSessions"));
    lists.events = new QListWidget(parent);
    lists.events->setObjectName(QStringLiteral("lsEvents"));
    return lists;
}

QTableView *makeGrid(QWidget *parent, QAbstractItemModel *model, const char *name,
    QAbstractItemView::EditTriggers triggers)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    grid->verticalHeader()->hide();
    grid->setEditTriggers(triggers);
    return grid;
}

QHBoxLayout *layOut(
    QWidget *dialog, const Lists &lists, QLayout *options, QLabel *status, QTableView *grid)
{
    auto *left = new QVBoxLayout;
    // Stretches 1 and 3 give the event list about three quarters of the left column's height.
    left->addWidget(lists.sessions, 1);
    left->addWidget(lists.events, 3);
    auto *right = new QVBoxLayout;
    right->addWidget(status);
    right->addWidget(grid, 1);
    auto *layout = new QHBoxLayout(dialog);
    // Stretches 2, 1 and 3 split spare width in sixths: in a dialog with 600 spare pixels, the
    // lists get about 200, the options 100 and the grid 300, within the widgets' minimum sizes.
    layout->addLayout(left, 2);
    layout->addLayout(options, 1);
    layout->addLayout(right, 3);
    return layout;
}

void openModels(Database &db, Prompter &prompter, Sessions &sessions, Seeding &seeding,
    Events &events, QListWidget *sessionList)
{
    // The models get the database before events.openTable and before fillSessions reads the
    // sessions; a throw in any step skips the ones after it.
    sessions.setDB(db);
    seeding.setDB(db);
    seeding.setPrompter(&prompter);
    events.setDB(db);
    events.openTable();
    SessionLists::fillSessions(sessions, sessionList);
}

QString scoreboardPath(const QString &folder, int eventKey)
{
    const QString name = Seeding::scoreboardFileName(eventKey);
    // An empty folder means none has been kept, so the file name is placed in the current folder.
    if (folder.isEmpty())
        return AppPaths::inCurrentFolder(name);
    return QDir(folder).filePath(name);
}

void keepScoreboardFolder(SetupData &setup, QString &folder, const QString &chosenFile)
{
    // absolutePath drops the file name and has no closing slash, so one is added: "/meets/e12.scb"
    // gives "/meets/".
    folder = QFileInfo(chosenFile).absolutePath() + QLatin1Char('/');
    setup.setScoreboardPath(folder);
}

QString failureOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const DbError &e) {
        // DbError is caught before std::exception, so a database failure reports its own message;
        // any other thrown type still reaches the caller.
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    // Callers test isNull to tell a clean run from a failure.
    return QString();
}

} // namespace SeedingDialogParts

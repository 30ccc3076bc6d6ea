#pragma once

#include <QAbstractItemView>
#include <QString>

#include <functional>

class Database;
class Events;
class Prompter;
class QAbstractItemModel;
class QHBoxLayout;
class QLabel;
class QLayout;
class QListWidget;
class QTableView;
class QWidget;
class Seeding;
class Sessions;
class SetupData;

// What the seeding dialogs share in their set-up: the session list above the event list on
// the left, their options in the middle, the status line above the grid on the right, and the
// models they open on the meet. Each dialog still makes its own controls in its own order, so
// the order of focus stays its own.
namespace SeedingDialogParts {

struct Lists
{
    QListWidget *sessions = nullptr;
    QListWidget *events = nullptr;
};

// The session list "lsSessions" and the event list "lsEvents", made in that order.
Lists makeLists(QWidget *parent);

// The grid `name` over the model, without row headers, edited through the triggers only.
QTableView *makeGrid(QWidget *parent, QAbstractItemModel *model, const char *name,
    QAbstractItemView::EditTriggers triggers = QAbstractItemView::NoEditTriggers);

// Lays the dialog out in columns: the lists (stretch 2), the options (1), and the status line
// over the grid (3). Returns the dialog's layout, so a dialog can insert a column of its own.
QHBoxLayout *layOut(
    QWidget *dialog, const Lists &lists, QLayout *options, QLabel *status, QTableView *grid);

// Gives the models the meet and the prompter, opens the events, and lists the meet's
// sessions. Database errors pass to the caller.
void openModels(Database &db, Prompter &prompter, Sessions &sessions, Seeding &seeding,
    Events &events, QListWidget *sessionList);

// Where the event's scoreboard seed file goes: in the folder, else in the current folder.
QString scoreboardPath(const QString &folder, int eventKey);

// Makes the folder of the chosen file (with a closing '/') the dialog's folder, then keeps it in
// the setup for later seeding.
void keepScoreboardFolder(SetupData &setup, QString &folder, const QString &chosenFile);

// Runs the step and returns what it threw: a database error's message, another exception's
// text; a null string when it ran through.
QString failureOf(const std::function<void()> &step);

} // namespace SeedingDialogParts

/*
 * Lets the user add a club to the meet, edit a picked club, or delete a club with its swimmers and
 * their entries, through a form of line edits beside a list of club codes. Each list item carries
 * the club's key, and picking an item fills the form through the club cursor m_team and records
 * m_pickedKey, which Save and Delete both require. Every write runs in a Transaction on the same
 * database inside deskGuarded. Afterwards the list is rebuilt, which also clears the pick; on
 * failure the list is rebuilt before the error is passed on.
 */
#include "entries/dialogs/AddTeam.h"

#include "entries/Swimmer.h"
#include "entries/dialogs/DeskFields.h"
#include "entries/dialogs/DeskGuard.h"
#include "entries/team.h"
#include "foundation/LscList.h"
#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/prompts/Prompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

AddTeam::AddTeam(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
    , m_team(std::make_unique<team>())
    , m_setup(std::make_unique<SetupData>())
{
    setObjectName(QStringLiteral("AddTeam"));
    setWindowTitle(QStringLiteral("Add team to meet"));
    // The club object works on the same database the dialog's transactions are opened on, so its
    // writes fall inside those transactions.
    m_team->setDB(db);

    auto *grid = new QGridLayout(this);
    int row = 0;
    // Each call adds a caption and a line edit on the next grid row and caps the edit to the
    // matching Teams column; row is captured by reference, so the rows follow the call order.
    auto labelled = [&](const char *name, const char *label, const char *field) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QLatin1String(name));
        limitToField(box, db, QStringLiteral("Teams"), QLatin1String(field));
        grid->addWidget(new QLabel(QLatin1String(label), this), row, 0);
        grid->addWidget(box, row, 1);
        ++row;
        return box;
    };
    m_lsc = new QComboBox(this);
    m_lsc->setObjectName(QStringLiteral("lscList"));
    m_lsc->setEditable(true);
    grid->addWidget(new QLabel(QStringLiteral("Select LSC"), this), row, 0);
    grid->addWidget(m_lsc, row, 1);
    ++row;
    m_code = labelled("txTeamCode", "Team initials", "TeamCode");
    m_name = labelled("txTeamName", "Team name", "TeamName");
    m_short = labelled("txShortname", "Team short name", "TeamShort");
    m_contact = labelled("txContact", "Contact name", "Contact");
    m_coach = labelled("txCoach", "Coach name", "Coach");
    m_add1 = labelled("txAdd1", "Mailing street address", "Address");
    m_add2 = labelled("txAdd2", "Address 2nd line", "Address2");
    m_town = labelled("txTown", "Mailing town", "Mailtown");
    m_state = labelled("txState", "State", "MailState");
    m_zip = labelled("txZip", "Zip/Postal", "Zip");
    m_phone = labelled("txPhone", "Phone", "Phone");
    m_fax = labelled("txFax", "Fax", "Fax");
    m_teamTown = labelled("txTeamTown", "Team town", "TeamTown");
    m_teamState = labelled("txTeamState", "Team state", "TeamState");
    m_email = labelled("txEmail", "E-mail", "Email");

    m_teams = new QListWidget(this);
    m_teams->setObjectName(QStringLiteral("lsTeams"));
    // The club list sits in column 2 and spans every form row built so far, so it has to be added
    // after the last line edit.
    grid->addWidget(m_teams, 0, 2, row, 1);

    auto button = [this](const char *name, const char *caption, const char *tip) {
        auto *b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        if (tip)
            b->setToolTip(QLatin1String(tip));
        // Keeps these buttons from becoming the dialog's default on focus, so Enter in a field
        // does not trigger add or delete.
        b->setAutoDefault(false);
        return b;
    };
    auto *add = button("AddTeam", "Add team", "Add new team");
    m_save = button("saveChanges", "Save changes", "Save changes in existing team data");
    auto *clearIt = button("Clearit", "Clear", "Clear all team info");
    auto *remove = button("DeleteTeam", "Delete team", nullptr);
    auto *close = button("Cancel", "Close", "Close window");
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : { add, m_save, clearIt, remove, close })
        buttons->addWidget(b);
    grid->addLayout(buttons, row, 0, 1, 3);

    connect(m_teams, &QListWidget::currentRowChanged, this, &AddTeam::teamPicked);
    connect(add, &QPushButton::clicked, this, &AddTeam::addTeam);
    connect(m_save, &QPushButton::clicked, this, &AddTeam::saveChanges);
    connect(clearIt, &QPushButton::clicked, this, &AddTeam::clear);
    connect(remove, &QPushButton::clicked, this, &AddTeam::deleteTeam);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // Load: the committee list, the clubs, the meet's default LSC.
    const LscList::Lines codes = LscList::read();
    // A failed read of the committee list is reported but does not stop the dialog, and the combo
    // is still filled with whatever lines came back.
    if (!codes.error.isEmpty())
        m_prompter.message(codes.error, Prompter::OkOnly | Prompter::Exclamation);
    m_lsc->addItems(codes.lines);
    // Save stays off until a club is picked from the list.
    m_save->setEnabled(false);
    deskGuarded(m_prompter, [this] { loadTeamCodes(); });
    // Set after the club load, so the meet's default LSC shows even when that load fails; an
    // editable combo shows a text it does not list as typed.
    m_lsc->setCurrentText(m_setup->DefLSC());
}

AddTeam::~AddTeam() = default;

void AddTeam::loadTeamCodes()
{
    // Blocking signals keeps the clear and refill from calling teamPicked with rows that are going
    // away.
    const QSignalBlocker block(m_teams);
    m_teams->clear();
    // A reload leaves no club picked, so saveChanges and deleteTeam do nothing until the user
    // picks again.
    m_pickedKey = 0;
    m_team->moveFirst();
    while (!m_team->tmEOF()) {
        auto *item = new QListWidgetItem(m_team->teamcode(), m_teams);
        // The key rides on the item, so teamPicked and deleteTeam read it back without looking the
        // code up.
        item->setData(Qt::UserRole, m_team->teamkey());
        m_team->moveNext();
    }
}

void AddTeam::teamPicked(int row)
{
    // Row -1 comes when the list has no current item, and there is nothing to load then.
    if (row < 0)
        return;
    deskGuarded(m_prompter, [this, row] {
        const int key = m_teams->item(row)->data(Qt::UserRole).toInt();
        // Positioning the cursor on the key first makes every getter below read that club.
        m_team->setTeamkey(key);
        m_pickedKey = key;
        m_code->setText(m_team->teamcode());
        m_name->setText(m_team->Teamname());
        m_short->setText(m_team->shortName());
        m_coach->setText(m_team->coachName());
        m_contact->setText(m_team->contact());
        m_add1->setText(m_team->add1());
        m_add2->setText(m_team->Add2());
        m_town->setText(m_team->mailTown());
        m_state->setText(m_team->mailState());
        m_phone->setText(m_team->Phone());
        m_fax->setText(m_team->fax());
        m_email->setText(m_team->EMail());
        m_zip->setText(m_team->ZipCode());
        m_teamTown->setText(m_team->teamTown());
        m_teamState->setText(m_team->teamState());
        m_lsc->setCurrentText(m_team->lsc());
        m_save->setEnabled(true);
    });
}

// Writes the address, contact and team-town fields to whichever club m_team is on, so callers
// position the cursor first.
void AddTeam::writeDetails()
{
    m_team->setAddress(
        m_add1->text(), m_add2->text(), m_town->text(), m_state->text(), m_zip->text());
    m_team->setContact(
        m_contact->text(), m_coach->text(), m_phone->text(), m_fax->text(), m_email->text());
    m_team->setTeamTown(m_teamTown->text(), m_teamState->text());
}

void AddTeam::addTeam()
{
    // A club without initials is not added, and whitespace alone counts as empty.
    if (m_code->text().trimmed().isEmpty())
        return;
    deskGuarded(m_prompter, [this] {
        try {
            Transaction tx(m_db);
            const int key = m_team->AddTeam(
                m_code->text(), m_name->text(), m_short->text(), m_lsc->currentText());
            // A key of 0 or less is taken as no club added: the details are skipped and the
            // new-team fields keep their old values, though the transaction still commits.
            if (key > 0)
                writeDetails();
            tx.commit();
            if (key > 0) {
                m_newTeam = m_code->text();
                m_newTeamKey = key;
            }
        } catch (...) {
            // The club cursor may point at a row the rollback took back.
            loadTeamCodes();
            // Rethrown so deskGuarded reports the error once the list is consistent again.
            throw;
        }
        // The rebuild clears the pick, so a new club must be picked from the list before Save
        // applies to it.
        loadTeamCodes();
    });
}

void AddTeam::saveChanges()
{
    // Nothing has been picked since the last reload, so there is no club to write into.
    if (m_pickedKey <= 0)
        return;
    deskGuarded(m_prompter, [this] {
        Transaction tx(m_db);
        // The cursor is set again so the setters below write the picked club and not wherever the
        // cursor was last left.
        m_team->setTeamkey(m_pickedKey);
        m_team->setTeamcode(m_code->text());
        m_team->setTeamname(m_name->text());
        m_team->setShortName(m_short->text());
        m_team->setLsc(m_lsc->currentText());
        writeDetails();
        tx.commit();
    });
}

void AddTeam::clear()
{
    for (QLineEdit *box : { m_code, m_name, m_short, m_contact, m_coach, m_add1, m_add2, m_town,
             m_state, m_zip, m_phone, m_fax, m_email, m_teamTown, m_teamState })
        box->clear();
    // The LSC goes back to the meet default rather than to empty.
    m_lsc->setCurrentText(m_setup->DefLSC());
    m_save->setEnabled(false);
}

void AddTeam::deleteTeam()
{
    QListWidgetItem *item = m_teams->currentItem();
    // Both a current row and a pick are needed; the key is then taken from the current item.
    if (!item || m_pickedKey <= 0)
        return;
    const int key = item->data(Qt::UserRole).toInt();
    // The club goes with every swimmer and relay team it holds and all their entries, so
    // the user confirms it first, as for one swimmer.
    if (m_prompter.message(QStringLiteral("Are you sure you want to delete the team %1 with all "
                                          "its swimmers, relay teams and entries?")
                               .arg(item->text()),
            Prompter::YesNo | Prompter::Question, QStringLiteral("Delete team"))
        != Prompter::Yes)
        return;
    deskGuarded(m_prompter, [this, key] {
        try {
            Transaction tx(m_db);
            QList<int> swimmers;
            {
                // The swimmer keys are gathered and the query reset before any delete, so no row
                // is removed while the select is still stepping.
                Statement &q = m_db.prepare(
                    QStringLiteral("SELECT SwimmerKey FROM Swimmer WHERE TeamKey = ?"));
                q.bindAll({ key });
                while (q.step())
                    swimmers << q.intValue(0);
                q.reset();
            }
            Swimmer swimmer;
            swimmer.setDB(m_db);
            for (const int swimmerKey : std::as_const(swimmers)) {
                swimmer.setSwimmerKey(swimmerKey);
                // Each swimmer's entries are removed before its own row.
                swimmer.deleteEvents();
                m_db.exec(
                    QStringLiteral("DELETE FROM Swimmer WHERE SwimmerKey = ?"), { swimmerKey });
            }
            // The club row goes last, once none of its swimmers remains.
            m_team->DeleteTeam(key);
            tx.commit();
        } catch (...) {
            // The transaction is not committed here, and the list is rebuilt before the error is
            // passed on.
            loadTeamCodes();
            throw;
        }
        loadTeamCodes();
    });
}

/*
 * A dialog with a club list and a swimmer list. The constructor fills the clubs. Clicking a club
 * runs chooseClub, which lists that club's eligible swimmers, and Add runs add for the selected
 * swimmer. The current club row is shared state: chooseClub sets it, and add reads it both to
 * decide the dual-meet lane parity and to list the club again afterwards. The event key given at
 * construction is checked against the window's race on every Add, because the dialog stays open
 * while the Results tab may change.
 */
#include "mainwindow/dialogs/AddAnySwimmer.h"

#include "entries/Entry.h"
#include "foundation/SetupData.h"
#include "foundation/times.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/RaceResults.h"
#include "meet/Meet.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/prompts/Prompter.h"
#include "seeding/HeatFill.h"
#include "platform/prompts/ShowFailures.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The age range and sex filter the swimmer list; the event key both filters it and must match the
// race shown when Add is pressed.
AddAnySwimmer::AddAnySwimmer(Database &db, int eventKey, int minAge, int maxAge, const QString &sex,
    MainWindowHost &window, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_eventKey(eventKey)
    , m_minAge(minAge)
    , m_maxAge(maxAge)
    , m_sex(sex)
    , m_window(window)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("AddAnySwimmer"));
    setWindowTitle(QStringLiteral("Add new swimmer"));
    m_clubs = new QListWidget(this);
    m_clubs->setObjectName(QStringLiteral("lsTeams"));
    m_swimmers = new QListWidget(this);
    m_swimmers->setObjectName(QStringLiteral("lsSwimmers"));
    m_dual = new QCheckBox(QStringLiteral("Dual meet"), this);
    m_dual->setObjectName(QStringLiteral("ckDual"));
    m_home = new QGroupBox(QStringLiteral("Home team"), this);
    m_home->setObjectName(QStringLiteral("frHome"));
    m_initials = new QLineEdit(m_home);
    m_initials->setObjectName(QStringLiteral("txInitials"));
    m_odd = new QRadioButton(QStringLiteral("Odd"), m_home);
    m_odd->setObjectName(QStringLiteral("opOdd"));
    m_even = new QRadioButton(QStringLiteral("Even"), m_home);
    m_even->setObjectName(QStringLiteral("opEven"));
    auto *homeLayout = new QHBoxLayout(m_home);
    homeLayout->addWidget(new QLabel(QStringLiteral("Initials"), m_home));
    homeLayout->addWidget(m_initials);
    homeLayout->addWidget(m_odd);
    homeLayout->addWidget(m_even);
    // Hidden until "Dual meet" is checked; the toggled connection below shows and hides it.
    m_home->hide();
    auto *addButton = new QPushButton(QStringLiteral("Add"), this);
    addButton->setObjectName(QStringLiteral("Add"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Close"));

    // A click passes the item's row, so chooseClub can also be driven by row number alone.
    connect(m_clubs, &QListWidget::itemClicked, this,
        [this](QListWidgetItem *item) { chooseClub(m_clubs->row(item)); });
    connect(m_dual, &QCheckBox::toggled, m_home, &QWidget::setVisible);
    connect(addButton, &QPushButton::clicked, this, &AddAnySwimmer::add);
    connect(close, &QPushButton::clicked, this, &AddAnySwimmer::accept);

    auto *lists = new QHBoxLayout;
    lists->addWidget(m_clubs);
    lists->addWidget(m_swimmers, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_dual);
    buttons->addStretch();
    buttons->addWidget(addButton);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addWidget(m_home);
    layout->addLayout(buttons);

    // The home-team initials and parity start from the saved setup values.
    const SetupData setup;
    m_initials->setText(setup.getHomeTeam());
    (setup.isHomeOdd() ? m_odd : m_even)->setChecked(true);
    // A database failure is handed to showFailures with the prompter, and the club list keeps
    // whatever rows were added before it.
    guarded([this] {
        Recordset rs = Recordset::openQuery(m_db,
            QStringLiteral("SELECT TeamKey, TeamCode FROM Teams WHERE IFNULL(TeamCode, '') <> '' "
                           "ORDER BY TeamCode"));
        for (; !rs.eof(); rs.moveNext()) {
            auto *item = new QListWidgetItem(rs.value(QStringLiteral("TeamCode")).toString());
            item->setData(Qt::UserRole, rs.value(QStringLiteral("TeamKey")).toInt());
            m_clubs->addItem(item);
        }
    });
}

void AddAnySwimmer::guarded(const std::function<void()> &body)
{
    showFailures(m_prompter, body);
}

void AddAnySwimmer::chooseClub(int row)
{
    // Cleared first, so a row out of range, such as -1 from currentRow with nothing selected,
    // leaves an empty swimmer list.
    m_swimmers->clear();
    if (row < 0 || row >= m_clubs->count())
        return;
    // Selecting the row keeps the club current, which add relies on for the club code and for
    // listing the club again.
    m_clubs->setCurrentRow(row);
    const int teamKey = m_clubs->item(row)->data(Qt::UserRole).toInt();
    guarded([&] {
        // Swimmers with an individual entry in the meet and none in this event.
        QString sql = QStringLiteral(
            "SELECT DISTINCT Swimmer.SwimmerKey, Swimmer.Frname, Swimmer.Lname FROM (Swimmer "
            "INNER JOIN Entry ON Swimmer.SwimmerKey = Entry.SwimmerKey) INNER JOIN Events ON "
            "Entry.EventKey = Events.EventKey WHERE Swimmer.AgeClass >= ? AND Swimmer.AgeClass "
            "<= ? AND Swimmer.TeamKey = ? AND Events.strokeKey <= 5 AND NOT EXISTS (SELECT 1 "
            "FROM Entry AS Own WHERE Own.SwimmerKey = Swimmer.SwimmerKey AND Own.EventKey = ?)");
        QVariantList values { m_minAge, m_maxAge, teamKey, m_eventKey };
        // "N" lists both sexes. Otherwise the sex is appended after the four values already bound,
        // matching the order of the placeholders.
        if (m_sex != QLatin1String("N")) {
            sql += QStringLiteral(" AND Swimmer.Sex = ?");
            values << m_sex;
        }
        // The ORDER BY must come after the optional sex clause.
        sql += QStringLiteral(" ORDER BY Swimmer.Lname, Swimmer.Frname");
        Recordset rs = Recordset::openQuery(m_db, sql, values);
        for (; !rs.eof(); rs.moveNext()) {
            auto *item = new QListWidgetItem(rs.value(QStringLiteral("Frname")).toString()
                + QLatin1Char(' ') + rs.value(QStringLiteral("Lname")).toString());
            item->setData(Qt::UserRole, rs.value(QStringLiteral("SwimmerKey")).toInt());
            m_swimmers->addItem(item);
        }
    });
}

void AddAnySwimmer::add()
{
    QListWidgetItem *item = m_swimmers->currentItem();
    if (!item)
        return;
    const int swimmerKey = item->data(Qt::UserRole).toInt();
    // The race may be null, which is handled the same as a different event.
    RaceResults *race = m_window.GetRace();
    // The dialog stays open while the user works on the tab: its heat and lane must come from
    // the event it was opened for.
    if (!race || race->eventKey() != m_eventKey) {
        m_prompter.message(QStringLiteral("The Results tab no longer shows the event this "
                                          "swimmer would be added to. Choose that event on the "
                                          "Results tab again, then press Add."),
            Prompter::OkOnly | Prompter::Exclamation);
        return;
    }

    int lane = 0;
    if (m_dual->isChecked()) {
        // The dialog's parity and initials are written into the setup data before the lane count
        // is read.
        SetupData setup;
        setup.setHomeOdd(m_odd->isChecked());
        setup.setHomeTeam(m_initials->text());
        const QString club = m_clubs->currentItem() ? m_clubs->currentItem()->text() : QString();
        // Only the typed initials are trimmed; the club code is compared as listed, ignoring case.
        const bool home = club.compare(m_initials->text().trimmed(), Qt::CaseInsensitive) == 0;
        // Home club with "Odd": true, so odd lanes are used. A visitor with "Odd": false, so even
        // lanes. Home with "Even": false, so even lanes.
        const bool odd = home == m_odd->isChecked();
        const int lanes = setup.getLanes();
        // Takes the first lane with no result key and the wanted parity. With 6 lanes and even
        // wanted, lanes 2, 4 and 6 are tried in that order.
        for (int l = 1; l <= lanes && lane == 0; ++l) {
            if (race->getResultKey(l) <= 0 && HeatFill::isOdd(l) == odd)
                lane = l;
        }
    } else {
        // Outside a dual meet the window supplies the lane; zero or less means there is none.
        lane = m_window.getLane();
    }
    if (lane <= 0) {
        m_prompter.message(QStringLiteral("There is no free lane for this swimmer in the heat "
                                          "shown. Nothing was entered."),
            Prompter::OkOnly | Prompter::Exclamation);
        return;
    }
    const int heat = m_window.getHeat();
    guarded([&] {
        // Saving before the insert keeps typed times, since refreshGrid reloads the event from the
        // database.
        m_window.saveResults();
        Meet meet;
        meet.setDB(m_db);
        meet.openTable();
        Entry entry;
        entry.setDB(m_db);
        entry.openTable();
        // The new entry gets an NT seed time and the meet's course, at the shown heat and chosen
        // lane.
        entry.AddSwimmer(swimmerKey, m_eventKey, meet.coursekey(), times().NT(), heat, lane);
        m_window.refreshGrid();
        // The swimmer is in the event now and no longer offered.
        chooseClub(m_clubs->currentRow());
    });
}

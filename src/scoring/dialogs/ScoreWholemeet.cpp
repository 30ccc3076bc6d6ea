/*
 * Totals the meet's points, per swimmer or per team, up to a chosen event and optionally for one
 * age group, then lists them in the window, prints them or writes them as a web page; a menu
 * command rescores every event. The constructor loads the sessions and age groups. Choosing a
 * session fills its events. takeLimit() turns the chosen event, or the highest event key, into
 * m_limit, and filter() combines that with the age choice for ScoreTotals. The Score, Print, Web
 * page and Rescore commands, and each session change, run through guarded(). m_placeFirst, when
 * set, runs before scoring, printing or writing the page.
 */
#include "scoring/dialogs/ScoreWholemeet.h"

#include "foundation/SetupData.h"
#include "foundation/SwimmerAge.h"
#include "foundation/VbText.h"
#include "meet/Events.h"
#include "meet/Meet.h"
#include "meet/Sessions.h"
#include "meet/dialogs/SessionLists.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Statement.h"
#include "platform/files/WholeFile.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/Prompter.h"
#include "platform/widgets/ui/FitToContent.h"
#include "print/clsPrinters.h"
#include "scoring/ScorePages.h"
#include "scoring/Scoring.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QPushButton *button(const QString &caption, const QString &tip, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    // Without this, whichever of these buttons has focus in the dialog would become the one Enter
    // presses.
    b->setAutoDefault(false);
    return b;
}

// A total as the list shows it: a leading blank when not negative, a fraction only when there
// is one.
QString number(float value)
{
    return Str(value);
}

} // namespace

ScoreWholemeet::ScoreWholemeet(Database &db, clsPrinters &printer, Prompter &prompter,
    std::function<bool()> meetOpen, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_printer(printer)
    , m_prompter(prompter)
    , m_meetOpen(std::move(meetOpen))
    , m_scoring(std::make_unique<Scoring>())
{
    setObjectName(QStringLiteral("ScoreWholemeet"));
    setWindowTitle(QStringLiteral("Score Meet"));
    // The totals and the scorer read the same database; the scorer also gets the prompter so it
    // can show its own messages during rescoring.
    m_totals.setDB(db);
    m_scoring->setDB(db);
    m_scoring->setPrompter(&prompter);

    auto *menuBar = new QMenuBar(this);
    QMenu *rescoring = menuBar->addMenu(QStringLiteral("Rescoring"));
    rescoring->setObjectName(QStringLiteral("mnurescore"));
    QAction *rescore = rescoring->addAction(QStringLiteral("Rescore entire meet"));
    rescore->setObjectName(QStringLiteral("mnu_REscorit"));

    auto *frame = new QGroupBox(QStringLiteral("Scoring"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    m_opIndiv = new QRadioButton(QStringLiteral("Individual Scores"), frame);
    m_opIndiv->setObjectName(QStringLiteral("opIndiv"));
    m_opIndiv->setChecked(true);
    m_opTeams = new QRadioButton(QStringLiteral("Team scores"), frame);
    m_opTeams->setObjectName(QStringLiteral("opTeams"));
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(m_opIndiv);
    frameLayout->addWidget(m_opTeams);

    m_ckAllages = new QCheckBox(QStringLiteral("Score all ages"), this);
    m_ckAllages->setObjectName(QStringLiteral("ckAllages"));
    m_ckAllevents = new QCheckBox(QStringLiteral("Score all events"), this);
    m_ckAllevents->setObjectName(QStringLiteral("ckAllevents"));
    m_lsAges = new QListWidget(this);
    m_lsAges->setObjectName(QStringLiteral("lsAges"));
    m_lsSessions = new QListWidget(this);
    m_lsSessions->setObjectName(QStringLiteral("lsSessions"));
    m_lsEvents = new QListWidget(this);
    m_lsEvents->setObjectName(QStringLiteral("lsEvents"));
    m_lsScores = new QListWidget(this);
    m_lsScores->setObjectName(QStringLiteral("lsScores"));
    auto *label1 = new QLabel(QStringLiteral("Score up to selected event"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setStyleSheet(QStringLiteral("color: #0000C0;"));

    auto *scoreit = button(
        QStringLiteral("Score"), QStringLiteral("Show scoring in list box"), "Scoreit", this);
    auto *printit
        = button(QStringLiteral("Print"), QStringLiteral("Print out scoring"), "Printit", this);
    auto *web = button(
        QStringLiteral("Web page"), QStringLiteral("Make web page of scores"), "btwebPage", this);
    auto *closit = button(QStringLiteral("Close"), QString(), "Closit", this);

    auto *grid = new QGridLayout(this);
    grid->setMenuBar(menuBar);
    grid->addWidget(frame, 0, 0);
    grid->addWidget(m_ckAllages, 1, 0);
    grid->addWidget(m_lsAges, 2, 0, 3, 1);
    grid->addWidget(m_ckAllevents, 0, 1);
    grid->addWidget(m_lsSessions, 1, 1, 2, 1);
    grid->addWidget(label1, 3, 1);
    grid->addWidget(m_lsEvents, 4, 1);
    grid->addWidget(m_lsScores, 0, 2, 5, 1);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : { scoreit, printit, web, closit })
        buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 3, 5, 1);
    resize(820, 460);

    // Loading: sessions, the age groups of the events, all events ticked.
    Sessions sessions;
    sessions.setDB(db);
    SessionLists::fillSessions(sessions, m_lsSessions);
    Events events;
    events.setDB(db);
    const int groups = events.countAgeGroups();
    // Age groups are numbered from 1; m_ages is filled in the same order as the list, so a row of
    // lsAges is also an index into m_ages, which filter() depends on.
    for (int n = 1; n <= groups; ++n) {
        m_ages << events.getAgeGroup(n);
        m_lsAges->addItem(m_ages.last().AgeString());
    }

    // Ticking clears the session choice and empties the event list, so takeLimit() falls back to
    // the last event; unticking only re-enables the lists without restoring a choice.
    connect(m_ckAllevents, &QCheckBox::toggled, this, [this](bool ticked) {
        if (ticked) {
            m_lsSessions->clearSelection();
            m_lsSessions->setCurrentRow(-1);
            m_lsEvents->clear();
        }
        m_lsSessions->setEnabled(!ticked);
        m_lsEvents->setEnabled(!ticked);
    });
    // Unticking selects the first age group when there is one, so checkAges() passes without the
    // user picking a row.
    connect(m_ckAllages, &QCheckBox::toggled, this, [this](bool ticked) {
        if (ticked) {
            m_lsAges->clearSelection();
            m_lsAges->setCurrentRow(-1);
        } else if (m_lsAges->count() > 0) {
            m_lsAges->setCurrentRow(0);
        }
        m_lsAges->setEnabled(!ticked);
    });
    // Going through guarded() means a session change after the meet has closed shuts the window
    // instead of querying.
    connect(m_lsSessions, &QListWidget::currentRowChanged, this,
        [this] { guarded([this] { fillEvents(); }); });
    connect(scoreit, &QPushButton::clicked, this, &ScoreWholemeet::scoreit);
    connect(printit, &QPushButton::clicked, this, &ScoreWholemeet::printit);
    connect(web, &QPushButton::clicked, this, &ScoreWholemeet::webPage);
    connect(closit, &QPushButton::clicked, this, &QDialog::close);
    connect(rescore, &QAction::triggered, this, &ScoreWholemeet::rescoreMeet);
    // Done after the connections so the toggled handler runs and the window opens with the session
    // and event lists disabled.
    m_ckAllevents->setChecked(true);
}

ScoreWholemeet::~ScoreWholemeet() = default;

template<class Body>
void ScoreWholemeet::guarded(Body body)
{
    // A closed meet skips the body entirely; database and other standard exceptions thrown by the
    // body become a message box instead of escaping the slot.
    if (!meetStillOpen())
        return;
    try {
        body();
    } catch (const DbError &e) {
        m_prompter.message(QString::fromUtf8(e.what()));
    } catch (const std::exception &e) {
        m_prompter.message(QString::fromUtf8(e.what()));
    }
}

bool ScoreWholemeet::meetStillOpen()
{
    // With no callback the meet counts as open; otherwise a closed meet gets a message and the
    // window is closed, and the caller must stop.
    if (!m_meetOpen || m_meetOpen())
        return true;
    m_prompter.message(QStringLiteral("The meet this window was opened for is no longer open."));
    close();
    return false;
}

QString ScoreWholemeet::HexCol(qint64 colour)
{
    return ScorePages::HexCol(colour);
}

void ScoreWholemeet::fillEvents()
{
    // Cleared first, so when no session is current the event list stays empty; the session key is
    // kept in the item's UserRole data.
    m_lsEvents->clear();
    QListWidgetItem *session = m_lsSessions->currentItem();
    if (!session || m_lsSessions->currentRow() < 0)
        return;
    Events events;
    events.setDB(m_db);
    SessionLists::fillEvents(events, session->data(Qt::UserRole).toInt(), m_lsEvents);
}

int ScoreWholemeet::lastEventKey()
{
    // The highest event key stands for "through the last event" when no event limits the scoring.
    return m_db.scalar(QStringLiteral("SELECT MAX(EventKey) FROM Events")).toInt();
}

QString ScoreWholemeet::limitNumber()
{
    // Looks up the event number shown to users for the key in m_limit, for the print and web page
    // headings.
    return m_db
        .scalar(QStringLiteral("SELECT EventNumber FROM Events WHERE EventKey = ?"), { m_limit })
        .toString();
}

void ScoreWholemeet::takeLimit()
{
    // For example, with "Score all events" unticked and the selected event's key 57, the limit is
    // 57; with the box ticked or no event selected, it is the highest event key.
    QListWidgetItem *event = m_lsEvents->currentItem();
    if (!m_ckAllevents->isChecked() && event && m_lsEvents->currentRow() >= 0)
        m_limit = event->data(Qt::UserRole).toInt();
    else
        m_limit = lastEventKey();
}

ScoreTotals::Filter ScoreWholemeet::filter() const
{
    ScoreTotals::Filter f;
    f.limit = m_limit;
    f.allAges = m_ckAllages->isChecked();
    const int row = m_lsAges->currentRow();
    // The age bounds are set only for a valid selected row when not scoring all ages; otherwise
    // minAge and maxAge keep the Filter's defaults.
    if (!f.allAges && row >= 0 && row < m_ages.size()) {
        f.minAge = m_ages.at(row).minage();
        f.maxAge = m_ages.at(row).maxage();
    }
    return f;
}

bool ScoreWholemeet::checkAges()
{
    // Any selected age row, or "Score all ages", is enough; otherwise a message is shown and the
    // caller returns without scoring.
    if (m_ckAllages->isChecked() || m_lsAges->currentRow() >= 0)
        return true;
    m_prompter.message(QStringLiteral("Please select an age group"));
    return false;
}

QList<ScoreKid> ScoreWholemeet::ScoreTeamSex(const QString &sex)
{
    // Refreshes m_limit itself, whereas ScoreIndivSex() uses m_limit as the caller last set it.
    takeLimit();
    return m_totals.ScoreTeamSex(sex, filter());
}

QList<ScoreKid> ScoreWholemeet::ScoreIndivSex(const QString &sex, bool addHeading)
{
    if (addHeading) {
        const int row = m_lsAges->currentRow();
        // The heading is the sex code then the scope, e.g. "F All ages", or "M " followed by the
        // selected age group's text.
        m_lsScores->addItem(m_ckAllages->isChecked() || row < 0
                ? sex + QStringLiteral(" All ages")
                : sex + QLatin1Char(' ') + m_lsAges->item(row)->text());
    }
    return m_totals.ScoreIndivSex(sex, filter());
}

void ScoreWholemeet::listIndivScores()
{
    // Names measured narrower than this sample on the printer get an extra tab, so the team column
    // lines up in the list.
    const QString sample = QStringLiteral("Elizabeth Washington 12 ");
    for (const char *sex : { "F", "M" }) {
        const QList<ScoreKid> lines = ScoreIndivSex(QLatin1String(sex), true);
        for (const ScoreKid &k : lines) {
            QString text = k.Frname() + QLatin1Char(' ') + k.Lname() + SwimmerAge::str(k.age());
            if (m_printer.textWidth(sample) > m_printer.textWidth(text))
                text += QLatin1Char('\t');
            text += QLatin1Char('\t') + k.team() + QLatin1Char('\t') + number(k.sum());
            m_lsScores->addItem(text);
        }
        // A blank row separates the female block from the male block.
        m_lsScores->addItem(QString());
    }
}

void ScoreWholemeet::listTeamScores()
{
    const QStringList captions { QStringLiteral("Girls"), QStringLiteral("Boys"),
        QStringLiteral("Combined") };
    // The codes match the captions by index: F for Girls, M for Boys, N for Combined.
    const QStringList codes { QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("N") };
    for (int i = 0; i < 3; ++i) {
        const QList<ScoreKid> lines = m_totals.ScoreTeamSex(codes.at(i), filter());
        m_lsScores->addItem(captions.at(i));
        for (const ScoreKid &k : lines)
            m_lsScores->addItem(k.team() + QLatin1Char('\t') + number(k.sum()));
        m_lsScores->addItem(QString());
    }
}

void ScoreWholemeet::scoreit()
{
    guarded([this] {
        // The order matters: the age check first, then any placing, and the limit is taken only
        // after the list has been cleared, just before the totals are listed.
        if (!checkAges())
            return;
        if (m_placeFirst)
            m_placeFirst();
        m_lsScores->clear();
        takeLimit();
        if (m_opIndiv->isChecked())
            listIndivScores();
        else
            listTeamScores();
        // Widens the list to its longest row once all rows are in.
        fitListWidth(m_lsScores);
    });
}

void ScoreWholemeet::printIndivScores()
{
    m_printer.setHeaderFont();
    if (m_ckAllevents->isChecked())
        m_printer.Centerit(QStringLiteral("Scoring for all Events"));
    else if (m_lsEvents->currentRow() >= 0)
        m_printer.Centerit(
            QStringLiteral("Scoring through Event: ") + Events::numberText(limitNumber()));
    if (!m_ckAllages->isChecked() && m_lsAges->currentRow() >= 0)
        m_printer.Centerit(m_lsAges->currentItem()->text());
    for (const char *sex : { "F", "M" }) {
        // With a heading requested, this also adds the heading row to the on-screen list while
        // printing.
        const QList<ScoreKid> lines = ScoreIndivSex(QLatin1String(sex), true);
        m_printer.setSubHeadFont();
        m_printer.Centerit(QLatin1String(sex) == QLatin1String("F")
                ? QStringLiteral("Women's Events")
                : QStringLiteral("Men's Events"));
        m_printer.setPageFont();
        m_printer.lPrintcr(QString());
        // places is parallel to lines by index, so places.at(i) is the printed place of
        // lines.at(i).
        const QList<int> places = ScoreTotals::places(lines);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const ScoreKid &k = lines.at(i);
            m_printer.leftSide();
            m_printer.lPrint(Str(places.at(i)));
            // Tab stops 5, 30 and 37 give the place, name with age, team and total columns.
            m_printer.Tabbit(5);
            m_printer.lPrint(k.Frname() + QLatin1Char(' ') + k.Lname() + SwimmerAge::str(k.age()));
            m_printer.Tabbit(30);
            m_printer.lPrint(k.team());
            m_printer.Tabbit(37);
            m_printer.lPrintcr(number(k.sum()));
        }
    }
    m_printer.endDoc();
}

void ScoreWholemeet::printTeamScores()
{
    m_printer.setHeaderFont();
    if (m_ckAllevents->isChecked())
        m_printer.Centerit(QStringLiteral("Scores for all events"));
    else if (m_lsEvents->currentRow() >= 0)
        m_printer.Centerit(
            QStringLiteral("Scores up to event: ") + Events::numberText(limitNumber()));
    if (!m_ckAllages->isChecked() && m_lsAges->currentRow() >= 0)
        m_printer.Centerit(m_lsAges->currentItem()->text());
    const QStringList captions { QStringLiteral("Girls"), QStringLiteral("Boys"),
        QStringLiteral("Combined") };
    const QStringList codes { QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("N") };
    for (int s = 0; s < 3; ++s) {
        const QList<ScoreKid> lines = m_totals.ScoreTeamSex(codes.at(s), filter());
        m_printer.setSubHeadFont();
        m_printer.lPrintcr(QString());
        m_printer.leftSide();
        m_printer.lPrintcr(captions.at(s));
        m_printer.setPageFont();
        const QList<int> places = ScoreTotals::places(lines);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const ScoreKid &k = lines.at(i);
            m_printer.leftSide();
            m_printer.lPrint(Str(places.at(i)));
            m_printer.Tabbit(5);
            m_printer.lPrint(k.team());
            // Columns: place, team code at 5, total at 12, the team's full name at 22.
            m_printer.Tabbit(12);
            m_printer.lPrint(number(k.sum()));
            m_printer.Tabbit(22);
            m_printer.lPrintcr(m_totals.teamName(k.team()));
        }
        // Adds a blank row to the on-screen list for each printed group.
        m_lsScores->addItem(QString());
    }
    m_printer.endDoc();
}

void ScoreWholemeet::printit()
{
    guarded([this] {
        if (!checkAges())
            return;
        if (m_placeFirst)
            m_placeFirst();
        takeLimit();
        // One press is one print job (one PDF on the built-in printer), out at once: this
        // window stays open after its command has ended.
        const bool indiv = m_opIndiv->isChecked();
        // The job lives until the end of the lambda, so both the headings and the rows go into
        // this one job.
        const PrintJob job(
            Meet::printJobName(
                m_db, indiv ? QStringLiteral("Individual scores") : QStringLiteral("Team scores")),
            PrintJob::OwnFile);
        if (indiv)
            printIndivScores();
        else
            printTeamScores();
    });
}

void ScoreWholemeet::webPage()
{
    guarded([this] {
        if (m_placeFirst)
            m_placeFirst();
        // No age check here, unlike Score and Print: the page writers are given every age group in
        // m_ages.
        const bool indiv = m_opIndiv->isChecked();
        // Offered in the meet's folder, beside the meet's other files.
        const QString path = m_prompter.saveFileName(QStringLiteral("Web page"),
            QStringLiteral("Web pages (*.htm *.html)"),
            QFileInfo(m_db.path())
                .absoluteDir()
                .filePath(
                    indiv ? QStringLiteral("IndivScore.htm") : QStringLiteral("TeamScore.htm")));
        // An empty path means the save box was cancelled; nothing is computed or written.
        if (path.isEmpty())
            return;
        BusyPointer busy(m_prompter);
        takeLimit();
        ScorePages::Head head;
        // Unchosen covers "all events" unticked with no event selected; m_limit is still the last
        // event in that case.
        if (m_ckAllevents->isChecked())
            head.scope = ScorePages::Head::Scope::AllEvents;
        else if (m_lsEvents->currentRow() >= 0)
            head.scope = ScorePages::Head::Scope::UpToEvent;
        else
            head.scope = ScorePages::Head::Scope::Unchosen;
        head.limit = m_limit;
        head.limitNumber = limitNumber();
        SetupData setup;
        head.backColour = setup.getBackColor();
        head.foreColour = setup.getForeColor();
        Meet meet;
        meet.setDB(m_db);
        meet.openTable();
        head.meetName = meet.Meetname();
        head.meetDate = meet.getDate();
        const QByteArray bytes = indiv
            ? ScorePages::writeIndivPage(m_totals, head, m_ages)
            : ScorePages::writeTeamPage(m_totals, head, m_ckAllages->isChecked(), m_ages);
        QString error;
        // A failed write reports the path and the error text; success tells the user where the
        // page was saved.
        if (!WholeFile::write(path, bytes, &error))
            m_prompter.message(
                QStringLiteral("The web page %1 could not be written: %2").arg(path, error),
                Prompter::Exclamation);
        else
            tellSavedAs(m_prompter, QStringLiteral("Score web page"), path);
    });
}

void ScoreWholemeet::rescoreMeet()
{
    guarded([this] {
        BusyPointer busy(m_prompter);
        m_prompter.status(QStringLiteral("Rescoring every event of the meet"));
        QList<int> keys;
        // Every event key is gathered in ascending order before any rescoring starts.
        Statement &q
            = m_db.prepare(QStringLiteral("SELECT EventKey FROM Events ORDER BY EventKey"));
        while (q.step())
            keys << q.intValue(0);
        // Resetting releases the prepared statement before the rescore works on the database.
        q.reset();
        // Before the transaction: a box in the middle of it would hold the meet locked.
        for (int key : keys)
            m_scoring->tellOfPlanWithoutPoints(key);
        // Rescores all the gathered events in one call, after every plan warning has been shown.
        m_scoring->rescoreEvents(keys);
        m_prompter.status(QStringLiteral("Every event of the meet rescored"));
    });
}

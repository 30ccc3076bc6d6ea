#include "mainwindow/MeetContext.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/prompts/Prompter.h"

#include <type_traits>

namespace {

// The engine's primary result code for a full disk (SQLITE_FULL), which DbError carries.
constexpr int DiskFullCode = 13;

// A type of places as the place-and-score window offers it, quoted: "Two level, based on seed
// times".
QString typeText(const Scoring::PlaceType &type)
{
    QString text = type.level == QLatin1String("Single") ? QStringLiteral("Single level")
        : type.level == QLatin1String("TwoLevel")        ? QStringLiteral("Two level")
        : type.level == QLatin1String("ThreeLevel")      ? QStringLiteral("Three level")
        : type.level == QLatin1String("TwoFlights")      ? QStringLiteral("Two flights")
                                                         : type.level;
    if (type.level == QLatin1String("TwoLevel") || type.level == QLatin1String("ThreeLevel"))
        text += type.basis == Scoring::Basis::Results ? QStringLiteral(", based on result times")
                                                      : QStringLiteral(", based on seed times");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

MeetContext::MeetContext(Database &db, Prompter &prompter, Forms &forms)
    : m_db(db)
    , m_prompter(prompter)
    , m_forms(forms)
{
    // Placing tells the meet director of a score plan without points and the like.
    scoring.setPrompter(&prompter);
}

template<class Visit>
void MeetContext::forEachTable(Visit &&visit)
{
    // The creation order of every new meet database. The SwimEvent cursors have no table of
    // their own; they take the database at this point of the order.
    visit(swimmers);
    visit(entry);
    visit(teams);
    visit(results);
    visit(splitTimes);
    visit(seeding);
    visit(relayNames);
    visit(strokes);
    visit(courses);
    visit(events);
    visit(sessions);
    visit(swimEvent1);
    visit(swimEvent2);
    visit(scoring);
    visit(meet);
    visit(combined);
}

void MeetContext::createTables()
{
    meet.setDB(m_db);
    forEachTable([this](auto &table) {
        if constexpr (std::is_same_v<std::decay_t<decltype(table)>, SwimEvent>)
            table.setDB(m_db);
        else
            table.createTable(m_db);
    });
}

void MeetContext::handOver(const TextMeasure *measure)
{
    meet.setDB(m_db);
    meet.openTable();
    forEachTable([this, measure](auto &table) {
        using Table = std::decay_t<decltype(table)>;
        if constexpr (std::is_same_v<Table, Meet>)
            return; // handed over first, above
        else {
            if constexpr (std::is_same_v<Table, SwimEvent>)
                table.setMeasure(measure);
            table.setDB(m_db);
        }
    });
    // From now on every change to an input of a placed round places the round again.
    keptPlaces = std::make_unique<KeptPlaces>(m_db, &m_prompter);
    // A meet that cannot be written just now is opened all the same, its failure said as every
    // other; it is placed at its type at the next chance (the next placing or command).
    try {
        placeAtMeetType();
    } catch (const DbError &e) {
        m_prompter.message(e.message(), Prompter::OkOnly | Prompter::Critical);
    }
}

void MeetContext::placeAtMeetType()
{
    // What the places are made at, read before placing fails: the failure says why the meet
    // is as it is, not only that the disk is full.
    const std::optional<Scoring::PlaceType> madeAt = scoring.placesMadeAt();
    try {
        if (scoring.placeAtMeetType())
            m_prompter.status(QStringLiteral("The meet is placed at its type of places"));
    } catch (const DbError &e) {
        if (!madeAt)
            throw;
        const QString before = typeText(*madeAt);
        const QString now = typeText(Scoring::meetPlaceType());
        const QString places = before == now
            ? QStringLiteral("the meet's places are still those made before its settings last "
                             "changed and cannot be placed again")
            : QStringLiteral("the meet's places are still of the type %1 and cannot be placed "
                             "at its type %2")
                  .arg(before, now);
        QString text;
        if ((e.code() & 0xff) == DiskFullCode)
            text = QStringLiteral("The disk holding the meet is full: %1 until there is room. "
                                  "Nothing was changed.")
                       .arg(places);
        else
            text = e.message() + QLatin1Char(' ')
                + QStringLiteral("Until the meet can be written, %1.").arg(places);
        throw DbError(e.code(), text + QStringLiteral(" Make zip backup copies the meet as it is."),
            e.detail());
    }
}

bool MeetContext::isMeetDatabase(Database &db)
{
    try {
        // A file cut short keeps its table list on the first page; reading every page is
        // what finds the rest missing.
        const QString check = db.scalar(QStringLiteral("PRAGMA quick_check(1)")).toString();
        if (check.compare(QLatin1String("ok"), Qt::CaseInsensitive) != 0)
            return false;
        // The tables of every meet database, the oldest one the upgrade takes in included.
        static const char *const required[]
            = { "Meet", "Events", "Swimmer", "Teams", "Entry", "Results" };
        for (const char *table : required) {
            if (!db.tableExists(QLatin1String(table)))
                return false;
        }
        return true;
    } catch (const DbError &) {
        return false;
    }
}

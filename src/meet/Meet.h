#pragma once

#include "meet/Events.h"
#include "meet/RelayNames.h"
#include "meet/clsEvent.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class Database;

// The open meet as the rest of the program sees it: the one-row table Meet (name, location,
// dates, course, sanction, layout version) and an in-memory list of the meet's events. An
// older database is brought up to date by MeetUpgrade (src/entries) before it is handed to
// the model objects.
//
// Every user calls setDB and then openTable. Getters open the table on first use. A new meet row is
// written as: createTable, CreateMeet, the lets, update -- the lets between CreateMeet and update
// only assign to the pending row, which update stores in one step.
//
// Dates are whole days; the zero date (1899-12-30) stands for "none".
class Meet
{
public:
    Meet();
    ~Meet();
    Meet(const Meet &) = delete;
    Meet &operator=(const Meet &) = delete;

    // The layout version this program writes into a new meet row.
    static constexpr float CurrentVersion = 6.6f;

    void setDB(Database &db);
    void createTable(Database &db);
    void openTable();
    void CreateMeet();
    void update();

    QString Meetname();
    void setMeetname(const QString &name); // cut to 50 characters
    QDate meetDate(); // zero date when the table is empty
    void setMeetDate(const QDate &date);
    QDate getDate();
    QDate endDate(); // MeetEndDate, or meetDate when it is empty
    void setEndDate(const QDate &date);
    int coursekey();
    void setCoursekey(int courseKey);
    // The location read from a meet file into this object ("" when none was read); it does
    // not read MeetLocation.
    QString location() const;
    void setLocation(const QString &location); // pending new row only; cut to 30
    void setSanction(const QString &sanction); // pending new row only; cut to 20
    void setFINALS(bool finals);

    // The in-memory event list: filled by a meet-file reader (Events entries) or by
    // loadEvents (clsEvent entries).
    int eventCount() const;
    ::Events *Events(int index); // 1-based; entries of a meet-file reader
    const QList<clsEvent> &loadedEvents() const { return m_loaded; }
    ::Events &getEvent(int eventKey);
    void loadEvents();

    // Meet files. readMeet adds the meet row from a meet or event file and fills the
    // in-memory event list; saveMeet writes the meet and the list of the last loadEvents as
    // the program's own meet files in the current folder. Until the readers and writers are
    // built, both throw std::runtime_error saying so; nothing is added or written.
    void readMeet(const QString &path);
    void saveMeet();

    static QDate zeroDate() { return QDate(1899, 12, 30); }

private:
    void openTableOnce();
    // Puts the row in edit mode unless a new row is pending, assigns, stores.
    void writeField(const QString &field, const QVariant &value);
    Database &db() const;

    Database *m_db = nullptr;
    Recordset m_rs;
    bool m_open = false;
    bool m_adding = false;
    float m_version = 0;
    std::unique_ptr<::Events> m_events;
    RelayNames m_relayNames;
    std::vector<std::unique_ptr<::Events>> m_readEvents;
    QList<clsEvent> m_loaded;
    QString m_fileLocation;
    QString m_meetFileName;
    bool m_finals = false;
};

#pragma once

#include "meet/Events.h"
#include "platform/db/Recordset.h"

#include <QString>

class Database;
class Forms;

// One line of comment per event (table Comments) and the label printed before every comment
// (the one row of table CommentLabel). setDB creates both tables when the database lacks
// them.
class Comments
{
public:
    // The forms are where editCommts opens the comments dialog (not owned; they must outlive
    // this object). Without them editCommts does nothing.
    explicit Comments(Forms *forms = nullptr);

    void setDB(Database &db);
    // Creates Comments and CommentLabel, the empty label row and one empty comment per event.
    void createTable();
    void openTable();
    QString getCommentLabel() const { return m_label; }
    void setCommentLabel(const QString &label); // cut to 50 characters
    // The event's comment ("" without one; a missing row is added). Remembers the key for
    // setComment.
    QString getComment(int eventKey);
    // Stores the comment of the event last asked for by getComment (cut to 80 characters);
    // does nothing when no event was asked for yet.
    void setComment(const QString &comment);
    // Opens the comments dialog on this meet's comments. Does nothing before setDB.
    void editCommts();

    Database *database() const { return m_db; }

private:
    Database &db() const;

    Forms *m_forms = nullptr;
    Database *m_db = nullptr;
    Events m_events;
    Recordset m_rs;
    bool m_open = false;
    QString m_label;
    int m_eventKey = 0;
    bool m_haveEvent = false;
};

/*
 * Adds one event row through the Events table class for interchange tests, setting its number,
 * sex, age range, distance, stroke, seed course and final flag before a single update.
 */
#pragma once

#include "meet/Events.h"
#include "platform/db/Database.h"

#include <QString>

// Adds an event to the meet (seed course 1) and returns its key.
inline int addTestEvent(Database &db, const QString &number, const QString &sex, int minage,
    int maxage, int distance, int strokeKey, bool final = false)
{
    Events events;
    events.setDB(db);
    events.openTable();
    // AddNew() comes after openTable(); each setter then fills the new row, which update() writes.
    events.AddNew();
    events.setEventNumber(number);
    events.setSex(sex);
    events.setMinage(minage);
    events.setMaxage(maxage);
    events.setDistance(distance);
    events.setStrokeKey(strokeKey);
    events.setSeedCourseKey(1);
    events.setFinal(final);
    events.update();
    return events.eventkey();
}

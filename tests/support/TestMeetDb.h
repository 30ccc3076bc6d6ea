#pragma once

#include "meet/Events.h"
#include "platform/db/Database.h"
#include "support/MeetFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

// A fresh, empty meet database (every table, the meet row in yards) per test, in a folder of
// its own that is removed afterwards.
class TestMeetDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = MeetFixture::createMeet(m_dir.filePath(QStringLiteral("meet.sqlite")));
    }

    Database &db() { return *m_db; }
    QString folder() const { return m_dir.path(); }
    int count(const QString &sql, const QVariantList &values = {})
    {
        return m_db->scalar(sql, values).toInt();
    }
    // The row count of each table in order, as "n n n ": a snapshot to compare before and after.
    QString rowCounts(std::initializer_list<const char *> tables)
    {
        QString out;
        for (const char *table : tables)
            out += QString::number(
                       count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))))
                + QLatin1Char(' ');
        return out;
    }

    // An event of the meet (number "1", ages 0 to maxage, yards, scoring); strokes 6 and 7
    // are relays, 8 diving. Returns its key.
    int addEvent(int strokeKey = 1, bool final = false, const QString &sex = QStringLiteral("F"),
        bool timeTrial = false, int distance = 100, int maxage = 12)
    {
        Events events;
        events.setDB(*m_db);
        events.openTable();
        events.AddNew();
        events.setEventNumber(QStringLiteral("1"));
        events.setStrokeKey(strokeKey);
        events.setDistance(distance);
        events.setMinage(0);
        events.setMaxage(maxage);
        events.setSex(sex);
        events.setSeedCourseKey(1);
        events.setFinal(final);
        events.setTimeTrial(timeTrial);
        events.setScoring(true);
        events.update();
        return events.eventkey();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};

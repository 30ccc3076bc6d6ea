/*
 * Maps course keys to their long and short labels and back, and builds the Course lookup table of
 * a new meet database. createTable keeps the database pointer and the opened table in the object.
 */
#include "foundation/course.h"
#include "foundation/Indexer.h"
#include "platform/db/Database.h"

void course::setDB(Database &db)
{
    m_db = &db;
}

QString course::getCourseString(int key) const
{
    switch (key) {
    case 1:
        return QStringLiteral("YDS");
    case 2:
        return QStringLiteral("LCM");
    case 3:
        return QStringLiteral("SCM");
    default:
        return {};
    }
}

QString course::getShortCourseString(int key) const
{
    switch (key) {
    case 1:
        return QStringLiteral("Y");
    case 2:
        return QStringLiteral("L");
    case 3:
        return QStringLiteral("S");
    default:
        return {};
    }
}

int course::getKey(const QString &text) const
{
    if (text == QLatin1String("LCM") || text == QLatin1String("L") || text == QLatin1String("2"))
        return 2;
    if (text == QLatin1String("SCM") || text == QLatin1String("S") || text == QLatin1String("3"))
        return 3;
    // Any unmatched text, such as "YDS", "Y", "1", "yds" or "", falls to the yards key.
    return 1;
}

// The cursor stays open afterwards.
void course::createTable(Database &db)
{
    m_db = &db;
    // The table's row names use "YD", unlike the "YDS" label that getCourseString gives.
    static const char *const names[] = { "YD", "LCM", "SCM" };
    // The count 3 matches the three entries of names.
    makeNameTable(db, QStringLiteral("Course"), QStringLiteral("CourseKey"),
        QStringLiteral("CourseName"), 3, names);
    m_table = Recordset::openTable(db, QStringLiteral("Course"));
}

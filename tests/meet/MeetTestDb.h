#pragma once

#include "platform/db/Database.h"
#include "support/MeetFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A fresh meet database with every table and its meet row (yards), per test.
class MeetTestDb : public ::testing::Test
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

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};

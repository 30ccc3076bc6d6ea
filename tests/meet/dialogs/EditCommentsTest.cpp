/*
 * Drives the comment dialog through its named widgets against a fresh meet database and checks
 * what lands in the Comments and CommentLabel tables. The fixture builds three events and one
 * session, then constructs the dialog over the database and a Comments object, shows it and looks
 * up its lists and boxes by object name. Each test picks a session and an event, types, and then
 * moves to another event or presses Setit or Closit. It reads the stored values back with plain
 * SQL.
 */
#include "meet/dialogs/EditComments.h"
#include "meet/Comments.h"
#include "meet/Events.h"
#include "meet/Sessions.h"
#include "platform/db/Database.h"
#include "support/MeetFixture.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// A meet of three events, the first two in session "Friday".
class EditCommentsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The meet file is created in this temporary folder, so a folder that could not be made
        // stops the set-up before any database work.
        ASSERT_TRUE(m_dir.isValid());
        m_db = MeetFixture::createMeet(m_dir.filePath("meet.sqlite"));
        Events events;
        events.setDB(*m_db);
        events.openTable();
        // The events are all girls 9-10 with distances 50, 100 and 150; the session calls below
        // treat the first two as keys 1 and 2.
        for (int i = 1; i <= 3; ++i) {
            events.AddNew();
            events.setEventNumber(QString::number(i));
            events.setSex("F");
            events.setMinage(9);
            events.setMaxage(10);
            events.setDistance(50 * i);
            events.setStrokeKey(1);
            events.update();
        }
        Sessions sessions;
        sessions.setDB(*m_db);
        const int friday = sessions.add("Friday", 0, "N", 1);
        sessions.addEventToSession(1, friday);
        sessions.addEventToSession(2, friday);
        m_comments.setDB(*m_db);
        m_dialog = std::make_unique<EditComments>(*m_db, m_comments);
        m_dialog->show();
        lsSessions = m_dialog->findChild<QListWidget *>("lsSessions");
        lsEvents = m_dialog->findChild<QListWidget *>("lsEvents");
        txComment = m_dialog->findChild<QLineEdit *>("txComment");
        txCommentLabel = m_dialog->findChild<QLineEdit *>("txCommentLabel");
        // If any named control is missing the set-up fails, so the tests use these pointers
        // without null checks.
        ASSERT_TRUE(lsSessions && lsEvents && txComment && txCommentLabel);
        ASSERT_TRUE(m_dialog->findChild<QPushButton *>("Setit"));
    }

    // Reads the Comment text stored for one event; the tests compare it with QString() when they
    // expect nothing stored.
    QString stored(int eventKey)
    {
        return m_db->scalar("SELECT Comment FROM Comments WHERE EventKey = ?", { eventKey })
            .toString();
    }

    // Members are destroyed in reverse order, so the dialog goes before the Comments object and
    // database it was built from, and the database goes before the folder holding its file.
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    Comments m_comments;
    std::unique_ptr<EditComments> m_dialog;
    QListWidget *lsSessions = nullptr;
    QListWidget *lsEvents = nullptr;
    QLineEdit *txComment = nullptr;
    QLineEdit *txCommentLabel = nullptr;
};

TEST_F(EditCommentsTest, CommentIsStoredBeforeTheNextEventIsShown)
{
    ASSERT_EQ(lsSessions->count(), 1);
    lsSessions->setCurrentRow(0);
    ASSERT_EQ(lsEvents->count(), 2);
    EXPECT_TRUE(lsEvents->item(1)->text().startsWith("2 F\t"));

    // Moving from event 1 to event 2 is what stores the typed text: the text is read back from the
    // table while the box, now showing event 2, must be empty.
    lsEvents->setCurrentRow(0);
    txComment->setFocus();
    QTest::keyClicks(txComment, "Heats slowest first");
    lsEvents->setCurrentRow(1);
    EXPECT_EQ(stored(1), "Heats slowest first");
    EXPECT_EQ(txComment->text(), QString());

    // Going back to event 1 reloads its comment from storage, and event 2 still has none.
    lsEvents->setCurrentRow(0);
    EXPECT_EQ(txComment->text(), "Heats slowest first");
    EXPECT_EQ(stored(2), QString());
}

TEST_F(EditCommentsTest, TypingBeforeChoosingAnEventChangesNoComment)
{
    // No session or event is current yet, so neither the typed text nor Setit may write a
    // non-empty comment.
    QTest::keyClicks(txComment, "stray");
    QTest::mouseClick(m_dialog->findChild<QPushButton *>("Setit"), Qt::LeftButton);
    EXPECT_EQ(m_db->scalar("SELECT COUNT(*) FROM Comments WHERE Comment <> ''").toInt(), 0);
}

TEST_F(EditCommentsTest, LabelIsStoredWhenTheDialogCloses)
{
    txCommentLabel->setFocus();
    QTest::keyClicks(txCommentLabel, "Note");
    // Closit hides the dialog and writes the label both to the table and to the Comments object
    // the dialog was given.
    QTest::mouseClick(m_dialog->findChild<QPushButton *>("Closit"), Qt::LeftButton);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_db->scalar("SELECT Label FROM CommentLabel").toString(), "Note");
    EXPECT_EQ(m_comments.getCommentLabel(), "Note");
}

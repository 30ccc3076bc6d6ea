#include "support/TestMeetDb.h"

#include "meet/Comments.h"
#include "meet/Events.h"
#include "platform/prompts/ScriptedForms.h"

class CommentsTest : public TestMeetDb
{
protected:
    void addEvents(int n)
    {
        Events events;
        events.setDB(db());
        events.openTable();
        for (int i = 0; i < n; ++i) {
            events.AddNew();
            events.setEventNumber(QString::number(i + 1));
            events.update();
        }
    }
};

TEST_F(CommentsTest, OpeningAMeetWithoutTheTablesMakesThem)
{
    addEvents(3);
    ASSERT_FALSE(db().tableExists("Comments"));
    Comments comments;
    comments.setDB(db());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Comments WHERE Comment = ''"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CommentLabel"), 1);
    EXPECT_EQ(comments.getCommentLabel(), QString());

    // A second object changes nothing.
    Comments again;
    again.setDB(db());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Comments"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM CommentLabel"), 1);
}

TEST_F(CommentsTest, CommentsAndLabelAreKeptPerEvent)
{
    addEvents(2);
    Comments comments;
    comments.setDB(db());

    // Storing before any event was asked for touches no event.
    comments.setComment("lost");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Comments WHERE Comment <> ''"), 0);

    EXPECT_EQ(comments.getComment(2), QString());
    comments.setComment("Heats swum slowest to fastest");
    EXPECT_EQ(comments.getComment(1), QString());
    EXPECT_EQ(comments.getComment(2), "Heats swum slowest to fastest");

    // An event made after the tables gets its row on first asking, once.
    EXPECT_EQ(comments.getComment(7), QString());
    EXPECT_EQ(comments.getComment(7), QString());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Comments WHERE EventKey = 7"), 1);
    comments.setComment(QString(90, 'c'));
    EXPECT_EQ(comments.getComment(7), QString(80, 'c'));

    comments.setCommentLabel("Note");
    Comments reader;
    reader.setDB(db());
    EXPECT_EQ(reader.getCommentLabel(), "Note");
    EXPECT_EQ(reader.getComment(2), "Heats swum slowest to fastest");
}

// A meet whose CommentLabel lost its row: the label reads empty and can be set again.
TEST_F(CommentsTest, MissingLabelRowIsRepaired)
{
    Comments first;
    first.setDB(db());
    db().exec("DELETE FROM CommentLabel");
    Comments comments;
    comments.setDB(db());
    EXPECT_EQ(comments.getCommentLabel(), QString());
    comments.setCommentLabel("Remark");
    EXPECT_EQ(db().scalar("SELECT Label FROM CommentLabel").toString(), "Remark");
    EXPECT_EQ(count("SELECT COUNT(*) FROM CommentLabel"), 1);
}

// The comments editor is a form: model code opens it through the forms it was given, on the
// comments object itself, and only once that object has its meet database.
TEST_F(CommentsTest, EditorOpensThroughTheFormsOnceThereIsADatabase)
{
    addEvents(1);
    ScriptedForms forms;
    Comments *edited = nullptr;
    forms.onEditComments = [&](Comments &comments) { edited = &comments; };
    Comments comments(&forms);
    comments.editCommts();
    EXPECT_TRUE(forms.shown.isEmpty());

    comments.setDB(db());
    comments.editCommts();
    EXPECT_EQ(forms.shown, QStringList { "Edit comments" });
    EXPECT_EQ(edited, &comments);

    Comments withoutForms;
    withoutForms.setDB(db());
    EXPECT_NO_THROW(withoutForms.editCommts());
}

TEST_F(CommentsTest, UseBeforeTheDatabaseIsGivenFailsWithOneCode)
{
    Comments comments;
    try {
        comments.setCommentLabel("x");
        ADD_FAILURE() << "no error";
    } catch (const DbError &e) {
        EXPECT_EQ(e.code(), DbError::NoDatabase);
    }
}

#pragma once

#include "meet/Events.h"
#include "meet/Sessions.h"

#include <QDialog>

class Comments;
class Database;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// "Edit comments": pick a session and an event, type the event's comment, edit the label
// printed before every comment. A comment is stored when the comment box is left, and also
// before another event is shown or the dialog closes, so nothing typed is lost.
class EditComments : public QDialog
{
    Q_OBJECT
public:
    // The meet database and the comments object the dialog edits; both must outlive it.
    EditComments(Database &db, Comments &comments, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void loadSessions();
    void sessionChosen(QListWidgetItem *item);
    void eventChosen();
    void storeComment();
    void storeLabel();

    Comments &m_comments;
    Sessions m_sessions;
    Events m_events;
    bool m_haveEvent = false;
    bool m_commentEdited = false;
    bool m_labelEdited = false;

    QListWidget *lsSessions;
    QListWidget *lsEvents;
    QLineEdit *txComment;
    QPushButton *Setit;
    QLineEdit *txCommentLabel;
    QPushButton *Closit;
};

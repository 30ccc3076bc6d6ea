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
    explicit EditComments(QWidget *parent = nullptr);

    // The meet database and the comments object the dialog edits (kept by the caller).
    void setDB(Database &db, Comments &comments);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void loadSessions();
    void sessionChosen(QListWidgetItem *item);
    void eventChosen();
    void storeComment();
    void storeLabel();

    Database *m_db = nullptr;
    Comments *m_comments = nullptr;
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

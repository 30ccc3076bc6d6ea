#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>

class Prompter;
class QLineEdit;
class QRadioButton;
class QStatusBar;

// The new-meet dialog. It writes nothing but the meet's own folder it proposes: Save checks
// the dates (each a date, the end not before the start) and the location and hides the dialog
// with its entries intact; the caller then reads the getters and builds the meet database when
// getFilename() is not empty. Save without a chosen file says that no meet was created and
// keeps the dialog open as typed. A message in the status line stays
// until the entry it is about is put right. Every opening (exec) starts afresh, so a
// file chosen in an earlier opening is never handed back.
class CreateMeet : public QDialog
{
    Q_OBJECT
public:
    // The prompter is used for the save box and the beep; it must outlive the dialog.
    explicit CreateMeet(Prompter &prompter, QWidget *parent = nullptr);

    int exec() override;

    QString getFilename() const { return m_filename; }
    QString getTitle() const;
    QString getLocation() const;
    QDate getStartDate() const;
    QDate getEnddate() const;
    int getCourseKey() const; // 1 yards, 2 long-course metres, 3 short-course metres
    bool getFinals() const; // true for prelims and finals
    QString getSanction() const;

private:
    void reset();
    void pickFile();
    // When the chosen file's folder holds another meet database already, asks whether the
    // new meet may share that folder's settings; true to go on.
    bool confirmSharedFolder(const QString &chosen);
    // Takes away the folder proposed in this opening when it was made here and is empty.
    void removeMadeFolder();
    void save();
    // Shows text with a beep; it stays while stillWrong() holds, checked at every edit.
    void showMessage(const QString &text, std::function<bool()> stillWrong);
    void recheckMessage();
    bool endBeforeStart() const;

    Prompter &m_prompter;
    QString m_filename;
    QString m_madeFolder;
    QLineEdit *m_meetName;
    QLineEdit *m_location;
    QLineEdit *m_date;
    QLineEdit *m_endDate;
    QLineEdit *m_sanction;
    QLineEdit *m_fileName;
    QRadioButton *m_timedFinals;
    QRadioButton *m_prelims;
    QRadioButton *m_course[3];
    QStatusBar *m_status;
    std::function<bool()> m_messageCause;
};

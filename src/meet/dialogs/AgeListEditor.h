#pragma once

#include "foundation/AgeListFile.h"

#include <QDialog>

class Prompter;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Edit age groups": edits the events editor's age list, the file "ages.dat" in the current
// folder. Save writes the whole file and closes; Cancel closes without writing. A file that
// cannot be read or written is reported through the prompter and the list on screen is kept
// (a failed Save leaves the dialog open). A typed text the age parser does not recognise is
// not added; the prompter beeps.
class AgeListEditor : public QDialog
{
    Q_OBJECT
public:
    // The prompter must outlive the dialog.
    explicit AgeListEditor(
        Prompter &prompter, const AgeListFile &file = AgeListFile(), QWidget *parent = nullptr);

    QStringList entries() const;

private:
    void load();
    void addAge();
    void deleteAge();
    void save();

    Prompter &m_prompter;
    AgeListFile m_file;
    QLineEdit *m_txAges;
    QListWidget *m_lsAges;
    QPushButton *m_deleteAge;
};

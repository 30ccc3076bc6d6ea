#pragma once

#include <QDialog>

class ColoTimer;
class QLineEdit;
class QListWidget;

// "Change Ages": rewrites one entry of the console's age-group list.
class ChangeAges : public QDialog
{
    Q_OBJECT
public:
    // `ages` is the dialog's age-group list; its entry `entry` takes the saved text.
    ChangeAges(ColoTimer &driver, QListWidget &ages, int entry, QWidget *parent = nullptr);
    void save();

private:
    ColoTimer &m_driver;
    QListWidget &m_ages;
    int m_entry;
    QLineEdit *m_text;
};

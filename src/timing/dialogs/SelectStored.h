#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// "Select stored meet": the race files stored in a Daktronics console, in the order the console
// sent them. "Select" accepts with the selected name, or "CURRFILE" when none is selected;
// "Cancel" (also Escape) rejects.
class SelectStored : public QDialog
{
    Q_OBJECT
public:
    explicit SelectStored(const QStringList &files, QWidget *parent = nullptr);

    // The name chosen by "Select" (empty before).
    QString getSelected() const { return m_selected; }

private:
    void selectit();

    QListWidget *m_list;
    QPushButton *m_select;
    QPushButton *m_cancel;
    QString m_selected;
};

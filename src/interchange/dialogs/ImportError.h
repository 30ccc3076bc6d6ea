#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;
class clsPrinters;

// "Error importing entry": the entries of an interchange file whose event the meet lacks, one
// line each, with a button that prints them.
class ImportError : public QDialog
{
    Q_OBJECT
public:
    // The lines to list and the printer wrapper that prints them (may be null: nothing is
    // printed then; not owned, it must outlive the dialog).
    ImportError(const QStringList &messages, clsPrinters *printer, QWidget *parent = nullptr);

    void setData(const QStringList &messages, clsPrinters *printer);

private:
    void printList();

    QStringList m_messages;
    clsPrinters *m_printer = nullptr;

    QListWidget *List1;
    QPushButton *printit;
    QPushButton *Cancel;
};

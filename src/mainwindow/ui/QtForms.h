#pragma once

#include "platform/prompts/Forms.h"

#include <QPointer>
#include <QWidget>

// The program's forms: each operation shows the real dialog modally over the parent widget.
class QtForms : public Forms
{
public:
    explicit QtForms(QWidget *parent = nullptr)
        : m_parent(parent)
    { }

    // The window the forms are shown over; none centres them on the screen.
    void setParentWidget(QWidget *parent) { m_parent = parent; }

    void printerFonts(clsPrinters &printer) override;
    // Does nothing for a comments object that has no meet database yet.
    void editComments(Comments &comments) override;
    void coloradoEvents(ColoTimer &driver, Database *db) override;
    void editRecordNames(Database &db) override;
    void editRecords(Database &db) override;
    bool selectStored(const QStringList &files, QString &chosen) override;

private:
    QPointer<QWidget> m_parent;
};

#pragma once

#include <QStringList>

#include <memory>

class Database;
class Labels;
class Meet;
class team;

// Award labels of timed-final events awarded heat by heat, and the clubs' name and address
// labels, printed on the label printer. Each command makes a new object, calls setDB (which
// makes the label printer current) and then one print operation; endDoc of the label job
// makes the page printer current again. Reads only; database and printer failures reach the
// caller.
class LabelPrint
{
public:
    LabelPrint();
    ~LabelPrint();
    LabelPrint(const LabelPrint &) = delete;
    LabelPrint &operator=(const LabelPrint &) = delete;

    void setDB(Database &db);
    // One name label (code, name) per club in code order, then the job is ended.
    void printTeamNames();
    // One address label of four lines per club in code order, then the job is ended.
    void printTeamAddresses();
    // Every heat from 1 to the highest heat with a finished timed-final swim, one job; places
    // start at 1 in each heat. With no such swim nothing is printed and no job is ended.
    void printLabelsAllHeats(int eventKey);
    // The labels of one heat, fastest first (a diving event highest score first), ties sharing
    // the place of the first of them; equal results in key order. Ends the job unless
    // continuing.
    void printLabelsByHeat(int eventKey, int heat, bool continuing);

    // The label the last print operation handed to the label printer last (for tests).
    const QStringList &lastLabel() const { return m_label; }

private:
    void printTeams(bool addresses);
    QString meetLine();

    Database *m_db = nullptr;
    std::unique_ptr<Meet> m_meet;
    std::unique_ptr<Labels> m_labels;
    std::unique_ptr<team> m_team;
    QStringList m_label;
};

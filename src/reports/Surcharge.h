#pragma once

#include <QList>
#include <QString>

class Database;
class clsPrinters;
class Meet;
class SetupData;

// The surcharge statement: what the meet owes on the entries of the home club and of all
// other clubs together. Amounts are single precision, formed as the statement lists them.
namespace Surcharge {

struct Input
{
    float eventPrice = 0; // P
    float eventMultiplier = 0; // M
    float relayPrice = 0; // R
    float relayMultiplier = 0; // RM
    float swimmerFee = 0; // F
    QString homeCode; // trimmed and upper-cased
    bool payHomeEvents = false;
    bool payHomeRelays = false;
    bool countNoEvents = false;
    QString sanction;
    QString referee;
};

struct Counts
{
    int homeIndividual = 0; // HI
    int homeRelay = 0; // HR
    int otherIndividual = 0; // OI
    int otherRelay = 0; // OR
    int homeSwimmers = 0; // HS
    int otherSwimmers = 0; // OS
    int homeRows = 0; // HT: every Swimmer row of the home club
    int otherRows = 0; // OT
};

// One statement line: the label, then the texts at tabs 30, 50 and 65 ("" for none).
struct Line
{
    QString label;
    QString at30;
    QString at50;
    QString at65;
};

struct Statement
{
    QList<Line> lines;
    float total = 0;
};

// Counts the first swims of every entry (scratched ones too) and, with a home code, the
// Swimmer rows. Relays (strokes 6 and 7) are relay rows, every other stroke, diving too, an
// individual row. A swimmer counts in HS or OS when any of its first swims is individual;
// relay teams never.
Counts count(Database &db, const QString &homeCode);
Statement statement(const Input &input, const Counts &counts);

// "$####.00": a "$", the whole part without leading zeros, a point and two decimals, the
// amount's decimal value rounded half away from zero (0 gives "$.00", 12.5 "$12.50").
QString money(float amount);

// Prints the whole statement as one job.
void print(clsPrinters &printer, Meet &meet, SetupData &settings, const Input &input,
    const Statement &statement);

} // namespace Surcharge

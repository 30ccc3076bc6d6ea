/*
 * Collects the figures of a surcharge statement and prints it. The constructor builds the form and
 * fills the price, multiplier, fee and home team boxes from the meet settings, while the sanction
 * and referee start empty or blank. On "Print report", printReport reads the boxes into a
 * Surcharge::Input and writes the figures back through saveSettings. It then has Surcharge count
 * the meet for the home code, turns that count into a statement and prints it with the open meet.
 * The dialog closes only when that printing returns without throwing.
 */
#include "reports/dialogs/SurchargeReport.h"

#include "foundation/VbText.h"
#include "platform/db/Database.h"
#include "reports/Surcharge.h"
#include "reports/dialogs/ReportGuard.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Surcharge report");

// Every numeric box is read the same way: its text goes through Val and is narrowed to float, so
// the figure saved and the figure printed follow one reading rule.
float boxValue(const QLineEdit *box)
{
    return float(Val(box->text()));
}

} // namespace

SurchargeReport::SurchargeReport(
    Database &db, clsPrinters &printer, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_printer(printer)
    , m_prompter(prompter)
{
    setWindowTitle(Caption);
    setModal(true);
    // The meet table is opened once here, so the print step can hand the open Meet straight to
    // Surcharge::print.
    m_meet.setDB(db);
    m_meet.openTable();

    auto box = [this](const char *name, const QString &text) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        return edit;
    };
    auto check = [this](const char *name, const QString &caption) {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    txHomeTeam = box("txHomeTeam", m_settings.getHomeTeam());
    txSanction = box("txSanction", QString());
    ckHometeam = check("ckHometeam", QStringLiteral("Pay surcharge on home team events"));
    ckRelays = check("ckRelays", QStringLiteral("Pay surcharge on home team relays"));
    txEvprice = box("txEvprice", Str(m_settings.SplashPrice()));
    txEvtSurchg = box("txEvtSurchg", Str(m_settings.getSurcharge()));
    txRelayprice = box("txRelayprice", Str(m_settings.RelayPrice()));
    txRlySurChg = box("txRlySurChg", Str(m_settings.getRelaySurcharge()));
    // The swimmer fee is written with up to seven significant digits instead of going through Str,
    // as the other figures do.
    txSwimmerFee = box("txSwimmerFee", QString::number(double(m_settings.swimmerprice()), 'g', 7));
    txSwimrFeeSurchg = box("txSwimrFeeSurchg", QStringLiteral("1.0"));
    ckNoevents = check(
        "ckNoevents", QStringLiteral("Count swimmers with no events as entered for relays"));
    txReferee = box("txReferee", QStringLiteral(" "));
    Printit = new QPushButton(QStringLiteral("Print report"), this);
    Printit->setObjectName(QStringLiteral("Printit"));
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    // With neither button an auto-default, pressing Enter in a box presses no button.
    Printit->setAutoDefault(false);
    Cancel->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Home team initials"), txHomeTeam);
    form->addRow(QStringLiteral("Sanction number"), txSanction);
    form->addRow(ckHometeam);
    form->addRow(ckRelays);
    form->addRow(QStringLiteral("Price per event"), txEvprice);
    form->addRow(QStringLiteral("Event surcharge multiplier"), txEvtSurchg);
    form->addRow(QStringLiteral("Price per relay"), txRelayprice);
    form->addRow(QStringLiteral("Relay surcharge multiplier"), txRlySurChg);
    form->addRow(QStringLiteral("Entry fee per swimmer"), txSwimmerFee);
    form->addRow(QStringLiteral("Swimmer fee multiplier"), txSwimrFeeSurchg);
    form->addRow(ckNoevents);
    form->addRow(QStringLiteral("Referee name"), txReferee);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Printit);
    buttons->addStretch();
    buttons->addWidget(Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(Printit, &QPushButton::clicked, this, &SurchargeReport::printReport);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Stops at the first setter that fails, because && skips the rest, so earlier figures stay stored
// and later ones are not written. The message names the settings file and its last error.
bool SurchargeReport::saveSettings()
{
    // Stored in this order, each from its box read anew.
    const bool saved = m_settings.setSplashPrice(boxValue(txEvprice))
        && m_settings.setRelayPrice(boxValue(txRelayprice))
        && m_settings.setHomeTeam(txHomeTeam->text())
        && m_settings.setSwimmerprice(boxValue(txSwimmerFee))
        && m_settings.putSurcharge(boxValue(txEvtSurchg))
        && m_settings.putRelaySurcharge(boxValue(txRlySurChg));
    if (!saved) {
        m_prompter.message(QStringLiteral("The surcharge settings could not be saved in %1: %2")
                               .arg(m_settings.meetFile(), m_settings.lastError()),
            Prompter::OkOnly | Prompter::Exclamation, Caption);
    }
    return saved;
}

void SurchargeReport::printReport()
{
    Surcharge::Input in;
    in.eventPrice = boxValue(txEvprice);
    in.eventMultiplier = boxValue(txEvtSurchg);
    in.relayPrice = boxValue(txRelayprice);
    in.relayMultiplier = boxValue(txRlySurChg);
    in.swimmerFee = boxValue(txSwimmerFee);
    // Runs after the figures are read and before anything prints, so the settings are written even
    // when the print later fails; a failed write is shown there and printing still goes ahead.
    saveSettings();
    // The code is trimmed and upper-cased before use, so " ab " is counted and printed as "AB".
    in.homeCode = txHomeTeam->text().trimmed().toUpper();
    in.payHomeEvents = ckHometeam->isChecked();
    in.payHomeRelays = ckRelays->isChecked();
    in.countNoEvents = ckNoevents->isChecked();
    in.sanction = txSanction->text();
    in.referee = txReferee->text();
    // printed turns true only when counting, building the statement and printing have all
    // returned; a failure is shown by reportGuarded and the dialog stays open for another try.
    bool printed = false;
    reportGuarded(m_prompter, Caption, [&] {
        const Surcharge::Statement statement
            = Surcharge::statement(in, Surcharge::count(m_db, in.homeCode));
        Surcharge::print(m_printer, m_meet, m_settings, in, statement);
        printed = true;
    });
    if (printed)
        accept();
}

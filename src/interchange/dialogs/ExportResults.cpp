/*
 * Two modal dialogs that write SDIF result files through a shared SDIFile. ExportResults fills its
 * fields from the saved export settings and the meet record, and lists the database's teams. On
 * Export it asks for a file name, configures SDIFile, and writes the header, then a team header
 * and team results for each selected team, then the end record. It then stores the typed fields
 * back into the settings. ExporUSSVer asks only for a contact name and phone and passes them to
 * writeUSSVerification. Both show database and write failures in a message box instead of letting
 * them escape the click handler.
 */
#include "interchange/dialogs/ExportResults.h"

#include "foundation/Dates.h"
#include "foundation/Dbgr.h"
#include "foundation/LscList.h"
#include "foundation/VbText.h"
#include "interchange/SDIFile.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/Prompter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

const QString Caption = QStringLiteral("Export Results SD3 File");
const QString VerifyCaption = QStringLiteral("Export USS verification file");
const QString Filter = QStringLiteral("SDI files (*.sd3)");

// Parallel to MeetTypeCodes: the combo box index of a meet type is also the index of its
// one-character code. Both arrays hold 13 entries in the same order.
const char *const MeetTypes[] = { "Invitational", "Regional", "LSC Championship", "Zone",
    "Zone Championship", "National Championship", "Juniors", "Seniors", "Dual", "Time trials",
    "International", "Open", "League" };
const char *const MeetTypeCodes[]
    = { "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "A", "B", "C" };
// The combo box index plus 1 is the organisation number passed to setSwimOrg, and a saved number
// minus 1 selects the entry, so "USS" is 1.
const char *const Organisations[] = { "USS", "Masters", "NCAA", "NCAA Div I", "NCAA Div 2",
    "NCAA Div III", "YMCA", "FINA", "High School" };
// Course option i stands for course key i + 1: the meet's coursekey is matched that way, and
// checkedId is converted back the same way.
const char *const Courses[] = { "Yds", "lcm", "scm" };

// A club code as part of a file name: characters a file name cannot hold, and control
// characters, are dropped.
QString fileNamePart(const QString &text)
{
    QString out;
    for (const QChar c : text) {
        // Example: "A/B:C" becomes "ABC". The refused characters are those a Windows file name
        // cannot hold.
        if (c.unicode() < 32 || QStringLiteral("/\\:*?\"<>|").contains(c))
            continue;
        out += c;
    }
    // "." and ".." alone would name a folder.
    return out.trimmed() == QLatin1String(".") || out.trimmed() == QLatin1String("..") ? QString()
                                                                                       : out;
}

// The committee codes offered, blank lines left out; a list that could not be read is reported.
QStringList lscList(Prompter &prompter)
{
    const LscList::Lines file = LscList::read();
    // A read error is shown but does not stop the dialog; whatever lines came back are still
    // offered.
    if (!file.error.isEmpty())
        prompter.message(file.error, Prompter::OkOnly | Prompter::Exclamation, Caption);
    QStringList codes;
    for (const QString &line : file.lines) {
        if (!line.trimmed().isEmpty())
            codes << line.trimmed();
    }
    return codes;
}

} // namespace

ExportResults::ExportResults(
    Database &db, SDIFile &sdi, clsPrinters &printer, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_sdi(sdi)
    , m_printer(printer)
    , m_prompter(prompter)
{
    setWindowTitle(Caption);
    setModal(true);
    // The meet record supplies the name, dates, sanction and course used as defaults below.
    m_meet.setDB(db);
    m_meet.openTable();

    // Each line edit is parented to the dialog, which owns and deletes it, and takes its member's
    // name as its object name.
    auto box = [this](const char *name, const QString &text) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(QString::fromLatin1(name));
        return edit;
    };
    txContact = box("txContact", m_settings.getContact());
    txPhone = box("txPhone", m_settings.getPhone());
    txHost = box("txHost", m_settings.getHomeTeam());
    cbLSC = new QComboBox(this);
    cbLSC->setObjectName(QStringLiteral("cbLSC"));
    cbLSC->setEditable(true);
    cbLSC->addItems(lscList(m_prompter));
    // The saved committee code is set as edit text, so it shows even when the code list lacks it.
    cbLSC->setEditText(m_settings.DefLSC());
    txMeetname = box("txMeetname", m_meet.Meetname());
    // Name and dates come from the meet record and are shown read-only; saveSettings does not
    // write them back.
    txMeetname->setReadOnly(true);
    // The number last saved here, else the one typed when the meet was made.
    const QString sanction = m_settings.getSanction();
    txSanction = box("txSanction", sanction.isEmpty() ? m_meet.sanction() : sanction);
    txAdd1 = box("txAdd1", m_settings.getAdd1());
    txAdd2 = box("txAdd2", m_settings.getAdd2());
    txStartdate = box("txStartdate", Dates::shortDate(m_meet.meetDate()));
    txStartdate->setReadOnly(true);
    txEnddate = box("txEnddate", Dates::shortDate(m_meet.endDate()));
    txEnddate->setReadOnly(true);
    txTown = box("txTown", m_settings.getTown());
    txState = box("txState", m_settings.getState());
    txZip = box("txZip", m_settings.getZip());
    txCountry = box("txCountry", m_settings.getCountry());
    cbMeetType = new QComboBox(this);
    cbMeetType->setObjectName(QStringLiteral("cbMeetType"));
    for (const char *type : MeetTypes)
        cbMeetType->addItem(QString::fromLatin1(type));
    // No meet type starts selected; meetTypeCode maps index -1 to code "0".
    cbMeetType->setCurrentIndex(-1);
    txSplitdist = box("txSplitdist", QStringLiteral("50"));
    opCum = new QRadioButton(QStringLiteral("Cumulative"), this);
    opCum->setObjectName(QStringLiteral("opCum"));
    opCum->setChecked(true);
    opInterval = new QRadioButton(QStringLiteral("Interval"), this);
    opInterval->setObjectName(QStringLiteral("opInterval"));
    cbSwimOrg = new QComboBox(this);
    cbSwimOrg->setObjectName(QStringLiteral("cbSwimOrg"));
    for (const char *org : Organisations)
        cbSwimOrg->addItem(QString::fromLatin1(org));
    // A saved type of 0 gives index -1, which leaves no organisation selected, and setSwimOrg then
    // receives 0.
    cbSwimOrg->setCurrentIndex(m_settings.getSwimOrgType() - 1);
    lsTeams = new QListWidget(this);
    lsTeams->setObjectName(QStringLiteral("lsTeams"));
    // Extended selection lets several teams be picked with Shift and Ctrl; the selection is
    // exactly what doExport writes.
    lsTeams->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Exportall = new QCheckBox(QStringLiteral("Export all teams"), this);
    Exportall->setObjectName(QStringLiteral("Exportall"));
    status = new QLabel(this);
    status->setObjectName(QStringLiteral("status"));
    ckAllowNts = new QCheckBox(QStringLiteral("Allow NTs in results"), this);
    ckAllowNts->setObjectName(QStringLiteral("ckAllowNts"));

    const int meetCourse = m_meet.coursekey();
    auto courseFrame = [&](const QString &caption, const char *name, QButtonGroup *&group) {
        auto *frame = new QGroupBox(caption, this);
        auto *row = new QHBoxLayout(frame);
        group = new QButtonGroup(this);
        for (int i = 0; i < 3; ++i) {
            auto *option = new QRadioButton(QString::fromLatin1(Courses[i]), frame);
            option->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
            // Both groups start on the meet's course. A course key outside 1 to 3 leaves every
            // option unchecked.
            option->setChecked(i == meetCourse - 1);
            group->addButton(option, i);
            row->addWidget(option);
        }
        return frame;
    };
    QGroupBox *prelimFrame
        = courseFrame(QStringLiteral("Prelim course"), "prelimcourse", prelimcourse);
    QGroupBox *finalFrame = courseFrame(QStringLiteral("Final course"), "finalcourse", finalcourse);

    Export = new QPushButton(QStringLiteral("Export"), this);
    Export->setObjectName(QStringLiteral("Export"));
    Closit = new QPushButton(QStringLiteral("Close"), this);
    Closit->setObjectName(QStringLiteral("Closit"));
    // Without auto-default, pressing Enter in a field fires neither Export nor Close.
    Export->setAutoDefault(false);
    Closit->setAutoDefault(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Contact"), txContact);
    form->addRow(QStringLiteral("Phone"), txPhone);
    form->addRow(QStringLiteral("Host team"), txHost);
    form->addRow(QStringLiteral("LSC"), cbLSC);
    form->addRow(QStringLiteral("Meet name"), txMeetname);
    form->addRow(QStringLiteral("Sanction number"), txSanction);
    form->addRow(QStringLiteral("Team address"), txAdd1);
    form->addRow(QString(), txAdd2);
    form->addRow(QStringLiteral("Start date"), txStartdate);
    form->addRow(QStringLiteral("End date"), txEnddate);
    form->addRow(QStringLiteral("Town"), txTown);
    form->addRow(QStringLiteral("State/ Prov"), txState);
    form->addRow(QStringLiteral("Postal code"), txZip);
    form->addRow(QStringLiteral("Country"), txCountry);
    form->addRow(QStringLiteral("Meet type"), cbMeetType);
    form->addRow(QStringLiteral("Split distance"), txSplitdist);
    auto *splitKind = new QHBoxLayout;
    splitKind->addWidget(opCum);
    splitKind->addWidget(opInterval);
    form->addRow(QString(), splitKind);
    form->addRow(QStringLiteral("Swimming organization type"), cbSwimOrg);
    auto *right = new QVBoxLayout;
    right->addWidget(lsTeams);
    right->addWidget(Exportall);
    right->addWidget(ckAllowNts);
    right->addWidget(prelimFrame);
    right->addWidget(finalFrame);
    right->addWidget(status);
    auto *columns = new QHBoxLayout;
    columns->addLayout(form);
    columns->addLayout(right);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Export);
    buttons->addStretch();
    buttons->addWidget(Closit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // clicked is emitted for user clicks but not for setChecked, so exportAll runs only when the
    // user toggles the box.
    connect(Exportall, &QCheckBox::clicked, this, &ExportResults::exportAll);
    connect(Export, &QPushButton::clicked, this, &ExportResults::doExport);
    connect(Closit, &QPushButton::clicked, this, &QDialog::reject);

    // The team list is filled last, once lsTeams exists.
    fillTeams();
}

void ExportResults::fillTeams()
{
    lsTeams->clear();
    // Teams without a code are left out, and ties on the code keep a fixed order by key. The key
    // is stored under Qt::UserRole and read back in doExport.
    Statement &clubs = m_db.prepare(QStringLiteral(
        "SELECT TeamKey, TeamCode FROM Teams WHERE TeamCode <> '' ORDER BY TeamCode, TeamKey"));
    while (clubs.step()) {
        auto *item = new QListWidgetItem(clubs.textValue(1), lsTeams);
        item->setData(Qt::UserRole, clubs.intValue(0));
    }
    // Resets the statement after the last row, so it starts over when it is stepped again.
    clubs.reset();
}

void ExportResults::exportAll()
{
    // Every item follows the box: checking selects all teams, and unchecking clears the whole
    // selection, including teams picked by hand.
    for (int i = 0; i < lsTeams->count(); ++i)
        lsTeams->item(i)->setSelected(Exportall->isChecked());
}

QString ExportResults::meetTypeCode(int index)
{
    // Index -1 (nothing chosen) and any index past the table both give "0".
    if (index < 0 || index >= int(std::size(MeetTypeCodes)))
        return QStringLiteral("0");
    return QString::fromLatin1(MeetTypeCodes[index]);
}

QString ExportResults::proposedName(const QString &databasePath, const QStringList &clubCodes)
{
    const QFileInfo info(databasePath);
    const QDir folder = info.absoluteDir();
    // Example: database D:/meets/spring.db with the single code "ABC" proposes
    // D:/meets/ABCResult.sd3. No code, or several codes, propose D:/meets/spring.sd3. A code made
    // only of refused characters proposes Result.sd3.
    if (clubCodes.size() == 1) {
        const QString code = fileNamePart(clubCodes.first());
        return folder.filePath(code + QStringLiteral("Result.sd3"));
    }
    return folder.filePath(info.completeBaseName() + QStringLiteral(".sd3"));
}

bool ExportResults::saveSettings()
{
    // The && chain stops at the first setter that fails, so the fields after it are not saved this
    // time.
    const bool saved = m_settings.setContact(txContact->text())
        && m_settings.setAdd1(txAdd1->text()) && m_settings.setAdd2(txAdd2->text())
        && m_settings.setPhone(txPhone->text()) && m_settings.setTown(txTown->text())
        && m_settings.setState(txState->text()) && m_settings.setZip(txZip->text())
        && m_settings.setHomeTeam(txHost->text()) && m_settings.setCountry(txCountry->text())
        && m_settings.setSanction(txSanction->text());
    if (!saved)
        m_prompter.message(QStringLiteral("The export settings could not be saved in %1: %2")
                               .arg(m_settings.meetFile(), m_settings.lastError()),
            Prompter::OkOnly | Prompter::Exclamation, Caption);
    return saved;
}

void ExportResults::doExport()
{
    QStringList chosenCodes;
    // With Export all checked the code list stays empty, so the proposal uses the database name,
    // even though every team is selected and written.
    if (!Exportall->isChecked()) {
        for (int i = 0; i < lsTeams->count(); ++i) {
            if (lsTeams->item(i)->isSelected())
                chosenCodes << lsTeams->item(i)->text();
        }
    }
    const QString proposal = proposedName(m_db.path(), chosenCodes);
    const QString fileName = m_prompter.saveFileName(Caption, Filter, proposal);
    if (!fileName.isEmpty()) {
        // busy lives until the end of this block, including when a throw leaves it.
        BusyPointer busy(m_prompter);
        try {
            m_sdi.setDB(m_db, &m_printer);
            m_sdi.setAllowNTs(ckAllowNts->isChecked());
            // checkedId is -1 when no option is checked, so 0 is passed as the course; the same
            // holds for the final course.
            m_sdi.setPrelimCourse(prelimcourse->checkedId() + 1);
            m_sdi.setFinalCourse(finalcourse->checkedId() + 1);
            m_sdi.setSwimOrg(cbSwimOrg->currentIndex() + 1);
            m_sdi.setSplitDist(ValInt(txSplitdist->text()),
                opCum->isChecked() ? QStringLiteral("C") : QStringLiteral("I"));
            // SDIFile is configured before createFile. The header is written before any team
            // record, and writeEndSDI comes last.
            m_sdi.createFile(fileName);
            m_sdi.writeHeader(txContact->text(), txPhone->text(), true,
                meetTypeCode(cbMeetType->currentIndex()), txAdd1->text(), txAdd2->text(),
                txTown->text(), txState->text(), txZip->text());
            for (int i = 0; i < lsTeams->count(); ++i) {
                QListWidgetItem *item = lsTeams->item(i);
                if (!item->isSelected())
                    continue;
                // repaint draws the team code at once, since the loop does not return to the event
                // loop between teams.
                status->setText(item->text());
                status->repaint();
                const int clubKey = item->data(Qt::UserRole).toInt();
                m_sdi.writeTeamHeader(clubKey, cbLSC->currentText());
                m_sdi.writeTeamResults(clubKey);
                // Each team is deselected only after both its writes. After a throw, the teams
                // still selected are those not yet finished.
                item->setSelected(false);
            }
            if (!m_sdi.writeEndSDI(true))
                m_prompter.message(
                    QStringLiteral("The results file %1 could not be written: %2")
                        .arg(QDir::toNativeSeparators(m_sdi.fileName()), m_sdi.lastError()),
                    Prompter::OkOnly | Prompter::Exclamation, Caption);
            else
                tellSavedAs(m_prompter, QStringLiteral("Results file"), m_sdi.fileName());
        } catch (const DbError &e) {
            m_prompter.message(
                QStringLiteral("The results file was not written: %1").arg(e.message()),
                Prompter::OkOnly | Prompter::Exclamation, Caption);
        } catch (const SdiWriteError &e) {
            m_prompter.message(
                QStringLiteral("The results file was not written: %1").arg(e.message()),
                Prompter::OkOnly | Prompter::Exclamation, Caption);
        }
    }
    // Settings are saved after every Export click, even when the file dialog was cancelled or the
    // export failed.
    saveSettings();
}

// Takes no printer; the database serves only the meet record, whose name becomes the proposed file
// name.
ExporUSSVer::ExporUSSVer(Database &db, SDIFile &sdi, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_sdi(sdi)
    , m_prompter(prompter)
{
    setWindowTitle(VerifyCaption);
    setModal(true);
    m_meet.setDB(db);
    m_meet.openTable();

    txContactname = new QLineEdit(this);
    txContactname->setObjectName(QStringLiteral("txContactname"));
    txPhone = new QLineEdit(this);
    txPhone->setObjectName(QStringLiteral("txPhone"));
    writeFile = new QPushButton(QStringLiteral("Write file"), this);
    writeFile->setObjectName(QStringLiteral("writeFile"));
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    writeFile->setAutoDefault(false);
    Cancel->setAutoDefault(false);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Contact name"), txContactname);
    form->addRow(QStringLiteral("Contact phone"), txPhone);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(writeFile);
    buttons->addStretch();
    buttons->addWidget(Cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(writeFile, &QPushButton::clicked, this, &ExporUSSVer::write);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ExporUSSVer::write()
{
    const QString meetName = m_meet.Meetname();
    // Logs the meet name through Dbgr before the file dialog opens.
    Dbgr::printLn(QStringLiteral("meet name=") + meetName);
    // The meet's name is the proposal; a "/" in it would name a folder.
    QString proposal = fileNamePart(meetName);
    // When every character of the name is refused, the proposal is just ".sd3".
    const QString fileName = m_prompter.saveFileName(
        VerifyCaption, Filter, AppPaths::inCurrentFolder(proposal + QStringLiteral(".sd3")));
    // A cancelled file dialog closes this dialog as rejected.
    if (fileName.isEmpty()) {
        reject();
        return;
    }
    bool written = false;
    {
        // busy ends with this block, so the pointer is restored before accept closes the dialog.
        BusyPointer busy(m_prompter);
        try {
            // Organisation 1 is "USS", the first entry of the organisation list.
            m_sdi.setSwimOrg(1);
            written = m_sdi.writeUSSVerification(fileName, txContactname->text(), txPhone->text());
            if (!written)
                m_prompter.message(
                    QStringLiteral("The verification file %1 could not be written: %2")
                        .arg(QDir::toNativeSeparators(m_sdi.fileName()), m_sdi.lastError()),
                    Prompter::OkOnly | Prompter::Exclamation, VerifyCaption);
            else
                tellSavedAs(m_prompter, QStringLiteral("Verification file"), m_sdi.fileName());
        } catch (const DbError &e) {
            m_prompter.message(
                QStringLiteral("The verification file was not written: %1").arg(e.message()),
                Prompter::OkOnly | Prompter::Exclamation, VerifyCaption);
        }
    }
    // The dialog is accepted after any attempt, written or not; only a cancelled file dialog
    // rejects it.
    accept();
}

#include "meet/dialogs/CreateMeet.h"

#include "foundation/Dates.h"
#include "foundation/SetupData.h"
#include "platform/db/Database.h"
#include "platform/paths/AppPaths.h"
#include "platform/prompts/Prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {
QLineEdit *makeEdit(QWidget *parent, const char *name, const QString &tip)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (!tip.isEmpty())
        edit->setToolTip(tip);
    return edit;
}
} // namespace

CreateMeet::CreateMeet(Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("CreateMeet"));
    setWindowTitle(QStringLiteral("Create new meet database"));

    m_meetName = makeEdit(this, "txMeetname", QStringLiteral("Name of meet"));
    m_location = makeEdit(this, "txLocation", QStringLiteral("Location of meet"));
    m_date = makeEdit(this, "txDate", QStringLiteral("Starting date"));
    m_endDate = makeEdit(this, "txEnddate", QStringLiteral("Last date of meet"));
    m_sanction = makeEdit(this, "txSanction", {});
    m_fileName = makeEdit(this, "txfilename", {});
    m_fileName->setReadOnly(true);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Meet title"), m_meetName);
    form->addRow(QStringLiteral("Meet location"), m_location);
    form->addRow(QStringLiteral("Date of meet"), m_date);
    form->addRow(QStringLiteral("End date"), m_endDate);

    auto *typeFrame = new QGroupBox(QStringLiteral("Meet type"), this);
    m_timedFinals = new QRadioButton(QStringLiteral("Timed finals"), typeFrame);
    m_timedFinals->setObjectName(QStringLiteral("optimedFinals"));
    m_timedFinals->setToolTip(QStringLiteral("races swum once"));
    m_prelims = new QRadioButton(QStringLiteral("Prelims/finals"), typeFrame);
    m_prelims->setObjectName(QStringLiteral("opPrelims"));
    m_prelims->setToolTip(QStringLiteral("Some races swum again"));
    auto *typeLayout = new QVBoxLayout(typeFrame);
    typeLayout->addWidget(m_timedFinals);
    typeLayout->addWidget(m_prelims);

    auto *courseFrame = new QGroupBox(QStringLiteral("Course"), this);
    auto *courseLayout = new QVBoxLayout(courseFrame);
    const QString courseCaptions[3]
        = { QStringLiteral("Yds"), QStringLiteral("Lcm"), QStringLiteral("Scm") };
    for (int i = 0; i < 3; ++i) {
        m_course[i] = new QRadioButton(courseCaptions[i], courseFrame);
        m_course[i]->setObjectName(QStringLiteral("opCourse(%1)").arg(i));
        courseLayout->addWidget(m_course[i]);
    }

    auto *frames = new QHBoxLayout;
    frames->addWidget(typeFrame);
    frames->addWidget(courseFrame);

    auto *sanctionForm = new QFormLayout;
    sanctionForm->addRow(QStringLiteral("Sanction #"), m_sanction);

    auto *pickfile = new QPushButton(QStringLiteral("Select filename and directory..."), this);
    pickfile->setObjectName(QStringLiteral("pickfile"));
    pickfile->setToolTip(QStringLiteral("Select file location and name"));
    pickfile->setAutoDefault(false);
    connect(pickfile, &QPushButton::clicked, this, &CreateMeet::pickFile);

    auto *ok = new QPushButton(QStringLiteral("Save"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setToolTip(QStringLiteral("Create meet"));
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CreateMeet::save);

    // Esc reaches QDialog::reject, which is what this button does too.
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setToolTip(QStringLiteral("Exit without creating meet"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &CreateMeet::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(frames);
    layout->addLayout(sanctionForm);
    layout->addWidget(pickfile);
    layout->addWidget(m_fileName);
    layout->addLayout(buttons);
    layout->addWidget(m_status);
    // Wide enough for a meet title and the full path of the chosen file.
    setMinimumWidth(520);

    for (QLineEdit *edit : { m_meetName, m_location, m_date, m_endDate })
        connect(edit, &QLineEdit::textChanged, this, &CreateMeet::recheckMessage);

    reset();
}

int CreateMeet::exec()
{
    reset();
    const int result = QDialog::exec();
    if (result != QDialog::Accepted)
        m_filename.clear();
    // The folder made for the meet stays only when the new database goes into it.
    if (m_filename.isEmpty()
        || QFileInfo(m_filename).absolutePath() != QFileInfo(m_madeFolder).absoluteFilePath())
        removeMadeFolder();
    m_madeFolder.clear();
    return result;
}

void CreateMeet::reset()
{
    const QString today = QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy"));
    m_meetName->clear();
    m_location->clear();
    m_sanction->clear();
    m_date->setText(today);
    m_endDate->setText(today);
    m_timedFinals->setChecked(true);
    m_course[0]->setChecked(true);
    m_filename.clear();
    m_fileName->clear();
    m_messageCause = nullptr;
    m_status->clearMessage();
}

QString CreateMeet::getTitle() const
{
    return m_meetName->text();
}

QString CreateMeet::getLocation() const
{
    return m_location->text();
}

QDate CreateMeet::getStartDate() const
{
    return Dates::parseDate(m_date->text());
}

QDate CreateMeet::getEnddate() const
{
    return Dates::parseDate(m_endDate->text());
}

int CreateMeet::getCourseKey() const
{
    for (int i = 0; i < 3; ++i) {
        if (m_course[i]->isChecked())
            return i + 1;
    }
    return 1;
}

bool CreateMeet::getFinals() const
{
    return m_prelims->isChecked();
}

QString CreateMeet::getSanction() const
{
    return m_sanction->text().trimmed();
}

namespace {

// The meet title as one file-name component (AppPaths::fileNameOf), "Meet" when nothing of
// it is left.
//
// How long is too long is set by the longest name the program writes for the meet: the
// hidden copy a build makes first, "<meets>/<name>/.<name>.<8 hex digits>.building", and
// its "-journal". That name must fit the folder's file system (27 bytes more than the name),
// and its full path the database engine's limit, which keeps room for the "-journal" too (the
// meets folder, the name twice and 29 bytes more).
QString meetFileBase(const QString &title, const QString &meetsFolder)
{
    const qsizetype folderBytes = QFile::encodeName(QDir::cleanPath(meetsFolder)).size();
    const qsizetype room = std::min<qsizetype>(AppPaths::maxFileNameBytes(meetsFolder) - 27,
        (Database::longestPath() - folderBytes - 29 - 2) / 2);
    const QString base = AppPaths::fileNameOf(title, room);
    return base.isEmpty() ? QStringLiteral("Meet") : base;
}

// The meet databases other than fileName that the folder holds already.
QStringList otherMeetDatabases(const QString &folder, const QString &fileName)
{
    QStringList others
        = QDir(folder).entryList({ QStringLiteral("*.sqlite") }, QDir::Files, QDir::Name);
    others.removeAll(fileName);
    return others;
}

} // namespace

void CreateMeet::pickFile()
{
    if (m_meetName->text().isEmpty()) {
        showMessage(QStringLiteral("Must enter meet name first"),
            [this] { return m_meetName->text().isEmpty(); });
        return;
    }
    // A meet's settings file lives in the meet's folder, so each new meet is proposed a
    // folder of its own in the meets folder. It is made now so the save box can open in it,
    // and taken away again when it is left empty.
    const QDir meets(SetupData().getMeetsPath());
    const QString base = meetFileBase(m_meetName->text(), meets.absolutePath());
    const QString proposedFolder = meets.filePath(base);
    const bool madeFolder = !QFileInfo::exists(proposedFolder) && meets.mkpath(base);
    const QString chosen = m_prompter.saveFileName(QStringLiteral("Create new meet database"),
        QStringLiteral("Meet database (*.sqlite)"),
        QDir(proposedFolder).filePath(base + QStringLiteral(".sqlite")));
    m_filename.clear();
    m_fileName->clear();
    if (!chosen.isEmpty() && confirmSharedFolder(chosen)) {
        m_filename = chosen;
        m_fileName->setText(chosen);
    }
    if (madeFolder) {
        removeMadeFolder();
        m_madeFolder = proposedFolder;
    }
    if (m_filename.isEmpty())
        removeMadeFolder();
}

void CreateMeet::removeMadeFolder()
{
    if (!m_madeFolder.isEmpty() && QDir(m_madeFolder).isEmpty())
        QDir().rmdir(m_madeFolder);
    m_madeFolder.clear();
}

bool CreateMeet::confirmSharedFolder(const QString &chosen)
{
    const QFileInfo file(chosen);
    const QStringList others = otherMeetDatabases(file.absolutePath(), file.fileName());
    if (others.isEmpty())
        return true;
    const QString question
        = QStringLiteral("The folder %1 already holds the meet database %2.\nMeets in one folder "
                         "share that folder's settings (set-up, lanes and prices), so the new "
                         "meet will share them with it.\nGo on with this folder?")
              .arg(
                  QDir::toNativeSeparators(file.absolutePath()), others.join(QStringLiteral(", ")));
    return m_prompter.message(question,
               Prompter::YesNo | Prompter::Question | Prompter::DefaultButton2, windowTitle())
        == Prompter::Yes;
}

void CreateMeet::save()
{
    // Each check stands on its own; the status bar keeps the message of the last one failed.
    bool ok = true;
    if (!Dates::parseDate(m_date->text()).isValid()) {
        showMessage(QStringLiteral("Illegal start date"),
            [this] { return !Dates::parseDate(m_date->text()).isValid(); });
        ok = false;
    }
    if (!Dates::parseDate(m_endDate->text()).isValid()) {
        showMessage(QStringLiteral("Illegal end date"),
            [this] { return !Dates::parseDate(m_endDate->text()).isValid(); });
        ok = false;
    } else if (endBeforeStart()) {
        // Stays until both dates read and the end is on or after the start.
        showMessage(QStringLiteral("The end date is before the start date"), [this] {
            return !Dates::parseDate(m_date->text()).isValid()
                || !Dates::parseDate(m_endDate->text()).isValid() || endBeforeStart();
        });
        ok = false;
    }
    if (m_location->text().trimmed().isEmpty()) {
        showMessage(QStringLiteral("No location: the meet location is missing"),
            [this] { return m_location->text().trimmed().isEmpty(); });
        ok = false;
    }
    if (!ok)
        return;
    if (m_filename.isEmpty()) {
        // The caller builds no meet without a file; a user must not believe one exists.
        // The dialog stays open with everything typed, so a file can still be chosen.
        m_prompter.message(
            QStringLiteral("No file was chosen for the meet database, so no meet was created."),
            Prompter::OkOnly | Prompter::Exclamation, windowTitle());
        return;
    }
    accept();
}

bool CreateMeet::endBeforeStart() const
{
    const QDate start = Dates::parseDate(m_date->text());
    const QDate end = Dates::parseDate(m_endDate->text());
    return start.isValid() && end.isValid() && end < start;
}

void CreateMeet::showMessage(const QString &text, std::function<bool()> stillWrong)
{
    m_prompter.beep();
    m_status->showMessage(text);
    m_messageCause = std::move(stillWrong);
}

void CreateMeet::recheckMessage()
{
    if (m_messageCause && !m_messageCause()) {
        m_messageCause = nullptr;
        m_status->clearMessage();
    }
}

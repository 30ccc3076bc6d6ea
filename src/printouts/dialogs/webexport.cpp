/*
 * Runs a dialog that gathers the options for exporting the meet's web pages and starts the export.
 * The constructor builds the widgets, then fills the folders, colours and logo path from the meet
 * settings. Colour choices go through a replaceable chooser and are kept as red-low colour
 * numbers. run() takes a snapshot of the widgets as WebExport::Options and hands it to m_export
 * with a callback that writes progress text into the dialog. Only a run that reports success
 * closes the dialog.
 */
#include "printouts/dialogs/webexport.h"

#include "foundation/SetupData.h"
#include "platform/prompts/Prompter.h"
#include "printouts/dialogs/Guarded.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString Caption = QStringLiteral("Export to Webpage");

// Windows colour numbers hold red in the lowest byte.
QColor toColour(qint64 number)
{
    // Example: 255 gives red 255, green 0, blue 0; 16777215 gives white. Bits above the lowest 24
    // are ignored.
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

qint64 toNumber(const QColor &colour)
{
    // The inverse of toColour; alpha is dropped, so white comes back as 16777215.
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

QPushButton *button(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // With auto-default off, Enter does not press whichever button has focus.
    b->setAutoDefault(false);
    return b;
}

QLabel *swatch(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // The swatch shows only its background colour, which showColours() sets through a style sheet;
    // auto-fill lets that background paint.
    l->setFixedSize(40, 20);
    l->setAutoFillBackground(true);
    return l;
}

} // namespace

webexport::webexport(Database &db, Prompter &prompter, QWidget *parent)
    : QDialog(parent)
    , m_db(db)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("webexport"));
    setWindowTitle(Caption);
    QFont bold(QStringLiteral("MS Sans Serif"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    setFont(bold);
    m_export.setDB(db);
    // QColorDialog returns an invalid colour when cancelled, which becomes nullopt so the callers
    // keep their colour.
    m_chooseColour = [this](const QColor &current) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, this);
        if (!c.isValid())
            return std::nullopt;
        return c;
    };

    auto *label1 = new QLabel(QStringLiteral("Name of web page directory"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setStyleSheet(QStringLiteral("color: #0000FF;"));
    m_txmeetdir = new QLineEdit(this);
    m_txmeetdir->setObjectName(QStringLiteral("txmeetdir"));
    auto *browse = button("Browse", QStringLiteral("Browse..."), this);
    auto *label2 = new QLabel(QStringLiteral("Name of meet web page subdirectory"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setStyleSheet(QStringLiteral("color: #0000FF;"));
    label2->setAlignment(Qt::AlignCenter);
    m_txwebdir = new QLineEdit(this);
    m_txwebdir->setObjectName(QStringLiteral("txwebdir"));
    m_creating = new QLabel(this);
    m_creating->setObjectName(QStringLiteral("creating"));
    m_creating->setStyleSheet(QStringLiteral("color: #FF0000; font-weight: bold;"));
    m_creating->setWordWrap(true);
    auto *psych = button("Psych", QStringLiteral("Make psych sheet"), this);
    auto *results = button("ResultSheet", QStringLiteral("Make result sheets"), this);
    m_logoImage = new QLabel(this);
    m_logoImage->setObjectName(QStringLiteral("logoImage"));
    m_logoImage->setFrameShape(QFrame::Box);
    m_logoImage->setScaledContents(true);
    m_logoImage->setFixedSize(200, 100);
    auto *btLogo = button("btLogo", QStringLiteral("Pick logo image"), this);
    auto *colored = button("Colored", QStringLiteral("Background color"), this);
    m_pColor = swatch("pColor", this);
    auto *foregnd = button("Foregnd", QStringLiteral("Headline color"), this);
    m_hColor = swatch("Hcolor", this);
    m_eventOrder = new QRadioButton(QStringLiteral("Event number order"), this);
    m_eventOrder->setObjectName(QStringLiteral("eventOrder"));
    m_rulebookOrder = new QRadioButton(QStringLiteral("Rulebook order"), this);
    m_rulebookOrder->setObjectName(QStringLiteral("rulebookOrder"));
    // Both order buttons share the dialog as parent, so they are exclusive; rulebook order is the
    // default.
    m_rulebookOrder->setChecked(true);
    auto check = [this](const char *name, const QString &caption) {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    m_useLSC = check("useLSC", QStringLiteral("Include LSC"));
    m_longnames = check("Longnames", QStringLiteral("Use long team names"));
    m_includeSplits = check("includeSplits", QStringLiteral("Include splits"));
    m_byAgeGroup = check("byAgeGroup", QStringLiteral("Separate age groups"));
    auto *cancel = button("Cancel", QStringLiteral("Close"), this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(label1, 0, 0, 1, 2);
    grid->addWidget(m_txmeetdir, 1, 0, 1, 2);
    grid->addWidget(browse, 1, 2);
    grid->addWidget(label2, 2, 0, 1, 2);
    grid->addWidget(m_txwebdir, 3, 0, 1, 2);
    grid->addWidget(m_creating, 4, 0, 1, 3);
    grid->addWidget(m_logoImage, 5, 0, 3, 1);
    grid->addWidget(btLogo, 8, 0);
    grid->addWidget(colored, 5, 1);
    grid->addWidget(m_pColor, 5, 2);
    grid->addWidget(foregnd, 6, 1);
    grid->addWidget(m_hColor, 6, 2);
    grid->addWidget(m_eventOrder, 7, 1);
    grid->addWidget(m_rulebookOrder, 8, 1);
    grid->addWidget(m_useLSC, 9, 0);
    grid->addWidget(m_longnames, 9, 1);
    grid->addWidget(m_includeSplits, 10, 0);
    grid->addWidget(m_byAgeGroup, 10, 1);
    grid->addWidget(psych, 11, 0);
    grid->addWidget(results, 11, 1);
    grid->addWidget(cancel, 11, 2);
    // The selector matches the object name set above, so only the dialog's own background turns
    // grey, not its children.
    setStyleSheet(QStringLiteral("QDialog#webexport { background-color: #C0C0C0; }"));

    // Loading: the subfolder, the meet's folder, the colours and the logo of the settings.
    const SetupData setup;
    m_txwebdir->setText(setup.getWebDir());
    m_txmeetdir->setText(setup.getDataRootPath());
    m_back = setup.getBackColor();
    m_fore = setup.getForeColor();
    m_logoPath = setup.getWebImage();
    // The swatches and logo are drawn only after the loaded values are in place.
    showColours();
    showLogo();

    connect(browse, &QPushButton::clicked, this, &webexport::browse);
    connect(btLogo, &QPushButton::clicked, this, &webexport::pickLogo);
    connect(colored, &QPushButton::clicked, this, &webexport::chooseBackground);
    connect(foregnd, &QPushButton::clicked, this, &webexport::chooseHeadline);
    connect(psych, &QPushButton::clicked, this, &webexport::makePsych);
    connect(results, &QPushButton::clicked, this, &webexport::makeResults);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

webexport::~webexport() = default;

void webexport::showColours()
{
    // HexCol renders the colour number for the style sheet.
    m_pColor->setStyleSheet(QStringLiteral("background-color: #%1;").arg(HexCol(m_back)));
    m_hColor->setStyleSheet(QStringLiteral("background-color: #%1;").arg(HexCol(m_fore)));
}

void webexport::showLogo()
{
    QPixmap picture;
    // An empty or missing path leaves the pixmap null, which clears the picture shown.
    if (!m_logoPath.isEmpty() && QFileInfo(m_logoPath).isFile())
        picture.load(m_logoPath);
    m_logoImage->setPixmap(picture);
}

void webexport::browse()
{
    // The user picks any file inside the wanted folder; that file's folder, ending in '/', goes
    // into the box.
    const QString file = m_prompter.openFileName(
        QStringLiteral("Web page directory"), QStringLiteral("All files (*)"));
    if (file.isEmpty())
        return;
    // The folder keeps its letter case: on this system "Web" and "web" are two folders.
    m_txmeetdir->setText(QFileInfo(file).absolutePath() + QLatin1Char('/'));
}

void webexport::pickLogo()
{
    // A cancelled dialog returns an empty path, which empties m_logoPath, and showLogo() then
    // shows no picture.
    m_logoPath = m_prompter.openFileName(
        QStringLiteral("Pick logo image"), QStringLiteral("Pictures (*.gif *.jpg)"));
    showLogo();
}

void webexport::chooseBackground()
{
    // A cancelled colour dialog keeps the colour.
    if (const auto c = m_chooseColour(toColour(m_back)))
        m_back = toNumber(*c);
    showColours();
}

void webexport::chooseHeadline()
{
    // A cancelled colour dialog keeps the colour.
    if (const auto c = m_chooseColour(toColour(m_fore)))
        m_fore = toNumber(*c);
    showColours();
}

// Reads the widgets when called, so each run uses the choices as they are at that moment; event
// order is the case where rulebook order is unticked.
WebExport::Options webexport::options() const
{
    WebExport::Options o;
    o.meetDir = m_txmeetdir->text();
    o.subDir = m_txwebdir->text();
    o.backColour = m_back;
    o.foreColour = m_fore;
    o.logoPath = m_logoPath;
    o.useLSC = m_useLSC->isChecked();
    o.longNames = m_longnames->isChecked();
    o.includeSplits = m_includeSplits->isChecked();
    o.byAgeGroup = m_byAgeGroup->isChecked();
    o.rulebookOrder = m_rulebookOrder->isChecked();
    return o;
}

// done stays false when the guarded block stops on a failure, which leaves the dialog open.
void webexport::run(bool entries)
{
    bool done = false;
    guardedPrintout(m_prompter, Caption, [&] {
        m_export.setOptions(options());
        auto progress = [this](const QString &text) {
            m_creating->setText(text);
            // repaint() draws the text at once, so each progress step shows while the export is
            // still running.
            m_creating->repaint();
        };
        done = entries ? m_export.makeEntryPages(m_prompter, progress)
                       : m_export.makeResultPages(m_prompter, progress);
    });
    if (done)
        accept();
}

void webexport::makePsych()
{
    // True selects the entry pages.
    run(true);
}

void webexport::makeResults()
{
    // False selects the result pages.
    run(false);
}

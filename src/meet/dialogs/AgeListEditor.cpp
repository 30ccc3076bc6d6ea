/*
 * A dialog that edits a list of age-group texts held in a QListWidget. The constructor builds the
 * widgets and calls load, which fills the list from the file or, when the file is missing, from
 * four default groups. addAge and deleteAge change only the list on screen. save turns every list
 * text back into a group and writes them all in list order. entries hands out the texts as they
 * are shown.
 */
#include "meet/dialogs/AgeListEditor.h"

#include "platform/prompts/Prompter.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

AgeListEditor::AgeListEditor(Prompter &prompter, const AgeListFile &file, QWidget *parent)
    : QDialog(parent)
    , m_prompter(prompter)
    , m_file(file)
{
    setObjectName(QStringLiteral("EditAges"));
    setWindowTitle(QStringLiteral("Edit age groups"));

    m_txAges = new QLineEdit(this);
    m_txAges->setObjectName(QStringLiteral("txAges"));
    m_lsAges = new QListWidget(this);
    m_lsAges->setObjectName(QStringLiteral("lsAges"));
    auto *addAge = new QPushButton(QStringLiteral("Add age"), this);
    addAge->setObjectName(QStringLiteral("AddAge"));
    // No button is auto-default, so pressing Enter in the age box presses none of them.
    addAge->setAutoDefault(false);
    m_deleteAge = new QPushButton(QStringLiteral("Delete"), this);
    m_deleteAge->setObjectName(QStringLiteral("deleteAge"));
    // It stays disabled until an item is clicked and is never disabled again, so deleteAge checks
    // the selection itself.
    m_deleteAge->setEnabled(false);
    m_deleteAge->setAutoDefault(false);
    auto *saveButton = new QPushButton(QStringLiteral("Save"), this);
    saveButton->setObjectName(QStringLiteral("Save"));
    saveButton->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    cancel->setAutoDefault(false);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_txAges, 0, 0);
    grid->addWidget(addAge, 0, 1);
    grid->addWidget(m_lsAges, 1, 0, 4, 1);
    grid->addWidget(m_deleteAge, 1, 1);
    grid->addWidget(saveButton, 2, 1);
    grid->addWidget(cancel, 3, 1);

    connect(addAge, &QPushButton::clicked, this, &AgeListEditor::addAge);
    connect(m_deleteAge, &QPushButton::clicked, this, &AgeListEditor::deleteAge);
    connect(saveButton, &QPushButton::clicked, this, &AgeListEditor::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lsAges, &QListWidget::itemClicked, this, [this] { m_deleteAge->setEnabled(true); });

    load();
}

QStringList AgeListEditor::entries() const
{
    QStringList texts;
    for (int i = 0; i < m_lsAges->count(); ++i)
        texts << m_lsAges->item(i)->text();
    return texts;
}

void AgeListEditor::load()
{
    QList<AgeGroup> groups;
    QString error;
    switch (m_file.read(&groups, &error)) {
    case AgeListFile::Status::Missing:
        m_lsAges->addItems({ QStringLiteral("10/U"), QStringLiteral("11-12"),
            QStringLiteral("13-14"), QStringLiteral("Senior") });
        return;
    // The list is left empty, and the message is the error text the read returned.
    case AgeListFile::Status::Failed:
        m_prompter.message(error);
        return;
    case AgeListFile::Status::Read:
        for (const AgeGroup &group : std::as_const(groups))
            m_lsAges->addItem(group.AgeString());
        return;
    }
}

void AgeListEditor::addAge()
{
    AgeGroup group;
    if (!group.setAgeString(m_txAges->text())) {
        m_prompter.beep();
        return;
    }
    // A current item need not be selected, so only a selected one counts; the new group goes in
    // before it, and otherwise at the end.
    const int selected = m_lsAges->currentItem() && m_lsAges->currentItem()->isSelected()
        ? m_lsAges->currentRow()
        : -1;
    if (selected >= 0)
        m_lsAges->insertItem(selected, group.AgeString());
    else
        m_lsAges->addItem(group.AgeString());
    m_txAges->clear();
}

void AgeListEditor::deleteAge()
{
    QListWidgetItem *item = m_lsAges->currentItem();
    // takeItem only detaches the item from the list, so it is deleted here.
    if (item && item->isSelected())
        delete m_lsAges->takeItem(m_lsAges->row(item));
}

void AgeListEditor::save()
{
    QList<AgeGroup> groups;
    for (int i = 0; i < m_lsAges->count(); ++i) {
        AgeGroup group;
        // Each text is parsed back into a group, and the file keeps the list's order.
        group.setAgeString(m_lsAges->item(i)->text());
        groups << group;
    }
    QString error;
    if (!m_file.write(groups, &error)) {
        m_prompter.message(QStringLiteral("The age group list could not be saved to %1: %2")
                               .arg(m_file.path(), error));
        return;
    }
    accept();
}

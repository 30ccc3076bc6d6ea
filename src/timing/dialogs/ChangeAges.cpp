/*
 * Edits one age-group row in a modal dialog. The line edit starts from the row's text; Save writes
 * the text into the caller's list widget and sends it to the console as an "It" command for list 1
 * at the row's position, then accepts.
 */
#include "timing/dialogs/ChangeAges.h"

#include "foundation/VbText.h"
#include "platform/prompts/Prompter.h"
#include "platform/text/CodePage.h"
#include "timing/ColoTimer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int EntryLength = 15; // the console's text field
}

ChangeAges::ChangeAges(ColoTimer &driver, QListWidget &ages, int entry, QWidget *parent)
    : QDialog(parent)
    , m_driver(driver)
    , m_ages(ages)
    , m_entry(entry)
{
    setObjectName(QStringLiteral("ChangeAges"));
    setWindowTitle(QStringLiteral("Change Ages"));
    auto *note = new QLabel(
        QStringLiteral(
            "You can edit or add an age group here. But if you change the ages, they may change "
            "for a previously stored race as well as new races."),
        this);
    note->setWordWrap(true);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("AgeText"));
    // 15 characters, the console's entry length; save cuts to it again.
    m_text->setMaxLength(EntryLength);
    if (QListWidgetItem *item = m_ages.item(entry))
        m_text->setText(item->text());
    auto *saveButton = new QPushButton(QStringLiteral("Save"), this);
    saveButton->setObjectName(QStringLiteral("Saveit"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    connect(saveButton, &QPushButton::clicked, this, &ChangeAges::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ChangeAges::save()
{
    const QString text = m_text->text().left(EntryLength);
    // A row that does not exist leaves the list unchanged, but the command is still sent.
    if (QListWidgetItem *item = m_ages.item(m_entry))
        item->setText(text);
    // The text is encoded as Windows-1252, NUL-padded, then cut, so exactly 15 bytes follow the
    // list and entry bytes.
    m_driver.sendColComd(QByteArray("It") + char(1) + char(m_entry)
        + (CodePage::toWindows1252(text) + QByteArray(EntryLength, '\0')).left(EntryLength));
    int length = 0;
    const QByteArray reply = m_driver.getColComd(length);
    // Errors are only reported; the dialog accepts in every case.
    if (reply.isEmpty())
        m_driver.prompter().message(QStringLiteral("Error programming:"));
    else if (reply[0] != 6)
        m_driver.prompter().message(
            QStringLiteral("Error programming:") + Str(int(quint8(reply[0]))));
    accept();
}

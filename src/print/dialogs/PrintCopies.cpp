/*
 * A modal dialog asks for the number of copies and two report options, filling its fields from the
 * stored settings through load when it is built. The arrow buttons and "Print " each read the text
 * box back, clamp the number into 0 to MaxCopies and write the clamped value into the box, so the
 * box and m_copies agree after either one. printIt stores the answers and accepts. reject hides
 * the dialog and then reruns load, so a caller that reads the answers after a cancel gets the
 * stored values and m_cancelled set.
 */
#include "print/dialogs/PrintCopies.h"

#include "foundation/VbText.h"
#include "platform/widgets/ui/FitToContent.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Copies of one printout: the down arrow stops at 0 (print nothing), and no more than a box of
// paper's worth is taken, whatever is typed or was stored.
constexpr int MaxCopies = 99;

// Clamps into [0, MaxCopies]: -1 becomes 0 and 150 becomes 99, so neither the arrows, the typed
// text nor a stored value can leave the range.
int bounded(int copies)
{
    return std::clamp(copies, 0, MaxCopies);
}

} // namespace

PrintCopies::PrintCopies(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Number of copies to print"));
    setModal(true);

    m_txCopies = new QLineEdit(this);
    m_txCopies->setObjectName(QStringLiteral("txCopies"));
    // This is only a placeholder; load, at the end of the constructor, overwrites it with the
    // stored count.
    m_txCopies->setText(QStringLiteral("1"));
    m_txCopies->setMaximumWidth(60);

    // The arrows beside the box: one small widget holding an up and a down button.
    auto *upDown = new QWidget(this);
    upDown->setObjectName(QStringLiteral("UpDown1"));
    auto *arrows = new QVBoxLayout(upDown);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    auto *up = new QToolButton(upDown);
    up->setObjectName(QStringLiteral("up"));
    up->setArrowType(Qt::UpArrow);
    // Holding an arrow fires clicked again and again, and each step starts from the text shown at
    // that moment, so typed edits are picked up mid-run.
    up->setAutoRepeat(true);
    auto *down = new QToolButton(upDown);
    down->setObjectName(QStringLiteral("down"));
    down->setArrowType(Qt::DownArrow);
    down->setAutoRepeat(true);
    arrows->addWidget(up);
    arrows->addWidget(down);
    connect(up, &QToolButton::clicked, this, &PrintCopies::upArrow);
    connect(down, &QToolButton::clicked, this, &PrintCopies::downArrow);

    m_ckSplits = new QCheckBox(QStringLiteral("Include split times"), this);
    m_ckSplits->setObjectName(QStringLiteral("ckSplits"));
    m_ckByAgegrp = new QCheckBox(QStringLiteral("By age group"), this);
    m_ckByAgegrp->setObjectName(QStringLiteral("ckByAgegrp"));

    auto *print = new QPushButton(QStringLiteral("Print "), this);
    print->setObjectName(QStringLiteral("Pritit"));
    print->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("No printing"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    connect(print, &QPushButton::clicked, this, &PrintCopies::printIt);
    // This goes to the overridden reject, so "No printing" also reloads the answers from the
    // settings.
    connect(cancel, &QPushButton::clicked, this, &PrintCopies::reject);

    auto *copiesRow = new QHBoxLayout;
    copiesRow->addWidget(new QLabel(QStringLiteral("Copies"), this));
    copiesRow->addWidget(m_txCopies);
    copiesRow->addWidget(upDown);
    copiesRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(copiesRow);
    layout->addWidget(m_ckByAgegrp);
    layout->addWidget(m_ckSplits);
    layout->addLayout(buttons);
    fitTitleWidth(this);

    // This must run after every widget exists, because load writes into the text box and both
    // check boxes.
    load();
}

void PrintCopies::load()
{
    // Until printIt clears this flag, the dialog reads as cancelled, including after a fresh load.
    m_cancelled = true;
    m_splits = false;
    // A stored count outside the range is clamped before it is shown, so a stored 150 appears as
    // 99.
    m_copies = bounded(m_settings.getCopies());
    m_txCopies->setText(Str(m_copies));
    m_ckByAgegrp->setChecked(m_settings.getByAgeGroup());
    m_ckSplits->setChecked(m_settings.getSplits());
}

bool PrintCopies::byAgeGroup() const
{
    return m_ckByAgegrp->isChecked();
}

void PrintCopies::upArrow()
{
    // The text is read as a number and stepped before clamping: "98" becomes 99, "99" steps to 100
    // and clamps to 99, and "150" steps to 151 and is shown as 99.
    m_copies = bounded(roundHalfEven(Val(m_txCopies->text()) + 1));
    m_txCopies->setText(Str(m_copies));
}

void PrintCopies::downArrow()
{
    // At "0" the step gives -1, which clamps back to 0, so the down arrow stops there.
    m_copies = bounded(roundHalfEven(Val(m_txCopies->text()) - 1));
    m_txCopies->setText(Str(m_copies));
}

void PrintCopies::printIt()
{
    m_cancelled = false;
    // The typed text is clamped again here, because it may have been edited after the last arrow
    // press.
    m_copies = bounded(ValInt(m_txCopies->text()));
    m_txCopies->setText(Str(m_copies));
    m_settings.setByAgeGroup(m_ckByAgegrp->isChecked());
    m_settings.setCopies(m_copies);
    // m_splits changes only here and in load, while byAgeGroup reads the check box live, so the
    // two answers can differ between Print and a later query.
    m_splits = m_ckSplits->isChecked();
    m_settings.setSplits(m_splits);
    accept();
}

void PrintCopies::reject()
{
    // The base reject hides the dialog first; the reload afterwards changes only the answers and
    // the widgets.
    QDialog::reject();
    // Whoever asks for the answers now gets those of a dialog loaded afresh.
    load();
}

#include "interchange/dialogs/ImportError.h"

#include "platform/printer/Printers.h"
#include "print/clsPrinters.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

ImportError::ImportError(const QStringList &messages, clsPrinters *printer, QWidget *parent)
    : QDialog(parent)
    , List1(new QListWidget(this))
    , printit(new QPushButton(QStringLiteral("Print"), this))
    , Cancel(new QPushButton(QStringLiteral("Close"), this))
{
    setWindowTitle(QStringLiteral("Error importing entry"));
    setModal(true);
    List1->setObjectName(QStringLiteral("List1"));
    // The messages are laid out in columns of characters.
    List1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // A line wider than the window (a file's whole summary) is wrapped, never cut.
    List1->setWordWrap(true);
    List1->setResizeMode(QListView::Adjust);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    printit->setObjectName(QStringLiteral("printit"));
    Cancel->setObjectName(QStringLiteral("Cancel"));
    printit->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(List1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printit);
    buttons->addWidget(Cancel);
    layout->addLayout(buttons);
    resize(560, 320);

    connect(printit, &QPushButton::clicked, this, &ImportError::printList);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    setData(messages, printer);
}

void ImportError::setData(const QStringList &messages, clsPrinters *printer)
{
    m_messages = messages;
    m_printer = printer;
    List1->clear();
    List1->addItems(messages);
    // Wide enough for its longest line, up to a width a line of text is still read at (a
    // longer one, as a file's whole summary, is wrapped), and as far as the screen allows.
    const QFontMetrics letters(List1->font());
    int widest = 0;
    for (const QString &message : messages)
        widest = qMax(widest, letters.horizontalAdvance(message));
    // The list's frame and the dialog's margins, and a few letters to spare.
    const int frame = 2 * List1->frameWidth() + 40 + 4 * letters.averageCharWidth();
    int wanted = qBound(560, widest + frame, 100 * letters.averageCharWidth() + frame);
    if (const QScreen *shown = screen())
        wanted = qMin(wanted, shown->availableGeometry().width() - 40);
    resize(qMax(width(), wanted), height());
}

void ImportError::printList()
{
    if (!m_printer)
        return;
    // One press, one job, out before the window closes.
    const PrintJob press({}, PrintJob::OwnFile);
    for (const QString &message : m_messages)
        m_printer->lPrintcr(message);
    m_printer->endDoc();
}

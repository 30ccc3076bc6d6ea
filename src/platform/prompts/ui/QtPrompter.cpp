/*
 * Shows Prompter's boxes and choosers as Qt dialogs modal to the parent widget, and keeps the busy
 * pointer as a stack of override cursors counted in m_busyDepth. Each prompt lays an arrow cursor
 * over any wait cursor until its dialog closes. A message style is split by bit masks into a
 * button set and an icon, and the clicked Qt button is mapped back to a Prompter answer. Both file
 * choosers use Qt's own dialog with a name-only icon provider and filters converted by qtFilter.
 */
#include "platform/prompts/ui/QtPrompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QRegularExpression>

namespace {

// While a modal box waits for the user, the busy pointer would say the program is working;
// show the ordinary pointer until the box closes.
class NormalPointer
{
public:
    // It pushes only when a wait cursor is up, so the destructor's pop undoes exactly this push
    // and leaves the busy pointer in place.
    explicit NormalPointer(bool busy)
        : m_active(busy)
    {
        if (m_active)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~NormalPointer()
    {
        if (m_active)
            QApplication::restoreOverrideCursor();
    }
    NormalPointer(const NormalPointer &) = delete;
    NormalPointer &operator=(const NormalPointer &) = delete;

private:
    bool m_active;
};

// Names and icons by the file's name alone: the stock provider reads a file whose name it
// does not know to tell its type.
class NameOnlyIconProvider : public QFileIconProvider
{
public:
    // The icon comes from the kind of entry alone: a root directory gets the drive icon, other
    // directories the folder icon, anything else the file icon.
    QIcon icon(const QFileInfo &info) const override
    {
        if (info.isDir())
            return QFileIconProvider::icon(info.isRoot() ? Drive : Folder);
        return QFileIconProvider::icon(File);
    }
    QString type(const QFileInfo &info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        // MatchExtension looks the type up by name only, so the file's content is never read.
        const QMimeType mime
            = QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        if (!mime.isDefault())
            return mime.comment();
        // With no known type, "report.xyz" gives "xyz File" and a name with no suffix gives
        // "File".
        return info.suffix().isEmpty() ? QStringLiteral("File")
                                       : info.suffix() + QStringLiteral(" File");
    }
};

struct ButtonSpec
{
    QMessageBox::StandardButton button;
    int answer;
};

QList<ButtonSpec> buttonsFor(int style)
{
    using B = QMessageBox;
    // The low three bits hold the button set: 4|32|256 (YesNo, Question, second default) masks to
    // 4, Yes and No; sets 6 and 7 fall to Ok alone.
    switch (style & 7) {
    case Prompter::OkCancel:
        return { { B::Ok, Prompter::Ok }, { B::Cancel, Prompter::Cancel } };
    case Prompter::AbortRetryIgnore:
        return { { B::Abort, Prompter::Abort }, { B::Retry, Prompter::Retry },
            { B::Ignore, Prompter::Ignore } };
    case Prompter::YesNoCancel:
        return { { B::Yes, Prompter::Yes }, { B::No, Prompter::No },
            { B::Cancel, Prompter::Cancel } };
    case Prompter::YesNo:
        return { { B::Yes, Prompter::Yes }, { B::No, Prompter::No } };
    case Prompter::RetryCancel:
        return { { B::Retry, Prompter::Retry }, { B::Cancel, Prompter::Cancel } };
    default:
        return { { B::Ok, Prompter::Ok } };
    }
}

QMessageBox::Icon iconFor(int style)
{
    // Bits 16 to 64 hold the icon: 292 masks to 32, the question icon, and 0 gives none.
    switch (style & 0x70) {
    case Prompter::Critical:
        return QMessageBox::Critical;
    case Prompter::Question:
        return QMessageBox::Question;
    case Prompter::Exclamation:
        return QMessageBox::Warning;
    case Prompter::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The first "*.ext" of a filter, for the suffix a typed file name without one gets.
QString firstSuffix(const QString &filter)
{
    // An extension needs a letter, digit or underscore, so "*.*" never matches: "Text (*.txt
    // *.csv)" gives "txt", and "All (*.*)" gives an empty suffix.
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_]+)"));
    const QRegularExpressionMatch m = pattern.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

QtPrompter::QtPrompter(QWidget *parent)
    : m_parent(parent)
{ }

QtPrompter::~QtPrompter()
{
    // Pops every wait cursor this prompter pushed, so none stays on the application's cursor
    // stack.
    while (m_busyDepth > 0)
        setBusy(false);
}

void QtPrompter::setParentWidget(QWidget *parent)
{
    m_parent = parent;
}

QWidget *QtPrompter::parentWidget() const
{
    return m_parent;
}

void QtPrompter::setStatusHandler(std::function<void(const QString &, int)> handler)
{
    m_statusHandler = std::move(handler);
}

QString QtPrompter::titleOr(const QString &title) const
{
    if (!title.isEmpty())
        return title;
    const QString name = QCoreApplication::applicationName();
    // An empty application name falls back to a fixed name, so a box never has an empty title.
    return name.isEmpty() ? QStringLiteral("Poolwick") : name;
}

int QtPrompter::message(const QString &text, int style, const QString &title)
{
    NormalPointer pointer(m_busyDepth > 0);
    QMessageBox box(iconFor(style), titleOr(title), text, QMessageBox::NoButton, m_parent);
    const QList<ButtonSpec> specs = buttonsFor(style);
    QList<QAbstractButton *> buttons;
    for (const ButtonSpec &spec : specs)
        buttons << box.addButton(spec.button);
    // DefaultButton3 wins over DefaultButton2; an index past the buttons, as 512 on a two-button
    // box, sets no default.
    int defaultIndex = 0;
    if (style & DefaultButton3)
        defaultIndex = 2;
    else if (style & DefaultButton2)
        defaultIndex = 1;
    if (defaultIndex < buttons.size())
        box.setDefaultButton(static_cast<QPushButton *>(buttons[defaultIndex]));
    // Escape answers Cancel where there is one, and Ok on a box with Ok alone; a Yes/No or
    // Abort/Retry/Ignore box must be answered.
    for (int i = 0; i < specs.size(); ++i) {
        if (specs[i].answer == Cancel || specs.size() == 1)
            box.setEscapeButton(buttons[i]);
    }
    box.exec();
    // clickedButton is null when the box closed without a button, and the loop then matches
    // nothing.
    const QAbstractButton *clicked = box.clickedButton();
    for (int i = 0; i < specs.size(); ++i) {
        if (buttons[i] == clicked)
            return specs[i].answer;
    }
    // Closed without a button (the window closed under it): the safe answer of the set.
    for (const ButtonSpec &spec : specs) {
        // Cancel or No, whichever the set has; only Ok alone and Abort/Retry/Ignore fall through,
        // giving Ok and Abort.
        if (spec.answer == Cancel || spec.answer == No)
            return spec.answer;
    }
    return specs.size() == 1 ? Ok : specs.first().answer;
}

QString QtPrompter::input(const QString &prompt, const QString &title, const QString &defaultText)
{
    NormalPointer pointer(m_busyDepth > 0);
    bool ok = false;
    const QString text = QInputDialog::getText(
        m_parent, titleOr(title), prompt, QLineEdit::Normal, defaultText, &ok);
    // Cancelling gives a null string and accepting an empty field an empty one; both are empty to
    // callers.
    return ok ? text : QString();
}

QString QtPrompter::qtFilter(const QString &filter)
{
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts pair up as caption and patterns, and a last caption with no patterns is dropped:
    // "Text|*.txt;*.csv|All (*.*)|*.*" becomes "Text (*.txt *.csv);;All (*.*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString caption = parts[i].trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A caption that already shows its patterns keeps them as they are.
        caption.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)\\s*$")));
        filters << QStringLiteral("%1 (%2)").arg(caption, patterns.trimmed());
    }
    return filters.join(QLatin1String(";;"));
}

QString QtPrompter::openFileName(
    const QString &title, const QString &filter, const QString &initialPath)
{
    NormalPointer pointer(m_busyDepth > 0);
    QFileDialog dialog(m_parent, titleOr(title), initialPath, qtFilter(filter));
    setUpFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void QtPrompter::setUpFileDialog(QFileDialog &dialog)
{
    // Static, because the dialog keeps only a pointer to the provider, which must outlive every
    // dialog.
    static NameOnlyIconProvider provider;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&provider);
}

QString QtPrompter::saveFileName(
    const QString &title, const QString &filter, const QString &initialPath)
{
    NormalPointer pointer(m_busyDepth > 0);
    QFileDialog dialog(m_parent, titleOr(title), initialPath, qtFilter(filter));
    setUpFileDialog(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The suffix for a typed name without one comes from the converted filter, so both filter
    // forms work; a filter without "*.ext" adds none.
    dialog.setDefaultSuffix(firstSuffix(qtFilter(filter)));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

void QtPrompter::setBusy(bool busy)
{
    // Each true pushes a wait cursor and each false pops one, so nested BusyPointer scopes unwind
    // in order.
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_busyDepth;
    } else if (m_busyDepth > 0) {
        // A false with nothing pushed is ignored, so an unmatched call cannot pop a cursor set
        // elsewhere.
        QApplication::restoreOverrideCursor();
        --m_busyDepth;
    }
}

void QtPrompter::beep()
{
    QApplication::beep();
}

void QtPrompter::status(const QString &text, int panel)
{
    // The handler runs before the signal; either may be absent, and with neither the text goes
    // nowhere.
    if (m_statusHandler)
        m_statusHandler(text, panel);
    emit statusChanged(text, panel);
}

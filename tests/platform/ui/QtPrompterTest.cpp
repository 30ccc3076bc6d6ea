/*
 * Drives QtPrompter's real Qt dialogs from inside the test. whenModal and whenMessageBox queue
 * timer callbacks that run inside the prompter's blocking call, find the modal box it has shown,
 * and act on it by clicking, pressing keys, accepting or rejecting. That lets the call return an
 * answer the test can check. Each helper must be queued before the call it serves, because only
 * that call's modal event loop fires the timer. The tests cover message styles, default and Escape
 * buttons, text input, the busy cursor and status forwarding, filter rewriting, the save chooser's
 * extension and overwrite question, and, through inotify, that choosers open none of the files
 * they list.
 */
#include "platform/prompts/ui/QtPrompter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Runs `act` on the modal box once it is showing (the prompter's call blocks until then).
void whenModal(std::function<void(QWidget *)> act)
{
    // A zero-delay timer fires on the next turn of whichever event loop is running, here the
    // prompter's modal one. While no modal widget is up it queues itself again, so it polls every
    // turn with no limit until a box appears.
    QTimer::singleShot(0, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            whenModal(act);
            return;
        }
        act(modal);
    });
}

void clickButton(QWidget *box, QMessageBox::StandardButton which)
{
    // ASSERT_NE in a void helper returns from this helper only, so on a box that is not a
    // QMessageBox, or lacks the button, nothing is clicked.
    auto *mb = qobject_cast<QMessageBox *>(box);
    ASSERT_NE(mb, nullptr);
    QAbstractButton *button = mb->button(which);
    ASSERT_NE(button, nullptr);
    button->click();
}

TEST(QtPrompterTest, MessageStylesGiveTheirButtonsIconAndAnswer)
{
    QtPrompter prompter;
    // Each case pairs a style (buttons ORed with an icon flag) with the button to press, the
    // answer message() must return and the icon the style must show.
    const struct
    {
        int style;
        QMessageBox::StandardButton press;
        int answer;
        QMessageBox::Icon icon;
    } cases[] = {
        { Prompter::OkOnly, QMessageBox::Ok, Prompter::Ok, QMessageBox::NoIcon },
        { Prompter::YesNo | Prompter::Question, QMessageBox::No, Prompter::No,
            QMessageBox::Question },
        { Prompter::YesNoCancel | Prompter::Exclamation, QMessageBox::Cancel, Prompter::Cancel,
            QMessageBox::Warning },
        { Prompter::AbortRetryIgnore | Prompter::Critical, QMessageBox::Ignore, Prompter::Ignore,
            QMessageBox::Critical },
        { Prompter::RetryCancel | Prompter::Information, QMessageBox::Retry, Prompter::Retry,
            QMessageBox::Information },
        { Prompter::OkCancel, QMessageBox::Ok, Prompter::Ok, QMessageBox::NoIcon },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        QString shownTitle;
        // The lambda captures c and the shown values by reference. message() does not return until
        // the lambda has clicked, so they are still alive and filled in when checked.
        whenModal([&](QWidget *box) {
            shownIcon = qobject_cast<QMessageBox *>(box)->icon();
            shownTitle = box->windowTitle();
            clickButton(box, c.press);
        });
        EXPECT_EQ(prompter.message(QStringLiteral("Question?"), c.style), c.answer);
        EXPECT_EQ(shownIcon, c.icon);
        EXPECT_FALSE(shownTitle.isEmpty());
    }
}

TEST(QtPrompterTest, DefaultButtonAndEscape)
{
    QtPrompter prompter;
    whenModal([](QWidget *box) {
        auto *mb = qobject_cast<QMessageBox *>(box);
        // DefaultButton2 makes the second button of YesNo, No, the default, so Return answers No.
        EXPECT_EQ(mb->defaultButton(), mb->button(QMessageBox::No));
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_EQ(prompter.message(QStringLiteral("Delete?"),
                  Prompter::YesNo | Prompter::DefaultButton2, QStringLiteral("Title")),
        Prompter::No);
    // Escape on an OkCancel box gives Cancel.
    whenModal([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(prompter.message(QStringLiteral("Go on?"), Prompter::OkCancel), Prompter::Cancel);
}

TEST(QtPrompterTest, InputGivesTextOrEmptyWhenCancelled)
{
    QtPrompter prompter;
    whenModal([](QWidget *box) {
        auto *dialog = qobject_cast<QInputDialog *>(box);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->textValue(), QStringLiteral("3"));
        // Replacing the given default "3" with "5" and accepting shows that input() returns the
        // edited text, not the default.
        dialog->setTextValue(QStringLiteral("5"));
        static_cast<QDialog *>(dialog)->accept();
    });
    EXPECT_EQ(
        prompter.input(QStringLiteral("Copies?"), {}, QStringLiteral("3")), QStringLiteral("5"));
    // A rejected input dialog returns a null QString.
    whenModal([](QWidget *box) { qobject_cast<QDialog *>(box)->reject(); });
    EXPECT_EQ(prompter.input(QStringLiteral("Copies?"), {}, QStringLiteral("3")), QString());
}

TEST(QtPrompterTest, BusyPointerStacksAndStatusReachesListeners)
{
    QtPrompter prompter;
    {
        BusyPointer outer(prompter);
        {
            BusyPointer inner(prompter);
            // Nested busy pointers both show the wait cursor; the override is still present after
            // the inner one ends and is gone only after the outer one ends.
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    prompter.setBusy(false); // an extra release must not pop someone else's cursor
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QStringList seen;
    prompter.setStatusHandler([&](const QString &text, int panel) {
        seen << QStringLiteral("%1:%2").arg(panel).arg(text);
    });
    // The expected order in seen shows the status handler is called before statusChanged reaches
    // its listeners, and that the handler gets the panel number.
    QObject::connect(&prompter, &QtPrompter::statusChanged,
        [&](const QString &text, int panel) { seen << text; });
    prompter.status(QStringLiteral("Reading entries"), 2);
    EXPECT_EQ(seen,
        (QStringList { QStringLiteral("2:Reading entries"), QStringLiteral("Reading entries") }));
}

TEST(QtPrompterTest, OlderFilterFormIsRewritten)
{
    const struct
    {
        // The cases cover an already-Qt filter left unchanged, "name|pattern" pairs gaining
        // parentheses, several pairs joined by ";;", and ';'-separated patterns turned into
        // space-separated ones.
        const char *in, *out;
    } cases[] = {
        { "Meet database (*.sqlite)", "Meet database (*.sqlite)" },
        { "Meet database|*.sqlite", "Meet database (*.sqlite)" },
        { "Text (*.txt)|*.txt|All files|*.*", "Text (*.txt);;All files (*.*)" },
        { "Entries|*.cl2;*.sd3", "Entries (*.cl2 *.sd3)" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(QtPrompter::qtFilter(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
    }
}

TEST(QtPrompterTest, SaveChooserAddsTheFiltersExtension)
{
    QTemporaryDir dir;
    QtPrompter prompter;
    whenModal([&](QWidget *box) {
        auto *dialog = qobject_cast<QFileDialog *>(box);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(
            dialog->nameFilters(), QStringList { QStringLiteral("Meet database (*.sqlite)") });
        // The name is chosen without an extension; saveFileName appends the filter's ".sqlite".
        dialog->selectFile(dir.filePath(QStringLiteral("spring")));
        static_cast<QDialog *>(dialog)->accept();
    });
    EXPECT_EQ(prompter.saveFileName(QStringLiteral("Save meet"),
                  QStringLiteral("Meet database (*.sqlite)"), dir.path()),
        dir.filePath(QStringLiteral("spring.sqlite")));
    // A rejected chooser gives an empty name.
    whenModal([](QWidget *box) { qobject_cast<QDialog *>(box)->reject(); });
    EXPECT_EQ(prompter.openFileName(QStringLiteral("Open meet"),
                  QStringLiteral("Meet database (*.sqlite)"), dir.path()),
        QString());
}

// Runs `act` on the message box once one is up over the chooser; gives up after ten seconds,
// closing whatever is modal, so a box that never comes cannot hang the test.
void whenMessageBox(std::function<void(QMessageBox *)> act, int triesLeft = 1000)
{
    // Polls every 10 ms; 1000 tries is about ten seconds before the fallback rejects whatever
    // dialog is modal.
    QTimer::singleShot(10, [act, triesLeft] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            act(box);
        } else if (triesLeft > 0) {
            whenMessageBox(act, triesLeft - 1);
        } else {
            ADD_FAILURE() << "no question came";
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        }
    });
}

// A backup or export chosen over an existing file replaces it only when the user says so.
TEST(QtPrompterTest, SaveChooserAsksBeforeItNamesAnExistingFile)
{
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("backup.zip"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QtPrompter prompter;
    for (const bool replace : { false, true }) {
        SCOPED_TRACE(replace ? "replace" : "keep");
        whenModal([&](QWidget *box) {
            auto *dialog = qobject_cast<QFileDialog *>(box);
            ASSERT_NE(dialog, nullptr);
            dialog->selectFile(existing);
            // Queued before accept(), because accept() on an existing name shows the overwrite
            // question in its own modal loop and returns only once it is answered. The check after
            // accept() relies on this.
            whenMessageBox([replace](QMessageBox *question) {
                EXPECT_TRUE(question->text().contains(QStringLiteral("backup.zip")));
                question->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
            });
            static_cast<QDialog *>(dialog)->accept();
            // Answered No, the chooser is still up for another name.
            EXPECT_EQ(dialog->isVisible(), !replace);
            // After a No the chooser is rejected here, so saveFileName returns an empty name.
            if (dialog->isVisible())
                dialog->reject();
        });
        EXPECT_EQ(prompter.saveFileName(QStringLiteral("Make zip backup"),
                      QStringLiteral("Zip files (*.zip)"), dir.path()),
            replace ? existing : QString());
    }
}

} // namespace

// A chooser listing the open meet's folder never opens the files it lists: opening one of the
// meet's files in this process and closing it again would drop every lock the database engine
// holds on it, and another program could then write the meet under it.
TEST(QtPrompterTest, ChoosersNeverOpenTheFilesTheyList)
{
    QTemporaryDir dir;
    // The names include the SQLite write-ahead log and shared-memory companions of the meet file.
    const QStringList names { QStringLiteral("meet.sqlite"), QStringLiteral("meet.sqlite-wal"),
        QStringLiteral("meet.sqlite-shm"), QStringLiteral("club.sd3"), QStringLiteral("notes") };
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file holds 4096 bytes beginning with the 16-byte SQLite header, so a chooser that
        // looks into contents to pick a type or icon would have to open it.
        file.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, 'x'));
    }
    // IN_OPEN on the folder logs every open of a file inside it. IN_NONBLOCK lets the read loop
    // below end once the queue is empty instead of blocking.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_OPEN), 0);

    QtPrompter prompter;
    // Waits until the model lists all five files, then asks for every column and each row's icon,
    // where a file model might read a file. The 200 ms wait lets background work finish before the
    // chooser is rejected.
    auto listEverything = [&](QWidget *box) {
        auto *dialog = qobject_cast<QFileDialog *>(box);
        ASSERT_NE(dialog, nullptr);
        auto *model = dialog->findChild<QFileSystemModel *>();
        ASSERT_NE(model, nullptr);
        const QModelIndex folder = model->index(dir.path());
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(folder) == names.size(); }));
        for (int row = 0; row < model->rowCount(folder); ++row) {
            for (int column = 0; column < model->columnCount(folder); ++column)
                model->data(model->index(row, column, folder));
            model->data(model->index(row, 0, folder), Qt::DecorationRole);
        }
        QTest::qWait(200);
        qobject_cast<QDialog *>(box)->reject();
    };
    // The open chooser and the save chooser are each checked with the same listing pass.
    whenModal(listEverything);
    prompter.openFileName(
        QStringLiteral("Import entry file"), QStringLiteral("All files (*)"), dir.path());
    whenModal(listEverything);
    prompter.saveFileName(QStringLiteral("Save meet"), QStringLiteral("All files (*)"), dir.path());

    QStringList opened;
    alignas(inotify_event) char buffer[4096];
    // The non-blocking read returns -1 when no events remain, which ends the loop.
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            // Events vary in length: a fixed header followed by len bytes of name. len is 0 for
            // events on the watched folder itself, so those are not counted as files opened.
            if (event->len > 0)
                opened << QFile::decodeName(event->name);
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    // Any name collected means one of the listed files was opened; the message names them.
    EXPECT_TRUE(opened.isEmpty()) << opened.join(QStringLiteral(", ")).toStdString();
}

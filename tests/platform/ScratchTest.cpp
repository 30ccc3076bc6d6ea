#include "platform/files/Scratch.h"
#include "support/ChildAtWork.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
        | QDir::NoDotAndDotDot);
}

// Another program at work in `folder`: it holds a temporary file and a temporary folder with
// a copy of a meet in it, until kill() ends it as a user or a crash would.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &folder)
        : m_child([&folder](const ChildAtWork::Hold &hold) {
            const Scratch::File file(QFile::encodeName(folder));
            const Scratch::Folder work(folder);
            QFile copy(work.filePath(QStringLiteral("Spring Open.sqlite")));
            const bool made = file.isValid() && work.isValid()
                && copy.open(QIODevice::WriteOnly) && copy.write("a meet") == 6;
            copy.close();
            hold(made ? QByteArray("ready") : QByteArray());
        })
    { }

    bool ready() const { return m_child.report() == "ready"; }
    void kill() { m_child.kill(); }

private:
    ChildAtWork m_child;
};

} // namespace

// A sweep removes what a killed program left, and nothing that a running program (another or
// this one) still holds, nor anything that is not a temporary file of ours.
TEST(ScratchSweep, RemovesWhatKilledRunsLeftAndNothingElse)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString folder = dir.path();
    QFile notes(QDir(folder).filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    const QString outside = QDir(elsewhere.path()).filePath(QStringLiteral("kept.txt"));
    QFile kept(outside);
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();
    const QString link = QDir(folder).filePath(QString::fromLatin1(Scratch::NamePrefix) + "link");
    ASSERT_TRUE(QFile::link(outside, link));
    const QStringList theirs = namesIn(folder);

    const Scratch::File mine(QFile::encodeName(folder));
    ASSERT_TRUE(mine.isValid());
    const QString myFile = QFile::decodeName(mine.path());
    OtherProgram other(folder);
    ASSERT_TRUE(other.ready());
    const QStringList atWork = namesIn(folder);
    ASSERT_EQ(atWork.size(), theirs.size() + 3); // mine, and the other's file and folder

    Scratch::sweep(folder);
    EXPECT_EQ(namesIn(folder), atWork);

    other.kill();
    Scratch::sweep(folder);
    QStringList left = theirs;
    left << QDir(folder).relativeFilePath(myFile);
    left.sort();
    QStringList after = namesIn(folder);
    after.sort();
    EXPECT_EQ(after, left);
    EXPECT_TRUE(QFile::exists(outside));

    // A sweep of a folder that is not there is no failure.
    Scratch::sweep(QDir(folder).filePath(QStringLiteral("gone")));
}

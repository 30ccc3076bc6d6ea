/*
 * Tests the age-list dialog by driving its named child widgets, with a ScriptedPrompter recording
 * beeps and messages and a temporary folder holding the age file. Each test builds a dialog with
 * open() against ages.dat in that folder, clicks buttons or list rows, then checks entries(), the
 * prompter's records and the raw bytes on disk.
 */
#include "meet/dialogs/AgeListEditor.h"

#include "platform/prompts/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds the expected entry text through AgeGroup's own wording, so the tests do not hard-code its
// format.
QString AgeGroupText(int minage, int maxage)
{
    AgeGroup group;
    group.setMinage(minage);
    group.setMaxage(maxage);
    return group.AgeString();
}

class AgeListEditorTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path() const { return m_dir.filePath("ages.dat"); }
    // Replacing the dialog reads the file afresh, so calling open() again after Save checks what
    // was written.
    void open() { dialog = std::make_unique<AgeListEditor>(prompter, AgeListFile(path())); }
    template<typename T>
    T *control(const char *name)
    {
        // Records a failure naming the widget when it is not found, and still returns the null
        // pointer.
        T *widget = dialog->findChild<T *>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QListWidget *list() { return control<QListWidget>("lsAges"); }
    void press(const char *name) { control<QPushButton>(name)->click(); }
    void add(const QString &text)
    {
        control<QLineEdit>("txAges")->setText(text);
        press("AddAge");
    }
    void clickEntry(int row)
    {
        QListWidget *ages = list();
        // Shown first so the rows are laid out and the item's rectangle gives a point the click
        // lands on.
        dialog->show();
        const QRect rect = ages->visualItemRect(ages->item(row));
        QTest::mouseClick(ages->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QByteArray fileBytes()
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

    QTemporaryDir m_dir;
    ScriptedPrompter prompter;
    std::unique_ptr<AgeListEditor> dialog;
};

} // namespace

TEST_F(AgeListEditorTest, WithoutAFileTheDefaultListIsShownAndSavedAsAges)
{
    open();
    EXPECT_EQ(dialog->entries(), (QStringList { "10/U", "11-12", "13-14", "Senior" }));
    press("Save");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Each group is written as padded minimum and maximum with CRLF line ends; "10/U" is stored as
    // 0 to 10 and "Senior" as 0 to 99.
    EXPECT_EQ(fileBytes(), QByteArray(" 0 ,  10 \r\n 11 ,  12 \r\n 13 ,  14 \r\n 0 ,  99 \r\n"));
    // Read back in the groups' own wording.
    open();
    AgeGroup tenAndUnder;
    tenAndUnder.setMaxage(10);
    EXPECT_EQ(dialog->entries().value(0), tenAndUnder.AgeString());
    EXPECT_EQ(dialog->entries().size(), 4);
}

TEST_F(AgeListEditorTest, AddInsertsBeforeTheSelectionAndRefusesUnknownText)
{
    open();
    add("15-18");
    EXPECT_EQ(dialog->entries().last(), AgeGroupText(15, 18));
    EXPECT_EQ(dialog->entries().size(), 5);
    // Selecting row 2 ("13-14") makes the next add land at row 2 and push "13-14" down to row 3.
    clickEntry(2);
    add("9-10");
    EXPECT_EQ(dialog->entries().value(2), AgeGroupText(9, 10));
    EXPECT_EQ(dialog->entries().value(3), "13-14");
    EXPECT_TRUE(control<QLineEdit>("txAges")->text().isEmpty());
    // Text the parser does not know is not added; a beep says so.
    add("juniors");
    EXPECT_EQ(dialog->entries().size(), 6);
    EXPECT_EQ(prompter.beeps, 1);
}

TEST_F(AgeListEditorTest, DeleteIsEnabledByAClick)
{
    open();
    EXPECT_FALSE(control<QPushButton>("deleteAge")->isEnabled());
    clickEntry(1);
    EXPECT_TRUE(control<QPushButton>("deleteAge")->isEnabled());
    press("deleteAge");
    EXPECT_EQ(dialog->entries(), (QStringList { "10/U", "13-14", "Senior" }));
    // With nothing selected, deleting removes no entry, yet the button stays enabled.
    list()->clearSelection();
    press("deleteAge");
    EXPECT_EQ(dialog->entries().size(), 3);
    EXPECT_TRUE(control<QPushButton>("deleteAge")->isEnabled());
}

TEST_F(AgeListEditorTest, AnEmptyListSavesAnEmptyFileAndCancelWritesNothing)
{
    open();
    list()->clear();
    press("Cancel");
    EXPECT_EQ(fileBytes(), QByteArray("<none>"));
    open();
    list()->clear();
    press("Save");
    EXPECT_EQ(fileBytes(), QByteArray());
    open();
    EXPECT_TRUE(dialog->entries().isEmpty());
}

// A folder that refuses the file (read-only; when the tests run as root, who may write
// anywhere, a folder that is not there) is reported, and the dialog stays with its list.
TEST_F(AgeListEditorTest, AFailedSaveIsReportedAndTheListStays)
{
    QString target = path();
    // Taking write permission from the folder should make the save fail; the probe checks whether
    // it really does.
    ASSERT_TRUE(QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    QFile probe(m_dir.filePath("probe"));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.close();
        // The probe could still write, so a path inside a missing subfolder is used to make the
        // save fail instead.
        target = m_dir.filePath("gone/ages.dat");
    }
    dialog = std::make_unique<AgeListEditor>(prompter, AgeListFile(target));
    add("15-18");
    dialog->show();
    press("Save");
    // Write permission is given back so the temporary folder can be removed afterwards.
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains("ages.dat"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->entries().size(), 5);
    EXPECT_FALSE(QFile::exists(target));
}

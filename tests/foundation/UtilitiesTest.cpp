/*
 * Tests small helpers: how the file class splits a path and checks or deletes a file, how
 * Tokenizer cuts text at a separator, how MixedCase capitalises names, and how Dbgr appends lines
 * to a log. The file and Dbgr tests point AppPaths' current folder at a temporary folder and clear
 * it again at the end, because relative names are resolved against it.
 */
#include "foundation/Dbgr.h"
#include "foundation/MixedCase.h"
#include "foundation/Tokenizer.h"
#include "foundation/file.h"
#include "platform/paths/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The folder keeps its trailing slash, the root runs to the first dot of the last component, and
// the extension is everything after that dot. So a.b.c gives root a and extension b.c, while the
// dot inside y.z belongs to the folder.
TEST(FileTest, SplitsFolderRootAndExtension)
{
    const struct
    {
        const char *path, *folder, *root, *extension;
    } cases[] = {
        { "/meets/spring.sqlite", "/meets/", "spring", "sqlite" },
        { "spring.sqlite", "", "spring", "sqlite" },
        { "a.b.c", "", "a", "b.c" },
        { "/x/y.z/archive.tar.gz", "/x/y.z/", "archive", "tar.gz" },
        { "/meets/", "/meets/", "", "" },
        { "/meets/README", "/meets/", "README", "" },
        { "back\\slash.txt", "", "back\\slash", "txt" }, // only "/" separates folders
        { ".hidden", "", "", "hidden" },
    };
    file f;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        f.setFile(QString::fromUtf8(c.path)); // one object: nothing may leak from the last
        EXPECT_EQ(f.getFile(), QString::fromUtf8(c.path));
        EXPECT_EQ(f.pathName(), QString::fromUtf8(c.folder));
        EXPECT_EQ(f.rootName(), QString::fromUtf8(c.root));
        EXPECT_EQ(f.Extension(), QString::fromUtf8(c.extension));
    }
}

// exists is true only for a plain file named literally: a wildcard pattern and a folder both give
// false, and deleteFile on a pattern removes nothing.
TEST(FileTest, ExistsAndDeleteOnlyForAPlainExistingFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("ages.dat"));
    QFile(name).open(QIODevice::WriteOnly);
    file f;
    f.setFile(dir.filePath(QStringLiteral("*.dat"))); // matches ages.dat, still not a file
    EXPECT_FALSE(f.exists());
    f.deleteFile();
    EXPECT_TRUE(QFile::exists(name));
    f.setFile(dir.path()); // a folder is not a file
    EXPECT_FALSE(f.exists());
    f.setFile(name);
    EXPECT_TRUE(f.exists());
    EXPECT_TRUE(f.deleteFile());
    EXPECT_FALSE(QFile::exists(name));
    EXPECT_TRUE(f.deleteFile()); // nothing left to delete: no failure
    // A name without a folder is in the current folder, not the process's working directory.
    AppPaths::setCurrentFolder(dir.path());
    QFile(dir.filePath(QStringLiteral("local.txt"))).open(QIODevice::WriteOnly);
    f.setFile(QStringLiteral("local.txt"));
    EXPECT_TRUE(f.exists());
    // Clearing the current folder keeps later tests from resolving names into this folder, which
    // is gone once dir goes out of scope.
    AppPaths::setCurrentFolder(QString());
}

// Each call returns the text up to the next separator. One more call after the last field returns
// an empty token, and an empty field inside the text also reads as empty.
TEST(TokenizerTest, CutsAtTheSeparator)
{
    const struct
    {
        const char *text;
        const char *separator;
        QStringList tokens;
    } cases[] = {
        { "3,4,2", ",", { "3", "4", "2", "" } }, { "whole", ",", { "whole", "" } },
        { "", ",", { "" } }, { " a ; b ;", ";", { " a ", " b ", "" } },
        { "1,,3", ",", { "1", "", "3", "" } }, // callers stop at the empty field
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Tokenizer t;
        t.setString(QString::fromUtf8(c.text));
        t.setSeparator(QString::fromUtf8(c.separator));
        for (const QString &expected : c.tokens)
            EXPECT_EQ(t.nextToken(), expected);
    }
    // With no separator set, the cut falls at the comma, not at the semicolon.
    Tokenizer byDefault;
    byDefault.setString(QStringLiteral("x;y,z"));
    EXPECT_EQ(byDefault.nextToken(), QStringLiteral("x;y"));
}

// LeadCap and FirstName give the same result in every case. Only text in all capitals is changed,
// to a first capital and the rest in lower case, so McKay and jo stay as given.
TEST(MixedCaseTest, LeadCapAndFirstName)
{
    const struct
    {
        const char *in, *out;
    } cases[] = {
        { "J", "J" },
        { "JOHN", "John" },
        { "MARY ANN", "Mary ann" },
        { "McKay", "McKay" },
        { "", "" },
        { "ÉLODIE", "Élodie" },
        { "jo", "jo" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(MixedCase::LeadCap(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
        EXPECT_EQ(MixedCase::FirstName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

// LastName also rewrites only text in all capitals. It capitalises after Mc, after Mac when a
// longer part follows (MACKEY gives MacKey, MACK stays Mack), and after an apostrophe, a space or
// the first hyphen. A second hyphen's part stays lower case, and so does a single letter after a
// hyphen.
TEST(MixedCaseTest, LastNameRules)
{
    const struct
    {
        const char *in, *out;
    } cases[] = {
        { "MCDONALD", "McDonald" },
        { "MACDONALD", "MacDonald" },
        { "MACK", "Mack" },
        { "MACKEY", "MacKey" },
        { "O'BRIEN", "O'Brien" },
        { "SMITH-JONES", "Smith-Jones" },
        { "SMITH-JONES-LEE", "Smith-Jones-lee" },
        { "VAN DYKE", "Van Dyke" },
        { "SMITH-J", "Smith-j" },
        { "MC", "Mc" },
        { "X", "X" },
        { "", "" },
        { "McDonald", "McDonald" },
        { "deSilva", "deSilva" },
        { "D'ANGELO-SMITH", "D'Angelo-Smith" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(MixedCase::LastName(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

// Each printLn appends one line ending in a newline, so an empty string becomes a blank line. When
// the file cannot be written it returns false instead of stopping the caller.
TEST(DbgrTest, AppendsLinesToDebugLogInTheCurrentFolder)
{
    QTemporaryDir dir;
    AppPaths::setCurrentFolder(dir.path());
    EXPECT_TRUE(Dbgr::printLn(QStringLiteral("meet name=Spring Open")));
    EXPECT_TRUE(Dbgr::printLn(QString()));
    EXPECT_TRUE(Dbgr::printLn(QStringLiteral(" 12:ABC")));
    QFile log(dir.filePath(QStringLiteral("debug.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("meet name=Spring Open\n\n 12:ABC\n"));

    // A folder that cannot be written: the trace is lost, the caller carries on.
    AppPaths::setCurrentFolder(dir.filePath(QStringLiteral("missing/folder")));
    EXPECT_FALSE(Dbgr::printLn(QStringLiteral("lost")));
    AppPaths::setCurrentFolder(QString());
}

} // namespace

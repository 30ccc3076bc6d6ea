#include "mainwindow/CommandRegistry.h"
#include "mainwindow/MainMenuTree.h"
#include "platform/paths/AppPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

// The guide as it ships, read from the program's own share folder (the data folder holds no
// copy in a test run).
QString shippedGuide()
{
    return AppPaths::shippedFile(QStringLiteral("Help/index.htm"));
}

QString readGuide()
{
    QFile file(shippedGuide());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString withoutMnemonic(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

} // namespace

// Every menu entry the guide names (each <kbd data-cmd="objectName">Menu &gt; Entry</kbd>) is
// a row of the window's command table, written with the captions the window shows, from the
// menu bar down. A renamed or removed entry fails here instead of sending the reader looking.
TEST(HelpGuideTest, EveryMenuEntryTheGuideNamesIsInTheCommandTable)
{
    const QString guide = readGuide();
    ASSERT_FALSE(guide.isEmpty()) << qPrintable(shippedGuide());

    CommandRegistry registry;
    declareMainWindowCommands(registry);

    static const QRegularExpression named(
        QStringLiteral("<kbd class=\"cmd\" data-cmd=\"([^\"]+)\">([^<]+)</kbd>"));
    int count = 0;
    for (auto it = named.globalMatch(guide); it.hasNext(); ++count) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        SCOPED_TRACE(name.toStdString());
        const CommandRegistry::Command *row = registry.find(name);
        ASSERT_NE(row, nullptr);
        QStringList path;
        for (const QString &menu : registry.menuPath(name))
            path << withoutMnemonic(menu);
        path << withoutMnemonic(row->caption);
        EXPECT_EQ(m.captured(2).replace(QStringLiteral("&gt;"), QStringLiteral(">")),
            path.join(QStringLiteral(" > ")));
    }
    EXPECT_GT(count, 0);

    // A menu entry written without its objectName would escape the check above.
    static const QRegularExpression bare(QStringLiteral("<kbd>[^<]*&gt;[^<]*</kbd>"));
    EXPECT_FALSE(bare.match(guide).hasMatch()) << qPrintable(bare.match(guide).captured(0));
}

// Every link and picture of the guide leads somewhere: a page anchor names an id of the page,
// a file reference a file shipped beside it. Nothing reaches outside the help folder.
TEST(HelpGuideTest, EveryLinkAndPictureResolvesToAShippedFile)
{
    const QString guide = readGuide();
    ASSERT_FALSE(guide.isEmpty());
    const QDir helpDir = QFileInfo(shippedGuide()).absoluteDir();

    QSet<QString> ids;
    static const QRegularExpression idAttr(QStringLiteral("\\sid=\"([^\"]+)\""));
    for (auto it = idAttr.globalMatch(guide); it.hasNext();)
        ids.insert(it.next().captured(1));

    static const QRegularExpression ref(QStringLiteral("\\s(?:href|src)=\"([^\"]+)\""));
    int count = 0;
    for (auto it = ref.globalMatch(guide); it.hasNext(); ++count) {
        const QString target = it.next().captured(1);
        SCOPED_TRACE(target.toStdString());
        if (target.startsWith(QLatin1Char('#'))) {
            EXPECT_TRUE(ids.contains(target.mid(1)));
            continue;
        }
        EXPECT_FALSE(target.contains(QLatin1Char(':'))) << "no outside address";
        EXPECT_FALSE(target.startsWith(QLatin1Char('/')));
        const QString file = QDir::cleanPath(helpDir.filePath(target));
        EXPECT_TRUE(file.startsWith(helpDir.absolutePath() + QLatin1Char('/')));
        EXPECT_TRUE(QFileInfo(file).isFile());
    }
    EXPECT_GT(count, 0);
    EXPECT_FALSE(guide.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
}

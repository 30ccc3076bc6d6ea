#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class Database;
class PlacesShown;
class Prompter;
class Scoring;

// The meet's web site: one entry page ("event<key>.htm") or result page ("reslt<key>.htm")
// per event, a frame index and a plain index linking to them, and a frameset showing the
// frame index beside the pages. Entry runs write "FINDEX.HTM", "INDEX.HTM" and "FSET.HTM";
// result runs, in either order, "FRINDEX.HTM", "RINDEX.HTM" and "FRSET.HTM"; every link uses
// these spellings.
//
// A run writes into the web folder only (the web page directory joined with the subfolder,
// made when missing; the process's working directory is never changed). Every page is built
// in memory (Windows-1252, CR LF line ends, every text of the meet escaped) and written whole
// without a disk sync per page (WholeFile::writeUnsynced: the pages can be made again at any
// time, and a sync costs more than making a page). A folder or a page that cannot be made or
// written is reported through the prompter with its reason and the run stops; the pages written
// before it stay whole.
class WebExport
{
public:
    struct Options
    {
        QString meetDir; // the web page directory
        QString subDir = QStringLiteral("webdir"); // one folder name
        qint64 backColour = 16777215;
        qint64 foreColour = 0;
        QString logoPath; // "" for no logo
        bool useLSC = false;
        bool longNames = false;
        bool includeSplits = false;
        bool byAgeGroup = false;
        bool rulebookOrder = true;
    };

    WebExport();
    ~WebExport();
    WebExport(const WebExport &) = delete;
    WebExport &operator=(const WebExport &) = delete;

    void setDB(Database &db);
    void setOptions(const Options &options) { m_options = options; }
    const Options &options() const { return m_options; }

    // Six hexadecimal digits red, green, blue (no "#").
    static QString HexCol(qint64 colour);
    // The web folder of a directory and a subfolder name; a trailing "/" makes no difference.
    static QString webFolder(const QString &meetDir, const QString &subDir);

    // The runs. Each saves the colours, the logo path and the subfolder name in the settings,
    // tells `progress` the folder it writes into, and returns false when it stopped on a
    // failure (already shown through the prompter).
    bool makeEntryPages(
        Prompter &prompter, const std::function<void(const QString &)> &progress = {});
    bool makeResultPages(
        Prompter &prompter, const std::function<void(const QString &)> &progress = {});

    // The pages, as written (for tests and the runs).
    QByteArray entryPage(int eventKey);
    QByteArray resultPage(int eventKey);
    QByteArray ageGroupResultPage(int eventKey);

    // Whether a file reads as a GIF or a JPEG picture (by its first bytes).
    static bool isPicture(const QByteArray &bytes);

private:
    struct EventInfo;
    struct Text;
    struct Row;
    class Writer;

    void loadMeet();
    const EventInfo &event(int eventKey);
    QString pageHead(const EventInfo &e, bool entries);
    QString pageFoot(bool withPre);
    void entryLine(Writer &w, const Row &r, const EventInfo &e, int number);
    void finalsSection(Writer &w, const EventInfo &e, const QHash<int, QStringList> &legs);
    void prelimSection(Writer &w, const EventInfo &e, const QHash<int, QStringList> &legs);
    void writePlace(Writer &w, int place, bool tie);
    void rowStart(Writer &w, const Row &r, const EventInfo &e);
    void writeTimesLine(Writer &w, const Row &r, const EventInfo &e, float firstTime,
        const QHash<int, QStringList> &legs, int place, bool tie);
    void writeSplits(Writer &w, int resultKey);
    void writeLegs(Writer &w, const QStringList &legs, bool allNames);
    QHash<int, QStringList> legsOf(const EventInfo &e);
    // The listed rows by the groups of the two and three levels: each group under its name,
    // its rows in the group's place order (`resultKeys`), the placed ones first; the rows that
    // no group holds follow. `line` writes a row with its place and whether it ties.
    void writeGroups(Writer &w, const QStringList &names, const std::vector<QList<int>> &resultKeys,
        const QList<Row> &rows, const std::function<void(const Row &, int place, bool tie)> &line);
    void forEachRow(
        const QString &sql, const QVariantList &values, const std::function<void(Row &)> &write);
    QString logoName(const QString &folder);
    void writeSessionIndex(const QString &folder, int kind);
    void writeRulebookIndex(const QString &folder);
    void writeFile(const QString &folder, const QString &name, const QString &page);
    QString prepareFolder(Prompter &prompter, const QString &what,
        const std::function<void(const QString &)> &progress);
    QString timeText(float value);
    // A result of the event: a time, or a diving event's points with two decimals.
    QString resultText(float value, const EventInfo &e);
    QString frameIndexHead(const QString &logo, bool rulebook);
    QString indexFoot();
    QString frameset(const QString &frameIndex, const QString &frameName, const QString &first);

    Database *m_db = nullptr;
    // Tells which group of the two and three levels each swim is placed in.
    std::unique_ptr<Scoring> m_scoring;
    Options m_options;
    QString m_meetName;
    QString m_meetDate;
    int m_meetCourse = 1;
    QList<int> m_eventKeys; // in key order
    QMap<int, std::shared_ptr<EventInfo>> m_events;
    // The places of the result page being made (after setDB).
    std::unique_ptr<PlacesShown> m_places;
};

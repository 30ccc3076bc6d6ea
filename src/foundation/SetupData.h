#pragma once

#include "foundation/Profile.h"

#include <QList>
#include <QString>

class Database;

// The settings object. Knows the three settings files and offers one operation per setting:
//  - program-wide "Natra6.ini" in the program data folder: [Database] Path and File (the
//    current meet database), [Meet] WebDir;
//  - shared "natra4.ini" in the program data folder: [Meets] Path;
//  - per-meet "rivo6.ini" in the folder of the meet database. The folder is fixed when the
//    object is made, from the meet this program has open (setOpenMeet), else from the data
//    path recorded then, and changes only through this object's own setDataPath: an object
//    made before another one moved the data path keeps the previous meet's file. Another
//    program of the user records its own meet as the data path in the same program-wide file;
//    the meet open here keeps its own settings all the same. While no data path is recorded
//    the per-meet file lives in the program data folder.
//
// Nothing is held in the object: every getter reads its file and every setter writes at once,
// so a value written through one object is seen by all at their next read (the file layer
// makes repeated reads cheap).
//
// Values are read back cut at 79 characters, except the settings that hold a folder or a file
// (data path, meets folder, web folder, scoreboard folder, logo image): a cut path would name
// another file.
//
// Stored forms: numbers in the Str form (" 6", " .25"); whole numbers read by Val rounded half
// to even; booleans "TRUE"/"FALSE", true only for exactly "TRUE". Every setter returns false
// when the file could not be written (lastError() then says why); the file is then unchanged.
class SetupData
{
public:
    static constexpr const char *ProgramFileName = "Natra6.ini";
    static constexpr const char *SharedFileName = "natra4.ini";
    static constexpr const char *MeetFileName = "rivo6.ini";

    SetupData();

    // Kept for callers that hand the database to every model object; no setting uses it.
    void setDB(Database &db) { m_db = &db; }

    // Why the last failed write failed.
    QString lastError() const { return m_lastError; }

    // ---- Program-wide and shared files ----------------------------------------------------
    // The meet database this program has open, "" while none: set by whoever opens or closes
    // it. The program-wide file is shared by every program of the user, and its data path
    // names the meet that one of them opened last.
    static void setOpenMeet(const QString &fullPath);
    static QString openMeet();
    // Full path of the current meet database: the one this program has open, else [Database]
    // Path followed by File ("" when none).
    QString getDataPath() const;
    // The folder of getDataPath with its trailing "/" ("" when none is recorded).
    QString getDataRootPath() const;
    // Records a new current meet database (a full path) and points this object's per-meet
    // file at its folder. The file name is kept whole, however many dots it holds.
    bool setDataPath(const QString &fullPath);
    // Folder that holds the meet databases, ending in "/"; the default meets folder when the
    // shared file does not say.
    QString getMeetsPath() const;
    QString getWebDir() const;
    bool setWebDir(const QString &dir);
    // Any key of the per-meet file (print engine, place-and-score dialog).
    QString getProfile(
        const QString &section, const QString &key, const QString &defaultValue) const;
    bool putProfile(const QString &section, const QString &key, const QString &value);
    // The per-meet settings file this object reads and writes.
    QString meetFile() const { return m_meet.filename(); }

    // ---- [Meet] ----------------------------------------------------------------------------
    int getLanes() const; // default 6
    bool setLanes(int lanes);
    int getTotalLanes() const; // never less than getLanes
    bool setTotalLanes(int lanes);
    // Lane numbers separated by ","; default "3,4,2,5,1,6" with 6 lanes, else
    // "4,5,3,6,2,7,1,8".
    QString getLaneOrder() const;
    bool setLaneOrder(const QString &order);
    // The larger of Lanes and the highest lane of the lane order (items after the first
    // empty one are ignored).
    int getMaxLane() const;
    QString getHeader() const;
    bool putHeader(const QString &text);
    QString getSubHeader() const;
    bool putSubHeader(const QString &text);
    QString DefLSC() const;
    bool setDefLSC(const QString &lsc);
    float SplashPrice() const;
    bool setSplashPrice(float price);
    float RelayPrice() const;
    bool setRelayPrice(float price);
    float swimmerprice() const;
    bool setSwimmerprice(float price);
    int Finalheats() const;
    bool setFinalheats(int heats);
    // Title of final heat n (key "FinalHeat" + n, no blank).
    QString getFinalHeatName(int heat) const;
    bool setFinalHeatName(int heat, const QString &name);
    int getCopies() const; // default 1
    bool setCopies(int copies);
    QString getHomeTeam() const;
    bool setHomeTeam(const QString &teamCode);
    bool isHomeOdd() const; // default true
    bool setHomeOdd(bool odd);
    float getSurcharge() const; // default 0.25
    bool putSurcharge(float multiplier);
    float getRelaySurcharge() const; // default 0.25
    bool putRelaySurcharge(float multiplier);
    // Strict settings: a stored text that is no number reads as the default (3, 6).
    int getMaxPerSession() const;
    bool setMaxPerSession(int events);
    int getMaxPerMeet() const;
    bool setMaxPerMeet(int events);
    bool getSwimup() const; // default true
    bool setSwimup(bool allow);
    QString getPhone() const; // default "000-000-0000"
    bool setPhone(const QString &phone);
    QString getContact() const; // default "the coach"
    bool setContact(const QString &contact);
    QString getAdd1() const;
    bool setAdd1(const QString &text);
    QString getAdd2() const;
    bool setAdd2(const QString &text);
    QString getTown() const;
    bool setTown(const QString &text);
    QString getState() const;
    bool setState(const QString &text);
    QString getZip() const;
    bool setZip(const QString &text);
    QString getCountry() const;
    bool setCountry(const QString &text);
    QString getSanction() const;
    bool setSanction(const QString &text);
    // Default: the folder of the current meet database, with its trailing "/".
    QString getScoreboardPath() const;
    bool setScoreboardPath(const QString &folder);
    int getSemiHeats() const; // default 2
    bool setSemiHeats(int heats);
    bool getNoTimeError() const; // default true
    bool setNoTimeError(bool warn);
    // 1-based position in "USS", "Masters", "NCAA", "NCAA Div I", "NCAA Div 2",
    // "NCAA Div III", "YMCA", "FINA", "High School"; default 1.
    int getSwimOrgType() const;
    QString getDefSex() const; // default "M"
    bool setDefSex(const QString &sex);
    bool getByAgeGroup() const;
    bool setByAgeGroup(bool byAge);
    bool getSplits() const;
    bool setSplits(bool splits);

    // ---- [Printer] -------------------------------------------------------------------------
    float nameColumnWidth() const; // inches, default 1.5
    bool setNameColumnWidth(float inches);
    float leftMargin() const; // inches, default 0.5
    bool setLeftMargin(float inches);
    // Column positions of the result printout, in order, written as Str of each joined by
    // ", " (" 1,  5,  25").
    bool setColumnList(const QList<int> &columns);

    // ---- [Labels] --------------------------------------------------------------------------
    // 2 for sheet type 5161 (the default), 3 for any other.
    int getLabelColumns() const;
    // Writes 5161 for 2 columns, 5160 for any other count.
    bool setLabelColumns(int columns);
    int getLabelCount() const; // strict, default 1
    bool setLabelCount(int count);
    float getXoff() const; // inches
    bool setXoff(float inches);
    float getYoff() const;
    bool setYoff(float inches);

    // ---- [Timing] --------------------------------------------------------------------------
    QString getTimingSystem() const; // as stored, default "NONE"
    // Stores the upper-cased name when it is COLORADO, DAKTRONICS, BESTBET, OMEGA or IST,
    // else "NONE".
    bool setTimingSystem(const QString &name);
    // Serial port 1..4 of timing system 1 or 2 (key: Str of the system number); default the
    // system number.
    int getTimingPort(int system) const;
    // Writes nothing (and returns true) unless the system is 1 or 2 and the port 1 to 4.
    bool setTimingPort(int system, int port);
    QString getTiming() const; // "USS" or "Backup", default "USS"
    bool setTiming(const QString &how);

    // ---- [Scoring] -------------------------------------------------------------------------
    QString getScoreLevel() const; // default "Single"
    bool putScoreLevel(const QString &level);
    // Name of place group n (key "Group" + Str(n): "Group 2").
    QString getScoreGroupName(int group) const;
    bool putScoreGroupName(int group, const QString &name);
    // The name that heads group n (1 the fastest) of a type of places with `groups` groups on
    // paper and on the web: the stored name, or where it is blank (a meet set to two or three
    // levels keeps empty names until someone types them) the one the place-and-score window
    // offers, "Fast group", "Middle group" (the middle of three) or "Slow group".
    QString scoreGroupTitle(int group, int groups) const;
    // The name shown for a group whose name is blank: `name` when it holds more than blanks,
    // else the offered name of group n of `groups`.
    static QString scoreGroupTitle(const QString &name, int group, int groups);
    // The times that split an event into the groups of two and three levels: "Seed" (the
    // default) or "Results".
    QString getScoreBase() const;
    bool putScoreBase(const QString &basis);
    // Keys of [Scoring] (Level, Basis, "Group 1" ...) in one write of the file: all or none.
    bool putScoring(const QList<std::pair<QString, QString>> &values);
    // The key of group n's name, for putScoring.
    static QString scoreGroupKey(int group);
    int getScoreHeats() const; // default 1
    bool setScoreHeats(int heats);
    int getMaxIndScore() const;
    bool setMaxIndScore(int count);
    int getMaxRelayScore() const;
    bool setMaxRelayScore(int count);

    // ---- [Web] -----------------------------------------------------------------------------
    // Colours: red + 256 x green + 65536 x blue.
    int getBackColor() const; // default 16777215 (white)
    bool setBackColor(int colour);
    int getForeColor() const; // default 0 (black)
    bool setForeColor(int colour);
    QString getWebImage() const;
    bool setWebImage(const QString &fileName);

private:
    QString meetText(const char *section, const QString &key, const QString &def) const;
    int meetWhole(const char *section, const char *key, int def) const;
    int meetStrict(const char *section, const char *key, int def) const;
    float meetDecimal(const char *section, const char *key, float def) const;
    bool meetBool(const char *section, const char *key, bool def) const;
    bool putMeet(const char *section, const QString &key, const QString &value);
    bool putWhole(const char *section, const char *key, int value);
    bool putDecimal(const char *section, const char *key, float value);
    bool putBool(const char *section, const char *key, bool value);
    bool record(bool ok, const QString &error);
    void pointMeetFileAt(const QString &dataPath);

    Profile m_program;
    Profile m_meet;
    Profile m_shared;
    Database *m_db = nullptr;
    QString m_lastError;
};

/*
 * Maps each setting onto a key of one of three Profile objects: the program-wide and shared files
 * in the program data folder, and the per-meet file beside the meet database. The constructor
 * names the program-wide file first, because finding the per-meet folder reads the data path from
 * it. The open-meet path is one static value shared by every object and outranks the recorded data
 * path. Per-meet reads go through meetText and the typed helpers, and each write that is made
 * reports through record, which keeps a failure's message for lastError.
 */
#include "foundation/SetupData.h"

#include "foundation/Tokenizer.h"
#include "foundation/VbText.h"
#include "foundation/file.h"
#include "platform/paths/AppPaths.h"

#include <QDir>
#include <QStringList>

namespace {

// Section names are kept as plain char arrays and turned into QString by sec wherever a Profile
// call needs one.
const char kMeet[] = "Meet";
const char kPrinter[] = "Printer";
const char kLabels[] = "Labels";
const char kTiming[] = "Timing";
const char kScoring[] = "Scoring";
const char kWeb[] = "Web";

QString sec(const char *name)
{
    return QString::fromLatin1(name);
}

// The folder part of a path, with its trailing "/"; "" when the path holds no folder.
QString folderOf(const QString &path)
{
    file split;
    split.setFile(path);
    return split.pathName();
}

// The meet database this program has open (setOpenMeet).
QString g_openMeet;

} // namespace

void SetupData::setOpenMeet(const QString &fullPath)
{
    // Static, so every SetupData object, made before or after this call, sees the same open meet
    // in getDataPath.
    g_openMeet = fullPath;
}

QString SetupData::openMeet()
{
    return g_openMeet;
}

SetupData::SetupData()
{
    // This must come before pointMeetFileAt, since getDataPath falls back to reading [Database]
    // from m_program.
    m_program.setFilename(QDir(AppPaths::programDataDir()).filePath(sec(ProgramFileName)));
    pointMeetFileAt(getDataPath());
    m_shared.setFilename(QDir(AppPaths::programDataDir()).filePath(sec(SharedFileName)));
}

void SetupData::pointMeetFileAt(const QString &dataPath)
{
    // Example: "/data/meets/spring.db" gives the folder "/data/meets/" and the file
    // "/data/meets/rivo6.ini".
    QString folder = folderOf(dataPath);
    if (folder.isEmpty())
        folder = AppPaths::programDataDir();
    m_meet.setFilename(QDir(folder).filePath(sec(MeetFileName)));
}

// The message is stored only on failure, so a later successful write leaves the last failure's
// message in place.
bool SetupData::record(bool ok, const QString &error)
{
    if (!ok)
        m_lastError = error;
    return ok;
}

// ---- Program-wide and shared files ------------------------------------------------------------

QString SetupData::getDataPath() const
{
    // A meet open in this program wins over [Database], so another program that records its own
    // meet there does not move this one's settings.
    if (!g_openMeet.isEmpty())
        return g_openMeet;
    // The two values are simply joined, which works because setDataPath stores Path with its
    // trailing "/".
    return m_program.getPathProfile(QStringLiteral("Database"), QStringLiteral("Path"), QString())
        + m_program.getPathProfile(QStringLiteral("Database"), QStringLiteral("File"), QString());
}

QString SetupData::getDataRootPath() const
{
    return folderOf(getDataPath());
}

bool SetupData::setDataPath(const QString &fullPath)
{
    // The folder keeps its trailing "/" and the name is the rest, whole:
    // "/data/meets/spring.v2.db" gives "/data/meets/" and "spring.v2.db".
    const QString folder = folderOf(fullPath);
    const QString name = fullPath.mid(folder.size());
    QString error;
    bool ok
        = m_program.putProfile(QStringLiteral("Database"), QStringLiteral("Path"), folder, &error);
    // File is written only after Path succeeded, so `error` holds the message of whichever write
    // failed.
    if (ok)
        ok = m_program.putProfile(QStringLiteral("Database"), QStringLiteral("File"), name, &error);
    // This runs whatever the writes returned, so this object follows the new meet even when
    // recording it failed.
    pointMeetFileAt(fullPath);
    return record(ok, error);
}

QString SetupData::getMeetsPath() const
{
    // Read without the 79-character cut, since the value is a folder.
    QString path = m_shared.getPathProfile(
        QStringLiteral("Meets"), QStringLiteral("Path"), AppPaths::defaultMeetsDir());
    // Callers append a file name or pattern straight to the folder.
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString SetupData::getWebDir() const
{
    return m_program.getPathProfile(
        QStringLiteral("Meet"), QStringLiteral("WebDir"), QStringLiteral("webdir"));
}

bool SetupData::setWebDir(const QString &dir)
{
    QString error;
    const bool ok
        = m_program.putProfile(QStringLiteral("Meet"), QStringLiteral("webdir"), dir, &error);
    return record(ok, error);
}

QString SetupData::getProfile(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    // Goes through getProfile, so values come back cut at 79 characters like every typed per-meet
    // read.
    return m_meet.getProfile(section, key, defaultValue);
}

bool SetupData::putProfile(const QString &section, const QString &key, const QString &value)
{
    QString error;
    const bool ok = m_meet.putProfile(section, key, value, &error);
    return record(ok, error);
}

// ---- Typed access to the per-meet file --------------------------------------------------------

QString SetupData::meetText(const char *section, const QString &key, const QString &def) const
{
    return m_meet.getProfile(sec(section), key, def);
}

int SetupData::meetWhole(const char *section, const char *key, int def) const
{
    // The default is passed in stored form, so a missing key and a stored default parse through
    // ValInt the same way.
    return ValInt(meetText(section, sec(key), Str(def)));
}

int SetupData::meetStrict(const char *section, const char *key, int def) const
{
    double v = 0;
    // A text that is no number falls back to the default instead of whatever partial value Val
    // would make of it.
    if (!strictNumber(meetText(section, sec(key), Str(def)), &v))
        return def;
    // Half to even: a stored "2.5" gives 2 and "3.5" gives 4.
    return roundHalfEven(v);
}

float SetupData::meetDecimal(const char *section, const char *key, float def) const
{
    // The double from Val is narrowed to float, so stored decimals come back at float precision.
    return float(Val(meetText(section, sec(key), Str(def))));
}

bool SetupData::meetBool(const char *section, const char *key, bool def) const
{
    // The default is turned into TRUE or FALSE so a missing key reads as it. The test is
    // case-sensitive, so "True" or "1" read false; surrounding blanks are already trimmed.
    return meetText(section, sec(key), def ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))
        == QLatin1String("TRUE");
}

bool SetupData::putMeet(const char *section, const QString &key, const QString &value)
{
    // Every per-meet setter reaches the file through putProfile, so each failure lands in
    // m_lastError.
    return putProfile(sec(section), key, value);
}

bool SetupData::putWhole(const char *section, const char *key, int value)
{
    // Str writes the number in its stored form, e.g. 6 as " 6".
    return putMeet(section, sec(key), Str(value));
}

bool SetupData::putDecimal(const char *section, const char *key, float value)
{
    return putMeet(section, sec(key), Str(value));
}

bool SetupData::putBool(const char *section, const char *key, bool value)
{
    return putMeet(section, sec(key), value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

// ---- [Meet] -----------------------------------------------------------------------------------

int SetupData::getLanes() const
{
    return meetWhole(kMeet, "Lanes", 6);
}
bool SetupData::setLanes(int lanes)
{
    return putWhole(kMeet, "Lanes", lanes);
}

int SetupData::getTotalLanes() const
{
    // A missing or smaller TotalLanes yields Lanes: a total of 0 with 8 lanes gives 8, and a total
    // of 10 gives 10.
    const int total = meetWhole(kMeet, "TotalLanes", 0);
    const int lanes = getLanes();
    return total < lanes ? lanes : total;
}
bool SetupData::setTotalLanes(int lanes)
{
    return putWhole(kMeet, "TotalLanes", lanes);
}

QString SetupData::getLaneOrder() const
{
    // Only exactly 6 lanes picks the six-lane order; 8, 10 or any other count gets the eight-lane
    // one.
    const QString def
        = getLanes() == 6 ? QStringLiteral("3,4,2,5,1,6") : QStringLiteral("4,5,3,6,2,7,1,8");
    return meetText(kMeet, QStringLiteral("LaneOrder"), def);
}
bool SetupData::setLaneOrder(const QString &order)
{
    return putMeet(kMeet, QStringLiteral("LaneOrder"), order);
}

int SetupData::getMaxLane() const
{
    int maxLane = getLanes();
    Tokenizer lanes;
    lanes.setString(getLaneOrder());
    // The loop stops at the first empty token. With Lanes 6 and the order "4,5,3,6,2,7,1,8", the
    // result is 8.
    for (QString item = lanes.nextToken(); !item.isEmpty(); item = lanes.nextToken())
        maxLane = std::max(maxLane, ValInt(item));
    return maxLane;
}

QString SetupData::getHeader() const
{
    return meetText(kMeet, QStringLiteral("Header"), {});
}
bool SetupData::putHeader(const QString &text)
{
    return putMeet(kMeet, QStringLiteral("Header"), text);
}
QString SetupData::getSubHeader() const
{
    return meetText(kMeet, QStringLiteral("SubHeader"), {});
}
bool SetupData::putSubHeader(const QString &text)
{
    return putMeet(kMeet, QStringLiteral("SubHeader"), text);
}
QString SetupData::DefLSC() const
{
    return meetText(kMeet, QStringLiteral("DefLSC"), {});
}
bool SetupData::setDefLSC(const QString &lsc)
{
    return putMeet(kMeet, QStringLiteral("DefLSC"), lsc);
}
float SetupData::SplashPrice() const
{
    return meetDecimal(kMeet, "SplashPrice", 0);
}
bool SetupData::setSplashPrice(float price)
{
    return putDecimal(kMeet, "SplashPrice", price);
}
float SetupData::RelayPrice() const
{
    return meetDecimal(kMeet, "RelayPrice", 0);
}
bool SetupData::setRelayPrice(float price)
{
    return putDecimal(kMeet, "RelayPrice", price);
}
float SetupData::swimmerprice() const
{
    return meetDecimal(kMeet, "SwimmerPrice", 0);
}
bool SetupData::setSwimmerprice(float price)
{
    return putDecimal(kMeet, "SwimmerPrice", price);
}
int SetupData::Finalheats() const
{
    return meetWhole(kMeet, "FinalHeats", 0);
}
bool SetupData::setFinalheats(int heats)
{
    return putWhole(kMeet, "FinalHeats", heats);
}

QString SetupData::getFinalHeatName(int heat) const
{
    // The heat number is appended without Str's blank: heat 2 uses key "FinalHeat2".
    return meetText(kMeet, QStringLiteral("FinalHeat") + QString::number(heat), {});
}
bool SetupData::setFinalHeatName(int heat, const QString &name)
{
    return putMeet(kMeet, QStringLiteral("FinalHeat") + QString::number(heat), name);
}

int SetupData::getCopies() const
{
    return meetWhole(kMeet, "Copies", 1);
}
bool SetupData::setCopies(int copies)
{
    return putWhole(kMeet, "Copies", copies);
}
QString SetupData::getHomeTeam() const
{
    return meetText(kMeet, QStringLiteral("Hometeam"), {});
}
bool SetupData::setHomeTeam(const QString &teamCode)
{
    return putMeet(kMeet, QStringLiteral("Hometeam"), teamCode);
}
bool SetupData::isHomeOdd() const
{
    return meetBool(kMeet, "HomeOdd", true);
}
bool SetupData::setHomeOdd(bool odd)
{
    return putBool(kMeet, "HomeOdd", odd);
}
float SetupData::getSurcharge() const
{
    return meetDecimal(kMeet, "Surcharge", 0.25f);
}
bool SetupData::putSurcharge(float m)
{
    return putDecimal(kMeet, "Surcharge", m);
}
float SetupData::getRelaySurcharge() const
{
    return meetDecimal(kMeet, "RelaySurcharge", 0.25f);
}
bool SetupData::putRelaySurcharge(float m)
{
    return putDecimal(kMeet, "RelaySurcharge", m);
}
int SetupData::getMaxPerSession() const
{
    // Strict read: a stored text such as "many" reads as 3, not as a parsed 0.
    return meetStrict(kMeet, "MaxPerSession", 3);
}
bool SetupData::setMaxPerSession(int events)
{
    return putWhole(kMeet, "MaxPerSession", events);
}
int SetupData::getMaxPerMeet() const
{
    return meetStrict(kMeet, "MaxPerMeet", 6);
}
bool SetupData::setMaxPerMeet(int events)
{
    return putWhole(kMeet, "MaxPerMeet", events);
}
bool SetupData::getSwimup() const
{
    return meetBool(kMeet, "AllowSwimup", true);
}
bool SetupData::setSwimup(bool allow)
{
    return putBool(kMeet, "AllowSwimup", allow);
}
QString SetupData::getPhone() const
{
    return meetText(kMeet, QStringLiteral("Phone"), QStringLiteral("000-000-0000"));
}
bool SetupData::setPhone(const QString &phone)
{
    return putMeet(kMeet, QStringLiteral("Phone"), phone);
}
QString SetupData::getContact() const
{
    return meetText(kMeet, QStringLiteral("Contact"), QStringLiteral("the coach"));
}
bool SetupData::setContact(const QString &contact)
{
    return putMeet(kMeet, QStringLiteral("Contact"), contact);
}

// Expands to a getter and setter pair for a plain [Meet] text setting whose default is empty.
#define PW_MEET_TEXT(Name, Key)                                                                    \
    QString SetupData::get##Name() const                                                           \
    {                                                                                              \
        return meetText(kMeet, QStringLiteral(Key), {});                                           \
    }                                                                                              \
    bool SetupData::set##Name(const QString &text)                                                 \
    {                                                                                              \
        return putMeet(kMeet, QStringLiteral(Key), text);                                          \
    }
PW_MEET_TEXT(Add1, "Add1")
PW_MEET_TEXT(Add2, "Add2")
PW_MEET_TEXT(Town, "Town")
PW_MEET_TEXT(State, "State")
PW_MEET_TEXT(Zip, "Zip")
PW_MEET_TEXT(Country, "Country")
PW_MEET_TEXT(Sanction, "Sanction")
#undef PW_MEET_TEXT

QString SetupData::getScoreboardPath() const
{
    // This reads m_meet directly with no cut because the value is a folder. The default is the
    // current meet database's folder.
    return m_meet.getPathProfile(
        sec(kMeet), QStringLiteral("ScoreboardPath"), folderOf(getDataPath()));
}
bool SetupData::setScoreboardPath(const QString &folder)
{
    return putMeet(kMeet, QStringLiteral("ScoreboardPath"), folder);
}
int SetupData::getSemiHeats() const
{
    return meetWhole(kMeet, "SemiHeats", 2);
}
bool SetupData::setSemiHeats(int heats)
{
    return putWhole(kMeet, "SemiHeats", heats);
}
bool SetupData::getNoTimeError() const
{
    // Key "TimeError" is read with default true, and setNoTimeError writes the same key.
    return meetBool(kMeet, "TimeError", true);
}
bool SetupData::setNoTimeError(bool warn)
{
    return putBool(kMeet, "TimeError", warn);
}
int SetupData::getSwimOrgType() const
{
    return meetWhole(kMeet, "SwimOrg", 1);
}
QString SetupData::getDefSex() const
{
    return meetText(kMeet, QStringLiteral("DefSex"), QStringLiteral("M"));
}
bool SetupData::setDefSex(const QString &sex)
{
    return putMeet(kMeet, QStringLiteral("DefSex"), sex);
}
bool SetupData::getByAgeGroup() const
{
    return meetBool(kMeet, "ByAge", false);
}
bool SetupData::setByAgeGroup(bool byAge)
{
    return putBool(kMeet, "ByAge", byAge);
}
bool SetupData::getSplits() const
{
    return meetBool(kMeet, "Splits", false);
}
bool SetupData::setSplits(bool splits)
{
    return putBool(kMeet, "Splits", splits);
}

// ---- [Printer] --------------------------------------------------------------------------------

float SetupData::nameColumnWidth() const
{
    // The width is in inches, stored in Str form, e.g. 1.5 as " 1.5".
    return meetDecimal(kPrinter, "NameColumnWidth", 1.5f);
}
bool SetupData::setNameColumnWidth(float in)
{
    return putDecimal(kPrinter, "NameColumnWidth", in);
}
float SetupData::leftMargin() const
{
    return meetDecimal(kPrinter, "LeftMargin", 0.5f);
}
bool SetupData::setLeftMargin(float in)
{
    return putDecimal(kPrinter, "LeftMargin", in);
}

bool SetupData::setColumnList(const QList<int> &columns)
{
    QStringList parts;
    // Each column takes Str's leading blank, so [1, 5, 25] joins to " 1,  5,  25".
    for (int c : columns)
        parts << Str(c);
    return putMeet(kPrinter, QStringLiteral("ColumnList"), parts.join(QLatin1String(", ")));
}

// ---- [Labels] ---------------------------------------------------------------------------------

int SetupData::getLabelColumns() const
{
    // A missing key reads as 5161, giving 2 columns. Any other stored number, 5160 included, gives
    // 3.
    return meetWhole(kLabels, "Type", 5161) == 5161 ? 2 : 3;
}
bool SetupData::setLabelColumns(int columns)
{
    // The two sheet numbers are written as they stand, without the leading blank of Str.
    return putMeet(kLabels, QStringLiteral("Type"),
        columns == 2 ? QStringLiteral("5161") : QStringLiteral("5160"));
}
int SetupData::getLabelCount() const
{
    // Strict read, so a non-numeric count falls back to 1.
    return meetStrict(kLabels, "Number", 1);
}
bool SetupData::setLabelCount(int count)
{
    return putWhole(kLabels, "Number", count);
}
float SetupData::getXoff() const
{
    return meetDecimal(kLabels, "Xoffset", 0);
}
bool SetupData::setXoff(float in)
{
    return putDecimal(kLabels, "Xoffset", in);
}
float SetupData::getYoff() const
{
    return meetDecimal(kLabels, "Yoffset", 0);
}
bool SetupData::setYoff(float in)
{
    return putDecimal(kLabels, "Yoffset", in);
}

// ---- [Timing] ---------------------------------------------------------------------------------

QString SetupData::getTimingSystem() const
{
    return meetText(kTiming, QStringLiteral("System"), QStringLiteral("NONE"));
}

bool SetupData::setTimingSystem(const QString &name)
{
    static const char *const known[] = { "COLORADO", "DAKTRONICS", "BESTBET", "OMEGA", "IST" };
    // Matching is case-insensitive and the stored form is upper case: "omega" stores "OMEGA",
    // while an unknown name stores "NONE".
    const QString upper = name.toUpper();
    QString stored = QStringLiteral("NONE");
    for (const char *k : known) {
        if (upper == QLatin1String(k)) {
            stored = upper;
            break;
        }
    }
    return putMeet(kTiming, QStringLiteral("System"), stored);
}

int SetupData::getTimingPort(int system) const
{
    // The key is Str of the system number, e.g. " 1", and a missing key reads as that number, so
    // system 2 defaults to port 2.
    return ValInt(meetText(kTiming, Str(system), Str(system)));
}

bool SetupData::setTimingPort(int system, int port)
{
    // Out-of-range input returns true without writing or touching m_lastError.
    if (system < 1 || system > 2 || port < 1 || port > 4)
        return true;
    return putMeet(kTiming, Str(system), Str(port));
}

QString SetupData::getTiming() const
{
    return meetText(kTiming, QStringLiteral("Correction"), QStringLiteral("USS"));
}
bool SetupData::setTiming(const QString &how)
{
    return putMeet(kTiming, QStringLiteral("Correction"), how);
}

// ---- [Scoring] --------------------------------------------------------------------------------

QString SetupData::getScoreLevel() const
{
    return meetText(kScoring, QStringLiteral("Level"), QStringLiteral("Single"));
}
bool SetupData::putScoreLevel(const QString &level)
{
    return putMeet(kScoring, QStringLiteral("Level"), level);
}
QString SetupData::getScoreGroupName(int group) const
{
    return meetText(kScoring, scoreGroupKey(group), {});
}
bool SetupData::putScoreGroupName(int group, const QString &name)
{
    return putMeet(kScoring, scoreGroupKey(group), name);
}
QString SetupData::scoreGroupKey(int group)
{
    // Str supplies the blank: group 2 gives "Group 2".
    return QStringLiteral("Group") + Str(group);
}
bool SetupData::putScoring(const QList<std::pair<QString, QString>> &values)
{
    QString error;
    // All keys go out in one putProfiles write, so either every key is stored or the file stays
    // unchanged.
    const bool ok = m_meet.putProfiles(sec(kScoring), values, &error);
    return record(ok, error);
}
QString SetupData::scoreGroupTitle(int group, int groups) const
{
    // The stored name is looked up first, and the static overload then supplies the offered title
    // when that name is blank.
    return scoreGroupTitle(getScoreGroupName(group), group, groups);
}
QString SetupData::scoreGroupTitle(const QString &name, int group, int groups)
{
    // Examples with a blank name: group 1 gives "Fast group"; group 2 of 3 gives "Middle group";
    // group 2 of 2 and group 3 of 3 give "Slow group". Group 0 or below also counts as fast.
    if (!name.trimmed().isEmpty())
        return name;
    if (group <= 1)
        return QStringLiteral("Fast group");
    if (group == 2 && groups >= 3)
        return QStringLiteral("Middle group");
    return QStringLiteral("Slow group");
}
QString SetupData::getScoreBase() const
{
    return meetText(kScoring, QStringLiteral("Basis"), QStringLiteral("Seed"));
}
bool SetupData::putScoreBase(const QString &basis)
{
    return putMeet(kScoring, QStringLiteral("Basis"), basis);
}
int SetupData::getScoreHeats() const
{
    return meetWhole(kScoring, "ScoreHeats", 1);
}
bool SetupData::setScoreHeats(int heats)
{
    return putWhole(kScoring, "ScoreHeats", heats);
}
int SetupData::getMaxIndScore() const
{
    return meetWhole(kScoring, "MaxInd", 0);
}
bool SetupData::setMaxIndScore(int count)
{
    return putWhole(kScoring, "MaxInd", count);
}
int SetupData::getMaxRelayScore() const
{
    return meetWhole(kScoring, "MaxRelay", 0);
}
bool SetupData::setMaxRelayScore(int count)
{
    return putWhole(kScoring, "MaxRelay", count);
}

// ---- [Web] ------------------------------------------------------------------------------------

int SetupData::getBackColor() const
{
    // The default is red 255 + 256 × 255 + 65536 × 255 = 255 + 65280 + 16711680 = 16777215.
    return meetWhole(kWeb, "Backcolor", 16777215);
}
bool SetupData::setBackColor(int colour)
{
    return putWhole(kWeb, "Backcolor", colour);
}
int SetupData::getForeColor() const
{
    return meetWhole(kWeb, "Forecolor", 0);
}
bool SetupData::setForeColor(int colour)
{
    return putWhole(kWeb, "Forecolor", colour);
}
QString SetupData::getWebImage() const
{
    // A file path, so it is read without the 79-character cut and defaults to empty.
    return m_meet.getPathProfile(sec(kWeb), QStringLiteral("Image"), {});
}
bool SetupData::setWebImage(const QString &fileName)
{
    return putMeet(kWeb, QStringLiteral("Image"), fileName);
}

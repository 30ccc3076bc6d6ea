// The meet's event list on paper and on the clipboard (operations of Events).

#include "meet/Events.h"

#include "foundation/AgeGroup.h"
#include "foundation/Dates.h"
#include "foundation/VbText.h"
#include "foundation/course.h"
#include "foundation/times.h"
#include "meet/Meet.h"
#include "platform/db/Database.h"
#include "print/clsPrinters.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// The inner join keeps only events that have a Strokes row; the rows come in event-key order.
const QString listQuery
    = QStringLiteral("SELECT Events.EventKey, Events.EventNumber, Events.Distance, "
                     "Events.SeedCourseKey, Events.Sex, Events.Minage, "
                     "Events.Maxage, Strokes.strokeName, Events.SlowCut, Events.FastCut "
                     "FROM Events INNER JOIN Strokes ON Events.strokeKey = Strokes.strokeKey "
                     "ORDER BY Events.EventKey;");

// Unpacks the stored single-precision time through times and returns its formatted text.
QString cutText(float packed)
{
    times t;
    t.setSingle(packed);
    return t.getFormatted();
}

} // namespace

// Reads through its own query cursor, so the object's cursor stays where it was.
QList<Events::ListedEvent> Events::eventList()
{
    QList<ListedEvent> list;
    Recordset rs = Recordset::openQuery(db(), listQuery);
    if (rs.recordCount() > 0)
        rs.moveFirst();
    // One course and one AgeGroup serve every row; both ages are set on each row before AgeString,
    // so nothing carries over from the row before.
    const ::course courses;
    AgeGroup ages;
    for (; !rs.eof(); rs.moveNext()) {
        const QString number = numberText(rs.getText(QStringLiteral("EventNumber")));
        const QString sex = rs.getText(QStringLiteral("Sex"));
        ages.setMinage(rs.getInt(QStringLiteral("Minage")));
        ages.setMaxage(rs.getInt(QStringLiteral("Maxage")));
        ListedEvent e;
        // numberText puts a blank before the label: label "12", sex "F" gives numberSex " 12 F"
        // and sexNumber "F  12".
        e.numberSex = number + QLatin1Char(' ') + sex;
        e.sexNumber = sex + QLatin1Char(' ') + number;
        e.age = ages.AgeString();
        e.distance = Str(rs.getInt(QStringLiteral("Distance"))) + QLatin1Char(' ')
            + courses.getShortCourseString(rs.getInt(QStringLiteral("SeedCourseKey")));
        e.stroke = rs.getText(QStringLiteral("strokeName"));
        e.slowCut = cutText(rs.getSingle(QStringLiteral("SlowCut")));
        e.fastCut = cutText(rs.getSingle(QStringLiteral("FastCut")));
        list << e;
    }
    return list;
}

void Events::setPrinter(clsPrinters &printer)
{
    m_printer = &printer;
}

void Events::printEvents(Meet &meet)
{
    if (!m_printer)
        return;
    const QList<ListedEvent> list = eventList();
    clsPrinters &pr = *m_printer;
    pr.setHeaderFont();
    pr.Centerit(meet.Meetname());
    pr.setSubHeadFont();
    pr.Centerit(meet.storedLocation());
    pr.setPageFont();
    pr.Centerit(Dates::shortDate(meet.meetDate()));
    pr.newLine();
    // Events i and i+1 share a line: the left half is printed at rising tab stops, the right half
    // mirrored, from fast cut out to sexNumber.
    for (qsizetype i = 0; i < list.size(); i += 2) {
        const ListedEvent &left = list.at(i);
        pr.lPrint(left.numberSex);
        pr.Tabbit(6);
        pr.lPrint(left.age);
        pr.Tabbit(12);
        pr.lPrint(left.distance);
        pr.Tabbit(20);
        pr.lPrint(left.stroke);
        pr.Tabbit(32);
        pr.lPrint(left.slowCut);
        pr.Tabbit(40);
        pr.lPrint(left.fastCut);
        pr.Tabbit(50);
        // With an odd count the last event fills only the left half, and the line stays open until
        // the final lPrintcr.
        if (i + 1 >= list.size())
            break;
        const ListedEvent &right = list.at(i + 1);
        pr.lPrint(right.fastCut);
        pr.Tabbit(58);
        pr.lPrint(right.slowCut);
        pr.Tabbit(65);
        pr.lPrint(right.stroke);
        pr.Tabbit(76);
        pr.lPrint(right.distance);
        pr.Tabbit(82);
        pr.lPrint(right.age);
        pr.Tabbit(90);
        pr.lPrintcr(right.sexNumber);
    }
    // Also ends a last line that holds a left half only.
    pr.lPrintcr(QString());
    // Ends the print job.
    pr.endDoc();
}

QString Events::eventListText()
{
    const QList<ListedEvent> list = eventList();
    const QChar tab = QLatin1Char('\t');
    QString text;
    // Same pairing as printEvents: three events give "e1…Tab e2…CR LF" followed by "e3…Tab" with
    // no line end.
    for (qsizetype i = 0; i < list.size(); i += 2) {
        const ListedEvent &left = list.at(i);
        text += left.numberSex + tab + left.age + tab + left.distance + tab + left.stroke + tab
            + left.slowCut + tab + left.fastCut + tab;
        if (i + 1 >= list.size())
            break;
        const ListedEvent &right = list.at(i + 1);
        text += right.fastCut + tab + right.slowCut + tab + right.stroke + tab + right.distance
            + tab + right.age + tab + right.sexNumber + QStringLiteral("\r\n");
    }
    return text;
}

void Events::toClipBoard()
{
    const QString text = eventListText();
    // The text is built before the check, so the query runs even when no clipboard exists.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

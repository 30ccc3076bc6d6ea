/*
 * Runs a small Python script on an archive and turns what it prints into a listing of entry names
 * and bytes. read() starts python3 with the script and the archive path, waits for it to finish
 * and checks how it exited. It then parses the JSON the script printed and decodes each entry's
 * bytes. Every failure is written into error and comes back in a listing with no entries, never as
 * an exception. names() and bytes() only query the entries that read() filled in.
 */
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <utility>

// What a zip archive holds, read by an independent reader (Python's zipfile module, which
// also checks every entry's CRC), so a test of the program's archives does not trust the
// library that wrote them.
struct ZipListing
{
    QString error; // empty when the archive was read
    QList<std::pair<QString, QByteArray>> entries; // name and bytes, in archive order

    QStringList names() const
    {
        QStringList list;
        for (const auto &entry : entries)
            list << entry.first;
        return list;
    }
    // Returns the bytes of the first entry with this name. An absent name gives an empty array,
    // the same as an entry with no bytes.
    QByteArray bytes(const QString &name) const
    {
        for (const auto &entry : entries) {
            if (entry.first == name)
                return entry.second;
        }
        return {};
    }

    static ZipListing read(const QString &archive)
    {
        // testzip() gives the name of the first entry whose CRC fails, or None, which prints as
        // JSON null. The bytes are base64 because JSON cannot hold raw bytes.
        static const char script[] = "import base64, json, sys, zipfile\n"
                                     "z = zipfile.ZipFile(sys.argv[1])\n"
                                     "bad = z.testzip()\n"
                                     "print(json.dumps({'bad': bad, 'entries': [[i.filename, "
                                     "base64.b64encode(z.read(i)).decode()] for i in "
                                     "z.infolist()]}))\n";
        ZipListing listing;
        QProcess python;
        python.start(QStringLiteral("python3"),
            { QStringLiteral("-c"), QString::fromLatin1(script), archive });
        // After the 30 s wait the process is killed and waited on again, so it has ended before
        // the QProcess is destroyed.
        if (!python.waitForFinished(30000)) {
            python.kill();
            python.waitForFinished(5000);
            listing.error = QStringLiteral("python3 did not finish: ") + python.errorString();
            return listing;
        }
        // A crash or a nonzero exit, such as zipfile raising on a file that is no zip, reports
        // whatever python3 wrote to stderr.
        if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
            listing.error = QString::fromUtf8(python.readAllStandardError());
            return listing;
        }
        const QJsonObject result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
        if (!result.value(QStringLiteral("bad")).isNull()) {
            listing.error = QStringLiteral("bad CRC in ") + result.value("bad").toString();
            return listing;
        }
        // Each entry is a [name, base64] pair, appended in the order infolist() gave.
        for (const QJsonValue &entry : result.value(QStringLiteral("entries")).toArray()) {
            const QJsonArray pair = entry.toArray();
            listing.entries.append({ pair.at(0).toString(),
                QByteArray::fromBase64(pair.at(1).toString().toLatin1()) });
        }
        return listing;
    }
};

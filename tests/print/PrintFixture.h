/*
 * Provides the test fixture shared by the printing tests. SetUp deletes the meet settings file and
 * clears the profile cache, then hands two recording printers to Printers and keeps plain pointers
 * to them; TearDown resets Printers and clears the file and cache again. put and get read and
 * write settings through SetupData. The PrintTo overloads make QStrings, string lists and font
 * descriptions readable in assertion failures.
 */
#pragma once

#include "foundation/SetupData.h"
#include "platform/printer/Printers.h"
#include "platform/printer/RecordingPrinter.h"
#include "platform/profile/IniFile.h"
#include "print/FontDescription.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include <ostream>

// Readable failure output for Qt strings.
inline std::ostream &operator<<(std::ostream &os, const QString &s)
{
    return os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << s;
}
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '{';
    // Each string is followed by a blank, so {"a","b"} prints as {"a" "b" }.
    for (const QString &s : list)
        *os << s << ' ';
    *os << '}';
}

inline void PrintTo(const FontDescription &f, std::ostream *os)
{
    *os << f.name << ' ' << f.size << (f.bold ? " bold" : "") << (f.italic ? " italic" : "");
}

// Two recording printers installed, "Office" current, and an empty meet settings file: each
// test starts from a program that has never printed.
class PrintFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(SetupData().meetFile());
        IniFile::clearCache();
        auto office = std::make_unique<RecordingPrinter>(
            QStringLiteral("Office"), QStringLiteral("winspool"), QStringLiteral("LPT1:"));
        auto labels = std::make_unique<RecordingPrinter>(
            QStringLiteral("Labeller"), QStringLiteral("zebra"), QStringLiteral("USB1:"));
        // The pointers are taken before the unique_ptrs are moved into Printers::install, which
        // takes ownership of the printers.
        paper = office.get();
        labeller = labels.get();
        std::vector<std::unique_ptr<PrinterSurface>> list;
        list.push_back(std::move(office));
        list.push_back(std::move(labels));
        Printers::install(std::move(list), 0);
    }
    void TearDown() override
    {
        Printers::reset();
        QFile::remove(SetupData().meetFile());
        IniFile::clearCache();
    }

    static void put(const QString &section, const QString &key, const QString &value)
    {
        SetupData().putProfile(section, key, value);
    }
    static QString get(const QString &section, const QString &key)
    {
        // The "<missing>" default lets tests tell an absent key from an empty value.
        return SetupData().getProfile(section, key, QStringLiteral("<missing>"));
    }

    RecordingPrinter *paper = nullptr;
    RecordingPrinter *labeller = nullptr;
};

#include "platform/printer/ui/SystemPrinter.h"
#include "platform/printer/PdfPrinter.h"
#include "platform/printer/Printers.h"
#include "platform/prompts/ScriptedPrompter.h"

#include <QPrinterInfo>
#include <gtest/gtest.h>

// The program's printer list: the system's printers, then "PDF file", which is current when
// the system has none.
TEST(SystemPrinter, RegisteredPrintersEndWithThePdfPrinter)
{
    registerSystemPrinters();
    const auto &installed = Printers::installed();
    const auto system = QPrinterInfo::availablePrinters();
    ASSERT_EQ(installed.size(), size_t(system.size()) + 1);
    EXPECT_EQ(installed.back()->deviceName(), "PDF file");
    if (system.isEmpty()) {
        EXPECT_EQ(Printers::current(), installed.back());
    }
    for (PrinterSurface *p : installed) {
        EXPECT_GT(p->pageWidth(), 0);
        EXPECT_GT(p->pageHeight(), p->pageWidth() * 0.5);
    }
    Printers::registerProvider({});
    Printers::reset();
}

// A printer that cannot take the job (gone from the system since start-up) is reported; the
// printout is not silently lost.
TEST(SystemPrinter, JobThatCannotBeSentIsReported)
{
    ScriptedPrompter prompter;
    Printers::setPrompter(&prompter);
    {
        SystemPrinter gone(QPrinterInfo::printerInfo(QStringLiteral("No such printer")));
        gone.print(QStringLiteral("Heat 1"), true);
        gone.endDoc();
    }
    Printers::setPrompter(nullptr);
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_TRUE(prompter.messages[0].text.contains(QStringLiteral("could not be sent")));
}

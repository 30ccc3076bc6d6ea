#pragma once

#include <QString>

// The trace log "debug.log" in the current folder (the open meet's folder).
class Dbgr
{
public:
    // Appends the text and a line end, opening and closing the file each time so every line
    // is on disk even if the program dies next. Returns false when the log could not be
    // written; tracing never stops the work that traces.
    static bool printLn(const QString &text);
};

/// @file
/// OrvFile, how the engine opens a file it reads whole.
#pragma once

#include "core/orv_export.h"

/// OrvFile: how the engine opens the files it reads whole (shader sources,
/// pictures, model files). An ordinary open of a FIFO waits for a writer,
/// possibly for ever, and a device may never end; such paths are refused at
/// once instead. Exported although it is no part of the API, because the
/// models library, linked against liborvane.so, opens its files through it.
class ORVANE_API OrvFile {
  public:
    /// Opens @p path read-only without waiting and without passing the
    /// descriptor to child processes. Returns the descriptor, or -1 with errno
    /// set (EFAULT for a null path).
    static int openToRead(const char* path);
    /// Null when @p fd is a regular file; otherwise why it is not one, in
    /// words for a log line: fstat's error, "Is a directory" or "not a regular
    /// file".
    static const char* whyNotRegular(int fd);
};

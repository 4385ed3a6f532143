/// @file
/// OrvModelFile, how the models layer reads a file whole.
#pragma once

#include <cstdint>
#include <string>

/// Reads a model file, or a file a model names, whole into memory. Only
/// regular files are read: a FIFO or a device, which may never end, is refused
/// at once, and so is a file larger than the caller's budget.
class OrvModelFile {
  public:
    /// Null on success with the bytes in @p out; otherwise why the file cannot
    /// be read, in words for a log line, and @p out empty.
    static const char* read(const char* path, uint64_t limit, std::string* out);
    /// The folder part of @p path with its last slash, or "" for none.
    static std::string folderOf(const char* path);
};

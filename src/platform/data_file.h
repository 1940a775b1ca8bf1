#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reading the game's data files (settings, textures, font metrics, level files) as outside input:
// only a regular file is ever read, and never more than its format can hold. The path is opened
// without blocking, so a FIFO, a device or a directory in a file's place is reported at once
// instead of stalling the game on the open or on an endless read.
enum DataFileResult {
    DATA_FILE_OK,
    DATA_FILE_MISSING,      // nothing at the path
    DATA_FILE_NOT_REGULAR,  // a directory, FIFO, device or socket
    DATA_FILE_TOO_LARGE,    // more bytes than the limit allows
    DATA_FILE_ERROR,        // no permission, or the read failed
};

// The whole file, when it holds at most `limit` bytes.
DataFileResult ReadDataFile(const std::string& path, size_t limit, std::string& out);
DataFileResult ReadDataFile(const std::string& path, size_t limit, std::vector<uint8_t>& out);

// At most the first `limit` bytes of the file; what follows is ignored (formats of a fixed size).
DataFileResult ReadDataFilePrefix(const std::string& path, size_t limit, std::vector<uint8_t>& out);

// Whether the path names a readable regular file, looked at without blocking (for a file that
// is then opened as a stream and read piece by piece).
DataFileResult CheckDataFile(const std::string& path);

// A short description of a result for messages ("not a regular file", ...).
const char* DescribeDataFileResult(DataFileResult result);

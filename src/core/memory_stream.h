#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>

// The stream buffer of MemoryInputStream: reads bytes held elsewhere.
class MemoryStreamBuffer : public std::streambuf {
public:
    MemoryStreamBuffer(const char* data, size_t size) {
        char* begin = const_cast<char*>(data);  // only ever read through the get area
        setg(begin, begin, begin + size);
    }
};

// Holds the buffer so that it is built before the stream that reads it.
struct MemoryStreamBufferHolder {
    MemoryStreamBuffer buffer;
};

// An input stream over text already in memory (a data file read whole, within its size bound),
// without the copy an istringstream would make of it.
class MemoryInputStream : private MemoryStreamBufferHolder, public std::istream {
public:
    MemoryInputStream(const char* data, size_t size)
        : MemoryStreamBufferHolder{MemoryStreamBuffer(data, size)}, std::istream(&buffer) {}
};

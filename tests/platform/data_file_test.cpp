/*
 * Checks how files are read into memory under a size limit, by result code and by what the output
 * holds afterwards. Each test builds its files in a TempFolder of its own and passes their paths
 * to ReadDataFile or ReadDataFilePrefix. Outputs are filled beforehand or reused between reads, so
 * leftovers would show. Reads of paths that could block or never end run under a HangGuard.
 */
#include "platform/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "hang_guard.h"
#include "test_images.h"

namespace {

void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

TEST(DataFile, OnlyRegularFilesWithinTheLimitAreRead) {
    TempFolder folder;
    const auto at = [&](const char* name) { return (folder.path() / name).string(); };
    Write(at("small"), "abc");
    // The reads below pass a limit of 16, so this file shows that the limit itself is allowed and
    // the 17-byte one that a single byte more is refused.
    Write(at("at-limit"), std::string(16, 'x'));
    Write(at("over-limit"), std::string(17, 'x'));
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0600), 0);
    std::filesystem::create_directory(at("folder"));
    std::filesystem::create_symlink(at("fifo"), at("link-to-fifo"));
    std::filesystem::create_symlink(at("small"), at("link-to-file"));
    struct Row {
        std::string path;
        DataFileResult result;
        std::string text;
    };
    // The text column is also the expected output of a refused read: empty, never a partial file.
    // A path that goes through a regular file as if it were a folder counts as missing.
    const Row rows[] = {
        {at("small"), DATA_FILE_OK, "abc"},
        {at("at-limit"), DATA_FILE_OK, std::string(16, 'x')},
        {at("over-limit"), DATA_FILE_TOO_LARGE, ""},
        {at("missing"), DATA_FILE_MISSING, ""},
        {at("small") + "/below", DATA_FILE_MISSING, ""},
        {at("fifo"), DATA_FILE_NOT_REGULAR, ""},  // opened without a writer: must not wait for one
        {at("link-to-fifo"), DATA_FILE_NOT_REGULAR, ""},
        {at("link-to-file"), DATA_FILE_OK, "abc"},
        {at("folder"), DATA_FILE_NOT_REGULAR, ""},
        {"/dev/zero", DATA_FILE_NOT_REGULAR, ""},  // endless
        {"/dev/null", DATA_FILE_NOT_REGULAR, ""},
    };
    for (const Row& row : rows) {
        HangGuard guard("reading " + row.path);
        // Starts non-empty, as does the vector below, so a refused read must clear its output to
        // match the row.
        std::string text = "left over";
        EXPECT_EQ(ReadDataFile(row.path, 16, text), row.result) << row.path;
        EXPECT_EQ(text, row.text) << row.path;
        std::vector<uint8_t> bytes(3, 1);
        EXPECT_EQ(ReadDataFile(row.path, 16, bytes), row.result) << row.path;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), row.text) << row.path;
    }
}

TEST(DataFile, APrefixReadKeepsTheHeadOfALongFile) {
    TempFolder folder;
    const std::string path = (folder.path() / "long").string();
    Write(path, "0123456789");
    std::vector<uint8_t> bytes;
    ASSERT_EQ(ReadDataFilePrefix(path, 4, bytes), DATA_FILE_OK);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123");
    // The vector still holds "0123", so this read must replace it rather than append. A limit
    // beyond the 10 bytes gives the whole file.
    ASSERT_EQ(ReadDataFilePrefix(path, 40, bytes), DATA_FILE_OK);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123456789");
    HangGuard guard("a prefix of /dev/zero");
    EXPECT_EQ(ReadDataFilePrefix("/dev/zero", 4, bytes), DATA_FILE_NOT_REGULAR);
    EXPECT_TRUE(bytes.empty());
}

TEST(DataFile, AHugeSparseFileIsRefusedWithoutBeingRead) {
    TempFolder folder;
    const std::string path = (folder.path() / "huge").string();
    {
        // The temporary stream closes at the end of the statement, so the byte is written before
        // truncate extends the file.
        std::ofstream(path, std::ios::binary).put('x');
    }
    ASSERT_EQ(::truncate(path.c_str(), off_t(8) << 30), 0);  // 8 GiB of holes, no disk space
    std::string text;
    // 8 GiB is 2 to the 33rd, so a size cut to 32 bits would be 0 and pass the 1 MiB limit.
    EXPECT_EQ(ReadDataFile(path, 1 << 20, text), DATA_FILE_TOO_LARGE);
    EXPECT_TRUE(text.empty());
}

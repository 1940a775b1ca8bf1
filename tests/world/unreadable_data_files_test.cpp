// Every reader of the game's data files, given a FIFO, a folder or a device in place of its file,
// takes the unreadable path at once (a FIFO without a writer used to stall the game at the open).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "audio/ogg_stream.h"
#include "audio/wav_reader.h"
#include "hang_guard.h"
#include "platform/image_loader.h"
#include "platform/profile_file.h"
#include "platform/test_images.h"
#include "render/font_metrics.h"
#include "world/blocks_file.h"
#include "world/entity_file_records.h"
#include "world/level_manifest.h"

namespace {

// One file reader reduced to a yes or no answer. The sample shows that the reader can succeed at
// all; without it, a reader that refuses everything would pass.
struct Reader {
    const char* name;
    std::vector<uint8_t> sample;                    // a file the reader takes
    std::function<bool(const std::string&)> reads;  // true when the reader took the file
};

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Reads a file from the game's data folder. A failed read is recorded with EXPECT, since ASSERT
// cannot be used in a function that returns a value, and the reader's own sample check then runs
// on whatever was read.
std::vector<uint8_t> Shipped(const char* path) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadFileBytes(std::string(GAME_DATA_DIR) + "/" + path, bytes)) << path;
    return bytes;
}

// Each lambda turns its reader's own kind of result into a bool. Where the reader returns a record
// and not a status, a value that the sample is known to hold shows that the content arrived.
std::vector<Reader> Readers() {
    return {
        {"settings file", Bytes("[A]\nk=v\n"),
         [](const std::string& path) { return ProfileFile(path).Load() == PROFILE_LOADED; }},
        {"texture", EncodeTestImage(TestImageFormat::Png, 2, 2, std::vector<uint32_t>(4, 0xFF00FF00)),
         [](const std::string& path) {
             std::vector<uint8_t> bytes;
             Image image;
             return ReadFileBytes(path, bytes) && DecodeImage(bytes.data(), bytes.size(), image);
         }},
        {"font metrics", std::vector<uint8_t>(FONT_METRICS_BYTES, 8),
         [](const std::string& path) {
             // The sample is filled with the byte 8, so an advance of 8 comes from the file and
             // not from a fresh record.
             FontMetrics metrics;
             return ReadFontMetrics(path, metrics) && metrics.advance[0] == 8;
         }},
        {"level manifest", Bytes("a.blk a.ent spmap\n"),
         [](const std::string& path) { return ReadLevelManifest(path).missionType == "spmap"; }},
        {"blocks file", Bytes("0\n"), [](const std::string& path) { return ReadBlocksFile(path).opened; }},
        {"entity file", Bytes("1 staticpointlight 1 2 3 4 5 6 7\n"),
         [](const std::string& path) { return ReadEntityFileLights(path).lights.size() == 1; }},
        {"sound", Shipped("sound/step_l.wav"),
         [](const std::string& path) {
             WavData wav;
             return ReadWavFile(path, wav) == WAV_OK;
         }},
        {"music", Shipped("music/mission_fail.ogg"), [](const std::string& path) { return OggStream().Open(path); }},
    };
}

}  // namespace

TEST(UnreadableDataFiles, AFifoAFolderOrADeviceIsUnreadableForEveryReader) {
    for (const Reader& reader : Readers()) {
        TempFolder folder;
        const std::string file = (folder.path() / "file").string();
        const std::string fifo = (folder.path() / "fifo").string();
        const std::string dir = (folder.path() / "folder").string();
        const std::string link = (folder.path() / "link").string();
        WriteTestFile(file, reader.sample);
        // This must succeed: with no FIFO there, the readers would refuse a missing path and the
        // check would pass for the wrong reason.
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        std::filesystem::create_directory(dir);
        // The link covers a device reached through an ordinary path in a folder, next to
        // /dev/urandom named directly. Both supply bytes without end, so reading to the end of the
        // file would never finish.
        std::filesystem::create_symlink("/dev/zero", link);
        // Created after the files are set up and kept to the end of the pass, so it spans the
        // sample and all four unreadable paths of this reader.
        HangGuard guard(reader.name);
        EXPECT_TRUE(reader.reads(file)) << reader.name << ": the sample is taken";
        for (const std::string& path : {fifo, dir, link, std::string("/dev/urandom")})
            EXPECT_FALSE(reader.reads(path)) << reader.name << ": " << path;
    }
}

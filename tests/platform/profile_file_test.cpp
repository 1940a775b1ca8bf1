/*
 * Checks the settings file both through the one-call functions, which read or write a single
 * value, and through ProfileFile, which loads once, changes values in memory and writes them on
 * Save. Tests work on real files in a temporary current folder and compare whole file contents, so
 * that comments, order and line ends count too. Saving is expected to put a new file in place by a
 * rename, and much of the code looks at what that implies: permissions, links, leftover temporary
 * files and targets that must not be replaced.
 */
#include "platform/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "hang_guard.h"
#include "rename_counter.h"
#include "temp_data_dir.h"

namespace {

// A relative name, so a TempDataDir has to exist before a test writes it; that makes the test's
// own folder the current one.
const char* const FILE_NAME = "settings.cfg";

// Replaces earlier contents, and the stream is closed on return, so the code under test sees the
// full text.
void WriteFile(const std::string& text) {
    std::ofstream out(FILE_NAME, std::ios::binary);
    out << text;
}

// Gives an empty string when the file cannot be opened.
std::string ReadFile() {
    std::ifstream in(FILE_NAME, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Mixes the awkward cases: a second section differing only in case, a repeated key, blanks around
// '=' and a line without one. It ends inside [Sound], so a line appended by a test becomes a key
// of that section.
const char* const SAMPLE =
    "; display\n"
    "[Renderer]\n"
    "Width=800\n"
    "height = 600\n"
    "Empty=\n"
    "Spaced= 0\n"
    "junk line\n"
    "\n"
    "[renderer]\n"
    "Width=1024\n"
    "[Sound]\n"
    "MasterVolume=0.5\n"
    "MasterVolume=0.1\n";

}  // namespace

TEST(ProfileFile, Reading) {
    TempDataDir dir;
    const std::string longValue(200, 'v');
    WriteFile(std::string(SAMPLE) + "Long=" + longValue + "\n");
    struct Row {
        const char* name;
        const char* section;
        const char* key;
        std::string expected;
    };
    // Blanks before '=' are not part of the key, but those after it belong to the value: "height =
    // 600" is read as key "height" with value " 600". Sections and keys match without regard to
    // case, and the first match wins.
    const std::vector<Row> rows = {
        {"a key", "Renderer", "Width", "800"},
        {"case of section and key", "RENDERER", "wIdTh", "800"},
        {"a key written with blanks", "Renderer", "Height", " 600"},
        {"an empty value is not the default", "Renderer", "Empty", ""},
        {"values keep their blanks", "Renderer", "Spaced", " 0"},
        {"a missing key", "Renderer", "RefreshRate", "default"},
        {"a missing section", "Controls", "jump", "default"},
        {"a line without '=' is no key", "Renderer", "junk line", "default"},
        {"the first of duplicate sections", "Renderer", "Width", "800"},
        {"the first of duplicate keys", "Sound", "MasterVolume", "0.5"},
        {"a long value is cut to 126 characters", "Sound", "Long", longValue.substr(0, 126)},
        {"a comment is no key", "Renderer", "; display", "default"},
    };
    for (const Row& row : rows) EXPECT_EQ(ReadProfileString(FILE_NAME, row.section, row.key, "default"), row.expected) << row.name;
    EXPECT_EQ(ReadProfileString("no-such-file.cfg", "Renderer", "Width", "640"), "640");
    // The limit of 126 characters holds for the default as well as for values from the file.
    EXPECT_EQ(ReadProfileString(FILE_NAME, "Renderer", "Missing", std::string(150, 'd')), std::string(126, 'd'));
}

TEST(ProfileFile, WindowsLineEndsAreReadAndKept) {
    TempDataDir dir;
    WriteFile("[Sound]\r\nMusicVolume=0.8\r\n; note\r\n");
    EXPECT_EQ(ReadProfileString(FILE_NAME, "Sound", "MusicVolume", ""), "0.8");
    ASSERT_TRUE(WriteProfileString(FILE_NAME, "Sound", "VoiceVolume", "1"));
    // The added line takes the "\r\n" of the file around it.
    EXPECT_EQ(ReadFile(), "[Sound]\r\nMusicVolume=0.8\r\n; note\r\nVoiceVolume=1\r\n");
}

TEST(ProfileFile, Writing) {
    struct Row {
        const char* name;
        std::string before;  // "<none>": no file
        const char* section;
        const char* key;
        const char* value;
        std::string after;
    };
    const std::vector<Row> rows = {
        {"creates the file", "<none>", "Sound", "MasterVolume", "1", "[Sound]\nMasterVolume=1\n"},
        {"replaces in place, keeping the key's spelling and the other lines",
         "; top\n[Sound]\nmastervolume=0.5\n\n; tail\nMusic=2\n", "SOUND", "MasterVolume", "1",
         "; top\n[Sound]\nmastervolume=1\n\n; tail\nMusic=2\n"},
        {"appends the key at the end of its section, before the blank lines",
         "[Renderer]\nWidth=640\n\n[Sound]\nMusic=1\n", "Renderer", "Height", "480",
         "[Renderer]\nWidth=640\nHeight=480\n\n[Sound]\nMusic=1\n"},
        {"appends the section", "[Renderer]\nWidth=640", "Controls", "jump", "57",
         "[Renderer]\nWidth=640\n[Controls]\njump=57\n"},
        {"an empty value", "[A]\nk=v\n", "A", "k", "", "[A]\nk=\n"},
        {"writes the first of duplicates", "[A]\nk=1\nk=2\n[a]\nk=3\n", "a", "K", "9", "[A]\nk=9\nk=2\n[a]\nk=3\n"},
        {"a line break cannot smuggle in lines", "", "A", "k", "1\n[B]\nx=2", "[A]\nk=1\n"},
    };
    for (const Row& row : rows) {
        TempDataDir dir;
        if (row.before != "<none>") WriteFile(row.before);
        ASSERT_TRUE(WriteProfileString(FILE_NAME, row.section, row.key, row.value)) << row.name;
        EXPECT_EQ(ReadFile(), row.after) << row.name;
        const std::string value = row.value;
        // For a value without a line break find returns npos and the whole value is expected; for
        // "1\n[B]\nx=2" just "1" is.
        EXPECT_EQ(ReadProfileString(FILE_NAME, row.section, row.key, "default"), value.substr(0, value.find('\n')))
            << row.name;
    }
}

TEST(ProfileFile, AWriteReplacesTheFileWholeAndLeavesNoTemporaryBehind) {
    TempDataDir dir;
    WriteFile("[A]\nk=1\n");
    // Differs from the 0644 that a new file commonly gets, so the check below shows that the mode
    // was carried over.
    ASSERT_EQ(::chmod(FILE_NAME, 0640), 0);
    // A reader holding the old file keeps seeing the old contents: the new ones are a new file.
    std::ifstream old(FILE_NAME, std::ios::binary);
    ASSERT_TRUE(WriteProfileString(FILE_NAME, "A", "k", "2"));
    // Read only after the write: had the file been changed in place, this stream would show k=2.
    std::string oldText((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
    EXPECT_EQ(oldText, "[A]\nk=1\n");
    EXPECT_EQ(ReadFile(), "[A]\nk=2\n");
    struct stat info {};
    ASSERT_EQ(::stat(FILE_NAME, &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the file keeps its permissions";
    // Counts names that begin with the settings file's name, which takes in temporary files made
    // beside it.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        entries += entry.path().filename().string().rfind("settings.cfg", 0) == 0;
    EXPECT_EQ(entries, 1);
}

TEST(ProfileFile, AWriteThatCannotBeMadeFailsAndLeavesNothingBehind) {
    TempDataDir dir;
    EXPECT_FALSE(WriteProfileString("no-such-dir/settings.cfg", "A", "k", "2"));
    // A missing folder is an error to report, not something to create.
    EXPECT_FALSE(std::filesystem::exists("no-such-dir"));
    // A directory where the file should be cannot be replaced by it.
    std::filesystem::create_directory(FILE_NAME);
    EXPECT_FALSE(WriteProfileString(FILE_NAME, "A", "k", "2"));
    EXPECT_TRUE(std::filesystem::is_directory(FILE_NAME));
    EXPECT_EQ(ReadProfileString(FILE_NAME, "A", "k", "default"), "default");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        entries += entry.path().filename().string().rfind("settings.cfg", 0) == 0;
    EXPECT_EQ(entries, 1) << "no temporary file is left";
}

TEST(ProfileFile, AWriteThroughALinkChangesTheFileItPointsTo) {
    TempDataDir dir;
    std::filesystem::create_directory("elsewhere");
    {
        std::ofstream out("elsewhere/real.cfg", std::ios::binary);
        out << "[A]\nk=1\n";
    }
    // The target is relative to the folder that holds the link.
    std::filesystem::create_symlink("elsewhere/real.cfg", FILE_NAME);
    // The new file has to be renamed over the link's target; a rename onto the link itself would
    // replace the link and leave the real file old.
    ASSERT_TRUE(WriteProfileString(FILE_NAME, "A", "k", "2"));
    EXPECT_TRUE(std::filesystem::is_symlink(FILE_NAME)) << "the link stays a link";
    EXPECT_EQ(ReadFile(), "[A]\nk=2\n");
    EXPECT_EQ(ReadProfileString(FILE_NAME, "A", "k", ""), "2");
    const auto entries = std::distance(std::filesystem::directory_iterator("elsewhere"),
                                       std::filesystem::directory_iterator());
    EXPECT_EQ(entries, 1) << "no temporary file is left beside the real file";

    // A link to nowhere is not replaced by a file.
    std::filesystem::remove("elsewhere/real.cfg");
    // With its target gone the link still exists as an entry, so the write must fail instead of
    // putting a file in its place.
    EXPECT_FALSE(WriteProfileString(FILE_NAME, "A", "k", "3"));
    EXPECT_TRUE(std::filesystem::is_symlink(FILE_NAME));
}

namespace {

// The names of the entries of the test's folder that start with the settings file's name.
std::vector<std::string> SettingsEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(FILE_NAME, 0) == 0) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(ProfileFile, AFileIsParsedOnceForAnyNumberOfReadsAndWrittenByOneRename) {
    TempDataDir dir;
    // A few MB of blank lines and long comments, the settings at the end.
    std::string text = "; " + std::string(1 << 20, 'c') + "\n" + std::string(1 << 20, '\n') + "[Sound]\nMusicVolume=0.5\n";
    // At about 2 MB, parsing the file again for every value would be costly, which is what the
    // counters below rule out.
    WriteFile(text);
    // Starts watching after the file has been written, so only renames made by the save are
    // counted.
    RenameCounter renames(dir.path(), FILE_NAME);
    ASSERT_TRUE(renames.ok());

    // The counter is a running total that other tests also raise, so only the difference means
    // something. It is compared before the one-call read further down, which would parse again.
    const size_t parsesBefore = ProfileParseCount();
    ProfileFile file(FILE_NAME);
    ASSERT_EQ(file.Load(), PROFILE_LOADED);
    // Names in another case than the file's also have to be found without a new parse.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(file.Read("sound", "musicvolume", ""), "0.5");
    for (int i = 0; i < 25; ++i) file.Write("Controls", "key" + std::to_string(i), std::to_string(i));
    EXPECT_EQ(file.Read("Controls", "key7", ""), "7") << "writes are read back from memory";
    EXPECT_EQ(ProfileParseCount() - parsesBefore, 1u);
    EXPECT_EQ(renames.Count(), 0) << "nothing is written before the save";

    ASSERT_EQ(file.Save(), PROFILE_SAVED);
    EXPECT_EQ(renames.Count(), 1);
    const std::string saved = ReadFile();
    // The 25 keys go into a new section at the end, so the old text has to be an exact prefix of
    // the saved one.
    EXPECT_EQ(saved.substr(0, text.size()), text) << "comments and blank lines stay";
    EXPECT_EQ(ReadProfileString(FILE_NAME, "Controls", "key24", ""), "24");
    EXPECT_EQ(SettingsEntries(dir.path()), std::vector<std::string>{FILE_NAME});
}

TEST(ProfileFile, ASaveThatChangesNothingLeavesTheFileAlone) {
    TempDataDir dir;
    WriteFile("; mine\n[Sound]\nMusicVolume=0.5\n");
    RenameCounter renames(dir.path(), FILE_NAME);
    ASSERT_TRUE(renames.ok());
    ProfileFile file(FILE_NAME);
    ASSERT_EQ(file.Load(), PROFILE_LOADED);
    // Writing the value already there does not count as a change, so Save succeeds without
    // touching the disk.
    file.Write("Sound", "MusicVolume", "0.5");
    EXPECT_EQ(file.Save(), PROFILE_SAVED);
    EXPECT_EQ(renames.Count(), 0);
    file.Write("Sound", "MusicVolume", "0.6");
    EXPECT_EQ(file.Save(), PROFILE_SAVED);
    EXPECT_EQ(renames.Count(), 1);
    EXPECT_EQ(ReadFile(), "; mine\n[Sound]\nMusicVolume=0.6\n");
}

TEST(ProfileFile, WhatTheWriterMakesTheReaderTakesAndMoreIsRefused) {
    TempDataDir dir;
    // Exactly the limit reads; one byte more does not, and such a file is never replaced.
    const std::string head = "[A]\nk=1\n;";
    // The head, the filling and the final line end add up to exactly the limit; the filling
    // continues the comment opened by the ';'.
    const std::string full = head + std::string(PROFILE_FILE_LIMIT - head.size() - 1, 'c') + "\n";
    ASSERT_EQ(full.size(), PROFILE_FILE_LIMIT);
    WriteFile(full);
    ProfileFile atLimit(FILE_NAME);
    EXPECT_EQ(atLimit.Load(), PROFILE_LOADED);
    EXPECT_EQ(atLimit.Read("A", "k", ""), "1");
    // A save that would grow the file past the limit is refused and leaves it as it was.
    atLimit.Write("A", "k", "22");
    EXPECT_EQ(atLimit.Save(), PROFILE_SAVE_TOO_LARGE);
    EXPECT_EQ(ReadFile(), full);
    // A refused save keeps the object usable: going back to one character brings the size to the
    // limit again.
    atLimit.Write("A", "k", "2");
    EXPECT_EQ(atLimit.Save(), PROFILE_SAVED) << "the same size still fits";

    WriteFile(full + "x");
    ProfileFile overLimit(FILE_NAME);
    EXPECT_EQ(overLimit.Load(), PROFILE_UNREADABLE);
    EXPECT_EQ(overLimit.Read("A", "k", "default"), "default");
    // Contents that could not be loaded must not be overwritten, as a save would lose all of them.
    EXPECT_FALSE(WriteProfileString(FILE_NAME, "A", "k", "3"));
    EXPECT_EQ(ReadFile(), full + "x");
    EXPECT_EQ(SettingsEntries(dir.path()), std::vector<std::string>{FILE_NAME});
}

TEST(ProfileFile, AReadOnlyFileIsNotReplaced) {
    TempDataDir dir;
    WriteFile("[A]\nk=1\n");
    // A rename needs write permission on the folder, not on the file, so without a check of its
    // own the writer would replace a read-only file.
    ASSERT_EQ(::chmod(FILE_NAME, 0444), 0);
    EXPECT_EQ(ReadProfileString(FILE_NAME, "A", "k", ""), "1");
    EXPECT_FALSE(WriteProfileString(FILE_NAME, "A", "k", "2"));
    EXPECT_EQ(ReadFile(), "[A]\nk=1\n");
    struct stat info {};
    ASSERT_EQ(::stat(FILE_NAME, &info), 0);
    // The mode has to be as it was, too: the writer may not make the file writable to get its way.
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    EXPECT_EQ(SettingsEntries(dir.path()), std::vector<std::string>{FILE_NAME});
}

TEST(ProfileFile, TheNextSaveRemovesTemporaryFilesOfKilledSaves) {
    TempDataDir dir;
    WriteFile("[A]\nk=1\n");
    // A temporary name carries the process id of its save, and this one can belong to no running
    // process, so its file is a leftover.
    const std::string dead = std::string(FILE_NAME) + ".tmp99999999-0";  // beyond any process id
    const std::string bare = std::string(FILE_NAME) + ".tmp";
    // A save still running in another live process keeps its file.
    const std::string running = std::string(FILE_NAME) + ".tmp" + std::to_string(::getppid()) + "-0";
    for (const std::string& name : {dead, bare, running}) std::ofstream(name) << "[A]\nk=half";
    std::filesystem::create_directory(std::string(FILE_NAME) + ".tmpdir");  // not a file: left alone
    // A failed save removes nothing.
    ASSERT_EQ(::chmod(FILE_NAME, 0444), 0);
    EXPECT_FALSE(WriteProfileString(FILE_NAME, "A", "k", "2"));
    // The settings file, three temporary files and the folder: cleaning up belongs to a save that
    // succeeds.
    EXPECT_EQ(SettingsEntries(dir.path()).size(), 5u);
    ASSERT_EQ(::chmod(FILE_NAME, 0644), 0);
    ASSERT_TRUE(WriteProfileString(FILE_NAME, "A", "k", "2"));
    // The dead process's file and the one without an id are gone. Sorted because SettingsEntries
    // returns sorted names.
    std::vector<std::string> kept = {FILE_NAME, std::string(FILE_NAME) + ".tmpdir", running};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(SettingsEntries(dir.path()), kept);
    EXPECT_EQ(ReadFile(), "[A]\nk=2\n");
}

TEST(ProfileFile, AFifoOrAFolderInPlaceOfTheFileIsUnreadableAndStays) {
    for (const bool fifo : {true, false}) {
        TempDataDir dir;
        if (fifo) ASSERT_EQ(::mkfifo(FILE_NAME, 0600), 0);
        else std::filesystem::create_directory(FILE_NAME);
        // Opening a FIFO for reading normally waits for a writer, and none comes here, so a plain
        // open would hang the test.
        HangGuard guard(fifo ? "a FIFO as settings file" : "a folder as settings file");
        ProfileFile file(FILE_NAME);
        EXPECT_EQ(file.Load(), PROFILE_UNREADABLE);
        EXPECT_EQ(file.Read("A", "k", "default"), "default");
        file.Write("A", "k", "1");
        // Values can still be set in memory after a failed load, but Save refuses to put a file in
        // place of what it could not read.
        EXPECT_EQ(file.Save(), PROFILE_SAVE_REFUSED);
        EXPECT_EQ(std::filesystem::is_fifo(FILE_NAME), fifo);
        EXPECT_EQ(std::filesystem::is_directory(FILE_NAME), !fifo);
    }
}

TEST(ProfileFile, StrayCarriageReturnsBeforeALineEndBelongToIt) {
    TempDataDir dir;
    // Both carriage returns count as part of the line end; keeping one would make the value
    // "on\r".
    WriteFile("[A]\nk=on\r\r\nj=1\n");
    EXPECT_EQ(ReadProfileString(FILE_NAME, "A", "k", ""), "on");
    // Every later save reads the same value back.
    for (const char* value : {"2", "3"}) {
        // Two saves, because an error in how the line is written back might show only when the
        // saved file is read and saved again.
        ASSERT_TRUE(WriteProfileString(FILE_NAME, "A", "j", value));
        EXPECT_EQ(ReadProfileString(FILE_NAME, "A", "k", ""), "on");
    }
    // The stray carriage returns are gone from the saved file and the line ends like its
    // neighbours.
    EXPECT_EQ(ReadFile(), "[A]\nk=on\nj=3\n");
}

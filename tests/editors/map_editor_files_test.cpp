// Opening and saving levels through the Options menu, the texture choice and the path rule, on
// real files in a temporary folder.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "map_editor_fixture.h"
#include "editors/entity_descriptor.h"
#include "gui/gui_button.h"
#include "gui/gui_panel.h"
#include "world/blocks_file.h"
#include "world/entity_file_records.h"

namespace fs = std::filesystem;

namespace {

// Levels are opened and saved through scripted clicks on the options button, and the results are
// judged by the files on disc, the editor's lists and the captured message boxes. A manifest names
// a blocks file and an entity file: opening reads those two, and saving writes to them while the
// manifest stays as it is. These two texts are already in the writer's exact form, so a load
// followed by a save must reproduce them byte for byte. The remaining tests cover texture paths,
// the path functions on their own, and a round trip of shipped levels.
const char* const kBlocks =
    "2\n"
    "block.png 4\n1 #\n0.000000 0.000000\n40.000000 0.000000\n40.000000 40.000000\n0.000000 40.000000\n"
    "0.000000 0.000000 1.000000 1.000000 0.000000\n"
    "block.png 3\n5 hint#Up\n100.000000 0.000000\n140.000000 0.000000\n120.000000 40.000000\n"
    "0.250000 0.000000 2.000000 1.000000 45.000000\n";
const char* const kEntities = "2\nplayer 10.000000 20.000000\nenemy_turret 30.000000 40.000000\n";

// The base constructor runs first, so each test begins with a running editor and this small level
// on disc, though not yet opened.
class FilesTest : public MapEditorTest {
protected:
    FilesTest() {
        WriteWhole("lv/a.blk", kBlocks);
        WriteWhole("lv/a.ent", kEntities);
        WriteWhole("lv/a.lev", "lv/a.blk lv/a.ent spmap\n");
    }
    // The chooser's answers are given as absolute paths, which leaves it to the editor to bring
    // them back to paths relative to the game folder.
    std::string Absolute(const std::string& path) { return fs::absolute(path).string(); }
    // The Options menu's item, then (when given) the file chosen in its dialog.
    void Options(int item, const std::string& file = "") {
        // Both answers are queued before the click because the click runs the menu and the file
        // dialog in one go. Without a file the dialog finds the queue empty, which counts as a
        // cancel.
        dialogs->Choose(item);
        if (!file.empty()) dialogs->File(Absolute(file));
        GuiClick(editor().optionsButton);
    }
    // 0 and 1 are positions in the popup menu: open, then save.
    void OpenLevel(const std::string& manifest) { Options(0, manifest); }
    void SaveLevel(const std::string& manifest) { Options(1, manifest); }
    std::vector<std::string> Files(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared. The list holds everything in the folder, so a leftover temporary file would
        // show.
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

TEST_F(FilesTest, OpenReadsBothFilesAndSaveWritesExactlyThemBack) {
    OpenLevel("lv/a.lev");
    EXPECT_EQ(dialogs->prompts.front(), "popup Open LEV File; Save LEV File; Exit to Main Menu;");
    EXPECT_EQ(dialogs->prompts[1], "Open Game level file *.lev");
    ASSERT_EQ(editor().level->blocks.size(), 2u);
    ASSERT_EQ(editor().descriptors->descriptors.size(), 2u);
    EXPECT_EQ(editor().descriptors->descriptors[1]->typeName, "enemy_turret");
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();

    // With both files gone, the matching contents below can only come from the save.
    fs::remove("lv/a.blk");
    fs::remove("lv/a.ent");
    // The text alone could not show whether the manifest was rewritten with the same words; the
    // time of its last write can.
    const auto stamp = fs::last_write_time("lv/a.lev");
    SaveLevel("lv/a.lev");
    EXPECT_EQ(dialogs->prompts.back(), "Save Game level file *.lev");
    EXPECT_EQ(ReadWhole("lv/a.blk"), kBlocks);
    EXPECT_EQ(ReadWhole("lv/a.ent"), kEntities);
    EXPECT_EQ(ReadWhole("lv/a.lev"), "lv/a.blk lv/a.ent spmap\n");
    EXPECT_EQ(fs::last_write_time("lv/a.lev"), stamp);
    EXPECT_EQ(Files("lv"), (std::vector<std::string>{"a.blk", "a.ent", "a.lev"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(FilesTest, OpenOfMissingFilesEmptiesTheLevelAndACancelledOpenKeepsIt) {
    OpenLevel("lv/a.lev");
    // The selection holds plain pointers into the level's blocks, so opening must drop it before
    // the blocks go. The checks below show that even a cancelled open clears it.
    editor().selection = {editor().level->blocks[0].get()};
    editor().selectedDescriptor = 1;
    Options(0);  // the chooser is cancelled
    EXPECT_EQ(messages, std::vector<std::string>{"OFN error"});
    EXPECT_EQ(editor().level->blocks.size(), 2u);
    EXPECT_EQ(editor().descriptors->descriptors.size(), 2u);
    EXPECT_TRUE(editor().selection.empty());
    EXPECT_EQ(editor().selectedDescriptor, -1);

    // The manifest can be read but neither file it names exists, which gives an empty level in
    // place of the old one. Opening must not create the files either.
    WriteWhole("lv/gone.lev", "lv/nothing.blk lv/nothing.ent spmap\n");
    OpenLevel("lv/gone.lev");
    EXPECT_TRUE(editor().level->blocks.empty());
    EXPECT_TRUE(editor().descriptors->descriptors.empty());
    EXPECT_TRUE(editor().level->loaded) << "new blocks still show";
    EXPECT_FALSE(fs::exists("lv/nothing.blk"));
}

TEST_F(FilesTest, FailedSavesLeaveTheOldFilesByteForByteAndSaySo) {
    OpenLevel("lv/a.lev");
    editor().level->blocks[0]->flags = 9;  // a change that would show in the file
    // `arrange` prepares one failure, `manifest` is then saved to, and `message` must appear in
    // the only box shown. The cases share one level, and the last leaves a block with an
    // unreadable texture in it, so it has to stay last.
    struct Case {
        const char* label;
        std::function<void()> arrange;
        std::string manifest;
        const char* message;
    } cases[] = {
        {"outside target",
         [&] { WriteWhole("lv/out.lev", "../escape.blk lv/a.ent spmap\n"); },
         "lv/out.lev",
         "which is not a file in the game's folder"},
        {"absolute target",
         [&] { WriteWhole("lv/abs.lev", "/tmp/escape.blk lv/a.ent spmap\n"); },
         "lv/abs.lev",
         "which is not a file in the game's folder"},
        {"short manifest", [&] { WriteWhole("lv/short.lev", "lv/a.blk\n"); }, "lv/short.lev", "names no file"},
        {"texture gone",
         [&] {
             // The picture must be readable while the block is added; afterwards plain text takes
             // its place under the same name, so the next read of it fails.
             WriteTestFile("other.png", EncodeTestImage(TestImageFormat::Png, 8, 8, std::vector<uint32_t>(64, ~0u)));
             BlockRecord record;
             record.texture = "other.png";
             record.vertexCount = 3;
             record.vertices[1] = {40, 0};
             record.vertices[2] = {0, 40};
             editor().level->AddBlock(record);
             fs::remove("other.png");
             WriteWhole("other.png", "no picture");
             // The renderer made its texture already; a fresh one has to read the file.
             editor().level->blocks.back()->texture->created = false;
         },
         "lv/a.lev",
         "Failed creating 'other.png' texture"},
    };
    for (const Case& c : cases) {
        messages.clear();
        c.arrange();
        SaveLevel(c.manifest);
        // Some manifests name a bad blocks path next to the good lv/a.ent, so both targets have to
        // be checked before either is written.
        EXPECT_EQ(ReadWhole("lv/a.blk"), kBlocks) << c.label;
        EXPECT_EQ(ReadWhole("lv/a.ent"), kEntities) << c.label;
        EXPECT_FALSE(fs::exists("../escape.blk") || fs::exists("/tmp/escape.blk")) << c.label;
        ASSERT_EQ(messages.size(), 1u) << c.label;
        EXPECT_NE(messages[0].find(c.message), std::string::npos) << c.label << ": " << messages[0];
        EXPECT_NE(messages[0].find("nothing was saved"), std::string::npos) << messages[0];
    }
}

TEST_F(FilesTest, ASaveCutShortByAFileSizeLimitLeavesTheOldFiles) {
    OpenLevel("lv/a.lev");
    // The extra records make the entity text far longer than the 150 bytes allowed below; the
    // blocks text is already longer than that.
    for (int i = 0; i < 40; ++i) editor().descriptors->Add(MakeDescriptor("player"));
    // The size limit holds for a whole process, and a lowered hard limit cannot normally be raised
    // again. The save therefore runs in a child, and the parent can go on writing files.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Over the limit a write fails instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{150, 150};
        setrlimit(RLIMIT_FSIZE, &limit);
        SaveLevel("lv/a.lev");
        // _exit skips destructors and exit handlers, so the child does not tear down the fixture
        // while the parent still needs it. The code is 0 for exactly one message about writing,
        // otherwise 3.
        _exit(messages.size() == 1 && messages[0].find("cannot be written") != std::string::npos ? 0 : 3);
    }
    int status = 0;
    // The child works on the same files, so they are compared only after it has ended.
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit code, so this has to hold before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the child saw no failure message";
    EXPECT_EQ(ReadWhole("lv/a.blk"), kBlocks);
    EXPECT_EQ(ReadWhole("lv/a.ent"), kEntities);
    EXPECT_EQ(Files("lv"), (std::vector<std::string>{"a.blk", "a.ent", "a.lev"})) << "no temporary file left";
}

TEST_F(FilesTest, TheTextureChoiceKeepsPathsRelativeToTheGameFolderAndRefusesNonImages) {
    fs::create_directories("textures");
    WriteTestFile("textures/wall.png", EncodeTestImage(TestImageFormat::Png, 16, 16, std::vector<uint32_t>(256, ~0u)));
    WriteWhole("textures/notes.txt", "not a picture");
    // The link stands outside the game folder and leads into it. The process id in its name keeps
    // test runs at the same time apart.
    const fs::path link = fs::temp_directory_path() / ("editor-link-" + std::to_string(getpid()));
    // A link left by an earlier run would make creating the new one throw.
    fs::remove(link);
    fs::create_directory_symlink(fs::current_path(), link);
    // The same picture chosen directly and through the link must give the same relative name. The
    // last case leaves block.png chosen, which is what the refused text file must not replace.
    struct Case {
        std::string chosen;
        std::string button;
    } cases[] = {
        {Absolute("textures/wall.png"), "textures/wall.png"},
        {(link / "textures" / "wall.png").string(), "textures/wall.png"},
        {Absolute("block.png"), "block.png"},
    };
    for (const Case& c : cases) {
        dialogs->File(c.chosen);
        GuiClick(editor().textureButton);
        EXPECT_EQ(editor().textureButton->text, c.button) << c.chosen;
        ASSERT_NE(editor().texturePreview->image, nullptr);
        EXPECT_EQ(editor().texturePreview->image->name, c.button);
    }
    EXPECT_EQ(dialogs->prompts.back(), "Open Texture file *.*");
    dialogs->File(Absolute("textures/notes.txt"));
    GuiClick(editor().textureButton);
    EXPECT_EQ(editor().textureButton->text, "block.png") << "the old texture stays";
    // The message already has the relative path, so the path is shortened before the picture is
    // read.
    EXPECT_EQ(messages, std::vector<std::string>{"Failed creating 'textures/notes.txt' texture"});
    // This removes the link itself; the folder it points to stays.
    fs::remove(link);
}

TEST(PathRelativeToBase, ComparesResolvedPathsByComponent) {
    TempDataDir dir;
    fs::create_directories("game/textures");
    // The name begins with the letters of "game", so a comparison by characters instead of whole
    // folder names could take it for the game folder.
    fs::create_directories("gamedata");
    fs::create_directory_symlink(fs::current_path() / "game", "linked");
    fs::create_directory_symlink(fs::current_path() / "gamedata", "game/shared");
    const std::string root = fs::current_path().string();
    const std::string base = root + "/game/";
    // A path is made relative when it lies under the base after links are followed, as through
    // "linked", or as it is written, as through "shared". Climbing out with ".." does not count as
    // inside. Anything else, the base folder itself included, comes back unchanged.
    struct Case {
        std::string path, relative;
    } cases[] = {
        {root + "/game/textures/wall.png", "textures/wall.png"},
        {root + "/linked/textures/wall.png", "textures/wall.png"},
        {root + "/gamedata/x.png", root + "/gamedata/x.png"},
        {root + "/game/../gamedata/x.png", root + "/game/../gamedata/x.png"},
        {root + "/game/shared/x.png", "shared/x.png"},  // a link inside the folder to elsewhere
        {"textures/wall.png", "textures/wall.png"},
        {root + "/game/", root + "/game/"},
    };
    for (const Case& c : cases) EXPECT_EQ(PathRelativeToBase(c.path, base), c.relative) << c.path;
    // The file a.blk does not exist, only its folder does, so the check must also work for a file
    // that has yet to be written.
    EXPECT_TRUE(PathLiesUnder(root + "/linked/a.blk", base));
    EXPECT_FALSE(PathLiesUnder(root + "/gamedata/a.blk", base));
    EXPECT_FALSE(PathLiesUnder(root + "/game/../gamedata/a.blk", base));
    EXPECT_FALSE(PathLiesUnder("", base));
}

TEST_F(MapEditorTest, EveryShippedLevelSavedFromACopyReadsBackEqual) {
    for (const char* name : {"prolog", "tutorial", "test_level"}) {
        // The level is copied first, so the save overwrites the copy and not the shipped data.
        const fs::path source = fs::path(GAME_DATA_DIR) / "level" / name;
        fs::create_directories("copy");
        const std::string blk = std::string("copy/") + name + ".blk", ent = std::string("copy/") + name + ".ent";
        fs::copy_file(source / (std::string(name) + ".blk"), blk, fs::copy_options::overwrite_existing);
        fs::copy_file(source / (std::string(name) + ".ent"), ent, fs::copy_options::overwrite_existing);
        WriteWhole("copy/level.lev", blk + " " + ent + " spmap\n");
        // The menu answer comes before the file, as in FilesTest::Options, which is not available
        // in this fixture.
        dialogs->Choose(0);
        dialogs->File(fs::absolute("copy/level.lev").string());
        GuiClick(editor().optionsButton);
        ASSERT_TRUE(messages.empty()) << name << ": " << messages.front();
        // The save overwrites these same files, so their contents are read before it.
        const BlocksFileContent blocksBefore = ReadBlocksFile(blk);
        const EntityFileContent entitiesBefore = ReadEntityFile(ent);
        dialogs->Choose(1);
        dialogs->File(fs::absolute("copy/level.lev").string());
        GuiClick(editor().optionsButton);
        ASSERT_TRUE(messages.empty()) << name << ": " << messages.front();
        const BlocksFileContent blocksAfter = ReadBlocksFile(blk);
        const EntityFileContent entitiesAfter = ReadEntityFile(ent);
        // The loop takes its count from the list before the save and indexes both, so unequal
        // sizes must end the test here.
        ASSERT_EQ(blocksAfter.blocks.size(), blocksBefore.blocks.size()) << name;
        for (size_t i = 0; i < blocksBefore.blocks.size(); ++i) {
            const BlockRecord &a = blocksBefore.blocks[i], &b = blocksAfter.blocks[i];
            EXPECT_EQ(a.texture, b.texture);
            EXPECT_EQ(a.flags, b.flags);
            EXPECT_EQ(a.properties, b.properties);
            ASSERT_EQ(a.vertexCount, b.vertexCount);
            for (int v = 0; v < a.vertexCount; ++v) {
                // Coordinates pass through decimal text and may differ in the last bits, so they
                // are compared as nearly equal; texture, flags and properties must match exactly.
                EXPECT_FLOAT_EQ(a.vertices[v].x, b.vertices[v].x);
                EXPECT_FLOAT_EQ(a.vertices[v].y, b.vertices[v].y);
            }
            EXPECT_FLOAT_EQ(a.scaleX, b.scaleX);
            EXPECT_FLOAT_EQ(a.scaleY, b.scaleY);
            EXPECT_FLOAT_EQ(a.uOffset, b.uOffset);
            EXPECT_FLOAT_EQ(a.rotation, b.rotation);
        }
        ASSERT_EQ(entitiesAfter.records.size(), entitiesBefore.records.size()) << name;
        for (size_t i = 0; i < entitiesBefore.records.size(); ++i) {
            const EntityRecord &a = entitiesBefore.records[i], &b = entitiesAfter.records[i];
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_FLOAT_EQ(a.x, b.x);
            EXPECT_FLOAT_EQ(a.y, b.y);
            // These fields are compared whatever the kind, so one that a kind does not use has to
            // hold the same value in both readings.
            EXPECT_FLOAT_EQ(a.range, b.range);
            EXPECT_EQ(a.colour, b.colour);
            EXPECT_EQ(a.weaponType, b.weaponType);
            EXPECT_EQ(a.magazines, b.magazines);
            EXPECT_EQ(a.name, b.name);
            EXPECT_EQ(a.scriptPath, b.scriptPath);
        }
    }
}

// The animation editor's files: what it refuses to open, saving through the Save dialog (also a
// save cut short), a cancelled first dialog in the real main loop, and every shipped animation
// opened and saved back unchanged.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "app/app_fixture.h"
#include "core/number_text.h"
#include "editors/animation_editor_fixture.h"
#include "hang_guard.h"
#include "menus/main_menu_state.h"
#include "platform/message_box.h"

namespace {

// Binary mode writes the bytes as given, which the byte comparisons further down depend on.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Fifteen numbers of one key: its time, then the fourteen channels.
std::string KeyText(float time) {
    std::string text = FormatStreamFloat(time);
    for (int c = 0; c < POSE_CHANNELS; ++c) text += " 0.25";
    return text + "\n";
}

}  // namespace

struct BadFileRow {
    const char* what;
    std::optional<std::string> text;  // nullopt: no file at all
};

TEST_F(EditorTest, AFileWithoutKeyFramesIsRefusedWithAMessageAndTheMenu) {
    // A file starts with the number of keys and the length. One bad part refuses the whole file:
    // in the cut file the first key is complete, and it is still not used.
    const BadFileRow rows[] = {
        {"a missing file", std::nullopt},
        {"no keys", "0 60"},
        {"a length of 0 with two keys", "2 0\n" + KeyText(0) + KeyText(30)},
        {"a file cut mid-key", "2 60\n" + KeyText(0) + "30 0.1 0.2"},
        {"nan tokens", "1 60\n0 nan nan 0 0 0 0 0 0 0 0 0 0 0 0\n"},
        {"more keys stated than given", "9 60\n" + KeyText(0)},
    };
    for (const BadFileRow& row : rows) {
        SCOPED_TRACE(row.what);
        // The row's index makes the name, so each row has its own file and the missing one can't
        // find a file left by another row.
        const std::string path = std::string("bad_") + std::to_string(&row - rows) + ".anm";
        if (row.text) WriteText(path, *row.text);
        messages.clear();
        auto editor = OpenPath(path);
        EXPECT_EQ(messages, std::vector<std::string>{path + ": no key frames"});
        // The change to the menu is only requested here; the editor object lives on with no
        // animation, so the calls below do reach it.
        EXPECT_TRUE(app().stateChangePending);
        EXPECT_EQ(app().pendingStateId, STATE_MAIN_MENU);
        EXPECT_EQ(editor->animation, nullptr);
        // Nothing reads a key that is not there, should a tick or a frame come anyway.
        Tick(*editor, {ANIMKEY_P, ANIMKEY_BRACKET_LEFT, KEY_MOUSE_RIGHT}, 5);
        editor->Draw();
        editor->DrawOverlay();
        if (row.text) { EXPECT_EQ(ReadWhole(path), *row.text) << "the refused file stays as it was"; }
    }
}

TEST_F(EditorTest, ALengthOfZeroOrBelowPlaysWithoutHanging) {
    for (float length : {0.0f, -5.0f}) {
        auto editor = Open(Numbered(3));
        // Set after opening, straight in the editor's animation.
        editor->animation->length = length;  // the reader refuses such files; the skeleton must cope
        // Bringing the time back into range by subtracting the length would never finish with 0 or
        // -5. The guard covers this one pass of the loop.
        HangGuard guard("600 ticks over a length of " + std::to_string(length));
        for (int i = 0; i < 600; ++i) Tick(*editor);
        // A remainder by zero would not hang but give NaN, so that is checked as well.
        EXPECT_TRUE(std::isfinite(editor->skeleton->mainTime));
    }
}

TEST_F(EditorTest, SaveWritesTheEditedAnimationOverTheChosenFile) {
    const Animation fixture = Numbered(3, 90.0f);
    auto editor = Open(fixture, "walk.anm");
    editor->keyIndex = 1;
    editor->valueIndex = 3;
    Tick(*editor, {KEY_MOUSE_RIGHT}, 10);
    const float edited = editor->CurrentValue();
    // If the ten ticks had changed nothing, the comparison after saving would prove nothing.
    ASSERT_NE(edited, fixture.keys[1].pose.torso);

    dialogs->prompts.clear();
    // Answers are queued before the key press: 0 picks Save in the popup, then the file name
    // answers the Save dialog.
    dialogs->Choose(0);
    dialogs->File("walk.anm");
    Press(*editor, KEY_ESCAPE);
    EXPECT_EQ(dialogs->prompts, (std::vector<std::string>{"popup Save; Quit;", "Save ANM Files (*.anm) *.anm"}));
    EXPECT_TRUE(messages.empty());
    // Saving stays in the editor; only Quit asks for the menu.
    EXPECT_FALSE(app().stateChangePending);

    Animation reread;
    ASSERT_TRUE(LoadAnimationFile("walk.anm", reread));
    ASSERT_EQ(reread.keys.size(), 3u);
    // Numbers are compared as the text written to the file, since that text may not hold the
    // float's last bits.
    EXPECT_EQ(FormatStreamFloat(reread.length), "90");
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(FormatStreamFloat(reread.keys[k].time), FormatStreamFloat(fixture.keys[k].time));
        for (int c = 0; c < POSE_CHANNELS; ++c) {
            // Only channel 3 of key 1 was edited; the other values have to come back as they were.
            const float expected = k == 1 && c == 3 ? edited : fixture.keys[k].pose.*POSE_CHANNEL[c];
            EXPECT_EQ(FormatStreamFloat(reread.keys[k].pose.*POSE_CHANNEL[c]), FormatStreamFloat(expected))
                << "key " << k << " channel " << c;
        }
    }
    // No temporary file is left beside the saved one.
    EXPECT_FALSE(std::filesystem::exists("walk.anm.tmp"));
}

TEST_F(EditorTest, TheEscapeMenuDoesNothingUnlessSaveOrQuitIsChosen) {
    const Animation fixture = Numbered(2);
    auto editor = Open(fixture, "kept.anm");
    const std::string before = ReadWhole("kept.anm");
    // An unsaved change, so that any unwanted write would show in the file's bytes.
    editor->animation->keys[0].pose.xpos = 7.0f;
    for (int answer : {-1, 2, 0}) {  // dismissed, out of range, Save with the dialog cancelled
        dialogs->Choose(answer);
        Press(*editor, KEY_ESCAPE);
    }
    EXPECT_EQ(ReadWhole("kept.anm"), before);
    EXPECT_FALSE(app().stateChangePending);
    EXPECT_TRUE(messages.empty());

    // Answer 1 is Quit.
    dialogs->Choose(1);
    Press(*editor, KEY_ESCAPE);
    EXPECT_TRUE(app().stateChangePending);
    EXPECT_EQ(app().pendingStateId, STATE_MAIN_MENU);
    EXPECT_EQ(ReadWhole("kept.anm"), before) << "quitting saves nothing";
}

TEST_F(EditorTest, ASaveCutShortSaysSoAndLeavesTheOldFileWhole) {
    auto editor = Open(Numbered(40), "long.anm");
    const std::string before = ReadWhole("long.anm");
    // Well over the 1000-byte limit set below, so the save can't fit by chance.
    ASSERT_GT(before.size(), 2000u);
    editor->animation->keys[0].pose.xpos = 7.0f;
    // A child process may write only 1000 bytes per file; the save runs there.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // By default this signal kills the process when the limit is passed. Ignored, the write
        // fails with an error that the save can notice and report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        messages.clear();
        dialogs->Choose(0);
        dialogs->File("long.anm");
        Press(*editor, KEY_ESCAPE);
        // The child's messages are its own copy and never reach the parent, so the result travels
        // in the exit code.
        const bool told = messages == std::vector<std::string>{
                                          "long.anm: the animation could not be saved; the file is unchanged"};
        // _exit skips destructors and exit handlers, so the child doesn't go on with the remaining
        // tests or flush output buffers copied from the parent.
        _exit(told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // False if a signal ended the child, in which case there is no exit code to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save's failure was not reported";
    EXPECT_EQ(ReadWhole("long.anm"), before);
    EXPECT_FALSE(std::filesystem::exists("long.anm.tmp"));
}

TEST_F(EditorTest, EveryShippedAnimationOpensAndSavesBackByteForByte) {
    int opened = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(GAME_DATA_DIR) / "anim")) {
        if (entry.path().extension() != ".anm") continue;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string original = ReadWhole(entry.path().string());
        // Works on a copy in the working directory, so a failed save can't damage the shipped
        // file.
        WriteText("copy.anm", original);
        messages.clear();
        auto editor = OpenPath("copy.anm");
        ASSERT_NE(editor->animation, nullptr);
        EXPECT_FALSE(app().stateChangePending);
        // One tick in between shows that merely running the editor leaves the data alone.
        Tick(*editor);
        dialogs->Choose(0);
        dialogs->File("copy.anm");
        Press(*editor, KEY_ESCAPE);
        EXPECT_TRUE(messages.empty());
        // Reading and writing have to give back the very same number text, spacing and line ends.
        EXPECT_EQ(ReadWhole("copy.anm"), original);
        ++opened;
    }
    // With an empty folder the loop would pass without checking anything.
    EXPECT_GT(opened, 0) << "no shipped animation found";
}

// The real main loop over the editor and the main menu; the first dialog is cancelled.
TEST(AnimationEditorStart, ACancelledOpenShowsOfnErrorAndTheMenuIsBackBeforeAnyTick) {
    auto service = std::make_unique<ScriptedDialogService>();
    // The service is handed over below; this pointer stays good until the service is replaced at
    // the end.
    ScriptedDialogService* dialogs = service.get();
    dialogs->Cancel();
    SetDialogService(std::move(service));
    AppFixture base;  // the working directory and a scripted clock
    std::vector<std::string> boxes;
    // Set after the fixture is built, so this handler is the one in place for the application
    // created below.
    SetMessageBoxHandler([&boxes](const std::string& text, const std::string& caption, MessageBoxIcon) {
        boxes.push_back(caption + ": " + text);
    });
    ApplicationOptions options;
    options.clock = &base.clock;
    int editorsBuilt = 0;
    // Ids other than the editor's give the main menu, which is all this run needs.
    options.stateFactory = [&editorsBuilt](Application& a, int id) -> std::unique_ptr<GameState> {
        if (id == STATE_ANIMATION_EDITOR) {
            ++editorsBuilt;
            return std::make_unique<AnimationEditorState>(a);
        }
        return std::make_unique<MainMenuState>(a);
    };
    // The fixture's own application goes before the second one is built; its clock stays in use.
    base.app.reset();
    auto app = std::make_unique<Application>(std::move(options));
    boxes.clear();  // the start-up's own (no sound card here)
    int editorTicks = 0;
    // Counts the ticks that run while the editor is the current state.
    app->loopObserver = [&editorTicks, a = app.get()](LoopStep step) {
        if (step == LOOP_TICK && dynamic_cast<AnimationEditorState*>(a->currentState.get())) ++editorTicks;
    };
    ASSERT_FALSE(app->BeginRun());
    app->RequestState(STATE_ANIMATION_EDITOR);
    // One tick's worth of time, so the frame has a tick to run and a wrongly kept editor would be
    // counted.
    base.clock.now += 1.0 / 120;
    ASSERT_FALSE(app->RunFrame());
    // Within this single frame the editor is built, its dialog cancelled and the menu put in its
    // place, with no request left over.
    EXPECT_EQ(editorsBuilt, 1);
    EXPECT_NE(dynamic_cast<MainMenuState*>(app->currentState.get()), nullptr);
    EXPECT_FALSE(app->stateChangePending);
    EXPECT_EQ(boxes, std::vector<std::string>{"ERROR: OFN error"});
    EXPECT_EQ(dialogs->prompts, std::vector<std::string>{"Open ANM files (*.anm) *.anm"});
    base.clock.now += 1.0 / 120;
    ASSERT_FALSE(app->RunFrame());
    EXPECT_NE(dynamic_cast<MainMenuState*>(app->currentState.get()), nullptr);
    EXPECT_EQ(editorTicks, 0);
    app->EndRun();
    app.reset();
    // The handler refers to the local boxes, so it is removed before they go.
    SetMessageBoxHandler({});
    SetDialogService(nullptr);
}

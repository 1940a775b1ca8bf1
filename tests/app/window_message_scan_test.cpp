/*
 * Feeds hand-written message lists to the application and checks the returned quit flag and
 * whether the cursor ends up confined. The table's rows share one fixture, so each sets its own
 * starting state. Another test posts a quit between BeginRun and RunFrame and expects that frame
 * to report it. The last creates a MainWindow without the fixture.
 */
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "platform/main_window.h"

TEST(WindowMessageScan, ConfinesReleasesAndEndsTheLoop) {
    struct Row {
        const char* name;
        bool confinedBefore;
        std::vector<uint32_t> messages;
        bool quit;
        bool confinedAfter;
    };
    const std::vector<Row> rows = {
        {"nothing recorded", false, {}, false, false},
        {"window created", false, {WM_CREATE}, false, true},
        {"focus gained", false, {WM_SETFOCUS}, false, true},
        {"move finished", false, {WM_EXITSIZEMOVE}, false, true},
        {"focus lost", true, {WM_KILLFOCUS}, false, false},
        {"lost then regained", true, {WM_KILLFOCUS, WM_SETFOCUS}, false, true},
        {"close stops the scan", false, {WM_CLOSE, WM_SETFOCUS}, true, false},
        {"quit releases", true, {WM_QUIT}, true, false},
        {"other messages change nothing", true, {WM_MOUSEMOVE, WM_CHAR, WM_SIZE}, false, true},
    };
    AppFixture f;
    for (const Row& row : rows) {
        // Confinement left by the previous row would otherwise decide rows such as "nothing
        // recorded", which expect no change.
        if (row.confinedBefore) f.app->window->ConfineCursor({});
        else f.app->window->ReleaseCursor();
        f.app->window->messages.clear();
        for (uint32_t id : row.messages) f.app->window->messages.push_back(WindowMessage{id});
        EXPECT_EQ(f.app->HandleWindowMessages(), row.quit) << row.name;
        EXPECT_EQ(f.app->window->IsCursorConfined(), row.confinedAfter) << row.name;
    }
}

TEST(WindowMessageScan, APostedQuitSurvivesThePumpThatClearsTheList) {
    AppFixture f;
    ASSERT_FALSE(f.app->BeginRun());
    f.app->window->PostQuit();
    EXPECT_TRUE(f.app->RunFrame());
}

TEST(MainWindow, TheClientAreaIsOnePixelLargerThanTheBackBuffer) {
    MainWindow window;
    // The edges -1 and 800 lie 801 apart, and -1 and 600 lie 601 apart.
    ASSERT_TRUE(window.Create(IntRect{-1, -1, 800, 600}, false));
    IntRect client = window.GetClientRectOnScreen();
    EXPECT_EQ(client.Width(), 801);
    EXPECT_EQ(client.Height(), 601);
    EXPECT_EQ(window.GetTitle(), "Renderer starting");
}

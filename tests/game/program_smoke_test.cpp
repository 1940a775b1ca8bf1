// The real program under the offscreen video driver: it starts, reaches its final title, runs
// frames and ends with status 0 when a quit is posted.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "temp_data_dir.h"

TEST(Program, StartsRunsFramesAndQuitsCleanly) {
    TempDataDir dir;
    // The child unloads SDL's GL libraries before it exits, which leaves their allocations
    // unattributable to the leak checker; leaks are checked in the test binaries instead.
    std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 GAME_AUTOQUIT_FRAMES=30 ") + GAME_BINARY + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("window title: ^_^"), std::string::npos) << output;
}

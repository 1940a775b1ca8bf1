#include "platform/fatal_error.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// The fatal path ends the process at once with -4012, which a parent sees as 84, after writing the
// box's caption and text to stderr when there is no display.
TEST(FatalError, ExitsWith84AndReportsTheTextHeadless) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        ShowFatalError(nullptr, "Level file is damaged");
    }
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 84);
    EXPECT_NE(output.find("CRITICAL GAME ERROR"), std::string::npos) << output;
    EXPECT_NE(output.find("Level file is damaged"), std::string::npos) << output;
}

// A writer killed at any moment must leave a file that reads back whole: the old contents
// or the new ones. A child process saves in a loop and is killed with SIGKILL at random
// moments; after each kill the file is opened as the game would open it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>
#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "support/EngineTest.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Large enough that a write takes a while, so kills land inside writes.
std::string Payload(int counter) {
    return std::string(64 * 1024, static_cast<char>('a' + counter % 26));
}

// Says on `ready` when its writing has begun (a forked child of a sanitized, unoptimised
// build on a busy machine can take longer to get going than the parent's longest wait).
[[noreturn]] void WriteForever(const fs::path& file, int ready) {
    PrefsStore store(file);
    int counter = store.GetInt("counter");
    for (bool first = true;; first = false) {
        ++counter;
        // The string goes first so that a file whose counter reads c holds payload c or c+1.
        store.SetString("payload", Payload(counter));
        if (first) {
            char go = 1;
            [[maybe_unused]] ssize_t n = write(ready, &go, 1);
        }
        store.SetInt("counter", counter);
    }
}
}  // namespace

TEST(PrefsInterruptedWrite, KilledWritersNeverLeaveAnUnreadableFile) {
    testsupport::TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 20000);

    int previous = 0, killsMidWrite = 0;
    const int rounds = 60;
    for (int round = 0; round < rounds; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            WriteForever(file, ready[1]);
        }
        close(ready[1]);  // a writer that dies before it began ends the read
        char go = 0;
        ASSERT_EQ(read(ready[0], &go, 1), 1) << "round " << round << ": the writer never began";
        close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (fs::exists(dir.path() / "prefs.json.tmp")) ++killsMidWrite;

        LogCapture log;
        PrefsStore store(file);
        ASSERT_EQ(log.Count(LogLevel::Warning), 0)
            << "round " << round << ": " << log.entries()[0].message;
        int counter = store.GetInt("counter");
        ASSERT_GE(counter, previous) << "round " << round << " lost saved progress";
        std::string payload = store.GetString("payload");
        if (counter > 0) {
            ASSERT_TRUE(payload == Payload(counter) || payload == Payload(counter + 1))
                << "round " << round << ": counter " << counter << " with a foreign payload";
        }
        previous = counter;
    }
    for (auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos);
    // Otherwise the kills all fell between writes and the test proved nothing.
    EXPECT_GT(killsMidWrite, rounds / 10);
    RecordProperty("killsMidWrite", killsMidWrite);
    RecordProperty("finalCounter", previous);
}

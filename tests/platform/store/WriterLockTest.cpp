#include "platform/store/WriterLock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/SaveStore.h"
#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"

namespace {

namespace fs = std::filesystem;
using Platform::WriterLock;

class WriterLockTest : public ::testing::Test {
protected:
    Testing::ScratchDir scratch;
    fs::path dir = scratch.Path();
    Testing::TestWorld test;
};

TEST_F(WriterLockTest, OneHolderAtATimeAndTheNextOneGetsItOnRelease) {
    std::optional<WriterLock> first(std::in_place, dir);
    ASSERT_EQ(first->GetState(), WriterLock::State::Held) << first->WhyNot();
    EXPECT_TRUE(fs::is_regular_file(dir / WriterLock::FILE_NAME));
    WriterLock second(dir);
    EXPECT_EQ(second.GetState(), WriterLock::State::Taken);
    EXPECT_NE(second.WhyNot().find(dir.string()), std::string::npos) << second.WhyNot();
    first.reset();
    WriterLock third(dir);
    EXPECT_EQ(third.GetState(), WriterLock::State::Held) << third.WhyNot();
}

// The lock lives in the kernel: another process holding it refuses us, and its death, however sudden, frees
// the folder. Reading the store beside the holder still works (`velmora profile show` beside a game).
TEST_F(WriterLockTest, AnotherProcessHoldsItUntilItIsKilled) {
    {
        Platform::SaveStore store(dir);
        ASSERT_TRUE(store.SaveInt("coins", 5100));
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        WriterLock lock(dir);
        Platform::SaveStore store(dir);
        const char state = lock.Held() && store.SaveInt("coins", 5200) ? 'y' : 'n';
        if (write(ready[1], &state, 1) != 1) _exit(1);
        for (;;) pause();
    }
    close(ready[1]);
    char state = 0;
    ASSERT_EQ(read(ready[0], &state, 1), 1);
    close(ready[0]);
    EXPECT_EQ(state, 'y') << "the child did not get the lock";

    EXPECT_EQ(WriterLock(dir).GetState(), WriterLock::State::Taken);
    {
        Platform::SaveStore reader(dir, {.readOnly = true});
        EXPECT_EQ(reader.LoadInt("coins"), 5200);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WriterLock(dir).GetState(), WriterLock::State::Held);
    EXPECT_EQ(test.ErrorCount(), 0u);
}

struct Unlockable {
    const char* name;
    /// Makes the folder unlockable; returns the folder to lock.
    std::function<fs::path(const fs::path& dir)> make;
};

const Unlockable UNLOCKABLE[] = {
    {"FolderIsAFile",
     [](const fs::path& dir) {
         std::ofstream(dir / "file") << "x";
         return dir / "file";
     }},
    {"FolderBelowAFile",
     [](const fs::path& dir) {
         std::ofstream(dir / "file") << "x";
         return dir / "file" / "saves";
     }},
    // A FIFO in its place must not hang the start.
    {"LockFileIsAFifo",
     [](const fs::path& dir) {
         mkfifo((dir / WriterLock::FILE_NAME).c_str(), 0644);
         return dir;
     }},
    {"LockFileIsAFolder",
     [](const fs::path& dir) {
         fs::create_directory(dir / WriterLock::FILE_NAME);
         return dir;
     }},
};

class UnlockableFolderTest : public WriterLockTest, public ::testing::WithParamInterface<Unlockable> {};

// Not a lock held by someone else: the caller goes on, and the store says what is wrong with the folder.
TEST_P(UnlockableFolderTest, IsUnavailableNotTaken) {
    const fs::path folder = GetParam().make(dir);
    alarm(10); // A hang fails the test instead of stalling the suite.
    WriterLock lock(folder);
    alarm(0);
    EXPECT_EQ(lock.GetState(), WriterLock::State::Unavailable);
    EXPECT_FALSE(lock.WhyNot().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnlockableFolderTest, ::testing::ValuesIn(UNLOCKABLE),
                         [](const ::testing::TestParamInfo<Unlockable>& info) { return info.param.name; });

} // namespace

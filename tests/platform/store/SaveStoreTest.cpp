#include "platform/store/SaveStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <numeric>
#include <optional>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/harness/ScratchDir.h"
#include "tests/harness/TestWorld.h"
#include "tests/platform/store/StoreFaults.h"

namespace {

namespace fs = std::filesystem;
using Platform::BoolList;
using Platform::BoolMap;
using Platform::SaveStore;
using Platform::SaveStoreOptions;
using Platform::SaveType;

std::string ReadBytes(const fs::path& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::string_view bytes) {
    // Truncating matters when the new bytes are shorter: a tail of the old file would otherwise
    // remain behind them.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// save.db.corrupt-YYYYMMDD-HHMMSS, maybe followed by -n.
bool IsAsideName(std::string_view name) {
    constexpr std::string_view PREFIX = "save.db.corrupt-";
    if (!name.starts_with(PREFIX)) return false;
    name.remove_prefix(PREFIX.size());
    auto digits = [](std::string_view text) {
        return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // Eight digits, a dash and six digits make 15 characters, as in "12345678-123456". The length
    // is tested first, so the fixed positions after it are always inside the text.
    if (name.size() < 15 || !digits(name.substr(0, 8)) || name[8] != '-' || !digits(name.substr(9, 6))) return false;
    name.remove_prefix(15);
    // What is left is either nothing or a counter: "-2" passes, while a lone "-" fails because
    // digits refuses an empty text.
    return name.empty() || (name[0] == '-' && digits(name.substr(1)));
}

/// The aside-files a corrupt store left in `dir`, in name order.
std::vector<fs::path> AsideFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        if (IsAsideName(entry.path().filename().string())) found.push_back(entry.path());
    // A directory iterator gives its entries in no particular order.
    std::sort(found.begin(), found.end());
    return found;
}

std::string ErrorLines(const Platform::Log& log) {
    std::string text;
    for (const Platform::LogLine& line : log.Lines())
        if (line.error) text += line.text + "\n";
    return text;
}

/// A fresh folder per test, a captured log, and the store's file inside the folder.
class StoreTest : public ::testing::Test {
protected:
    fs::path File() const { return dir / SaveStore::FILE_NAME; }
    std::size_t Errors() const { return test.ErrorCount(); }
    // The cast is only there to call Logs() from a const method; ErrorLines takes the log as const
    // and just reads it.
    std::string ErrorText() const { return ErrorLines(const_cast<Testing::TestWorld&>(test).Logs()); }
    void ClearLog() { test.Logs().ClearLines(); }

    Testing::ScratchDir scratch;
    fs::path dir = scratch.Path();
    Testing::TestWorld test;
};

// --- the five value types ---------------------------------------------------------------------------------

const BoolMap SAMPLE_MAP{{"", false}, {"garage.red", true}, {"it's \"quoted\"; --", true}, {"Café 車", false}};
// Not empty and different from the sample, so neither an empty result nor the stored value can
// pass for the fallback.
const BoolMap FALLBACK_MAP{{"fallback", true}};
const BoolList SAMPLE_LIST{true, false, false, true, true, false, true, true, true};
const BoolList FALLBACK_LIST{false, true};

// Compares the bits, because == calls -0.0 and 0.0 equal and a NaN different from itself.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

/// Each lambda picks its fallback so that a wrong answer cannot pass by accident.
struct ValueCase {
    const char* name;
    std::function<bool(SaveStore&, std::string_view)> saveSample;
    std::function<bool(const SaveStore&, std::string_view)> loadsSample;
    std::function<bool(const SaveStore&, std::string_view)> loadsFallback;
};

// Bool shows why the fallback is chosen per check: the sample is true, so reading it back uses
// false as the fallback, and the check for the fallback itself uses true.
const ValueCase VALUE_CASES[] = {
    {"Int", [](SaveStore& s, std::string_view k) { return s.SaveInt(k, -123456789); },
     [](const SaveStore& s, std::string_view k) { return s.LoadInt(k, 42) == -123456789; },
     [](const SaveStore& s, std::string_view k) { return s.LoadInt(k, 42) == 42; }},
    {"Float", [](SaveStore& s, std::string_view k) { return s.SaveFloat(k, 0.1f); },
     [](const SaveStore& s, std::string_view k) { return SameBits(s.LoadFloat(k, 2.5f), 0.1f); },
     [](const SaveStore& s, std::string_view k) { return SameBits(s.LoadFloat(k, 2.5f), 2.5f); }},
    {"Bool", [](SaveStore& s, std::string_view k) { return s.SaveBool(k, true); },
     [](const SaveStore& s, std::string_view k) { return s.LoadBool(k, false); },
     [](const SaveStore& s, std::string_view k) { return s.LoadBool(k, true); }},
    {"BoolMap", [](SaveStore& s, std::string_view k) { return s.SaveBoolMap(k, SAMPLE_MAP); },
     [](const SaveStore& s, std::string_view k) { return s.LoadBoolMap(k, FALLBACK_MAP) == SAMPLE_MAP; },
     [](const SaveStore& s, std::string_view k) { return s.LoadBoolMap(k, FALLBACK_MAP) == FALLBACK_MAP; }},
    {"BoolList", [](SaveStore& s, std::string_view k) { return s.SaveBoolList(k, SAMPLE_LIST); },
     [](const SaveStore& s, std::string_view k) { return s.LoadBoolList(k, FALLBACK_LIST) == SAMPLE_LIST; },
     [](const SaveStore& s, std::string_view k) { return s.LoadBoolList(k, FALLBACK_LIST) == FALLBACK_LIST; }},
};
constexpr int VALUE_CASE_COUNT = static_cast<int>(std::size(VALUE_CASES));

// The parameter is an index into VALUE_CASES and not the case itself, so that OtherCase can step
// to a neighbour.
class ValueTypeTest : public StoreTest, public ::testing::WithParamInterface<int> {
protected:
    const ValueCase& Case() const { return VALUE_CASES[GetParam()]; }
    /// A different type, to store under the key that this case then reads.
    const ValueCase& OtherCase() const { return VALUE_CASES[(GetParam() + 1) % VALUE_CASE_COUNT]; }
};

TEST_P(ValueTypeTest, RoundTripsThroughTheFile) {
    {
        SaveStore store(dir);
        ASSERT_TRUE(Case().saveSample(store, "value"));
        // Read through the writing store first and through a reopened one below, which separates a
        // wrong answer in the live store from one in the file.
        EXPECT_TRUE(Case().loadsSample(store, "value"));
    }
    SaveStore reopened(dir);
    EXPECT_TRUE(reopened.HasKey("value"));
    EXPECT_TRUE(Case().loadsSample(reopened, "value"));
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

TEST_P(ValueTypeTest, AbsentKeyGivesTheFallbackSilently) {
    SaveStore store(dir);
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_TRUE(Case().loadsFallback(store, "missing"));
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

TEST_P(ValueTypeTest, OtherTypeGivesTheFallbackWithOneLineAndKeepsTheValue) {
    SaveStore store(dir);
    ASSERT_TRUE(OtherCase().saveSample(store, "shared.key"));
    EXPECT_TRUE(Case().loadsFallback(store, "shared.key"));
    ASSERT_EQ(Errors(), 1u) << ErrorText();
    std::string line = ErrorText();
    // The line has to name the key, the type stored and the type asked for. When Int reads a key
    // that holds a Float, that means "shared.key", "Float" and "not Int".
    EXPECT_NE(line.find("shared.key"), std::string::npos) << line;
    EXPECT_NE(line.find(OtherCase().name), std::string::npos) << line;
    EXPECT_NE(line.find(std::string("not ") + Case().name), std::string::npos) << line;
    // Reading with the wrong type must not have touched what the player has.
    EXPECT_TRUE(OtherCase().loadsSample(store, "shared.key"));
}

TEST_P(ValueTypeTest, DeletedKeyIsGoneForGood) {
    {
        SaveStore store(dir);
        ASSERT_TRUE(Case().saveSample(store, "value"));
        // A second key of the same type, to show that the delete takes only the key it was given.
        ASSERT_TRUE(Case().saveSample(store, "neighbour"));
        EXPECT_TRUE(store.DeleteKey("value"));
        EXPECT_FALSE(store.HasKey("value"));
        EXPECT_TRUE(Case().loadsFallback(store, "value"));
        EXPECT_TRUE(store.DeleteKey("value")) << "deleting an absent key is no failure";
    }
    SaveStore reopened(dir);
    EXPECT_FALSE(reopened.HasKey("value"));
    EXPECT_TRUE(Case().loadsSample(reopened, "neighbour"));
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

// Range leaves out its end, so the indexes run from 0 to 4. The type's name becomes part of the
// test name.
INSTANTIATE_TEST_SUITE_P(AllTypes, ValueTypeTest, ::testing::Range(0, VALUE_CASE_COUNT),
                         [](const ::testing::TestParamInfo<int>& info) { return VALUE_CASES[info.param].name; });

TEST_F(StoreTest, ValuesAtTheEdgesRoundTripExactly) {
    // Values that a detour through text or arithmetic could alter: the sign of zero, the smallest
    // subnormal, infinity, the payload of a NaN, and a third, which has no finite decimal form.
    const float floats[] = {-0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::infinity(),
                            std::bit_cast<float>(0x7fc12345u), // a NaN with a payload
                            1.0f / 3.0f};
    BoolMap bigMap;
    for (int i = 0; i < 500; ++i) bigMap[std::to_string(i)] = i % 3 == 0;
    BoolList bigList(1000);
    // True for three of every seven elements, so a lost or shifted element changes the result,
    // which a list of equal values would hide.
    for (std::size_t i = 0; i < bigList.size(); ++i) bigList[i] = i % 7 < 3;
    {
        SaveStore store(dir);
        for (std::size_t i = 0; i < std::size(floats); ++i) ASSERT_TRUE(store.SaveFloat(std::to_string(i), floats[i]));
        ASSERT_TRUE(store.SaveInt("min", std::numeric_limits<std::int32_t>::min()));
        ASSERT_TRUE(store.SaveInt("max", std::numeric_limits<std::int32_t>::max()));
        ASSERT_TRUE(store.SaveBoolMap("emptyMap", {}));
        ASSERT_TRUE(store.SaveBoolMap("bigMap", bigMap));
        // A NUL is allowed in a key inside a map, unlike in the key of the store itself, which
        // KeyWithNulIsRefusedWithOneLine covers.
        ASSERT_TRUE(store.SaveBoolMap("nulKey", {{std::string("a\0b", 3), true}}));
        ASSERT_TRUE(store.SaveBoolList("emptyList", {}));
        ASSERT_TRUE(store.SaveBoolList("bigList", bigList));
    }
    SaveStore store(dir);
    for (std::size_t i = 0; i < std::size(floats); ++i)
        EXPECT_TRUE(SameBits(store.LoadFloat(std::to_string(i), 7.0f), floats[i])) << "float " << i;
    EXPECT_EQ(store.LoadInt("min", 7), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.LoadInt("max", 7), std::numeric_limits<std::int32_t>::max());
    // The fallback is not empty, so a stored empty map can be told from a missing one.
    EXPECT_EQ(store.LoadBoolMap("emptyMap", FALLBACK_MAP), BoolMap{});
    EXPECT_EQ(store.LoadBoolMap("bigMap"), bigMap);
    EXPECT_EQ(store.LoadBoolMap("nulKey"), (BoolMap{{std::string("a\0b", 3), true}}));
    EXPECT_EQ(store.LoadBoolList("emptyList", FALLBACK_LIST), BoolList{});
    EXPECT_EQ(store.LoadBoolList("bigList"), bigList);
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

// --- keys ---------------------------------------------------------------------------------------------------

TEST_F(StoreTest, KeysAreStoredVerbatim) {
    // Quotes, comment marks, parameter names and format signs would all break a statement built by
    // pasting the key into it. The empty key and one of 10000 characters test the length.
    const std::string keys[] = {
        "plain",
        "it's",
        "say \"hi\"",
        "x'); DROP TABLE kv; --",
        "a;b;c",
        "%s %d ?1 :name @x $y",
        "Café — 車 🚗",
        "trailing space ",
        "",
        std::string(10000, 'k'),
    };
    {
        SaveStore store(dir);
        // The value is the key's index, so two keys treated as one would show up as a wrong
        // number.
        for (std::size_t i = 0; i < std::size(keys); ++i) ASSERT_TRUE(store.SaveInt(keys[i], static_cast<int>(i)));
    }
    SaveStore store(dir);
    for (std::size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(store.LoadInt(keys[i], -1), static_cast<int>(i)) << "key " << i;
    // Near misses of a stored key are other keys.
    EXPECT_FALSE(store.HasKey("x'"));
    // This key and the one below would be found if the store trimmed keys or ignored case.
    EXPECT_FALSE(store.HasKey("trailing space"));
    EXPECT_FALSE(store.HasKey("PLAIN"));
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

TEST_F(StoreTest, KeyWithNulIsRefusedWithOneLine) {
    SaveStore store(dir);
    // The length of 12 covers the NUL and what follows it.
    const std::string key("coins\0hidden", 12);
    EXPECT_FALSE(store.SaveInt(key, 5));
    EXPECT_EQ(Errors(), 1u) << ErrorText();
    // A key cut off at the NUL would have been stored under this name.
    EXPECT_FALSE(store.HasKey("coins"));
}

// --- transactions --------------------------------------------------------------------------------------------

constexpr int PROFILE_KEYS = 13;

std::string ProfileKey(int i) { return "profile." + std::to_string(i); }

/// Sets every profile key to `generation`, as ints and floats alike.
bool SaveGeneration(SaveStore& store, int generation) {
    bool ok = true;
    for (int i = 0; i < PROFILE_KEYS; ++i) {
        // The save stands before "&& ok", so every key is still tried after one has failed. Keys
        // 3, 7 and 11 are floats and the other ten are ints.
        ok = (i % 4 == 3 ? store.SaveFloat(ProfileKey(i), static_cast<float>(generation))
                         : store.SaveInt(ProfileKey(i), generation)) &&
             ok;
    }
    return ok;
}

/// The generation of every profile key, -1 for an absent or unreadable one.
std::array<int, PROFILE_KEYS> LoadGenerations(const SaveStore& store) {
    std::array<int, PROFILE_KEYS> values{};
    for (int i = 0; i < PROFILE_KEYS; ++i) {
        // The choice between float and int must match SaveGeneration, because reading with the
        // other type gives the fallback of -1. Small whole numbers survive the trip through a
        // float exactly.
        values[i] =
            i % 4 == 3 ? static_cast<int>(store.LoadFloat(ProfileKey(i), -1.0f)) : store.LoadInt(ProfileKey(i), -1);
    }
    return values;
}

std::array<int, PROFILE_KEYS> Uniform(int generation) {
    std::array<int, PROFILE_KEYS> values{};
    values.fill(generation);
    return values;
}

TEST_F(StoreTest, CommittedGroupReachesTheFileWhole) {
    {
        SaveStore store(dir);
        SaveStore::Transaction group = store.Begin();
        ASSERT_TRUE(SaveGeneration(store, 7));
        ASSERT_TRUE(store.DeleteKey(ProfileKey(0)));
        ASSERT_TRUE(group.Commit());
    }
    SaveStore store(dir);
    std::array<int, PROFILE_KEYS> expected = Uniform(7);
    // The key deleted within the group reads as absent, while the other twelve hold 7.
    expected[0] = -1;
    EXPECT_EQ(LoadGenerations(store), expected);
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

enum class Interruption { DroppedUncommitted, ProcessKilled };

class InterruptedGroupTest : public StoreTest, public ::testing::WithParamInterface<Interruption> {};

TEST_P(InterruptedGroupTest, LeavesTheOldValues) {
    {
        SaveStore store(dir);
        // Generation 1 is committed first, as the state that both kinds of interruption must leave
        // behind.
        SaveStore::Transaction group = store.Begin();
        ASSERT_TRUE(SaveGeneration(store, 1));
        ASSERT_TRUE(group.Commit());
    }
    if (GetParam() == Interruption::DroppedUncommitted) {
        SaveStore store(dir);
        {
            // The end of this inner block destroys the group without a commit, which undoes its
            // saves; the store stays open and has to read generation 1 again.
            SaveStore::Transaction group = store.Begin();
            ASSERT_TRUE(SaveGeneration(store, 2));
            EXPECT_EQ(LoadGenerations(store), Uniform(2)) << "a group reads its own saves";
        }
        EXPECT_EQ(LoadGenerations(store), Uniform(1));
    } else {
        // Tells the parent when the child has made its saves, so that the kill lands inside an
        // open group and not before it.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        // No store is open in the parent at this point: an SQLite connection must not be carried
        // across a fork.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveStore store(dir);
            SaveStore::Transaction group = store.Begin();
            bool saved = SaveGeneration(store, 2);
            char status = saved ? 'y' : 'n';
            // _exit ends the child without running the exit handlers and stream flushing it
            // inherited from the test program.
            if (write(ready[1], &status, 1) != 1) _exit(2);
            // Holds the group open until the kill. Returning from here would run the destructors
            // and roll back in good order, which is not the case wanted.
            for (;;) pause();
        }
        // With the parent's copy of the write end closed, the read below returns 0 if the child
        // dies early, where it would otherwise wait forever.
        close(ready[1]);
        char status = 0;
        ASSERT_EQ(read(ready[0], &status, 1), 1);
        close(ready[0]);
        kill(child, SIGKILL);
        int exitStatus = 0;
        // Once the child has been reaped its file locks are gone too, so the store opened below
        // does not run into them.
        waitpid(child, &exitStatus, 0);
        ASSERT_EQ(status, 'y') << "the child could not save";
    }
    SaveStore reopened(dir);
    EXPECT_EQ(LoadGenerations(reopened), Uniform(1));
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

INSTANTIATE_TEST_SUITE_P(Interruptions, InterruptedGroupTest,
                         ::testing::Values(Interruption::DroppedUncommitted, Interruption::ProcessKilled),
                         [](const ::testing::TestParamInfo<Interruption>& info) {
                             return info.param == Interruption::DroppedUncommitted ? "DroppedUncommitted"
                                                                                   : "ProcessKilled";
                         });

TEST_F(StoreTest, NestedGroupsCommitWithTheOutermost) {
    SaveStore store(dir);
    {
        SaveStore::Transaction outer = store.Begin();
        ASSERT_TRUE(store.SaveInt("a", 1));
        {
            SaveStore::Transaction inner = store.Begin();
            ASSERT_TRUE(store.SaveInt("b", 2));
            // The inner commit succeeds, but its values wait for the outer one.
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(outer.Commit());
    }
    EXPECT_EQ(store.LoadInt("a"), 1);
    EXPECT_EQ(store.LoadInt("b"), 2);
    EXPECT_EQ(Errors(), 0u) << ErrorText();

    // An inner group dropped uncommitted sinks the outer one: nothing of either reaches the file.
    {
        SaveStore::Transaction outer = store.Begin();
        ASSERT_TRUE(store.SaveInt("a", 10));
        { SaveStore::Transaction inner = store.Begin(); }
        EXPECT_FALSE(store.SaveInt("b", 20));
        EXPECT_FALSE(outer.Commit());
    }
    // The refused save and the failed commit share one line, since errors are reported once per
    // group.
    EXPECT_EQ(Errors(), 1u) << ErrorText();
    // A second connection sees only what was committed, so it shows what really reached the file.
    SaveStore reopened(dir);
    EXPECT_EQ(reopened.LoadInt("a"), 1);
    EXPECT_EQ(reopened.LoadInt("b"), 2);
}

// A child commits 13-key groups as fast as it can and is killed at random moments; after each kill the file
// holds one whole generation, never a mix, and never one older than the last commit the child reported.
TEST_F(StoreTest, KilledWriterLeavesOneWholeGeneration) {
    constexpr int ROUNDS = 50;
    std::random_device entropy;
    // A new seed each run moves the kills to other moments. The trace prints it when a check
    // fails.
    const unsigned seed = entropy();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMicros(0, 20000);

    int lastGeneration = 0;
    for (int round = 0; round < ROUNDS; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            SaveStore store(dir);
            // Goes on from what the last round left: if the file holds 40, the first commit of
            // this round is 41, and 41 is reported.
            int generation = store.LoadInt(ProfileKey(0), 0);
            // The limit only ends a child that nobody kills; the parent then sees an exit without
            // a signal and fails the round.
            for (int i = 0; i < 1000000; ++i) {
                SaveStore::Transaction group = store.Begin();
                if (!SaveGeneration(store, ++generation) || !group.Commit()) _exit(3);
                // Report the first commit: from here on the file may never fall back below it.
                if (i == 0 && write(ready[1], &generation, sizeof generation) != sizeof generation) _exit(4);
            }
            _exit(0);
        }
        // Needed for the read below to end when the child stops before its first report.
        close(ready[1]);
        int committed = 0;
        ssize_t got = read(ready[0], &committed, sizeof committed);
        close(ready[0]);
        // The wait starts after the first commit has been reported, so the kill falls somewhere in
        // the commits that follow, up to 20 ms later.
        if (got == sizeof committed) usleep(static_cast<useconds_t>(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Checked after the child has been killed and reaped, so that a failure here leaves no
        // process running.
        ASSERT_EQ(got, static_cast<ssize_t>(sizeof committed)) << "round " << round << ": the child stopped early";
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the child exited on its own";

        SaveStore store(dir);
        std::array<int, PROFILE_KEYS> values = LoadGenerations(store);
        // If the child reported 41 and died while writing 57, the file may hold 56 or 57 in all
        // thirteen keys, but not 56 in some and 57 in others.
        ASSERT_EQ(values, Uniform(values[0])) << "round " << round << ": a mix of generations";
        ASSERT_GE(values[0], committed) << "round " << round << ": a reported commit was lost";
        // Strictly greater, because the child's first commit already lies one above the generation
        // it found.
        ASSERT_GT(values[0], lastGeneration) << "round " << round;
        lastGeneration = values[0];
    }
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

// --- a file that is not a store ---------------------------------------------------------------------------

/// A real store with enough values to span many pages.
void WriteBigStore(const fs::path& dir) {
    SaveStore store(dir);
    // One group turns the 200 saves into a single commit.
    SaveStore::Transaction group = store.Begin();
    BoolMap map;
    for (int i = 0; i < 40; ++i) map["unlock." + std::to_string(i)] = true;
    // A map encodes to 4 + 10 × 13 + 30 × 14 = 554 bytes, so 200 of them take about 110 KB, or
    // some 27 pages of 4096 bytes. TruncatedPages cuts at 13288 bytes, well inside that.
    for (int i = 0; i < 200; ++i) store.SaveBoolMap("map." + std::to_string(i), map);
    group.Commit();
}

std::string Replaced(std::string bytes, std::string_view from, std::string_view to) {
    // Only the first match is replaced. Without a match the bytes come back unchanged, which
    // BadFileTest catches by comparing them with the original.
    std::size_t at = bytes.find(from);
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}

/// An empty SQLite database with 512-byte pages: the file header and an empty schema page. A store
/// created in it keeps the small pages.
std::string BlankSmallPageDatabase() {
    std::string page(512, '\0');
    auto put = [&](std::size_t at, std::initializer_list<unsigned char> bytes) {
        for (unsigned char b : bytes) page[at++] = static_cast<char>(b);
    };
    // The explicit 16 takes in the NUL that ends the signature.
    page.replace(0, 16, std::string("SQLite format 3\0", 16));
    // Numbers in the header are big-endian: 0x02 0x00 is 512, which must agree with the size of
    // the string above.
    put(16, {0x02, 0x00, 1, 1, 0, 64, 32, 32}); // page size, file format versions, payload fractions
    put(24, {0, 0, 0, 1, 0, 0, 0, 1});          // change counter, page count
    put(40, {0, 0, 0, 1});                      // schema cookie
    put(92, {0, 0, 0, 1, 0x00, 0x2e, 0x63, 0x01});
    // The page's own header starts at 100, behind the file header. The cell area begins at 0x0200,
    // the end of the page, so there are no cells.
    put(100, {0x0d, 0, 0, 0, 0, 0x02, 0x00, 0}); // a leaf table page without cells
    return page;
}

struct BadFile {
    const char* name;
    /// Makes the bad file from a folder holding a big valid store.
    std::function<std::string(const fs::path& file)> make;
};

const BadFile BAD_FILES[] = {
    {"Garbage",
     [](const fs::path&) {
         // A fixed seed gives the same garbage on every run.
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         return bytes;
     }},
    {"Text", [](const fs::path&) { return std::string("coins=5000\nlevel=12\n"); }},
    {"TruncatedHeader", [](const fs::path& file) { return ReadBytes(file).substr(0, 60); }},
    {"TruncatedPages", [](const fs::path& file) { return ReadBytes(file).substr(0, 3 * 4096 + 1000); }},
    {"NewerSchemaVersion",
     [](const fs::path& file) {
         std::string bytes = ReadBytes(file);
         bytes[63] = 99; // PRAGMA user_version lives at offset 60, big-endian.
         return bytes;
     }},
    {"OtherTable", [](const fs::path& file) { return Replaced(ReadBytes(file), "type INTEGER", "kind INTEGER"); }},
    {"RecordClaimingGigabytes",
     [](const fs::path& file) {
         // With small pages, a schema record whose size reads as 2^64 - 1 makes SQLite report running
         // out of memory rather than damage.
         const fs::path small = file.parent_path() / "small-pages";
         // A folder of its own, so that the store built here leaves the big one untouched.
         fs::create_directories(small);
         WriteBytes(small / SaveStore::FILE_NAME, BlankSmallPageDatabase());
         { SaveStore store(small); }
         std::string bytes = ReadBytes(small / SaveStore::FILE_NAME);
         // SQLite writes the texts of a schema record without separators: the type "table", the
         // name "kv" and the table name "kv".
         const std::size_t record = bytes.find("tablekvkv");
         if (record == std::string::npos || record < 9) return std::string("no schema record");
         // Nine bytes are the longest variable-length number SQLite reads: eight give 7 bits each
         // and the ninth gives 8, so 0xff in all of them sets 64 bits.
         bytes.replace(record - 9, 9, 9, '\xff'); // The record's size, number and header start.
         return bytes;
     }},
    // A key rewritten in place: every page is sound, but the keys are out of order, so reads miss rows and
    // saves land beside them. A cheaper page check used to accept this file.
    {"KeysOutOfOrder", [](const fs::path& file) { return Replaced(ReadBytes(file), "map.101", "map.000"); }},
    // SQLite opens a file whose header names an unknown write format for reading only: the store would
    // never save again, in a folder it can write.
    {"UnknownWriteFormat",
     [](const fs::path& file) {
         std::string bytes = ReadBytes(file);
         bytes[18] = 3; // The file format write version; SQLite writes 1 and 2.
         return bytes;
     }},
    // No table and version 0, as a new file, but its free page list points past the end: making the
    // table fails, and the store stayed read-only for good.
    {"EmptyLookingButDamaged",
     [](const fs::path&) {
         std::string bytes = BlankSmallPageDatabase();
         bytes[35] = 7; // The first free page (offset 32, big-endian): the file has one page.
         bytes[39] = 1; // The number of free pages (offset 36).
         return bytes;
     }},
    {"UnsupportedSchemaFormat",
     [](const fs::path& file) {
         std::string bytes = ReadBytes(file);
         bytes[47] = 99; // The schema format number (offset 44, big-endian); SQLite knows 1 to 4.
         return bytes;
     }},
};

class BadFileTest : public StoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, IsMovedAsideAndAnEmptyStoreStarts) {
    WriteBigStore(dir);
    const std::string bad = GetParam().make(File());
    ASSERT_NE(bad, ReadBytes(File())) << "the case did not change the file";
    WriteBytes(File(), bad);
    ClearLog();

    SaveStore store(dir);
    EXPECT_FALSE(store.HasKey("map.0"));
    EXPECT_EQ(store.LoadBoolMap("map.0", FALLBACK_MAP), FALLBACK_MAP);
    std::vector<fs::path> aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), bad) << "the player's bytes must survive unchanged";
    ASSERT_EQ(Errors(), 1u) << ErrorText();
    EXPECT_NE(ErrorText().find(File().string()), std::string::npos) << ErrorText();
    EXPECT_NE(ErrorText().find(aside[0].string()), std::string::npos) << ErrorText();
    // The page check's verdict and the schema found come from the file, line breaks included.
    for (const Platform::LogLine& line : test.Logs().Lines())
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;

    // The fresh store is a working one.
    EXPECT_TRUE(store.SaveInt("coins", 5));
    SaveStore reopened(dir);
    EXPECT_EQ(reopened.LoadInt("coins"), 5);
    EXPECT_EQ(Errors(), 1u) << ErrorText();
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadFileTest, ::testing::ValuesIn(BAD_FILES),
                         [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.name; });

/// The aside name the store would pick at `when`, before any "-n" is added.
fs::path AsideNameAt(const fs::path& file, std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    fs::path name = file;
    // += appends to the file name itself, where / would add a path element: "save.db" becomes
    // "save.db.corrupt-" and the stamp.
    name += std::string(".corrupt-") + stamp;
    return name;
}

TEST_F(StoreTest, MovingAsideNeverReplacesAFile) {
    // Files already holding the names the next few seconds would give, as an earlier crash might leave.
    const std::time_t now = std::time(nullptr);
    std::vector<fs::path> earlier;
    // Five names, from one second back to three ahead, so that the store meets a taken name even
    // if the clock ticks on during the test.
    for (std::time_t t = now - 1; t <= now + 3; ++t) {
        earlier.push_back(AsideNameAt(File(), t));
        WriteBytes(earlier.back(), "earlier aside file");
    }
    WriteBytes(File(), "first broken save");
    { SaveStore store(dir); }
    // The second broken file probably comes within the same second, so its name must also avoid
    // the one just given to the first.
    WriteBytes(File(), "second broken save");
    { SaveStore store(dir); }

    for (const fs::path& path : earlier) EXPECT_EQ(ReadBytes(path), "earlier aside file") << path;
    std::vector<std::string> moved;
    // Skips the files planted above; what remains are the two that the stores moved.
    for (const fs::path& path : AsideFiles(dir))
        if (std::find(earlier.begin(), earlier.end(), path) == earlier.end()) moved.push_back(ReadBytes(path));
    std::sort(moved.begin(), moved.end());
    EXPECT_EQ(moved, (std::vector<std::string>{"first broken save", "second broken save"}));
    EXPECT_EQ(Errors(), 2u) << ErrorText();
}

/// Overwrites the first occurrence of `from` in the file with `to` (same length), as damage on disk would.
void PatchFile(const fs::path& file, std::string_view from, std::string_view to) {
    std::string bytes = ReadBytes(file);
    std::size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    // A different length would shift all the bytes behind it and damage the database's structure
    // instead of a single value.
    ASSERT_EQ(from.size(), to.size());
    bytes.replace(at, from.size(), to);
    WriteBytes(file, bytes);
}

/// Renames the checksum row, so that the file reads as one written before the checksum existed.
void DropChecksum(const fs::path& file) { PatchFile(file, std::string("\0checksum", 9), std::string("\0checksuX", 9)); }

TEST_F(StoreTest, DamagedCompoundValueGivesTheFallbackWithOneLine) {
    {
        SaveStore store(dir);
        ASSERT_TRUE(store.SaveBoolMap("map", {{"MARKER-MAP", true}}));
        ASSERT_TRUE(store.SaveBoolList("list", {true, false, true, false, true, true, true, false, false, true}));
        ASSERT_TRUE(store.SaveInt("coins", 5000));
    }
    // The map's only value byte becomes 7; the list claims one more element than it holds.
    PatchFile(File(), std::string("MARKER-MAP\x01", 11), std::string("MARKER-MAP\x07", 11));
    PatchFile(File(), std::string("\x0a\x00\x00\x00\x01\x00\x01", 7), std::string("\x0b\x00\x00\x00\x01\x00\x01", 7));

    // A file from before the checksum: a damaged value then shows only when it is read.
    DropChecksum(File());

    SaveStore store(dir);
    EXPECT_EQ(store.LoadBoolMap("map", FALLBACK_MAP), FALLBACK_MAP);
    EXPECT_EQ(Errors(), 1u) << ErrorText();
    EXPECT_EQ(store.LoadBoolList("list", FALLBACK_LIST), FALLBACK_LIST);
    EXPECT_EQ(Errors(), 2u) << ErrorText();
    EXPECT_EQ(store.LoadInt("coins"), 5000) << "one bad value spoils nothing else";
    EXPECT_TRUE(AsideFiles(dir).empty()) << "a bad value is no reason to move the file";
}

// --- failing writes -------------------------------------------------------------------------------------------

using StoreFaults::FaultGuard;

struct WriteFault {
    const char* name;
    // Puts the fault on and hands back its guard. The test relies on the guard's end to take the
    // fault off again.
    std::function<std::unique_ptr<FaultGuard>(const fs::path& dir)> start;
};

const WriteFault WRITE_FAULTS[] = {
    // Another connection (a second game window) holds the write lock.
    {"Locked",
     [](const fs::path& dir) {
         // Shared pointers, so that the lift callback can be copied and keeps the store and its
         // open group alive until it runs.
         auto blocker = std::make_shared<SaveStore>(dir);
         auto group = std::make_shared<SaveStore::Transaction>(blocker->Begin());
         // An uncommitted write keeps SQLite's write lock, which one connection at a time can
         // hold.
         blocker->SaveInt("blocker", 1);
         auto guard = std::make_unique<FaultGuard>();
         guard->lift = [blocker, group]() mutable {
             // The group goes first, because ending it still needs its store.
             group.reset();
             blocker.reset();
         };
         return guard;
     }},
    // The disk takes no more bytes: every write that would grow a file fails, as on a full disk, root or not.
    {"DiskRefusesWrites", [](const fs::path&) { return StoreFaults::RefuseFileGrowth(); }}};

class WriteFaultTest : public StoreTest, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(WriteFaultTest, KeepsTheOldValuesAndRecovers) {
    // With no busy timeout, a save that meets the lock fails at once instead of waiting for it.
    SaveStore store(dir, SaveStoreOptions{.busyTimeout = std::chrono::milliseconds(0)});
    {
        SaveStore::Transaction group = store.Begin();
        ASSERT_TRUE(SaveGeneration(store, 1));
        ASSERT_TRUE(group.Commit());
    }
    ClearLog();

    // Nothing that could print to a file runs while the fault is on; results are checked after.
    bool singleSaved = true;
    // These start with the values that the checks below refuse, so a result that was never
    // assigned cannot pass.
    bool groupSaved = true;
    bool groupCommitted = true;
    std::size_t singleErrors = 0;
    std::array<int, PROFILE_KEYS> during{};
    {
        // Declared before the group and therefore destroyed after it, so the group also ends while
        // the fault is still on.
        std::unique_ptr<FaultGuard> fault = GetParam().start(dir);
        singleSaved = store.SaveInt(ProfileKey(0), 2);
        // Counted here, before the group can add its own line.
        singleErrors = Errors();
        SaveStore::Transaction group = store.Begin();
        groupSaved = SaveGeneration(store, 3);
        groupCommitted = group.Commit();
        // Read while the group object still exists: after the failed commit the store must already
        // show the last committed values.
        during = LoadGenerations(store);
    }
    EXPECT_FALSE(singleSaved);
    EXPECT_EQ(singleErrors, 1u);
    EXPECT_FALSE(groupSaved);
    EXPECT_FALSE(groupCommitted);
    EXPECT_EQ(Errors(), 2u) << "one line per failed save or group:\n" << ErrorText();
    EXPECT_EQ(during, Uniform(1));
    // A fresh store with the fault gone reads the file itself, so a partly written group would
    // show here.
    EXPECT_EQ(LoadGenerations(SaveStore(dir)), Uniform(1));

    // Writing works again: the same store takes the next save.
    EXPECT_TRUE(store.SaveInt("single", 4));
    {
        SaveStore::Transaction group = store.Begin();
        EXPECT_TRUE(SaveGeneration(store, 5));
        EXPECT_TRUE(group.Commit());
    }
    SaveStore reopened(dir);
    EXPECT_EQ(LoadGenerations(reopened), Uniform(5));
    EXPECT_EQ(reopened.LoadInt("single"), 4);
    // The count has not moved since the fault, so the recovery ran without a complaint.
    EXPECT_EQ(Errors(), 2u) << ErrorText();
}

INSTANTIATE_TEST_SUITE_P(Faults, WriteFaultTest, ::testing::ValuesIn(WRITE_FAULTS),
                         [](const ::testing::TestParamInfo<WriteFault>& info) { return info.param.name; });

// A new store on a full disk could not make its table and was then reported as read-only, sending the
// player to look at permissions. It is named for what happened, at the open and at every save.
TEST_F(StoreTest, AFullDiskIsNotCalledReadOnly) {
    std::vector<std::string> lines;
    {
        std::unique_ptr<FaultGuard> fault = StoreFaults::RefuseFileGrowth();
        SaveStore store(dir / "new");
        store.SaveInt("coins", 5);
        for (const Platform::LogLine& line : test.Logs().Lines()) lines.push_back(line.text);
    }
    ASSERT_EQ(lines.size(), 2u) << ErrorText();
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("read-only"), std::string::npos) << line;
        EXPECT_EQ(line.find("can only be read"), std::string::npos) << line;
        EXPECT_NE(line.find("cannot be written"), std::string::npos) << line;
    }
}

TEST_F(StoreTest, ReadOnlyStoreReadsAndRefusesSaves) {
    {
        SaveStore store(dir);
        ASSERT_TRUE(store.SaveInt("coins", 5000));
    }
    const std::string before = ReadBytes(File());
    SaveStore store(dir, SaveStoreOptions{.readOnly = true});
    EXPECT_FALSE(store.IsWritable());
    EXPECT_EQ(store.LoadInt("coins"), 5000);
    EXPECT_FALSE(store.SaveInt("coins", 1));
    EXPECT_EQ(Errors(), 1u) << ErrorText();
    {
        // The refused save and the failed commit of this group give one more line together, which
        // makes two with the single save above.
        SaveStore::Transaction group = store.Begin();
        EXPECT_FALSE(store.SaveInt("coins", 2));
        EXPECT_FALSE(group.Commit());
    }
    EXPECT_EQ(Errors(), 2u) << ErrorText();
    EXPECT_EQ(store.LoadInt("coins"), 5000);
    // Compared byte for byte: opening and reading must not have altered the file either.
    EXPECT_EQ(ReadBytes(File()), before);
}

// Root writes anywhere, so under root the child becomes an unprivileged user to meet a folder it may not write.
TEST_F(StoreTest, FolderWithoutWriteAccessStillReads) {
    {
        SaveStore store(dir);
        ASSERT_TRUE(store.SaveInt("coins", 5000));
    }
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms enterable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // SQLite creates its journal beside the database, so the folder has to refuse writes as well
    // as the file. The execute bits stay, because without them the file could not be reached at
    // all.
    fs::permissions(dir, readable | enterable);
    fs::permissions(File(), readable);
    const std::string before = ReadBytes(File());
    // Differs from the codes 10 to 13 below, so a skipped run cannot be taken for a failed one.
    constexpr int SKIP = 77;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const uid_t nobody = 65534;
        // The group is changed first: after giving up root, the process may no longer change it.
        if (getuid() == 0 && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(SKIP);
        // Asks the system instead of trusting the mode bits, since some setups let the process
        // write all the same.
        if (access(dir.c_str(), W_OK) == 0) _exit(SKIP);
        // Results travel as exit codes, because a failed expectation in the child would not reach
        // the parent's test result.
        SaveStore store(dir);
        if (store.LoadInt("coins") != 5000) _exit(10);
        if (store.IsWritable()) _exit(11);
        if (store.SaveInt("coins", 1)) _exit(12);
        if (store.LoadInt("coins") != 5000) _exit(13);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Done before the assertions, since a failed one leaves the test at once.
    fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add); // so that the folder can be removed
    ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
    if (WEXITSTATUS(status) == SKIP) GTEST_SKIP() << "cannot run as a user without write access here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10: not read, 11-12: took a save, 13: lost the value";
    EXPECT_EQ(ReadBytes(File()), before);
}

TEST_F(StoreTest, UnusableFolderGivesDefaultsAndFailedSaves) {
    WriteBytes(dir / "not-a-folder", "x");
    // The path leads through a regular file, so the folder cannot be created even by root. The
    // store is still constructed: it logs one line, answers with fallbacks and refuses saves.
    SaveStore store(dir / "not-a-folder" / "saves");
    EXPECT_EQ(Errors(), 1u) << ErrorText();
    EXPECT_EQ(store.LoadInt("coins", 9), 9);
    EXPECT_FALSE(store.SaveInt("coins", 1));
    EXPECT_FALSE(store.IsWritable());
}

TEST_F(StoreTest, MissingFolderIsCreated) {
    // Two levels are missing, so creating only the last folder would not be enough.
    const fs::path nested = dir / "a" / "b";
    {
        SaveStore store(nested);
        EXPECT_TRUE(store.SaveInt("coins", 3));
        EXPECT_EQ(store.FilePath(), nested / "save.db");
    }
    EXPECT_TRUE(fs::is_regular_file(nested / "save.db"));
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

// --- the checksum of the values -----------------------------------------------------------------------

/// A profile's worth of values of every type, as the flip test compares them.
struct Values {
    std::array<int, PROFILE_KEYS> generations{};
    bool sound = false;
    BoolMap unlocks;
    BoolList garage;
    bool operator==(const Values&) const = default;
};

Values SampleValues() {
    Values v;
    v.generations = Uniform(5100);
    v.sound = true;
    for (int i = 0; i < 30; ++i) v.unlocks["unlock." + std::to_string(i)] = i % 3 != 0;
    for (int i = 0; i < 60; ++i) v.garage.push_back(i % 5 == 1);
    return v;
}

bool SaveValues(SaveStore& store, const Values& v) {
    SaveStore::Transaction group = store.Begin();
    bool ok = SaveGeneration(store, v.generations[0]);
    ok = store.SaveBool("sound", v.sound) && store.SaveBoolMap("unlocks", v.unlocks) &&
         store.SaveBoolList("garage", v.garage) && ok;
    return group.Commit() && ok;
}

Values LoadValues(const SaveStore& store) {
    Values v;
    v.generations = LoadGenerations(store);
    v.sound = store.LoadBool("sound", false);
    v.unlocks = store.LoadBoolMap("unlocks", {});
    v.garage = store.LoadBoolList("garage", {});
    return v;
}

// Byte flips from a fixed seed over a saved file: each one is found (the file goes aside) or changes no
// value. Flips inside a value leave every page sound; only the checksum sees those. Both tables run: the
// whole file, and the cells of the pages that hold the rows.
TEST_F(StoreTest, ByteFlipsAreCaughtOrChangeNoValue) {
    const Values sample = SampleValues();
    {
        SaveStore store(dir);
        ASSERT_TRUE(SaveValues(store, sample));
    }
    const std::string intact = ReadBytes(File());
    const std::size_t pageSize = (static_cast<unsigned char>(intact[16]) << 8) | static_cast<unsigned char>(intact[17]);
    ASSERT_GE(intact.size(), 2 * pageSize);
    // The cells of every page after the first (the schema's): from each page's cell content start to its end.
    std::vector<std::size_t> cellBytes;
    for (std::size_t page = pageSize; page + pageSize <= intact.size(); page += pageSize) {
        const std::size_t start =
            (static_cast<unsigned char>(intact[page + 5]) << 8) | static_cast<unsigned char>(intact[page + 6]);
        for (std::size_t at = page + std::max<std::size_t>(start, 8); at < page + pageSize; ++at)
            cellBytes.push_back(at);
    }
    std::vector<std::size_t> everyByte(intact.size());
    std::iota(everyByte.begin(), everyByte.end(), std::size_t{0});

    const struct {
        const char* name;
        const std::vector<std::size_t>& where;
    } REGIONS[] = {{"whole file", everyByte}, {"value cells", cellBytes}};
    constexpr int FLIPS = 250;
    std::mt19937 random(20270102);
    for (const auto& region : REGIONS) {
        int caught = 0;
        int harmless = 0;
        std::string undetected;
        for (int flip = 0; flip < FLIPS; ++flip) {
            const std::size_t at =
                region.where[std::uniform_int_distribution<std::size_t>(0, region.where.size() - 1)(random)];
            const auto mask = static_cast<char>(std::uniform_int_distribution<int>(1, 255)(random));
            std::string bytes = intact;
            bytes[at] = static_cast<char>(bytes[at] ^ mask);
            const fs::path folder = dir / ("flip-" + std::to_string(flip));
            fs::create_directories(folder);
            WriteBytes(folder / SaveStore::FILE_NAME, bytes);
            Values loaded;
            {
                SaveStore store(folder);
                loaded = LoadValues(store);
            }
            if (!AsideFiles(folder).empty()) {
                ++caught;
            } else if (loaded == sample) {
                ++harmless;
            } else {
                undetected += " " + std::to_string(at) + "^" + std::to_string(static_cast<unsigned char>(mask));
            }
            fs::remove_all(folder);
        }
        SCOPED_TRACE(region.name);
        EXPECT_EQ(undetected, "") << "flips that changed values unseen (offset^mask)";
        EXPECT_GT(caught, 0);
        std::printf("[ flips    ] %s: %d flips, %d caught, %d changed nothing\n", region.name, FLIPS, caught, harmless);
    }
}

// A file from before the checksum still loads, and its next save gives it one: from then on a changed value
// sends it aside.
TEST_F(StoreTest, AFileWithoutChecksumLoadsAndGetsOneAtItsNextSave) {
    {
        SaveStore store(dir);
        ASSERT_TRUE(store.SaveInt("coins", 5100));
        ASSERT_TRUE(store.SaveInt("stage", 7));
    }
    DropChecksum(File());
    {
        SaveStore store(dir);
        EXPECT_EQ(store.LoadInt("coins"), 5100);
        EXPECT_TRUE(AsideFiles(dir).empty());
        ASSERT_TRUE(store.SaveInt("stage", 8));
    }
    EXPECT_EQ(Errors(), 0u) << ErrorText();
    // The row's body: the key, then the value byte (the type, 1, takes no byte of its own).
    PatchFile(File(), "stage\x08", "stage\x0f");
    SaveStore store(dir);
    EXPECT_EQ(store.LoadInt("stage", 1), 1);
    EXPECT_EQ(AsideFiles(dir).size(), 1u);
    EXPECT_EQ(Errors(), 1u) << ErrorText();
    EXPECT_NE(ErrorText().find("checksum"), std::string::npos) << ErrorText();
}

// --- the check against other processes -----------------------------------------------------------------------

// Stores opened together on a new folder: one makes the table while another checks the file. The check reads
// the version and the tables in one transaction, and the maker looks again under its write lock, so no
// process takes the other's fresh store for damage.
TEST_F(StoreTest, StoresOpenedTogetherOnANewFolderAllWork) {
    constexpr int ROUNDS = 25;
    constexpr int WRITERS = 4;
    for (int round = 0; round < ROUNDS; ++round) {
        const fs::path folder = dir / ("round-" + std::to_string(round));
        fs::create_directories(folder);
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < WRITERS; ++i) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                close(go[1]);
                char byte = 0;
                if (read(go[0], &byte, 1) != 0) _exit(5); // Everyone starts when the pipe closes.
                SaveStore store(folder, SaveStoreOptions{.busyTimeout = std::chrono::milliseconds(2000)});
                if (!store.IsWritable()) _exit(3);
                _exit(store.SaveInt("writer." + std::to_string(i), i) ? 0 : 4);
            }
            children.push_back(child);
        }
        close(go[0]);
        close(go[1]);
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
                << "round " << round << ": status " << status << " (3: not writable, 4: save failed)";
        }
        EXPECT_TRUE(AsideFiles(folder).empty()) << "round " << round << ": a fresh store was moved aside";
        SaveStore store(folder);
        for (int i = 0; i < WRITERS; ++i) EXPECT_EQ(store.LoadInt("writer." + std::to_string(i), -1), i) << round;
    }
    EXPECT_EQ(Errors(), 0u) << ErrorText();
}

// --- reading beside a cut-off save ---------------------------------------------------------------------------

fs::path WithJournal(const fs::path& file) { return fs::path(file.string() + "-journal"); }

/// A writer killed inside a group large enough that SQLite already wrote part of it into the file: the
/// journal beside it is hot, and only rolling it back gives the committed generation 1.
void LeaveAHotJournal(const fs::path& dir) {
    const pid_t child = fork();
    if (child == 0) {
        SaveStore store(dir);
        if (!SaveGeneration(store, 1)) _exit(3);
        SaveStore::Transaction group = store.Begin();
        SaveGeneration(store, 2);
        BoolMap big;
        for (int i = 0; i < 50; ++i) big["unlock." + std::to_string(i)] = true;
        // Past SQLite's page cache, so that pages of the group reach the file before the commit.
        for (int i = 0; i < 6000; ++i) store.SaveBoolMap("bulk." + std::to_string(i), big);
        raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
}

TEST_F(StoreTest, ReadingOnlyBesideAHotJournalGivesTheCommittedValuesAndChangesNothing) {
    LeaveAHotJournal(dir);
    const fs::path journal = WithJournal(File());
    ASSERT_TRUE(fs::exists(journal)) << "the killed writer left no journal";
    const std::string fileBefore = ReadBytes(File());
    const std::string journalBefore = ReadBytes(journal);
    {
        SaveStore reader(dir, SaveStoreOptions{.readOnly = true});
        ASSERT_TRUE(reader.IsReadable());
        EXPECT_EQ(LoadGenerations(reader), Uniform(1));
        EXPECT_FALSE(reader.HasKey("bulk.0"));
        EXPECT_FALSE(reader.SaveInt("coins", 1));
    }
    EXPECT_EQ(ReadBytes(File()), fileBefore);
    EXPECT_EQ(ReadBytes(journal), journalBefore);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "files left beside";
    // The game's open rolls the journal back and finds the same.
    SaveStore store(dir);
    EXPECT_EQ(LoadGenerations(store), Uniform(1));
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_EQ(Errors(), 1u) << "only the refused save:\n" << ErrorText();
}

// --- things that are not files -------------------------------------------------------------------------------

struct NotAFile {
    const char* name;
    const char* entry;
    /// A FIFO (moved aside by the game) or a folder (left where it is: nothing is saved while it is there).
    bool fifo;
};

const NotAFile NOT_FILES[] = {
    {"FifoAsTheFile", "save.db", true},
    {"FolderAsTheFile", "save.db", false},
    {"FifoAsTheJournal", "save.db-journal", true},
    {"FolderAsTheJournal", "save.db-journal", false},
};

class NotAFileTest : public StoreTest, public ::testing::WithParamInterface<NotAFile> {};

// A FIFO would hang the open (SQLite waits for a writer at the other end); a folder is no save either.
// Reading only refuses both with one line. The game moves a FIFO aside and starts a working store; a folder
// stays, and the store gives defaults and failed saves.
TEST_P(NotAFileTest, IsRefusedWithOneLineOrMovedAsideWithoutHanging) {
    {
        SaveStore store(dir);
        ASSERT_TRUE(store.SaveInt("coins", 5100));
    }
    const fs::path entry = dir / GetParam().entry;
    if (entry == File()) fs::remove(entry);
    if (GetParam().fifo) {
        ASSERT_EQ(mkfifo(entry.c_str(), 0644), 0);
    } else {
        fs::create_directory(entry);
    }
    alarm(20); // A hang fails the test instead of stalling the suite.
    {
        SaveStore reader(dir, SaveStoreOptions{.readOnly = true});
        EXPECT_FALSE(reader.IsReadable());
        EXPECT_EQ(Errors(), 1u) << ErrorText();
    }
    ClearLog();
    SaveStore store(dir);
    alarm(0);
    EXPECT_EQ(Errors(), 1u) << ErrorText();
    if (GetParam().fifo) {
        EXPECT_TRUE(store.IsWritable());
        EXPECT_TRUE(store.SaveInt("coins", 7));
        EXPECT_EQ(AsideFiles(dir).size(), 1u);
        EXPECT_EQ(SaveStore(dir).LoadInt("coins"), 7);
    } else {
        EXPECT_FALSE(store.IsWritable());
        EXPECT_FALSE(store.SaveInt("coins", 7));
        EXPECT_TRUE(fs::is_directory(entry));
        EXPECT_TRUE(AsideFiles(dir).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, NotAFileTest, ::testing::ValuesIn(NOT_FILES),
                         [](const ::testing::TestParamInfo<NotAFile>& info) { return info.param.name; });

} // namespace

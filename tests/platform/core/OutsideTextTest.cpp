/*
 * Feeds awkward text and paths to the log and the file reader. One table runs LogSafe and
 * IsValidUtf8 over the same strings, and a capturing Log then shows that its own calls apply the
 * escaping. The last test fills a scratch folder with files, a folder, a FIFO and a link, and
 * checks the status ReadRegularFile gives for them.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/core/LogText.h"
#include "tests/harness/ScratchDir.h"

using namespace Platform;

TEST(LogSafe, EscapesWhatCouldBreakOrForgeALine) {
    struct Case {
        std::string in;
        std::string want;
        bool utf8 = false; // valid UTF-8 as it stands (control characters are valid UTF-8)
    };
    // Validity and escaping are separate questions: a newline is valid UTF-8 yet comes out as a
    // backslash and an n, while bytes that form no valid sequence come out as \x codes. A
    // backslash already in the text is left single, so escaped output cannot be turned back into
    // the input with certainty. The NUL case passes its length, 5, because a bare literal would
    // end at the NUL.
    const Case cases[] = {
        {"Reminder", "Reminder", true},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x9a\x97", true},
        {"title\nERROR forged", "title\\nERROR forged", true},
        {"a\r\tb", "a\\r\\tb", true},
        {std::string("nul\0x", 5), "nul\\x00x", true},
        {"\x1b[31mred", "\\x1b[31mred", true},
        {"back\\slash", "back\\slash", true},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc3", "\\xc3"},                            // cut sequence
        {"\xc0\xaf", "\\xc0\\xaf"},                   // overlong
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},          // surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"}, // above U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogSafe(c.in), c.want) << c.want;
        EXPECT_EQ(IsValidUtf8(c.in), c.utf8) << c.want;
    }
}

TEST(LogSafe, TheLogKeepsEveryLineOneLine) {
    Log log;
    log.SetEcho(false);
    log.SetCapture(true);
    log.Error("bad title \"a\nb\" \xff");
    // Stops here on a wrong count, since the next line indexes the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "bad title \"a\\nb\" \\xff");
    log.Info("plain C:\\path stays");
    EXPECT_EQ(log.Lines()[1].text, "plain C:\\path stays");
}

TEST(ReadRegularFile, ReadsOnlyBoundedRegularFiles) {
    const Testing::ScratchDir scratch;
    const std::filesystem::path dir = scratch.Path();
    std::ofstream(dir / "small.json") << "{\"a\":1}";
    std::ofstream(dir / "big.json") << std::string(100, 'x');
    std::filesystem::create_directory(dir / "folder");
    // Nothing ever writes to this FIFO, so a reader that opened it in the ordinary blocking way
    // would hang the test.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "small.json", dir / "link.json");

    struct Case {
        std::filesystem::path path;
        std::size_t limit;
        ReadStatus want;
    };
    // The limit is inclusive: 100 bytes pass a limit of 100 and fail one of 99. A link to a
    // regular file counts as regular. A path that runs through a file as if it were a folder is
    // Unreadable, not Missing.
    const Case cases[] = {
        {dir / "small.json", 64, ReadStatus::Ok},
        {dir / "link.json", 64, ReadStatus::Ok},
        {dir / "big.json", 100, ReadStatus::Ok},
        {dir / "big.json", 99, ReadStatus::TooLarge},
        {dir / "none.json", 64, ReadStatus::Missing},
        {dir / "folder", 64, ReadStatus::NotRegular},
        {dir / "fifo", 64, ReadStatus::NotRegular},
        {"/dev/urandom", 64, ReadStatus::NotRegular},
        {dir / "small.json" / "x", 64, ReadStatus::Unreadable},
    };
    for (const Case& c : cases) {
        const FileText got = ReadRegularFile(c.path, c.limit);
        EXPECT_EQ(got.status, c.want) << c.path << ": " << Describe(got.status);
        if (!got.Ok()) {
            EXPECT_TRUE(got.text.empty()) << c.path;
        }
    }
    EXPECT_EQ(ReadRegularFile(dir / "small.json").text, "{\"a\":1}");
}

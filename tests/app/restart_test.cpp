#include "app/restart.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fake_process.h"
#include "support/temp_dir.h"
#include "web/code_page.h"

namespace orvanix::test {
namespace {

struct BatchCase {
    const char* name;  // the executable's file name, UTF-8
    std::string expected;
};

// The batch, byte for byte: GBK, four lines joined by CR LF, none after the last.
TEST(RestartBatch, WrittenExactlyThenStartedThenTheProcessEnds) {
    const BatchCase cases[] = {
        {"orvanix",
         "@echo off \r\n@ping 127.0.0.1 -n 2 >nul\r\nstart \"\" \"orvanix\"\r\ndel Restart.bat"},
        {"Orvanix 网盘搜索工具 V2.5 正式版.run",
         "@echo off \r\n@ping 127.0.0.1 -n 2 >nul\r\nstart \"\" \"Orvanix \xCD\xF8\xC5\xCC\xCB\xD1"
         "\xCB\xF7\xB9\xA4\xBE\xDF V2.5 \xD5\xFD\xCA\xBD\xB0\xE6.run\"\r\ndel Restart.bat"},
        // The placeholders are replaced once each: a name holding them stays as it is.
        {"<文件名>秒数",
         "@echo off \r\n@ping 127.0.0.1 -n 2 >nul\r\nstart \"\" \"<\xCE\xC4\xBC\xFE\xC3\xFB>"
         "\xC3\xEB\xCA\xFD\"\r\ndel Restart.bat"},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir run;
        writeBytes(run.file(c.name), "program");
        FakeProcess::Log log;
        FakeProcess process(log);

        EXPECT_EQ(restartProgram(run.path(), {run.path()}, c.name, process),
                  RestartResult::started);
        EXPECT_EQ(readBytes(run.file("Restart.bat")), c.expected);
        ASSERT_EQ(log.started.size(), 1u);
        EXPECT_EQ(log.directories[0], run.path());
        // The runner gets the name and the batch as arguments of their own, untouched.
        const std::vector<std::string>& arguments = log.started[0].arguments;
        ASSERT_GE(arguments.size(), 2u);
        EXPECT_EQ(arguments[arguments.size() - 2], c.name);
        EXPECT_EQ(arguments.back(), run.file("Restart.bat"));
        EXPECT_EQ(log.ended, 1);
    }
}

// A program in a read-only folder: the batch goes to the first folder where it can
// be written, the program still starts from the run directory, and the runner
// deletes the batch where it was written.
TEST(RestartBatch, WrittenInTheFirstFolderThatTakesIt) {
    TempDir run;
    TempDir user;
    TempDir temporary;
    writeBytes(run.file("orvanix"), "program");
    std::filesystem::create_directory(user.file("Restart.bat"));  // in the way, even for root
    FakeProcess::Log log;
    FakeProcess process(log);

    EXPECT_EQ(restartProgram(run.path(), {user.path(), temporary.path()}, "orvanix", process),
              RestartResult::started);
    EXPECT_EQ(std::filesystem::exists(run.file("Restart.bat")), false);
    EXPECT_EQ(readBytes(temporary.file("Restart.bat")).substr(0, 9), "@echo off");
    ASSERT_EQ(log.started.size(), 1u);
    EXPECT_EQ(log.directories[0], run.path());
    EXPECT_EQ(log.started[0].arguments.back(), temporary.file("Restart.bat"));
    EXPECT_EQ(log.ended, 1);
}

// Whenever the restart cannot happen, the process is not ended and no batch is
// left behind.
TEST(RestartBatch, ProgramRunsOnWhenTheRestartIsNotPossible) {
    struct Case {
        const char* what;
        RestartResult result;
        bool batchIsADirectory = false;  // Restart.bat cannot be written, even by root
        bool runnerStarts = true;
        bool executablePresent = true;
    };
    const Case cases[] = {
        {"executable missing", RestartResult::noExecutable, false, true, false},
        {"batch not writable", RestartResult::notWritten, true, true, true},
        {"runner not started", RestartResult::notStarted, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir run;
        if (c.executablePresent) writeBytes(run.file("orvanix"), "program");
        if (c.batchIsADirectory) std::filesystem::create_directory(run.file("Restart.bat"));
        FakeProcess::Log log;
        log.startAnswer = c.runnerStarts;
        FakeProcess process(log);

        EXPECT_EQ(restartProgram(run.path(), {run.path()}, "orvanix", process), c.result);
        EXPECT_EQ(log.ended, 0);
        EXPECT_EQ(std::filesystem::is_regular_file(run.file("Restart.bat")), false);
        EXPECT_EQ(log.started.size(), c.result == RestartResult::notStarted ? 1u : 0u);
    }
}

}  // namespace
}  // namespace orvanix::test

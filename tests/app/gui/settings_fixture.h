#pragma once

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>

#include "app/gui/event_map.h"
#include "app/gui/main_window.h"
#include "app/gui/startup.h"
#include "base/process_state.h"
#include "base/settings.h"
#include "base/text_encoding.h"
#include "fake_shell.h"
#include "sites/gui/site_list.h"
#include "sites/gui/site_list_state.h"
#include "support/scoped_file_locations.h"
#include "support/temp_dir.h"
#include "window_controls.h"

namespace orvanix::test {

inline QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The stored files' bytes (GB18030) of a UTF-8 literal.
inline std::string gbk(const char* utf8) {
    return utf8ToGb18030(utf8);
}

// Whether the start-up restore has let go of its lock (it holds it while it runs).
inline bool startupLockFree() {
    std::unique_lock lock(processState().startupLock, std::try_to_lock);
    return lock.owns_lock();
}

// A main window wired to all its handlers, with the run directory and
// config.ini in a fresh folder and a fake desktop.
class SettingsFixture : public testing::Test {
protected:
    SettingsFixture() {
        ProcessState& state = processState();
        state.runDirectory = dir.path();
        state.settingsPath = configPath();
        state.dbDirectory.clear();
        window.setShell(std::make_unique<FakeShell>(shell));
        wireEventMap(window, state);
    }
    ~SettingsFixture() override {
        // Site-list loads started by page switches must not outlive the folder.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const std::uint64_t started = siteListLoadsStarted();
                return started == loadsBefore || window.sitePanel().state->appliedLoad() == started;
            },
            10000));
        ProcessState& state = processState();
        state.runDirectory.clear();
        state.settingsPath.clear();
        state.dbDirectory.clear();
    }

    std::string configPath() const { return dir.file("config.ini"); }

    std::string config() const {
        std::ifstream file(configPath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    void setConfig(const std::string& bytes) const {
        std::ofstream(configPath(), std::ios::binary | std::ios::trunc) << bytes;
    }
    bool configExists() const { return std::filesystem::exists(configPath()); }

    // Runs the created handler, as the program does once the window exists, and
    // waits until the restore worker has shown the window and ended.
    void start() {
        runCreatedHandler(window, processState());
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isVisible(); }, 10000));
        ASSERT_TRUE(QTest::qWaitFor(startupLockFree, 10000));
    }

    template <typename T>
    T* control(const char* name) {
        T* found = findControl<T>(window, u(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    TempDir dir;
    ScopedFileLocations files{dir.path()};
    const std::uint64_t loadsBefore = siteListLoadsStarted();
    FakeShell::Log shell;
    MainWindow window;
};

}  // namespace orvanix::test

#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// The version check: at every start the program pings the maker's usage page
// and reads the maker's version file. A newer version or an error reply ends the
// program after telling the user.
namespace orvanix {

// The addresses on the maker's host ("host" or "host:port").
std::string usagePageAddress(std::string_view makerHost);
std::string versionFileAddress(std::string_view makerHost);

// What the version file's text says about the running version.
enum class VersionVerdict {
    noAnswer,           // empty text (or the window is gone): the program runs on
    current,            // line 1 is the window's title: the program runs on
    newerWithoutLine2,  // line 1 differs but there is no download line: runs on
    newer,              // line 1 differs: tell the user, open line 2, close the window
    error,              // "错误" somewhere in the text: tell the user, close the window
};

struct VersionReply {
    VersionVerdict verdict = VersionVerdict::noAnswer;
    // For a newer version: line 2 when it is a web address, else empty (nothing
    // is opened).
    std::string downloadAddress;
};

// Judges the version file's text (read from GBK, up to its first zero byte)
// against the main window's title. Lines are split at CR LF; line 1 is compared byte
// for byte, and anything after line 2 is not read.
VersionReply judgeVersionText(std::string_view text, std::string_view windowTitle);

// Whether an address may be handed to the browser: "http://" or "https://"
// (scheme letters in either case) followed by a host.
bool isWebAddress(std::string_view address);

// The message box texts of the check.
std::string upgradeNoticeTitle();               // 升级提示
std::string upgradeNoticeText(VersionVerdict);  // the newer-version or error-reply text

// What the check asks of the window. The GUI side performs each call on the GUI
// thread while the worker waits.
class VersionCheckPort {
public:
    virtual ~VersionCheckPort() = default;
    // The main window's current title; nullopt once the window is gone.
    virtual std::optional<std::string> windowTitle() = 0;
    // A box with this title and text and one OK button; returns once it was closed.
    virtual void showNotice(const std::string& title, const std::string& text) = 0;
    // Hands an address to the browser.
    virtual void openInBrowser(const std::string& address) = 0;
    // Closes the main window, which ends the program.
    virtual void closeWindow() = 0;
};

// The version-check worker's work, under the start-up lock for its whole run:
// starts the usage ping without waiting for it, fetches the version file and acts
// on its verdict. Returns the verdict (noAnswer when the window was gone).
VersionVerdict runVersionCheck(VersionCheckPort& port, std::mutex& startupLock,
                               std::string_view makerHost);

}  // namespace orvanix

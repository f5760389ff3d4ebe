/*
 * Builds the maker's two addresses, judges the version file's text and runs the start-up check,
 * which pings, fetches, judges and, for a newer version or an error reply, tells the user and
 * closes the window. runVersionCheck holds the start-up lock for its whole run. It fetches the
 * version file before it asks the port for the title, and only then decides. Every window action
 * goes through the port.
 */
#include "app/version_check.h"

#include <system_error>
#include <thread>
#include <vector>

#include "web/code_page.h"
#include "web/endpoints.h"
#include "web/page_fetch.h"
#include "web/text_cut.h"
#include "web/text_find.h"
#include "web/text_split.h"

namespace orvanix {

namespace {

// Whom the error reply tells the user to contact.
constexpr std::string_view kMakerQq = "80012345";

// Compares only the first prefix.size() bytes, so the text may be longer than the prefix. A
// shorter text fails before any comparison.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           equalIgnoringAsciiCase(text.data(), prefix.data(), prefix.size());
}

// Requests the usage page on a thread of its own; nobody waits for it or looks
// at the reply. Without a thread there is no ping.
void startUsagePing(std::string address) {
    // Making the thread can throw std::system_error. The ping is then dropped and the check goes
    // on.
    try {
        std::thread([address = std::move(address)] { pageFetch(address); }).detach();
    } catch (const std::system_error&) {
    }
}

}  // namespace

std::string usagePageAddress(std::string_view makerHost) {
    return endpointOrigin(makerHost) + "/orvlune/tj.html";
}

std::string versionFileAddress(std::string_view makerHost) {
    return endpointOrigin(makerHost) + "/orvlune/banben.txt";
}

bool isWebAddress(std::string_view address) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (!startsWithIgnoringCase(address, scheme)) continue;
        const std::string_view rest = address.substr(scheme.size());
        return !rest.empty() && rest.find_first_of("/?#") != 0;
    }
    return false;
}

VersionReply judgeVersionText(std::string_view text, std::string_view windowTitle) {
    if (text.empty()) return {};
    if (textSearch(text, "错误") != -1) return {VersionVerdict::error, {}};

    const std::vector<std::string> lines = splitText(text, "\r\n");
    if (lines.front() == windowTitle) return {VersionVerdict::current, {}};
    if (lines.size() < 2) return {VersionVerdict::newerWithoutLine2, {}};
    return {VersionVerdict::newer, isWebAddress(lines[1]) ? lines[1] : std::string()};
}

std::string upgradeNoticeTitle() {
    return "升级提示";
}

std::string upgradeNoticeText(VersionVerdict verdict) {
    if (verdict == VersionVerdict::error) {
        return "版本检测出现错误!请联系作者QQ:" + std::string(kMakerQq);
    }
    return "有新版本啦!功能更强大,快来下载吧!::>_<::";
}

VersionVerdict runVersionCheck(VersionCheckPort& port, std::mutex& startupLock,
                               std::string_view makerHost) {
    std::lock_guard lock(startupLock);
    startUsagePing(usagePageAddress(makerHost));
    const std::string body = pageFetch(versionFileAddress(makerHost));
    // The version file is GBK text, read as a page of that encoding is.
    const std::string text = pageBytesToText(textFromBuffer(body), TextEncoding::gb18030);

    const std::optional<std::string> title = port.windowTitle();
    // A gone window ends the check as noAnswer, whatever the fetched text said.
    if (!title) return VersionVerdict::noAnswer;
    const VersionReply reply = judgeVersionText(text, *title);
    if (reply.verdict == VersionVerdict::newer || reply.verdict == VersionVerdict::error) {
        port.showNotice(upgradeNoticeTitle(), upgradeNoticeText(reply.verdict));
        if (!reply.downloadAddress.empty()) port.openInBrowser(reply.downloadAddress);
        port.closeWindow();
    }
    return reply.verdict;
}

}  // namespace orvanix

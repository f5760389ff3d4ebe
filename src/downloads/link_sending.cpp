/*
 * Sends user links to the configured client one at a time and turns the outcomes into short and
 * detailed texts. LinkSender prepares each link through prepareLink, hands the resulting item to
 * its Downloader, and scrubs secrets from every reason. sendSummary and sendDetails then read the
 * collected LinkOutcome list.
 */
#include "downloads/link_sending.h"

#include "downloads/torrent_fetch.h"
#include "web/setting_values.h"

namespace orvanix {

LinkSender::LinkSender(const DownloaderSettings& settings, TransferSettings bounds)
    : downloader_(makeDownloader(settings, bounds)), bounds_(std::move(bounds)) {}

LinkOutcome LinkSender::send(std::string_view link, const StopToken* stop) {
    LinkOutcome outcome{std::string(link), {}};
    // A stop requested before this link skips both preparing and sending it.
    if (stopRequested(stop)) {
        outcome.result = {SendOutcome::failed, "已停止"};
        return outcome;
    }
    const PreparedLink prepared = prepareLink(link, stop, bounds_);
    if (!prepared.ok()) {
        outcome.result = {SendOutcome::failed, prepared.failure};
    } else {
        outcome.result = downloader_->add(prepared.item, stop);
    }
    // Reasons can come from the client's answers or from preparation, so every reason passes
    // through hideSecrets before it is returned.
    outcome.result.reason = hideSecrets(outcome.result.reason);
    return outcome;
}

std::string outcomeText(const SendResult& result) {
    return result.sent() ? std::string("已发送") : result.reason;
}

std::string sendSummary(std::span<const LinkOutcome> outcomes, std::string_view clientName) {
    std::size_t sent = 0;
    const LinkOutcome* firstFailure = nullptr;
    bool oneReason = true;
    for (const LinkOutcome& outcome : outcomes) {
        if (outcome.result.sent()) {
            ++sent;
        } else if (!firstFailure) {
            firstFailure = &outcome;
        } else if (outcome.result.reason != firstFailure->result.reason) {
            oneReason = false;
        }
    }
    const std::string sentText =
        "已发送 " + std::to_string(sent) + " 条到 " + std::string(clientName);
    if (!firstFailure) return sentText;
    // With nothing sent and every failure sharing one reason, that reason alone is the summary;
    // e.g. three links failing the same way give just that reason.
    if (sent == 0 && oneReason) return firstFailure->result.reason;
    // Otherwise the summary gives the count of unsent links and only the first failure's reason.
    return sentText + "，" + std::to_string(outcomes.size() - sent) + " 条未发送：" +
           firstFailure->result.reason;
}

std::string sendDetails(std::span<const LinkOutcome> outcomes) {
    std::string lines;
    for (const LinkOutcome& outcome : outcomes) {
        if (!lines.empty()) lines += '\n';
        // Links may carry secrets too, so each link is passed through hideSecrets before it is
        // listed.
        lines += hideSecrets(outcome.link) + "：" + outcomeText(outcome.result);
    }
    return lines;
}

}  // namespace orvanix

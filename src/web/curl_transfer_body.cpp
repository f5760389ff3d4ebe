#include "web/curl_transfer_body.h"

#include <algorithm>
#include <string_view>

#include "web/ascii.h"
#include "web/curl_transfer.h"

namespace orvanix {

namespace {

// A body whose length the server announces is received into one buffer of that
// size (up to the cap), instead of growing it step by step as the bytes come.
void reserveForLength(TransferState& state, std::string_view line) {
    constexpr std::string_view name = "content-length:";
    if (line.size() <= name.size() || !startsWithIgnoringCase(line, name)) return;
    std::size_t length = 0;
    for (const char c : line.substr(name.size())) {
        if (c == ' ' || c == '\t') continue;
        if (c < '0' || c > '9') break;
        length = std::min(length * 10 + static_cast<std::size_t>(c - '0'), state.maxBodyBytes);
    }
    state.body.reserve(std::min(length, state.maxBodyBytes));
}

}  // namespace

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<TransferState*>(user);
    const std::size_t bytes = size * count;
    state.lastActivity = std::chrono::steady_clock::now();
    const std::size_t room = state.maxBodyBytes - std::min(state.maxBodyBytes, state.body.size());
    if (bytes > room) {
        state.body.append(data, room);
        return 0;  // the cap is reached: libcurl ends the transfer here
    }
    state.body.append(data, bytes);
    return bytes;
}

std::size_t onHeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<TransferState*>(user);
    const std::string_view line(data, size * count);
    state.lastActivity = std::chrono::steady_clock::now();
    // Each response (an interim 1xx, a proxy's CONNECT reply, the real one) starts
    // with its status line; only the last response's block is kept.
    if (line.starts_with("HTTP/")) state.headerBlock.clear();
    state.headerBlock.append(line);
    const bool interim = state.headerBlock.size() > 9 && state.headerBlock[9] == '1';
    if (!interim) reserveForLength(state, line);
    if (state.endAfterHead && (line == "\r\n" || line == "\n") && !interim) return 0;
    return line.size();
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto& state = *static_cast<TransferState*>(user);
    if (uploaded != state.bytesSent) {
        state.bytesSent = uploaded;
        state.lastActivity = std::chrono::steady_clock::now();
    }
    return stopRequested(state.stop) ? 1 : 0;  // non-zero aborts the transfer
}

std::optional<std::string> headerValue(std::string_view headerBlock, std::string_view name) {
    std::size_t start = headerBlock.find('\n');  // the status line is no header
    while (start != std::string_view::npos && start + 1 < headerBlock.size()) {
        ++start;
        const auto end = std::min(headerBlock.find('\n', start), headerBlock.size());
        std::string_view line = headerBlock.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.size() > name.size() && line[name.size()] == ':' &&
            equalsIgnoringCase(line.substr(0, name.size()), name)) {
            std::string_view value = line.substr(name.size() + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
                value.remove_suffix(1);
            return std::string(value);
        }
        start = end;
    }
    return std::nullopt;
}

}  // namespace orvanix

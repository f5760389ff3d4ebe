#pragma once

// What a transfer receives: the body up to its cap, the head of the last
// response, and the signs of life that keep it from counting as idle.

#include <chrono>
#include <cstddef>
#include <string>

#include "web/curl_library.h"
#include "web/stop_token.h"

namespace orvanix {

struct TransferState {
    std::string body;
    std::string headerBlock;
    std::size_t maxBodyBytes = 0;
    const StopToken* stop = nullptr;
    bool endAfterHead = false;  // stop once the final response's head is complete
    std::chrono::steady_clock::time_point lastActivity;  // when a byte last moved
    curl_off_t bytesSent = 0;
};

// libcurl's write, header and progress callbacks over a TransferState.
std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user);
std::size_t onHeaderLine(char* data, std::size_t size, std::size_t count, void* user);
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded);

}  // namespace orvanix

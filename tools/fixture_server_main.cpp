// orvanix-fixture-server: serves a folder over HTTP on 127.0.0.1 for offline demos.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "support/fixture_server.h"

namespace {

// Printed to stdout for --help, and to stderr for any argument error before exiting with 2.
constexpr const char* usage_text =
    "Usage: orvanix-fixture-server [--tls] [--quiet] [--hang PATH]... PORT FOLDER\n"
    "\n"
    "Serves the files under FOLDER over HTTP on 127.0.0.1:PORT until it is\n"
    "interrupted (Ctrl+C or SIGTERM). A request for /a/b.html answers with\n"
    "FOLDER/a/b.html (a path ending in \"/\" gets its index.html); the query is\n"
    "not part of the file name; anything else gets 404. Bytes are sent as stored,\n"
    "with a Content-Type taken from the file name's extension.\n"
    "\n"
    "  PORT     1..65535, or 0 for a free port (the port chosen is printed)\n"
    "  FOLDER   the folder to serve\n"
    "  --tls    https with the test certificate (tests/fixtures/web/tls/cert.pem)\n"
    "  --quiet  do not print each request line\n"
    "  --hang PATH  never answer a request for PATH (a server that hangs)\n"
    "  --help   this text\n"
    "\n"
    "Point Orvanix at it with an endpoints file, e.g. demo.ini:\n"
    "  [endpoints]\n"
    "  web_search=127.0.0.1:8080\n"
    "and ORVANIX_ENDPOINTS=demo.ini orvanix\n";

// Written only by the signal handler and polled by the main loop; sig_atomic_t keeps that write
// well-defined inside a handler.
volatile std::sig_atomic_t stop_signal = 0;

void onSignal(int) {
    stop_signal = 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool tls = false;
    bool quiet = false;
    std::string portText;
    std::string folder;
    std::vector<std::string> hanging;
    // Flags may come anywhere; the first other argument is the port, the second the folder, and a
    // third is an error. A final --hang with no path falls through and is taken as the port or
    // folder.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(usage_text, stdout);
            return 0;
        } else if (arg == "--tls") {
            tls = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--hang" && i + 1 < argc) {
            hanging.emplace_back(argv[++i]);
        } else if (portText.empty()) {
            portText = arg;
        } else if (folder.empty()) {
            folder = arg;
        } else {
            std::fputs(usage_text, stderr);
            return 2;
        }
    }
    char* end = nullptr;
    // An empty port becomes -1 so the range check rejects it, and end stays null in that case.
    const long port = portText.empty() ? -1 : std::strtol(portText.c_str(), &end, 10);
    // Rejects ports outside 0..65535, trailing characters such as "80x" and a missing folder.
    if (port < 0 || port > 65535 || (end != nullptr && *end != '\0') || folder.empty()) {
        std::fputs(usage_text, stderr);
        return 2;
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "orvanix-fixture-server: not a folder: %s\n", folder.c_str());
        return 2;
    }

    orvanix::test::FixtureServer::Options options;
    options.folder = folder;
    options.tls = tls;
    options.port = static_cast<int>(port);
    orvanix::test::FixtureServer server(options);
    // The server is set up by its constructor, so a failure to listen shows here and exits with 1,
    // unlike the usage errors' 2.
    if (!server.running()) {
        std::fprintf(stderr, "orvanix-fixture-server: cannot listen on 127.0.0.1:%ld\n", port);
        return 1;
    }
    // Hanging routes are added once the server is up and before the ready line is printed.
    for (const std::string& path : hanging)
        server.route(path, orvanix::test::FixtureResponse::hang());
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    // baseUrl carries the port actually bound, which is the only way to learn it when PORT was 0.
    std::printf("serving %s at %s\n", folder.c_str(), server.baseUrl().c_str());
    std::fflush(stdout);

    // Counts request lines already printed, so each poll prints only the new entries of the
    // server's growing list.
    std::size_t shown = 0;
    while (stop_signal == 0) {
        // Polling every 100 ms bounds how long a signal waits before the loop ends; with --quiet
        // the loop only waits.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (quiet) continue;
        const auto requests = server.requests();
        for (; shown < requests.size(); ++shown) {
            std::printf("%s\n", requests[shown].requestLine.c_str());
        }
        std::fflush(stdout);
    }
    // Reached only after SIGINT or SIGTERM has set the flag.
    server.stop();
    return 0;
}

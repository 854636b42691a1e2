/*
 * Command-line entry point that turns the arguments into ServerOptions and runs the server until
 * SIGINT or SIGTERM. The stop signals are blocked first, then the certificates and the player
 * state are loaded, and only then is the server built and started. The main thread just waits
 * afterwards. The exit code is 2 for bad arguments, 1 when startup fails and 0 after --help or a
 * normal stop.
 */
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Folders.h"
#include "standin/Server.h"
#include "standin/State.h"
#include "standin/TestCertificates.h"

namespace {

void PrintHelp() {
    std::cout << "Usage: standin-server [--port N] [--cert-dir DIR] [--state-file FILE] [--enable-admin]\n"
                 "                      [--returning-players] [--help]\n"
                 "  --port N           port on 127.0.0.1 (default 0: any free port, printed at start)\n"
                 "  --cert-dir DIR     folder of the test CA and server certificate, made when missing\n"
                 "                     (default: the cache folder's standin/certs)\n"
                 "  --state-file FILE  keep the players' state in this file (default: memory only)\n"
                 "  --enable-admin     serve /admin/fault for fault injection\n"
                 "  --returning-players  new accounts start as the returning player's fixture\n"
                 "                     (default: as new players, the intro match due)\n"
                 "Runs until interrupted (Ctrl+C or SIGTERM).\n";
}

// Leaves port untouched on failure. The whole text has to be a number: "80x" stops at the x and is
// refused, and a value too large for long comes back as LONG_MAX, which the upper bound rejects.
bool ParsePort(const std::string& text, int& port) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol returns 0 for an empty text with end already on the terminator, so without the
    // empty() test "" would pass as port 0.
    if (text.empty() || !end || *end != '\0' || value < 0 || value > 65535) return false;
    port = static_cast<int>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0;
    std::string certDir = engine::Platform::TemporaryCachePath() + "/standin/certs";
    std::string stateFile;
    bool enableAdmin = false;
    bool returningPlayers = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but stands last matches no branch below and ends in the
        // "incomplete argument" error.
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 0;
        } else if (arg == "--port" && hasValue) {
            if (!ParsePort(argv[++i], port)) {
                std::cerr << "standin-server: --port takes a number from 0 to 65535\n";
                return 2;
            }
        } else if (arg == "--cert-dir" && hasValue) {
            certDir = argv[++i];
        } else if (arg == "--state-file" && hasValue) {
            stateFile = argv[++i];
        } else if (arg == "--enable-admin") {
            enableAdmin = true;
        } else if (arg == "--returning-players") {
            returningPlayers = true;
        } else {
            std::cerr << "standin-server: unknown or incomplete argument '" << arg << "' (see --help)\n";
            return 2;
        }
    }

    // Blocked before any thread starts, so every thread inherits it and only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A stop signal that arrives during startup stays pending, so sigwait returns at once and Stop
    // still runs.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::optional<standin::CertificatePaths> certificates = standin::TestCertificates::LoadOrCreate(certDir);
    if (!certificates) {
        std::cerr << "standin-server: cannot make the certificates in " << certDir << "\n";
        return 1;
    }
    auto state = std::make_shared<standin::State>(stateFile);
    if (state->loadFailed()) {
        std::cerr << "standin-server: the state file " << stateFile
                  << " is not a JSON object; not starting\n";
        return 1;
    }

    standin::ServerOptions options;
    options.certificates = *certificates;
    options.port = port;
    options.enableAdmin = enableAdmin;
    options.returningPlayers = returningPlayers;
    standin::Server server(options, state);
    if (!server.Start()) return 1;
    // Printed only after Start, because with port 0 the real port is not known earlier; endl
    // flushes, so a program reading a pipe gets the addresses immediately.
    std::cout << "Game API:       " << server.ApiBaseUrl() << "\n"
              << "Static content: " << server.StaticBaseUrl() << "\n"
              << "CA file:        " << certificates->caCertificateFile << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.Stop();
    return 0;
}

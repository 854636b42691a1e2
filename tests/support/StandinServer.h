#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "standin/Server.h"
#include "support/TestCa.h"

namespace test_support {

// A stand-in on a free loopback port presenting the test certificates and serving this content folder.
inline standin::ServerOptions StandinOptions(const standin::CertificatePaths& certificates,
                                             std::string contentDirectory) {
    standin::ServerOptions options;
    options.certificates = certificates;
    options.contentDirectory = std::move(contentDirectory);
    return options;
}

// Starts a stand-in in `server`, replacing (and first stopping) the one it held; a null state means a fresh
// one. Use as ASSERT_TRUE(StartStandin(server, options)).
inline ::testing::AssertionResult StartStandin(std::unique_ptr<standin::Server>& server,
                                               standin::ServerOptions options,
                                               std::shared_ptr<standin::State> state = nullptr) {
    server.reset();
    server = std::make_unique<standin::Server>(std::move(options), std::move(state));
    if (!server->Start()) return ::testing::AssertionFailure() << "the stand-in did not start";
    return ::testing::AssertionSuccess();
}

}  // namespace test_support

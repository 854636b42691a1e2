#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "standin/TestCertificates.h"
#include "support/TempFolder.h"

namespace test_support {

// A test CA and a server certificate it signed, made for this test under folder/certs: loopback servers
// present the pair and clients trust only that CA. Use as ASSERT_TRUE(MakeTestCertificates(folder, paths)).
inline ::testing::AssertionResult MakeTestCertificates(const TempFolder& folder,
                                                       standin::CertificatePaths& certificates) {
    std::optional<standin::CertificatePaths> made = standin::TestCertificates::Create(folder / "certs");
    if (!made) return ::testing::AssertionFailure() << "the test certificates could not be made";
    certificates = *made;
    return ::testing::AssertionSuccess();
}

}  // namespace test_support

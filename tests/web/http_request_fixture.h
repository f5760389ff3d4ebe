#pragma once

#include <gtest/gtest.h>

#include "support/fixture_server.h"
#include "web/curl_global.h"

namespace orvanix {

// The page request tests and their cookie tests form one test suite, so they share
// this fixture: each test starts from an empty process-wide cookie store (the
// routine keeps cookies there between calls) and has its own server.
class HttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override { clearSharedCookies(); }
    test::FixtureServer server;
};

}  // namespace orvanix

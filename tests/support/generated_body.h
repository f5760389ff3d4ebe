#pragma once

// The generated body of FixtureResponse::huge as the fixture server sends it, piece by
// piece. Internal to the fixture server's sources.

#include <cstddef>
#include <string_view>

namespace orvanix::test::fixture {

// size (at most 64 KiB) bytes of the generated body from offset on; each is
// generatedByte of its offset.
std::string_view generatedPiece(std::size_t offset, std::size_t size);

}  // namespace orvanix::test::fixture

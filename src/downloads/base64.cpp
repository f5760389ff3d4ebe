/*
 * Base64-encodes bytes with OpenSSL's EVP_EncodeBlock.
 */
#include "downloads/base64.h"

#include <openssl/evp.h>

namespace orvanix {

std::string base64(std::string_view bytes) {
    // Four characters for every started group of 3 bytes, plus the NUL that EVP_EncodeBlock
    // writes; e.g. 5 bytes give 4*((5+2)/3)+1 = 9.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    text.resize(written < 0 ? 0 : static_cast<std::size_t>(written));
    return text;
}

}  // namespace orvanix

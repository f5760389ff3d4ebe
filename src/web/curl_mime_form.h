#pragma once

#include "web/curl_library.h"

#include <string_view>

namespace orvanix {

// A multipart/form-data body built by libcurl (curl_mime), so that boundaries and
// the quoting of names and file names are libcurl's, not ours. Hand form() to
// TransferRequest::form; the object must outlive the transfer.
class CurlMimeForm {
public:
    CurlMimeForm();
    ~CurlMimeForm();
    CurlMimeForm(const CurlMimeForm&) = delete;
    CurlMimeForm& operator=(const CurlMimeForm&) = delete;

    // False when libcurl or its mime functions are not available.
    bool usable() const noexcept { return mime_ != nullptr; }

    // A plain field; false when libcurl refused it.
    bool addField(std::string_view name, std::string_view value);
    // A file part: the bytes with a file name and a content type.
    bool addFile(std::string_view name, std::string_view fileName, std::string_view contentType,
                 std::string_view bytes);

    curl_mime* form() const noexcept { return mime_; }

private:
    curl_mimepart* addPart(std::string_view name, std::string_view bytes);

    CURL* owner_ = nullptr;  // the handle the mime was made for (libcurl >= 7.87 lets any use it)
    curl_mime* mime_ = nullptr;
};

}  // namespace orvanix

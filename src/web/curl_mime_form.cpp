/*
 * Builds multipart form bodies through libcurl's mime functions, which are found at run time in
 * the libcurl already loaded rather than linked. mimeApi resolves them once, on first use. Each
 * CurlMimeForm then makes its own easy handle and a mime made for it. addField and addFile append
 * parts whose name and bytes, and for files also the file name and type, are handed to libcurl.
 */
#include "web/curl_mime_form.h"

#include <dlfcn.h>

#include <string>

#include "web/curl_global.h"

namespace orvanix {

namespace {

// The mime functions are looked up in the libcurl that curl_library.cpp loaded;
// only this file uses them.
struct MimeApi {
    curl_mime* (*init)(CURL*) = nullptr;
    void (*free)(curl_mime*) = nullptr;
    curl_mimepart* (*addPart)(curl_mime*) = nullptr;
    CURLcode (*name)(curl_mimepart*, const char*) = nullptr;
    CURLcode (*data)(curl_mimepart*, const char*, size_t) = nullptr;
    CURLcode (*filename)(curl_mimepart*, const char*) = nullptr;
    CURLcode (*type)(curl_mimepart*, const char*) = nullptr;
    bool loaded = false;
};

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

MimeApi loadMimeApi() {
    MimeApi api;
    if (!curlLibraryLoaded()) return api;
    // RTLD_NOLOAD returns a handle only if this library is already in the process, so no second
    // copy is ever loaded here.
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!library) return api;
    // The && chain stops at the first missing symbol, and loaded is true only when all seven
    // resolved.
    api.loaded = resolve(library, "curl_mime_init", api.init) &&
                 resolve(library, "curl_mime_free", api.free) &&
                 resolve(library, "curl_mime_addpart", api.addPart) &&
                 resolve(library, "curl_mime_name", api.name) &&
                 resolve(library, "curl_mime_data", api.data) &&
                 resolve(library, "curl_mime_filename", api.filename) &&
                 resolve(library, "curl_mime_type", api.type);
    return api;
}

const MimeApi& mimeApi() {
    // A function-local static is initialized once, even when several threads reach it at the same
    // time.
    static const MimeApi api = loadMimeApi();
    return api;
}

}  // namespace

CurlMimeForm::CurlMimeForm() {
    // When this returns early, mime_ stays null: usable() reports false and addPart refuses every
    // part.
    if (!ensureCurlInitialized() || !mimeApi().loaded) return;
    owner_ = curlEasyInit();
    if (owner_) mime_ = mimeApi().init(owner_);
}

CurlMimeForm::~CurlMimeForm() {
    // The mime is freed before the easy handle it was made with.
    if (mime_) mimeApi().free(mime_);
    if (owner_) curlEasyCleanup(owner_);
}

curl_mimepart* CurlMimeForm::addPart(std::string_view name, std::string_view bytes) {
    if (!mime_) return nullptr;
    curl_mimepart* part = mimeApi().addPart(mime_);
    if (!part) return nullptr;
    // The name is copied into a std::string because a string_view need not end in a zero byte,
    // while libcurl reads a C string.
    const std::string partName(name);
    if (mimeApi().name(part, partName.c_str()) != CURLE_OK) return nullptr;
    // libcurl copies the bytes; a zero byte inside stays part of them.
    if (mimeApi().data(part, bytes.data(), bytes.size()) != CURLE_OK) return nullptr;
    return part;
}

bool CurlMimeForm::addField(std::string_view name, std::string_view value) {
    return addPart(name, value) != nullptr;
}

bool CurlMimeForm::addFile(std::string_view name, std::string_view fileName,
                           std::string_view contentType, std::string_view bytes) {
    curl_mimepart* part = addPart(name, bytes);
    if (!part) return false;
    const std::string file(fileName);
    const std::string type(contentType);
    return mimeApi().filename(part, file.c_str()) == CURLE_OK &&
           mimeApi().type(part, type.c_str()) == CURLE_OK;
}

}  // namespace orvanix

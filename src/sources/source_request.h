#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sources/page_template.h"
#include "web/request_extras.h"

namespace orvanix {

// A definition's `request:`: its own headers and, for `method: post`, the body.
struct SourceRequest {
    bool post = false;
    std::vector<std::pair<std::string, PageTemplate>> headers;
    PageTemplate body;

    bool empty() const { return !post && headers.empty(); }
    // The headers and body with this page's values.
    RequestExtras expanded(const TemplateValues& values) const {
        RequestExtras extras;
        extras.post = post;
        for (const auto& [name, value] : headers) {
            if (!extras.headers.empty()) extras.headers += "\r\n";
            extras.headers += name + ": " + expandTemplate(value, values);
        }
        if (post) extras.body = expandTemplate(body, values);
        return extras;
    }
};

}  // namespace orvanix

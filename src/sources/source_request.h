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
    // The headers and body with this page's values; refused when a value (from a
    // setting, the keyword or the definition itself) would break its header line.
    RequestExtras expanded(const TemplateValues& values) const {
        RequestExtras extras;
        extras.post = post;
        for (const auto& [name, value] : headers) {
            const std::string text = expandTemplate(value, values);
            if (breaksHeaderLine(text)) extras.refusal = kHeaderBreakRefusal;
            if (!extras.headers.empty()) extras.headers += "\r\n";
            extras.headers += name + ": " + text;
        }
        if (post) extras.body = expandTemplate(body, values);
        return extras;
    }
};

}  // namespace orvanix

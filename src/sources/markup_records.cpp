// Records and fields of an XML answer or an HTML page, by XPath (libxml2).
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "sources/answer_rows.h"
#include "sources/xpath_check.h"

namespace orvanix {

namespace {

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct ContextFree {
    void operator()(xmlXPathContext* context) const { xmlXPathFreeContext(context); }
};
struct ParserFree {
    void operator()(xmlParserCtxt* parser) const { xmlFreeParserCtxt(parser); }
};
struct ExpressionFree {
    void operator()(xmlXPathCompExpr* expression) const { xmlXPathFreeCompExpr(expression); }
};
struct ObjectFree {
    void operator()(xmlXPathObject* object) const { xmlXPathFreeObject(object); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;
using Context = std::unique_ptr<xmlXPathContext, ContextFree>;
using Expression = std::unique_ptr<xmlXPathCompExpr, ExpressionFree>;
using Object = std::unique_ptr<xmlXPathObject, ObjectFree>;

// libxml2 reports to standard error unless told otherwise; its reports end here.
void keepQuiet(void*, xmlError*) {}
void keepQuietToo(void*, const char*, ...) {}

// The library's reports go to this thread's handlers (encoding errors, for
// example, bypass the parse options); nothing of them is shown.
void quietThread() {
    xmlSetStructuredErrorFunc(nullptr, &keepQuiet);
    xmlSetGenericErrorFunc(nullptr, &keepQuietToo);
}

const xmlChar* xmlText(const std::string& text) {
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

Context quietContext(xmlDoc* doc) {
    Context context(xmlXPathNewContext(doc));
    if (context) context->error = &keepQuiet;
    return context;
}

// The string value of what an expression finds: a node set's first node, or the
// string, number or truth it computes.
std::string stringOf(xmlXPathObject* object) {
    if (object == nullptr) return {};
    xmlChar* text = xmlXPathCastToString(object);
    if (text == nullptr) return {};
    std::string result(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return result;
}

// A field that names a child element ("title"), or an attribute of one
// ("enclosure/@url"), perhaps with a prefix the answer declares and one attribute
// test ("torznab:attr[@name='size']/@value"): read by walking the record's
// children, which gives what the XPath gives at a fraction of its cost (most fields
// are such).
struct DirectField {
    std::string prefix;  // empty: no namespace
    std::string element;
    std::string attribute;  // empty: the element's text
    std::string testName;   // empty: no attribute test
    std::string testValue;
    std::optional<std::string> valueStart;  // "[starts-with(., 'magnet:')]" on the value
    std::string nsHref;                     // the prefix's namespace, looked up when compiled
};

bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

bool isPlainName(std::string_view name) {
    return !name.empty() && !(name[0] >= '0' && name[0] <= '9') && name[0] != '-' &&
           name[0] != '.' && std::all_of(name.begin(), name.end(), isNameByte);
}

// "[@name='value']" (or with double quotes) into its name and value.
bool readAttributeTest(std::string_view test, DirectField& field) {
    if (!test.starts_with("[@") || !test.ends_with("]")) return false;
    test = test.substr(2, test.size() - 3);
    const std::size_t equals = test.find('=');
    if (equals == std::string_view::npos || equals + 2 >= test.size()) return false;
    const std::string_view name = test.substr(0, equals);
    std::string_view value = test.substr(equals + 1);
    const char quote = value.front();
    if ((quote != '\'' && quote != '"') || value.back() != quote || value.size() < 2) return false;
    value = value.substr(1, value.size() - 2);
    if (!isPlainName(name) || value.find(quote) != std::string_view::npos) return false;
    field.testName = name;
    field.testValue = value;
    return true;
}

// A quoted text ('x' or "x") with no quote of its kind inside, without its quotes.
std::optional<std::string_view> quotedText(std::string_view text) {
    if (text.size() < 2 || (text.front() != '\'' && text.front() != '"') ||
        text.back() != text.front())
        return std::nullopt;
    const std::string_view inner = text.substr(1, text.size() - 2);
    if (inner.find(text.front()) != std::string_view::npos) return std::nullopt;
    return inner;
}

std::optional<DirectField> directField(std::string_view text) {
    DirectField field;
    static constexpr std::string_view kStartsWith = "[starts-with(., ";
    if (const std::size_t test = text.rfind(kStartsWith);
        test != std::string_view::npos && text.ends_with(")]")) {
        const auto start = quotedText(
            text.substr(test + kStartsWith.size(), text.size() - test - kStartsWith.size() - 2));
        if (!start) return std::nullopt;
        field.valueStart = std::string(*start);
        text = text.substr(0, test);
    }
    const std::size_t slash = text.find("/@");
    std::string_view element = text.substr(0, slash);
    const std::string_view attribute =
        slash == std::string_view::npos ? std::string_view() : text.substr(slash + 2);
    if (slash != std::string_view::npos && !isPlainName(attribute)) return std::nullopt;
    if (const std::size_t bracket = element.find('['); bracket != std::string_view::npos) {
        if (!readAttributeTest(element.substr(bracket), field)) return std::nullopt;
        element = element.substr(0, bracket);
    }
    if (const std::size_t colon = element.find(':'); colon != std::string_view::npos) {
        field.prefix = element.substr(0, colon);
        element = element.substr(colon + 1);
        if (!isPlainName(field.prefix)) return std::nullopt;
    }
    if (!isPlainName(element)) return std::nullopt;
    field.element = element;
    field.attribute = attribute;
    return field;
}

std::string textOf(xmlChar* text) {
    if (text == nullptr) return {};
    std::string result(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return result;
}

bool inNamespace(const xmlNode* node, const DirectField& field) {
    if (field.prefix.empty()) return node->ns == nullptr;
    return node->ns != nullptr && node->ns->href != nullptr &&
           field.nsHref == reinterpret_cast<const char*>(node->ns->href);
}

// The text of a node's children when it is one text node (as nearly every
// element's text and attribute value is), read in place; else nothing.
std::optional<std::string_view> singleText(const xmlNode* children) {
    if (children == nullptr) return std::string_view();
    if (children->next != nullptr || children->type != XML_TEXT_NODE ||
        children->content == nullptr)
        return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(children->content));
}

// An element's text, or the value of its attribute `name` (nothing when it has
// none), as the XPath's string value gives them.
std::optional<std::string> valueOf(xmlNode* node, const std::string& attribute) {
    if (attribute.empty()) {
        if (const auto text = singleText(node->children)) return std::string(*text);
        return textOf(xmlNodeGetContent(node));
    }
    const xmlAttr* found = xmlHasNsProp(node, xmlText(attribute), nullptr);
    if (found == nullptr) return std::nullopt;
    if (const auto text = singleText(found->children)) return std::string(*text);
    return textOf(xmlGetNoNsProp(node, xmlText(attribute)));
}

// Whether an element passes the field's attribute test (no test: every element).
bool passesTest(xmlNode* node, const DirectField& field) {
    if (field.testName.empty()) return true;
    const xmlAttr* found = xmlHasNsProp(node, xmlText(field.testName), nullptr);
    if (found == nullptr) return false;
    if (const auto text = singleText(found->children)) return *text == field.testValue;
    return textOf(xmlGetNoNsProp(node, xmlText(field.testName))) == field.testValue;
}

std::string directValue(const xmlNode* record, const DirectField& field) {
    for (xmlNode* child = record->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || !inNamespace(child, field) ||
            field.element != reinterpret_cast<const char*>(child->name) ||
            !passesTest(child, field)) {
            continue;
        }
        // The first such element with the attribute, as the XPath's node set gives it.
        std::optional<std::string> value = valueOf(child, field.attribute);
        if (!value || (field.valueStart && !value->starts_with(*field.valueStart))) continue;
        return std::move(*value);
    }
    return {};
}

// The expressions of one answer, compiled once for all its records.
class CompiledFields {
public:
    struct Compiled {
        Expression expression;
        std::optional<DirectField> direct;
    };
    Compiled& of(xmlXPathContext* context, const FieldPath& path) {
        auto found = compiled_.find(&path);
        if (found != compiled_.end()) return found->second;
        Compiled compiled{nullptr, directField(path.text)};
        if (compiled.direct && !compiled.direct->prefix.empty()) {
            // A prefix the answer does not declare: the XPath says what that means.
            const xmlChar* href = xmlXPathNsLookup(context, xmlText(compiled.direct->prefix));
            if (href == nullptr) {
                compiled.direct.reset();
            } else {
                compiled.direct->nsHref = reinterpret_cast<const char*>(href);
            }
        }
        if (!compiled.direct)
            compiled.expression.reset(xmlXPathCtxtCompile(context, xmlText(path.text)));
        return compiled_.emplace(&path, std::move(compiled)).first->second;
    }

private:
    std::map<const FieldPath*, Compiled> compiled_;
};

class MarkupRecord : public RecordFields {
public:
    MarkupRecord(xmlXPathContext* context, CompiledFields& compiled)
        : context_(context), compiled_(compiled) {}
    void moveTo(xmlNode* node) { node_ = node; }

    std::string field(const FieldPath& path) const override {
        const CompiledFields::Compiled& compiled = compiled_.of(context_, path);
        if (compiled.direct) return directValue(node_, *compiled.direct);
        if (!compiled.expression) return {};
        context_->node = node_;
        const Object found(xmlXPathCompiledEval(compiled.expression.get(), context_));
        return stringOf(found.get());
    }

private:
    xmlXPathContext* context_;
    CompiledFields& compiled_;
    xmlNode* node_ = nullptr;
};

// Every namespace in scope at `node` under the prefix the answer gives it.
void registerNamespaces(xmlXPathContext* context, xmlDoc* doc, xmlNode* node) {
    xmlNs** list = xmlGetNsList(doc, node);
    if (list == nullptr) return;
    for (xmlNs** ns = list; *ns != nullptr; ++ns) {
        if ((*ns)->prefix != nullptr) xmlXPathRegisterNs(context, (*ns)->prefix, (*ns)->href);
    }
    xmlFree(list);
}

// An entity declared in an answer could stand for gigabytes; an answer that
// declares one is refused before it is parsed.
bool declaresEntities(std::string_view answer) {
    return answer.find("<!ENTITY") != std::string_view::npos;
}

Doc parsedXml(std::string_view answer, std::string& failure) {
    std::unique_ptr<xmlParserCtxt, ParserFree> parser(xmlNewParserCtxt());
    if (!parser) {
        failure = "XML 无法读取";
        return nullptr;
    }
    Doc doc(xmlCtxtReadMemory(parser.get(), answer.data(), static_cast<int>(answer.size()), nullptr,
                              nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                                  XML_PARSE_NOCDATA | XML_PARSE_COMPACT));
    if (!doc || xmlDocGetRootElement(doc.get()) == nullptr) {
        const int line = parser->lastError.line > 0 ? parser->lastError.line : 1;
        failure = "XML 无效：第 " + std::to_string(line) + " 行";
        return nullptr;
    }
    return doc;
}

Doc parsedHtml(std::string_view answer, bool utf8) {
    return Doc(htmlReadMemory(answer.data(), static_cast<int>(answer.size()), nullptr,
                              utf8 ? "UTF-8" : "GB18030",
                              HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                                  HTML_PARSE_NOWARNING | HTML_PARSE_COMPACT));
}

// What a compile error code of the XPath library means, in the definition's terms.
std::string xpathErrorText(int code) {
    switch (code) {
        case XML_XPATH_NUMBER_ERROR:
            return "a number cannot be read";
        case XML_XPATH_UNFINISHED_LITERAL_ERROR:
            return "a quoted text is not closed";
        case XML_XPATH_START_LITERAL_ERROR:
            return "a quoted text was expected";
        case XML_XPATH_VARIABLE_REF_ERROR:
        case XML_XPATH_UNDEF_VARIABLE_ERROR:
            return "variables are not known here";
        case XML_XPATH_INVALID_PREDICATE_ERROR:
            return "a condition in brackets cannot be read";
        case XML_XPATH_UNCLOSED_ERROR:
            return "a bracket or parenthesis is not closed";
        case XML_XPATH_UNKNOWN_FUNC_ERROR:
            return "unknown function";
        case XML_XPATH_INVALID_ARITY:
            return "a function is given the wrong number of arguments";
        case XML_XPATH_INVALID_CHAR_ERROR:
            return "a character that cannot stand here";
        default:
            return "the expression cannot be read";
    }
}

}  // namespace

void initMarkupLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

std::optional<XPathProblem> xpathProblem(std::string_view expression) {
    initMarkupLibrary();
    quietThread();
    const Context context = quietContext(nullptr);
    if (!context) return XPathProblem{"XPath cannot be checked", 0};
    const std::string text(expression);
    const Expression compiled(xmlXPathCtxtCompile(context.get(), xmlText(text)));
    if (compiled) return std::nullopt;
    const xmlError& error = context->lastError;
    return XPathProblem{"bad XPath \"" + text + "\": " + xpathErrorText(error.code),
                        static_cast<std::size_t>(std::max(error.int1, 0))};
}

AnswerRows readMarkupAnswer(const StructuredSource& source, std::string_view answer,
                            std::string_view label) {
    initMarkupLibrary();
    quietThread();
    AnswerRows read;
    const bool xml = source.kind == AnswerKind::xml;
    if (xml && declaresEntities(answer)) {
        read.failure = "XML 带实体声明，不予读取";
        return read;
    }
    const Doc doc = xml ? parsedXml(answer, read.failure) : parsedHtml(answer, source.htmlIsUtf8);
    if (!doc) {
        if (read.failure.empty()) read.failure = "HTML 无法读取";
        return read;
    }
    const Context context = quietContext(doc.get());
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!context || root == nullptr) return read;
    if (xml) registerNamespaces(context.get(), doc.get(), root);
    CompiledFields compiled;
    MarkupRecord record(context.get(), compiled);
    // Paths are read from the root element (an RSS answer's "channel/item"), or
    // from the document when they start at "/".
    record.moveTo(xml ? root : reinterpret_cast<xmlNode*>(doc.get()));
    if (source.refusal.message) {
        std::string refusal = record.field(*source.refusal.message);
        if (!refusal.empty()) {
            read.failure = std::move(refusal);
            return read;
        }
    }
    bool found = false;
    for (const FieldPath& path : source.records) {
        // Records are always found by XPath: from the root (or the document), not
        // among one node's children.
        const Expression expression(xmlXPathCtxtCompile(context.get(), xmlText(path.text)));
        if (!expression) continue;
        context->node = xml ? root : reinterpret_cast<xmlNode*>(doc.get());
        const Object nodes(xmlXPathCompiledEval(expression.get(), context.get()));
        if (!nodes || nodes->type != XPATH_NODESET || nodes->nodesetval == nullptr) continue;
        const xmlNodeSet& set = *nodes->nodesetval;
        found = found || set.nodeNr > 0;
        if (xml && set.nodeNr > 0) registerNamespaces(context.get(), doc.get(), set.nodeTab[0]);
        for (int i = 0; i < set.nodeNr; ++i) {
            if (source.maxRecords > 0 && read.rows.size() >= source.maxRecords) break;
            record.moveTo(set.nodeTab[i]);
            read.rows.push_back(rowFromRecord(source, record, label));
        }
    }
    if (!found && !source.records.empty()) read.emptyPath = source.records.front().text;
    return read;
}

}  // namespace orvanix

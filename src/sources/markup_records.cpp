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
#include "sources/direct_fields.h"
#include "sources/xml_read_options.h"
#include "sources/xml_simple_path.h"
#include "sources/xml_stream_plan.h"
#include "sources/xpath_check.h"
#include "web/code_page.h"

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
    // Looked for by its "!", which answers hold far more rarely than "<".
    constexpr std::string_view kDeclaration = "<!ENTITY";
    for (std::size_t at = answer.find('!', 1); at != std::string_view::npos;
         at = answer.find('!', at + 1)) {
        if (answer.substr(at - 1).starts_with(kDeclaration)) return true;
    }
    return false;
}

Doc parsedXml(std::string_view answer, std::string& failure) {
    std::unique_ptr<xmlParserCtxt, ParserFree> parser(xmlNewParserCtxt());
    if (!parser) {
        failure = "XML 无法读取";
        return nullptr;
    }
    Doc doc(xmlCtxtReadMemory(parser.get(), answer.data(), static_cast<int>(answer.size()), nullptr,
                              nullptr, kXmlReadOptions));
    if (!doc || xmlDocGetRootElement(doc.get()) == nullptr) {
        failure = invalidXmlText(parser->lastError.line);
        return nullptr;
    }
    return doc;
}

Doc parsedHtml(std::string_view answer, bool utf8) {
    // A GBK page is read as browsers read it (the library's own GB18030 differs,
    // A2 E3 for one), and handed over as UTF-8.
    const std::string converted =
        utf8 ? std::string() : pageBytesToText(answer, TextEncoding::gb18030);
    const std::string_view text = utf8 ? answer : std::string_view(converted);
    return Doc(htmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "UTF-8",
                              HTML_PARSE_RECOVER | HTML_PARSE_NONET | HTML_PARSE_NOERROR |
                                  HTML_PARSE_NOWARNING | HTML_PARSE_COMPACT |
                                  HTML_PARSE_IGNORE_ENC));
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
    // The simple forms always compile. Checking them without XPath leaves libxml2
    // untouched while the shipped definitions are read at start (its pages and
    // set-up cost the window about a megabyte), until the first markup answer.
    if (simpleXmlPath(expression)) return std::nullopt;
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
    // Most definitions read fields a streaming parser can follow: no tree is built.
    if (xml && source.xmlStream) return readXmlStream(source, *source.xmlStream, answer, label);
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
            if (source.maxRecords > 0 && read.rows.size() >= source.maxRecords) {
                if (source.maxIsDefault) read.note = recordsCutNote(read.rows.size());
                break;
            }
            record.moveTo(set.nodeTab[i]);
            read.rows.push_back(rowFromRecord(source, record, label));
        }
    }
    if (!found && !source.records.empty()) read.emptyPath = source.records.front().text;
    return read;
}

}  // namespace orvanix

// XML answers read as they stream (libxml2's SAX2 interface): records at the
// record path, fields by the simple paths, no tree built.
#include <libxml/parserInternals.h>

#include <memory>
#include <utility>

#include "sources/answer_rows.h"
#include "sources/xml_field_matcher.h"
#include "sources/xml_read_options.h"
#include "sources/xml_stream_plan.h"

namespace orvanix {

namespace {

struct ParserFree {
    void operator()(xmlParserCtxt* parser) const { xmlFreeParserCtxt(parser); }
};

// The namespaces declared on the open elements, the innermost last.
class NamespaceScopes : public XmlPrefixes {
public:
    void open(int count, const xmlChar** declared) {
        marks_.push_back(declared_.size());
        for (int i = 0; i < count; ++i)
            declared_.emplace_back(declared[2 * i], declared[2 * i + 1]);
    }
    void close() {
        declared_.resize(marks_.back());
        marks_.pop_back();
    }
    // As XPath reads prefixes: "xml" is always its own; any other as declared at
    // the element bound from (the nearest declaration wins).
    const xmlChar* uriOf(const std::string& prefix) const override {
        if (prefix == "xml") return XML_XML_NAMESPACE;
        for (auto it = declared_.rbegin(); it != declared_.rend(); ++it) {
            if (it->first != nullptr && prefix == reinterpret_cast<const char*>(it->first))
                return it->second;
        }
        return nullptr;
    }

private:
    std::vector<std::pair<const xmlChar*, const xmlChar*>> declared_;
    std::vector<std::size_t> marks_;
};

// A record's fields as the row steps ask for them, by the plan's field texts.
class StreamedRecord : public RecordFields {
public:
    StreamedRecord(const XmlStreamPlan& plan, const XmlFieldMatcher& matcher)
        : plan_(plan), matcher_(matcher) {}
    std::string field(const FieldPath& path) const override {
        for (const auto& [known, index] : known_) {
            if (known == &path) return matcher_.value(index);
        }
        for (std::size_t i = 0; i < plan_.fieldTexts.size(); ++i) {
            if (plan_.fieldTexts[i] != path.text) continue;
            known_.emplace_back(&path, i);
            return matcher_.value(i);
        }
        return {};
    }

private:
    const XmlStreamPlan& plan_;
    const XmlFieldMatcher& matcher_;
    mutable std::vector<std::pair<const FieldPath*, std::size_t>> known_;
};

class StreamReader {
public:
    StreamReader(const StructuredSource& source, const XmlStreamPlan& plan, std::string_view label,
                 xmlParserCtxt* parser)
        : source_(source), plan_(plan), label_(label), parser_(parser), record_(plan, fields_) {}

    static void handlers(xmlSAXHandler& sax);
    AnswerRows finish();

private:
    static StreamReader& of(void* context) {
        return *static_cast<StreamReader*>(static_cast<xmlParserCtxt*>(context)->_private);
    }
    static void started(void* context, const xmlChar* name, const xmlChar* prefix,
                        const xmlChar* uri, int namespaceCount, const xmlChar** namespaces,
                        int attributeCount, int defaultedCount, const xmlChar** attributes);
    static void ended(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
        of(context).end();
    }
    static void characters(void* context, const xmlChar* bytes, int size) {
        of(context).text(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    }
    // A node other than text between two runs of text: the tree starts a new
    // text node after it.
    static void otherNode(void* context, const xmlChar*) { of(context).runOpen_ = false; }
    static void instruction(void* context, const xmlChar*, const xmlChar*) {
        of(context).runOpen_ = false;
    }
    static void nothing(void*) {}

    void start(const XmlStartTag& tag, int namespaceCount, const xmlChar** namespaces);
    void end();
    void text(const char* bytes, std::size_t size);
    void cutShort();

    const StructuredSource& source_;
    const XmlStreamPlan& plan_;
    std::string_view label_;
    xmlParserCtxt* parser_;
    int depth_ = 0;  // the root element is at 1
    NamespaceScopes scopes_;
    XmlBoundPath records_;
    std::vector<char> alongRecords_;  // per depth: the record path matched down to it
    int recordDepth_ = 0;             // of the open record; 0: none open
    std::size_t recordsFound_ = 0;
    bool cut_ = false;  // a record came after the last one listed
    XmlFieldMatcher refusal_;
    XmlFieldMatcher fields_;
    StreamedRecord record_;
    std::vector<std::vector<std::string>> rows_;
    std::string scratch_;
    // The text node the tree would be growing: it refuses to grow one past
    // XML_MAX_TEXT_LENGTH and stops there, keeping what it had.
    bool runOpen_ = false;
    std::size_t run_ = 0;
};

void StreamReader::handlers(xmlSAXHandler& sax) {
    xmlSAXVersion(&sax, 2);
    // Nothing is kept of the DTD and no document is made.
    sax.internalSubset = nullptr;
    sax.externalSubset = nullptr;
    sax.resolveEntity = nullptr;
    sax.entityDecl = nullptr;
    sax.attributeDecl = nullptr;
    sax.elementDecl = nullptr;
    sax.notationDecl = nullptr;
    sax.unparsedEntityDecl = nullptr;
    sax.setDocumentLocator = nullptr;
    sax.startDocument = &nothing;
    sax.endDocument = &nothing;
    sax.startElementNs = &started;
    sax.endElementNs = &ended;
    sax.characters = &characters;
    sax.ignorableWhitespace = &characters;
    sax.cdataBlock = &characters;
    sax.reference = &otherNode;
    sax.comment = &otherNode;
    sax.processingInstruction = &instruction;
}

void StreamReader::started(void* context, const xmlChar* name, const xmlChar* prefix,
                           const xmlChar* uri, int namespaceCount, const xmlChar** namespaces,
                           int attributeCount, int defaultedCount, const xmlChar** attributes) {
    // The tree leaves out what the DTD gives by default, as XML_PARSE_DTDATTR is
    // not asked for.
    const XmlStartTag tag{name, prefix, uri, attributeCount - defaultedCount, attributes};
    of(context).start(tag, namespaceCount, namespaces);
}

void StreamReader::start(const XmlStartTag& tag, int namespaceCount, const xmlChar** namespaces) {
    runOpen_ = false;
    ++depth_;
    const bool bindFields = !fields_.bound();
    if (bindFields) scopes_.open(namespaceCount, namespaces);
    if (depth_ == 1) {
        // The refusal and the record path are read with the root's namespaces.
        xmlDict* dict = parser_->dict;
        records_ = bindPath(plan_.records, dict, scopes_);
        alongRecords_.assign(records_.steps.size() + 1, 0);
        alongRecords_[0] = !records_.unbound;
        if (plan_.refusal) {
            std::vector<XmlBoundPath> refusal;
            refusal.push_back(bindPath(*plan_.refusal, dict, scopes_));
            refusal_.bind(std::move(refusal));
            refusal_.begin(XmlStartTag{});
        }
    }
    if (refusal_.bound()) refusal_.start(depth_, tag);
    if (recordDepth_ != 0) {
        fields_.start(depth_ - recordDepth_, tag);
        return;
    }
    const auto level = static_cast<std::size_t>(depth_);
    if (level >= alongRecords_.size()) return;
    alongRecords_[level] =
        alongRecords_[level - 1] && stepMatches(records_.steps[level - 1], tag, scratch_);
    if (!alongRecords_[level] || level != records_.steps.size()) return;
    ++recordsFound_;
    if (source_.maxRecords > 0 && rows_.size() >= source_.maxRecords) {
        cut_ = true;
        return;
    }
    if (bindFields) {
        // Fields are read with the namespaces in scope at the first record.
        std::vector<XmlBoundPath> paths;
        for (const XmlSimplePath& path : plan_.fields)
            paths.push_back(bindPath(path, parser_->dict, scopes_));
        fields_.bind(std::move(paths));
    }
    recordDepth_ = depth_;
    fields_.begin(tag);
}

void StreamReader::end() {
    runOpen_ = false;
    if (refusal_.bound()) refusal_.end(depth_);
    if (recordDepth_ != 0) {
        if (depth_ == recordDepth_) {
            recordDepth_ = 0;
            rows_.push_back(rowFromRecord(source_, record_, label_));
        } else {
            fields_.end(depth_ - recordDepth_);
        }
    }
    if (!fields_.bound()) scopes_.close();
    --depth_;
}

void StreamReader::text(const char* bytes, std::size_t size) {
    if (runOpen_) {
        if (run_ + size > XML_MAX_TEXT_LENGTH && (parser_->options & XML_PARSE_HUGE) == 0) {
            cutShort();
            return;
        }
        run_ += size;
    } else {
        runOpen_ = true;
        run_ = size;
    }
    refusal_.text(bytes, size);
    if (recordDepth_ != 0) fields_.text(bytes, size);
}

// What the tree builder does when a text node would grow too large: the parser
// stops where it is, and the answer is what was read so far.
void StreamReader::cutShort() {
    parser_->errNo = XML_ERR_NO_MEMORY;
    parser_->instate = XML_PARSER_EOF;
    parser_->disableSAX = 1;
}

AnswerRows StreamReader::finish() {
    AnswerRows read;
    // Elements left open by a parse cut short end where it stopped.
    while (depth_ > 0) end();
    if (plan_.refusal) {
        std::string refusal = refusal_.bound() ? refusal_.value(0) : std::string();
        if (!refusal.empty()) {
            read.failure = std::move(refusal);
            return read;
        }
    }
    read.rows = std::move(rows_);
    if (cut_ && source_.maxIsDefault) read.note = recordsCutNote(read.rows.size());
    if (recordsFound_ == 0) read.emptyPath = source_.records.front().text;
    return read;
}

}  // namespace

AnswerRows readXmlStream(const StructuredSource& source, const XmlStreamPlan& plan,
                         std::string_view answer, std::string_view label) {
    const std::unique_ptr<xmlParserCtxt, ParserFree> parser(xmlNewParserCtxt());
    if (!parser || parser->sax == nullptr) {
        AnswerRows failed;
        failed.failure = "XML 无法读取";
        return failed;
    }
    StreamReader reader(source, plan, label, parser.get());
    StreamReader::handlers(*parser->sax);
    parser->_private = &reader;
    // No document is made, so none comes back; it is freed should one ever do.
    xmlFreeDoc(xmlCtxtReadMemory(parser.get(), answer.data(), static_cast<int>(answer.size()),
                                 nullptr, nullptr, kXmlReadOptions));
    if (!parser->wellFormed) {
        AnswerRows failed;
        failed.failure = invalidXmlText(parser->lastError.line);
        return failed;
    }
    return reader.finish();
}

}  // namespace orvanix

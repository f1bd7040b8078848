/*
 * Keeps one tag's inner text and derives its keyword, command number and attributes from it
 * through the tagsyntax scanner. The text is the master copy: an edit by index changes
 * m_nestedCode at a recorded span and then reads the attributes again. Those spans are offsets
 * into the text, so ReadAttributes must have run on the current text before an edit by index.
 * Values changed by ResolveAttributes live in the attribute objects alone and are not put back
 * into the text.
 */
#include "platform/engine/EngineTag.h"

#include "platform/engine/EngineCommands.h"
#include "platform/engine/EngineTagSyntax.h"

namespace lvengine {

namespace {

const QString readAttributesSource = QStringLiteral("EngineTag.ReadAttributes");

QString spanText(const QString& text, qsizetype start, qsizetype end) {
    return text.sliced(start, end - start);
}

}  // namespace

EngineTag::EngineTag(QString nestedCode, QString tagStart, QString tagEnd)
    : m_nestedCode(std::move(nestedCode)), m_tagStart(std::move(tagStart)), m_tagEnd(std::move(tagEnd)),
      m_attributes(std::make_shared<ParameterDictionary>()) {
    readKeyword();
}

EngineTag::EngineTag(QString nestedCode, QString tagStart, QString tagEnd, qsizetype keywordStart, qsizetype keywordEnd)
    : m_nestedCode(std::move(nestedCode)), m_tagStart(std::move(tagStart)), m_tagEnd(std::move(tagEnd)),
      m_attributes(std::make_shared<ParameterDictionary>()) {
    setKeywordAt(keywordStart, keywordEnd);
}

void EngineTag::readKeyword() {
    tagsyntax::TagLayout layout;
    // The scan's failure is not looked at: the layout gets its keyword offsets even from a failed
    // scan, so a tag with a broken attribute can still be built and raises once ReadAttributes is
    // called.
    tagsyntax::scanInnerText(m_nestedCode, m_tagStart, m_tagEnd, &layout);
    setKeywordAt(layout.keywordStart, layout.keywordEnd);
}

void EngineTag::setKeywordAt(qsizetype start, qsizetype end) {
    m_keyword = spanText(m_nestedCode, start, end);
    m_command = commands::commandOf(m_keyword);
}

void EngineTag::setKeyword(const QString& keyword) {
    tagsyntax::TagLayout layout;
    // The keyword's offsets are not stored, so they are scanned afresh; only that stretch is
    // replaced, and "  old a=1" set to "new" becomes "  new a=1".
    tagsyntax::scanInnerText(m_nestedCode, m_tagStart, m_tagEnd, &layout);
    m_nestedCode.replace(layout.keywordStart, layout.keywordEnd - layout.keywordStart, keyword);
    m_keyword = keyword;
    m_command = commands::commandOf(m_keyword);
}

void EngineTag::setNestedCode(const QString& nestedCode) {
    m_nestedCode = nestedCode;
    readKeyword();
}

void EngineTag::setFullText(const QString& fullText) {
    m_fullText = fullText;
    m_hasFullText = true;
}

bool EngineTag::IsDatabaseTag() const {
    return commands::isDatabaseCommand(m_command);
}

bool EngineTag::IsResourceTag() const {
    return commands::isResourceCommand(m_command);
}

void EngineTag::ReadAttributes(const EngineParameterList&, int, bool, bool addComponentName, int) {
    // A new, empty dictionary goes in first, so a raise below leaves no attributes from an earlier
    // read, while holders of the previous pointer keep their dictionary unchanged.
    m_attributes = std::make_shared<ParameterDictionary>();
    tagsyntax::TagLayout layout;
    const auto scan = tagsyntax::scanInnerText(m_nestedCode, m_tagStart, m_tagEnd, &layout);
    if (scan.failure == tagsyntax::Failure::UnclosedTag)
        err::raise(err::TagNotClosed, readAttributesSource, QStringLiteral("Tag is not closed"));
    if (scan.failure == tagsyntax::Failure::UnbalancedQuote)
        err::raise(err::AttributeSyntax, readAttributesSource, QStringLiteral("Attribute syntax error"));

    // Filled on the side and stored only after the loop, so a malformed attribute halfway through
    // never leaves a partial list in m_attributes.
    auto attributes = std::make_shared<ParameterDictionary>();
    m_spans.clear();
    m_addedComponentName = addComponentName;
    for (const auto& span : layout.attributes) {
        if (span.malformed)
            err::raise(err::AttributeSyntax, readAttributesSource, QStringLiteral("Attribute syntax error"));
        auto attribute = std::make_shared<EngineParameter>(spanText(m_nestedCode, span.nameStart, span.nameEnd),
                                                           spanText(m_nestedCode, span.valueStart, span.valueEnd));
        attribute->setLeadingText(spanText(m_nestedCode, span.leadStart, span.nameStart));
        attribute->setDoubleQuoted(span.quote == u'"');
        const QString key = attribute->Name().toLower();
        QString freeKey = key;
        // Names differing only in case count as repeats: a=1 A=2 a=3 is stored under "a", "a#2"
        // and "a#3".
        for (int n = 2; attributes->Exists(freeKey); ++n) freeKey = key + u'#' + QString::number(n);
        attributes->Add(freeKey, std::move(attribute));
    }
    if (addComponentName && m_command == commands::ComponentCall) {
        const QString name = QString::fromUtf16(ComponentNameAttribute);
        // An attribute written under this very name wins over the keyword. The added entry gets no
        // span, which keeps the indexes of m_spans equal to the written order.
        if (!attributes->Exists(name)) attributes->Add(name, std::make_shared<EngineParameter>(name, m_keyword));
    }
    m_attributes = std::move(attributes);
    m_spans = layout.attributes;
}

void EngineTag::ResolveAttributes(const EngineParameterList& identifiers, bool, bool keepUnknown,
                                  bool addComponentName) {
    ReadAttributes(identifiers, 0, keepUnknown, addComponentName, 0);
    if (identifiers.Dictionary()->Count() == 0) return;
    // The text and the spans keep the references as written, so an edit by index afterwards
    // rereads them and drops the resolved values.
    for (const auto& attribute : m_attributes->Items()) attribute->setValue(identifiers.ResolveText(attribute->Value()));
}

QString EngineTag::Attribute(const QString& name, bool raise) const {
    const QString key = name.toLower();
    if (m_attributes->Exists(key)) return m_attributes->Item(key)->Value();
    if (raise)
        err::raise(err::UnknownAttribute, QStringLiteral("EngineTag.Attribute"),
                              QStringLiteral("Unknown attribute ") + name);
    return QString();
}

void EngineTag::rereadAttributes() {
    // Repeats the last choice about the component name, so an edit neither adds nor loses that
    // entry.
    ReadAttributes(EngineParameterList(), 0, true, m_addedComponentName, 0);
}

const tagsyntax::AttributeSpan* EngineTag::spanAt(int index) const {
    return index >= 0 && index < m_spans.size() ? &m_spans[index] : nullptr;
}

// "=" would end a name but is plain text within an unquoted value. Empty text is refused because
// the scanner would take the next token instead: in a= b=2 the value of a is "b=2".
bool EngineTag::fitsWord(const QString& text, bool allowEquals) const {
    if (text.isEmpty() || text.contains(m_tagStart) || text.contains(m_tagEnd)) return false;
    for (const QChar c : text)
        if (tagsyntax::isSpace(c) || c == u'"' || c == u'\'' || (!allowEquals && c == u'=')) return false;
    return true;
}

bool EngineTag::SetAttributeValueAt(int index, const QString& value) {
    const tagsyntax::AttributeSpan* span = spanAt(index);
    if (!span || !span->hasValue) return false;
    if (span->quote.isNull()) {
        // A quoted value is freer than a word: it may be empty or hold blanks and the other kind
        // of quote.
        if (!fitsWord(value, true)) return false;
    } else if (value.contains(span->quote) || value.contains(m_tagStart) || value.contains(m_tagEnd)) {
        return false;
    }
    m_nestedCode.replace(span->valueStart, span->valueEnd - span->valueStart, value);
    // The span points into m_spans, which this call rebuilds, so it must not be used afterwards.
    rereadAttributes();
    return true;
}

bool EngineTag::RenameAttributeAt(int index, const QString& name) {
    const tagsyntax::AttributeSpan* span = spanAt(index);
    if (!span || !fitsWord(name, false)) return false;
    // A name that is already present is accepted; the reread then files the later one under a "#2"
    // key.
    m_nestedCode.replace(span->nameStart, span->nameEnd - span->nameStart, name);
    rereadAttributes();
    return true;
}

void EngineTag::RemoveAttributeAt(int index) {
    const tagsyntax::AttributeSpan* span = spanAt(index);
    if (!span) return;
    // A quoted value ends with its closing quote.
    const qsizetype end = span->quote.isNull() ? span->valueEnd : span->valueEnd + 1;
    m_nestedCode.remove(span->nameStart, end - span->nameStart);
    rereadAttributes();
}

bool EngineTag::TrySetKeyword(const QString& keyword) {
    if (!fitsWord(keyword, false) || keyword.startsWith(u'!')) return false;
    const int command = commands::commandOf(keyword);
    // A change from one command to another passes; what is refused is turning a component call
    // into a command or a command into a component call.
    if (command != m_command && (m_command == commands::ComponentCall || command == commands::ComponentCall))
        return false;
    setKeyword(keyword);
    return true;
}

}  // namespace lvengine

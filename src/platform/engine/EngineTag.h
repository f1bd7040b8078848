#pragma once
// One tag of template code: its command, keyword, inner text and attributes.
#include "platform/engine/EngineErrors.h"
#include "platform/engine/EngineParameterList.h"
#include "platform/engine/EngineTagSyntax.h"

#include <QString>
#include <memory>

namespace lvengine {

namespace err {
inline constexpr int TagNotClosed = 63048;
inline constexpr int AttributeSyntax = 63049;
inline constexpr int UnknownAttribute = 63050;
}  // namespace err

// The pseudo-attribute that carries a component call's component name; never written back.
inline constexpr char16_t ComponentNameAttribute[] = u"_@_component";

class EngineTag {
public:
    // nestedCode is the exact text between the delimiters.
    EngineTag(QString nestedCode, QString tagStart, QString tagEnd);
    // The same for a tag whose keyword was found already (the parser's scan): it stands at
    // [keywordStart, keywordEnd) in nestedCode.
    EngineTag(QString nestedCode, QString tagStart, QString tagEnd, qsizetype keywordStart, qsizetype keywordEnd);

    // The keyword's command number (0 for an empty keyword, 34 for a component call).
    int Command() const { return m_command; }
    // The keyword as written, without the white space before it; for a component call the
    // component's name. Setting it replaces the keyword's text inside NestedCode only.
    const QString& Keyword() const { return m_keyword; }
    void setKeyword(const QString& keyword);
    const QString& NestedCode() const { return m_nestedCode; }
    void setNestedCode(const QString& nestedCode);
    // What a writer puts between the delimiters instead of NestedCode, once set.
    bool HasFullText() const { return m_hasFullText; }
    const QString& FullText() const { return m_hasFullText ? m_fullText : m_nestedCode; }
    void setFullText(const QString& fullText);
    bool IsDatabaseTag() const;
    bool IsResourceTag() const;

    // Rebuilds Attributes from NestedCode with the values as written; every attribute is kept,
    // whatever identifiers, flags and keepUnknown say. AddComponentName adds
    // "_@_component" = Keyword to a component call. 63049 for an unbalanced quote, a missing
    // value after "=" or a missing name; 63048 for a nested tag that is not closed.
    void ReadAttributes(const EngineParameterList& identifiers, int flags, bool keepUnknown, bool addComponentName,
                        int reserved);
    // As ReadAttributes, then the references named in identifiers are replaced in every value.
    // Nested tags stay in the values as written: running them is the publication's work.
    void ResolveAttributes(const EngineParameterList& identifiers, bool evaluateNested, bool keepUnknown,
                           bool addComponentName);
    // The value of the first attribute of that name (case ignored); "" when absent, or 63050
    // with raise.
    QString Attribute(const QString& name, bool raise) const;

    // In-place edits of the attributes as last read, by their place in written order (from
    // 0; the component-name pseudo-attribute has no place): only the edited span of
    // NestedCode changes, every other character stays, and the attributes are read again.
    // False, with nothing changed, when the new text cannot stand there: a value holding its
    // own quote, an unquoted value that is empty or holds a blank or a quote, a bare name
    // given a value, a name that is empty or holds a blank, "=" or a quote, or any of them
    // holding a delimiter.
    bool SetAttributeValueAt(int index, const QString& value);
    bool RenameAttributeAt(int index, const QString& name);
    // Removes the attribute from its name to the end of its value; the white space before
    // it stays.
    void RemoveAttributeAt(int index);
    // setKeyword for a word that can stand there and keeps the command: false, with
    // nothing changed, for an empty keyword, one holding a blank, a quote, "=" or a
    // delimiter, or one that is a command's where a component call stood.
    bool TrySetKeyword(const QString& keyword);
    // The attributes in written order keyed by the lower-cased name; a repeated name is kept
    // under "name#2", "name#3", ...
    std::shared_ptr<ParameterDictionary> Attributes() const { return m_attributes; }

private:
    void readKeyword();
    void rereadAttributes();
    bool fitsWord(const QString& text, bool allowEquals) const;
    const tagsyntax::AttributeSpan* spanAt(int index) const;
    void setKeywordAt(qsizetype start, qsizetype end);

    QString m_nestedCode;
    QString m_tagStart;
    QString m_tagEnd;
    QString m_keyword;
    int m_command = 0;
    bool m_hasFullText = false;
    QString m_fullText;
    std::shared_ptr<ParameterDictionary> m_attributes;
    // Where the attributes last read stand in NestedCode, and how they were read.
    QList<tagsyntax::AttributeSpan> m_spans;
    bool m_addedComponentName = false;
};

}  // namespace lvengine

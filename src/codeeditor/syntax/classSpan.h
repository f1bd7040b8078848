#pragma once
// A span of the syntax model (a tag, a comment, a quoted string, a script block, the plain
// text), read from its span file (".spn") with its keyword sets and defined in the manager's
// editor as an editor span.
#include "codeeditor/syntax/EditorObjects.h"
#include "codeeditor/syntax/SyntaxDictionary.h"
#include "codeeditor/syntax/classInterMediair.h"
#include "codeeditor/syntax/classKeywords.h"
#include "platform/vellumkit/VellumFileName.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class classSpan;
using SpanPtr = std::shared_ptr<classSpan>;

class classSpan {
public:
    // How the span is defined in the editor.
    enum Type { CustomSpan = 0, LineSpan = 1, AttrValueSpan = 2, SingleQuotedSpan = 3, DoubleQuotedSpan = 4, DefaultSpan = 5 };

    QString sStartDelimiter;
    QString sEndDelimiter;
    QString sDescription;
    vellumkit::VellumFileName objSpanFile;
    bool bInheritTextColor = false;
    QString sRegKey;
    QString sDefaultFormatting;
    std::int32_t lSpanOrder = 0;
    bool bProgrammed = false;
    SyntaxRelay objIntermediair;
    std::int32_t SpanType = CustomSpan;
    std::int32_t lNumKeySets = 0;
    SyntaxDictionary<KeywordsPtr> dicKeySets;
    QString sName = QStringLiteral("noname");
    codeeditor::ISpan objreSpan;
    std::int32_t lNumAllowedSpans = 0;
    SyntaxDictionary<SpanPtr> dicAllowedSpans;
    QString sSyntaxDir;

    classSpan();

    // False for a missing or unreadable file and for a span type the editor does not know
    // (such a span is left out of its group).
    bool Read(const vellumkit::VellumFileName& objFile, bool bAllowedSpans);
    bool Save(const vellumkit::VellumFileName& objFile);
    bool ReadKeySets();
    bool ReadAllowedSpans(bool bAllowedSpans);
    bool AddKeySet(const KeywordsPtr& objKeySet);
    void RemoveKeyset(const QString& sKeySet);
    QString KeySet(int lIndex) const;
    bool AddAllowedSpan(const SpanPtr& objSpan);
    void RemoveAllowedSpan(const QString& sSpan);
    QString AllowedSpans(int lIndex) const;
    bool SpanAllowed(const classSpan& objSpan) const;
    classSyntaxManager* objManager() const;
    // Defines the span once; a failure past the first step raises to the caller.
    bool ProgramSpan();
    void SetDelimiters(const QString& sStart, const QString& sEnd);
    QString GetFormatting() const;
    void SetFormatting(const QString& sFormat);
    void ResetFormatting(bool bFactoryDefault);
    void StoreFormatting();
    void SetKeywordSetFormatting(const QString& sKeywordset, const QString& sFormat);
    void SetAttributeSetFormatting(const QString& sKeywordset, const QString& sFormat);
    QString GetKeywordFormatting(const QString& sKeywordset) const;
    QString GetAttributeFormatting(const QString& sKeywordset) const;
    void SwitchKeyset(const QString& sKeySet);
    void EnableKeySet(const QString& sKeySet);
    void DisableKeySet(const QString& sKeySet);
    void Enable();
    void Disable();
    void SetShowPopups();
    void SetShowDescriptions();
    void KeywordsDirtySave();
    void UpdateTags();

    // A custom span without delimiters stands in for the editor's default span.
    bool replacesDefaultSpan() const;

private:
    QStringList m_keySets;
    QStringList m_allowedSpans;
};

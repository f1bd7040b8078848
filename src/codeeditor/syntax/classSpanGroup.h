/*
 * Declares a group that exists first as a list of span names and later as live span objects. Read
 * fills the names and settings, ReadSpans creates the objects, ProgramSpans defines them in the
 * editor, and only then do enabling and formatting reach the editor. Calls that take a span name
 * are passed on to that span.
 */
#pragma once
// A span group: one syntax the editor colours (HTML, CSS, a script language, the template
// language), read from its group file (".grp"), whose spans are defined and switched
// together.
#include "codeeditor/syntax/SyntaxDictionary.h"
#include "codeeditor/syntax/classInterMediair.h"
#include "codeeditor/syntax/classSpan.h"
#include "platform/vellumkit/VellumFileName.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class classSpanGroup {
public:
    std::int32_t lNumSpans = 0;
    // Loaded spans under their lower-case names; ProgramSpans refills it in lSpanOrder.
    SyntaxDictionary<SpanPtr> dicSpans;
    QString sSyntaxDir;
    QString sName = QStringLiteral("noname");
    QString sDescription;
    QString sStateKey;
    bool bDefaultState = false;
    vellumkit::VellumFileName objGroupFile;
    // Set by ReadSpans, and required by ProgramSpans and GroupEnabled.
    bool bActivated = false;
    SyntaxRelay objIntermediair;
    // Set once every span has been programmed, which turns further ProgramSpans calls into no-ops.
    bool bProgrammed = false;
    // The manager sorts its groups by this number, lowest first.
    std::int32_t lInitSequence = 0;
    // Groups with the same number exclude each other: when the manager enables one, it disables
    // the others.
    std::int32_t lSwitchGroup = 0;

    bool Read(const vellumkit::VellumFileName& objFile, bool bDeep);
    bool Save(const vellumkit::VellumFileName& objFile);
    void ReadSpans(bool bFullExpand);
    bool ProgramSpans();
    void EnableSpans();
    void DisableSpans();
    bool GroupEnabled() const;
    void SetState();
    void StoreState();
    void ResetFactoryState();
    void ResetFormatting(bool bFactoryDefault);
    void StoreFormatting();
    void SetShowPopups();
    void SetShowDescriptions();
    void KeywordsDirtySave();
    void UpdateTags();
    QString GetSpanFormatting(const QString& sSpan) const;
    void SetSpanFormatting(const QString& sSpan, const QString& sFormat);
    void SetKeywordSetFormatting(const QString& sSpan, const QString& sKeywordset, const QString& sFormat);
    void SetAttributeSetFormatting(const QString& sSpan, const QString& sKeywordset, const QString& sFormat);
    QString GetKeywordSetFormatting(const QString& sSpan, const QString& sKeywordset) const;
    QString GetAttributeSetFormatting(const QString& sSpan, const QString& sKeywordset) const;
    void SwitchKeyset(const QString& sSpan, const QString& sKeySet);
    void EnableKeySet(const QString& sSpan, const QString& sKeySet);
    void DisableKeySet(const QString& sSpan, const QString& sKeySet);
    QString Spans(int lIndex) const;
    bool AddSpan(const SpanPtr& objSpan);
    void RemoveSpan(const SpanPtr& objSpan);
    classSyntaxManager* objManager() const;

private:
    SpanPtr span(const QString& sSpan) const;
    // Span names in file order, with their case kept for building file names.
    QStringList m_spans;
};

using GroupPtr = std::shared_ptr<classSpanGroup>;

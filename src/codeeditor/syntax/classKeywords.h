#pragma once
// A keyword set of the syntax model, read from and written to its keyword-set file (".kwd"),
// and programmed into an editor span as an editor keyword set.
#include "codeeditor/syntax/EditorObjects.h"
#include "codeeditor/syntax/SyntaxDictionary.h"
#include "codeeditor/syntax/classInterMediair.h"
#include "codeeditor/syntax/classKeyword.h"
#include "platform/vellumkit/VellumFileName.h"

#include <QString>
#include <cstdint>
#include <memory>

class classKeywords {
public:
    bool bAttributeCompletion = false;
    QString sAttributeSuffix;
    bool bCompletion = false;
    QString sSuffix;
    QString sRegKeyKeyword;
    QString sRegKeyAttribute;
    QString sRegKeywordDefault;
    QString sRegAttributeDefault;
    QString sName;
    bool bMatchCase = false;
    QString sImageKeyword;
    QString sImageKeywordOptional;
    QString sImageAttribute;
    bool bConstrained = false;
    bool bHasAttributes = false;
    bool bHyperlinked = false;
    QString sTag;
    std::int32_t eForceKeyword = ForceNone;
    SyntaxDictionary<KeywordPtr> dicKeywords;
    vellumkit::VellumFileName objKeywordFile;
    codeeditor::IKeywordSet reKeywordSet;
    SyntaxRelay objIntermediair;
    bool bDirty = false;

    void RemoveKeyword(const QString& sName);
    // Marks the set changed only when the pattern is another one.
    void setTag(const QString& sPattern);
    const QString& Tag() const { return sTag; }
    // The forced case, marking the set changed when it is another one.
    void setForceKeyword(std::int32_t eForce);
    // The forced case as programmed: a value outside 0 to 2 counts as none.
    int ForceCase() const;
    bool AddKeyword(const KeywordPtr& objKeyword);
    bool ShowPopups() const;
    bool ShowDescriptions() const;
    void DirtySave();
    // Writes the keyword-set file (to the user's syntax folder for a file of the syntax
    // folders); False when it could not be written.
    bool Save(const vellumkit::VellumFileName& objFile);
    // A missing file shows "File does not exists"; a damaged one keeps what was read.
    void Read(const vellumkit::VellumFileName& objFile, bool bMetaOnly);
    classSyntaxManager* objManager() const;
    bool ProgramKeywords(const codeeditor::ISpan& reSpan);
    void SetShowPopups();
    void SetShowDescriptions();
    void SetFormatting(const QString& sFormat);
    QString GetAttributeFormatting() const;
    QString GetFormatting() const;
    void SetAttributeFormatting(const QString& sFormat);
    void ResetFormatting(bool bFactoryDefault);
    void StoreFormatting();
    void UpdateTags();

    // The pattern with "#name#" replaced by the name, or else "%name%" by the name with "-"
    // for every "_".
    static QString ExpandTag(const QString& sPattern, const QString& sName);

private:
    void SortKeywordsByLength();
};

using KeywordsPtr = std::shared_ptr<classKeywords>;

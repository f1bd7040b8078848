#pragma once
// A keyword of the syntax model with its attributes, and an attribute with its allowed
// values; both program themselves into an editor keyword set.
#include "codeeditor/syntax/EditorObjects.h"
#include "codeeditor/syntax/SyntaxDictionary.h"
#include "codeeditor/syntax/classInterMediair.h"

#include <QSet>
#include <QString>
#include <memory>
#include <vector>

class classKeywords;
class classSyntaxManager;

// Forced letter case of a keyword set; any other stored value counts as none.
enum ForceKeyword { ForceNone = 0, ForceUpper = 1, ForceLower = 2 };
// The name as programmed under a forced case.
QString ForcedCase(const QString& sName, int eForce);

class classAttribute {
public:
    QString sAttribute;
    bool bOptional = false;
    QString sDescription;
    // Allowed values separated by "|"; empty when any value may be written.
    QString sValues;
    // Stands for every attribute of the keyword named by sAttribute.
    bool bIsLink = false;
    bool bCompletion = false;
    QString sTag;

    void AddValue(const QString& sValue);
    // Six fields joined by CR: link, optional, name, description, values, completion.
    QString GetDump() const;
    // A flag field that does not convert raises 13; an empty sixth field reads as True.
    void SetDump(const QString& sDump);
    // Puts the attribute into its keyword's bound set under the forced case; the model keeps
    // the name as read.
    void ProgramAttribute(const codeeditor::IKeywordSet& reBoundSetCompletion,
                          const codeeditor::IKeywordSet& reBoundSetNoCompletion, int eForce);

private:
    void ProgramValues(const codeeditor::IKeyword& reAttribute);
};

using AttributePtr = std::shared_ptr<classAttribute>;

class classKeyword {
public:
    QString sKeyword = QStringLiteral("Name");
    QString sEndKeyword;
    QString sDescription;
    // Never put into the editor; other keywords take over its attributes through links.
    bool bIsTemplate = false;
    QString sEndDescription;
    QString sTag;
    bool bHyperlinked = false;
    codeeditor::IKeywordSet reBoundSetCompletion;
    codeeditor::IKeywordSet reBoundSetNoCompletion;
    bool bRequired = true;
    SyntaxDictionary<AttributePtr> dicAttributes;
    QString sRegKeyAttribute;
    QString sRegAttributeDefault;
    bool bHasAttributes = false;
    SyntaxRelay objIntermediair;

    classSyntaxManager* objManager() const;
    // Appends the attributes, links expanded in place, to aAttributes. A link leading back
    // to a keyword already being expanded adds nothing, so every expansion ends.
    void GetAttributes(const SyntaxDictionary<std::shared_ptr<classKeyword>>& dicKeywords,
                       std::vector<AttributePtr>& aAttributes) const;
    // A name already there shows "Attribute already added" and changes nothing.
    void AddAttribute(const AttributePtr& objAttribute);
    // The header (template flag, name, description, end keyword, end description; TAB-joined),
    // the character 0, and the attribute dumps joined by TAB.
    QString GetDump() const;
    // Reads what converts; a failure ends the read silently.
    void SetDump(const QString& sDump);
    bool ShowPopups() const;
    bool ShowDescriptions() const;
    // True, or False when a step failed (what was done stays).
    bool ProgramKeyword(const codeeditor::IKeywordSet& reKeywordSet, const classKeywords& objKeywordSet,
                        classSyntaxManager* objManager);
    void SetShowPopups(const classKeywords& objKeywordSet);
    void SetShowDescriptions();
    QString GetAttributeFormatting() const;
    void SetAttributeFormatting(const QString& sFormat);
    void ReSetAttributeFormatting(bool bFactoryDefault);
    void StoreAttributeFormatting();

private:
    void collectAttributes(const SyntaxDictionary<std::shared_ptr<classKeyword>>& dicKeywords,
                           std::vector<AttributePtr>& aAttributes, QSet<QString>& onPath) const;
    void ProgramAttributes(const classKeywords& objKeywordSet);
};

using KeywordPtr = std::shared_ptr<classKeyword>;

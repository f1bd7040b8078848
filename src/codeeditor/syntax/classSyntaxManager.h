#pragma once
// The syntax manager: loads the span groups of the syntax folders, programs them into its
// main editor, switches groups on and off, carries formats to and from the editors, gives
// linked editors the general settings, keeps the keyword sets of the open project's own
// objects and the default syntax of the code editor.
#include "codeeditor/syntax/EditorObjects.h"
#include "codeeditor/syntax/SyntaxDictionary.h"
#include "codeeditor/syntax/classInterMediair.h"
#include "codeeditor/syntax/classSpanGroup.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <utility>
#include <vector>

class QLabel;

namespace commoncontrols {
class ImageList;
}
namespace lvengine {
class ParameterDefinition;
}

class classSyntaxManager : public QObject {
    Q_OBJECT
public:
    classSyntaxManager();
    ~classSyntaxManager() override;

    // The program-wide instance, made on first use.
    static classSyntaxManager& Global();

    SyntaxDictionary<SpanPtr> dicSpans;
    std::vector<std::pair<QString, codeeditor::IQuilltext>> dicLinkedEditors;
    QHash<QString, int> dicImages;
    SyntaxDictionary<GroupPtr> dicGroups;
    codeeditor::IQuilltext reEditor;
    // The project's value sets: editor keyword sets bound to attribute keywords.
    codeeditor::IKeywordSet objDatabases, objDestinations, objTemplates, objTemplatesScripts, objResources,
        objComponents, objScripts, objBoolean, objEnabledDisabled, objDays, objMonths, objYesNo;
    // The product group's keyword sets that the project fills.
    KeywordsPtr objMainComponents, objMainParameters, objMainProfileIdentifiersParameters, objMainProfileIdentifiers,
        objMainTags;
    bool bShowDescriptions = true;
    bool bShowPopups = true;
    // Default spans that were replaced and can be restored, last on top.
    std::vector<codeeditor::ISpan> objStack;

    // Loading and clearing. imlImages may be null (no icons).
    bool InitGroups(const QString& sDir, const codeeditor::IQuilltext& reQuilltext,
                    const commoncontrols::ImageList* imlImages);
    void ClearAll();
    void AddSpan(const SpanPtr& objSpan);
    int IconId(const QString& sKey) const;

    // General editor settings.
    void SetGeneralEditorSettings(const codeeditor::IQuilltext& editor);
    int GetTabIndent() const;
    int GetFontSize() const;
    void SetTabIndent(int lIndent);
    void SetFontSize(int lSize);
    void StoreTabIndent(int& lIndent);
    void StoreFontSize(int& lSize);
    QString GetGeneralTextSetting() const;
    void SetGeneralTextSetting(const QString& sFormat);
    void StoreGeneralTextSetting(QString& sFormat);
    void SetShowPopups(bool bShow);
    void SetShowDescriptions(bool bShow);
    void StoreShowPopups();
    void StoreShowDescriptions();

    // Linked editors.
    void AddLinkedEditor(const codeeditor::IQuilltext& editor);
    void RemoveLinkedEditor(const codeeditor::IQuilltext& editor);
    void ResetLinkedEditors();

    // Activation and enabling. objStatusLabel may be null.
    void ActivateAll(QLabel* objStatusLabel);
    void ActivateGroup(const QString& sName, bool bForce, bool bProgram);
    void EnableGroup(const QString& sName, bool bEvent);
    void DisableGroup(const QString& sName, bool bEvent);
    void DisableAllGroups(bool bEvent);
    // False for a group that is not loaded.
    bool GroupEnabled(const QString& sName) const;
    void SetInhibitions();
    void SwitchKeyset(const QString& sGroup, const QString& sSpan, const QString& sKeySet);
    void EnableKeySet(const QString& sGroup, const QString& sSpan, const QString& sKeySet);
    void DisableKeySet(const QString& sGroup, const QString& sSpan, const QString& sKeySet);

    // Formats of one group's spans and keyword sets; a missing one answers "" and takes nothing.
    void SetSpanFormatting(const QString& sGroup, const QString& sSpan, const QString& sFormat);
    QString GetSpanFormatting(const QString& sGroup, const QString& sSpan) const;
    void SetKeywordSetFormatting(const QString& sGroup, const QString& sSpan, const QString& sKeywordset,
                                 const QString& sFormat);
    QString GetKeywordSetFormatting(const QString& sGroup, const QString& sSpan, const QString& sKeywordset) const;
    void SetAttributeSetFormatting(const QString& sGroup, const QString& sSpan, const QString& sKeywordset,
                                   const QString& sFormat);
    QString GetAttributeSetFormatting(const QString& sGroup, const QString& sSpan, const QString& sKeywordset) const;
    void ResetFormatting(bool bFactoryDefault);
    void StoreFormatting();

    void SetGroupStates();
    void StoreGroupStates();
    void ResetFactoryGroupStates();
    void KeywordsDirtySave();
    void UpdateTags();

    // The project's keyword sets.
    void InitLumivardeKeysets();
    void ResetLumivardeKeysets();
    void AddTemplateScript(const QString& sName, const QString& sDescription, bool bTemplate, bool bServerScript, int lId);
    void ModifyTemplateScript(const QString& sOldName, const QString& sNewName, const QString& sDescription,
                              bool bTemplate, bool bServerScript, int lId);
    void RemoveTemplate(const QString& sName, bool bTemplate);
    void AddComponent(const QString& sName, bool bExternal, const QString& sParameters, const QString& sDescription,
                      int lId);
    void ModifyComponent(const QString& sOldName, const QString& sNewName, bool bExternal, const QString& sParameters,
                         const QString& sDescription, int lId);
    void RemoveComponent(const QString& sName);
    void AddResource(const QString& sName, bool bLinked, int lId);
    void ModifyResource(const QString& sOldName, const QString& sNewName, bool bLinked, int lId);
    void RemoveResource(const QString& sName);
    void AddDatabase(const QString& sName, bool bODBC, int lId);
    void ModifyDatabase(const QString& sOldName, const QString& sNewName, bool bODBC, int lId);
    void RemoveDatabase(const QString& sName);
    void AddDestination(const QString& sNew);
    void ClearDestinations();
    void AddParameters(const QString& sParameters);
    void AddParameter(const lvengine::ParameterDefinition& objParam);
    void RemoveParameter(const QString& sName);
    void ModifyParameter(const QString& sOldParam, const lvengine::ParameterDefinition& objNewParam);
    void AddProfileIdentifier(const QString& sName, const QString& sDescription);
    void RemoveProfileIdentifier(const QString& sName);
    void ClearProfileIdentifiers();
    void ModifyProfileIdentifier(const QString& sOldName, const QString& sNewName, const QString& sDescription);
    void EnableSystemIdentifiers();
    void DisableSystemIdentifiers();
    void SetLumivardeTagDelimiters(const QString& sStart, const QString& sEnd);

    // The code editor's default span.
    void SetDefaultSpan(const QString& sGroup, const QString& sSpan);
    void ResetDefaultSpan();
    void ResetSetDefaultSpan(const QString& sGroup, const QString& sSpan);
    void PushDefaultSpan(const codeeditor::ISpan& span) { objStack.push_back(span); }

    // The group of the name (any case), or null.
    GroupPtr group(const QString& sName) const;

signals:
    void GroupEnabelingChanged();

private:
    GroupPtr requireGroup(const QString& sName) const;
    SpanPtr requireSpan(const QString& sGroup, const QString& sSpan) const;
    KeywordsPtr requireKeySet(const QString& sGroup, const QString& sSpan, const QString& sKeySet) const;
    void ApplySwitchGroup(const GroupPtr& objGroup);
    codeeditor::IKeywordSet CreateValueSet(const SpanPtr& tagSpan);
    void BindValueSet(const codeeditor::IKeywordSet& valueSet, const QString& sCommand, const QString& sAttribute,
                      const KeywordsPtr& keywordSet = nullptr);
    codeeditor::IKeywordSet valueSetOf(int sublistType) const;

    SyntaxRelay objIntermediair;
    // The tag span whose control span owns the value sets; they are made once for it.
    SpanPtr m_valueSetOwner;
    int m_nextLinkedKey = 0;
};

namespace MiscInterfaceFunctions {
// The main span of the language as the code editor's default span: 0 restores the previous
// one, 1 to 7 take the language's span, any other value does nothing.
void ApplyDefaultSyntax(int lDefaultSyntax);
}  // namespace MiscInterfaceFunctions

// The keyword sets of the open project's own objects: value sets bound to the attributes of
// the template language's commands, the components, the parameters of the object shown and
// the identifiers of the publish profile.
#include "codeeditor/syntax/classSyntaxManager.h"

#include "platform/engine/ParameterDefinition.h"
#include "platform/ui/Error.h"
#include "platform/vellumkit/VellumUtility.h"

#include <QDate>
#include <QLocale>

using codeeditor::IKeyword;
using codeeditor::IKeywordSet;

namespace {

// These keys find the product group's parts through requireGroup, requireSpan and requireKeySet.
// kParameterSpan names both a span and the keyword set inside it, and kSystemSet and kProfileSet
// are each looked up under two spans, the parameter span and the identifier span.
const QString kLumivarde = QStringLiteral("lumivarde");
const QString kTagSpan = QStringLiteral("lumivardetags");
const QString kCommentSpan = QStringLiteral("lumivardecomment");
const QString kParameterSpan = QStringLiteral("lumivardeparameters");
const QString kIdentifierSpan = QStringLiteral("lumivardeidentifiers");
const QString kSystemSet = QStringLiteral("lumivardesystem");
const QString kProfileSet = QStringLiteral("lumivardeprofile");

// Each command here must be in the lumivardecommands set and have a Database attribute.
// BindValueSet raises for a missing one, which would end InitLumivardeKeysets halfway.
const char* const kDatabaseCommands[] = {
    "GetField", "Set", "SetFirst", "SetLast", "SetNext", "SetPrevious", "IfEqual", "IfLess", "IfGreater",
    "IfLessEqual", "IfGreaterEqual", "IfDifferent", "IfEmpty", "IfNotEmpty", "IfTrue", "IfFalse", "ForEachRecord",
    "SearchReplace", "NumRecords", "SaveData", "Select", "Case", "SQLExecute"};
// The same rule holds here for the Name attribute.
const char* const kResourceCommands[] = {"Resource", "ResourceHeight", "ResourceWidth", "ResourceTooltip"};

// Builds the Tag that ties a keyword to its project object: prefix "tId=" with id 12 gives
// "tId=12".
QString idTag(const char* prefix, int lId) { return QString::fromLatin1(prefix) + QString::number(lId); }

// Puts the default value in front of an optional parameter's description: default "10" and
// description "Width" give "[10] Width". A required parameter, or one with an empty default, shows
// its plain description.
QString parameterDescription(const lvengine::ParameterDefinition& p) {
    if (p.Optional() == 1 && !p.DefaultValue().isEmpty())
        return QStringLiteral("[") + p.DefaultValue() + QStringLiteral("] ") + p.Description();
    return p.Description();
}

// Only builds the error; the caller has to throw it.
platform::Error notFound(const QString& what) {
    return platform::Error(platform::err::ObjectNotSet, QStringLiteral("classSyntaxManager"),
                           QStringLiteral("Object variable or With block variable not set: %1").arg(what));
}

// The keyword of the name in the set; an absent one raises, as a call on Nothing does.
IKeyword requireKeyword(const IKeywordSet& set, const QString& sName) {
    IKeyword k = set.GetKeyword(sName);
    if (!k) throw notFound(sName);
    return k;
}


}  // namespace

// A value set is made here as the bound set of a keyword, so a carrier keyword is needed first.
// The holder is disabled and kept out of completion because its word "dummy" serves only to carry
// the set.
IKeywordSet classSyntaxManager::CreateValueSet(const SpanPtr& tagSpan) {
    const IKeywordSet holder = tagSpan->objreSpan.CreateConstraintKeywordSet();
    holder.setEnabled(false);
    holder.setCompletion(false);
    const IKeyword dummy = holder.AddKeyword(QStringLiteral("dummy"));
    return dummy.CreateBoundKeywordSet();
}

// Walks from the command to its attributes and hangs the value set on one of them. The attribute
// refers to the shared set, so words added to it later show up at every attribute bound to it.
// Without a keywordSet the command is sought in objMainTags; AddComponent passes objMainComponents
// instead.
void classSyntaxManager::BindValueSet(const IKeywordSet& valueSet, const QString& sCommand, const QString& sAttribute,
                                      const KeywordsPtr& keywordSet) {
    const KeywordsPtr set = keywordSet ? keywordSet : objMainTags;
    if (!set) throw notFound(QStringLiteral("lumivardecommands"));
    const IKeyword command = requireKeyword(set->reKeywordSet, sCommand);
    const IKeywordSet attributes = command.GetBoundKeywordSet();
    requireKeyword(attributes, sAttribute).SetBoundKeywordSet(valueSet);
}

// Has to run before the methods that add project objects, since it fetches the product group's
// keyword sets, makes or empties the value sets and binds them to command attributes. A group,
// span, keyword set, command or attribute that is absent raises and leaves the remaining steps
// undone.
void classSyntaxManager::InitLumivardeKeysets() {
    const GroupPtr product = requireGroup(kLumivarde);
    // The steps below work directly on the editor objects behind the group, reKeywordSet and
    // objreSpan, so the group is enabled first if it has not been programmed yet.
    if (!product->bProgrammed) EnableGroup(kLumivarde, true);
    objMainComponents = requireKeySet(kLumivarde, kTagSpan, QStringLiteral("lumivardecomponents"));
    objMainParameters = requireKeySet(kLumivarde, kParameterSpan, kParameterSpan);
    // The required flag chooses between two icons: AddParameter marks a parameter with Optional()
    // 0 as required, which shows "parameter", and others show "parameteroptional".
    objMainParameters->reKeywordSet.setRequiredIconID(IconId(QStringLiteral("parameter")));
    objMainParameters->reKeywordSet.setIconID(IconId(QStringLiteral("parameteroptional")));
    objMainProfileIdentifiersParameters = requireKeySet(kLumivarde, kParameterSpan, kProfileSet);
    objMainProfileIdentifiers = requireKeySet(kLumivarde, kIdentifierSpan, kProfileSet);
    // Must be set before the first BindValueSet call below, which falls back on it.
    objMainTags = requireKeySet(kLumivarde, kTagSpan, QStringLiteral("lumivardecommands"));
    const SpanPtr tagSpan = requireSpan(kLumivarde, kTagSpan);

    // The value sets are made once for the tag span and refilled for every project.
    IKeywordSet* sets[] = {&objDatabases, &objDestinations, &objTemplates, &objTemplatesScripts, &objResources,
                           &objComponents, &objScripts, &objBoolean, &objEnabledDisabled, &objDays, &objMonths,
                           &objYesNo};
    // The comparison is by pointer, so a tag span that was loaded anew gets new value sets, while
    // the same span keeps its sets and their bindings.
    if (m_valueSetOwner != tagSpan) {
        for (IKeywordSet* set : sets) *set = CreateValueSet(tagSpan);
        // Noted only after all sets are made; if making one raises, the next call starts over.
        m_valueSetOwner = tagSpan;
    } else {
        // Emptying is needed for the fixed sets too, as the True/False, day, month and similar
        // words are added again below.
        for (IKeywordSet* set : sets) set->Clear();
    }
    for (IKeywordSet* set : sets) {
        set->setCompletion(true);
        set->setCompletionSuffix(QStringLiteral("*"));
    }
    // A null icon name leaves that icon as it is, while the hyperlink setting is applied on each
    // call.
    const auto icons = [this](const IKeywordSet& set, const char* required, const char* icon, bool hyperlinked) {
        if (required) set.setRequiredIconID(IconId(QString::fromLatin1(required)));
        if (icon) set.setIconID(IconId(QString::fromLatin1(icon)));
        set.setHyperlinked(hyperlinked);
    };
    // For the value sets the required flag does not mean mandatory; it picks the icon. AddDatabase
    // marks a database that is not ODBC as required, so it shows "accessdatabase" and an ODBC one
    // "odbcdatabase".
    icons(objDatabases, "accessdatabase", "odbcdatabase", true);
    for (const char* command : kDatabaseCommands)
        BindValueSet(objDatabases, QString::fromLatin1(command), QStringLiteral("Database"));
    // Destinations are bare names without a Tag, so they get neither icons nor hyperlinks.
    icons(objDestinations, nullptr, nullptr, false);
    BindValueSet(objDestinations, QStringLiteral("FileCopy"), QStringLiteral("Destination"));
    BindValueSet(objDestinations, QStringLiteral("SaveData"), QStringLiteral("Destination"));
    icons(objTemplates, "template", "serverscript", true);
    BindValueSet(objTemplates, QStringLiteral("Link"), QStringLiteral("Template"));
    // This set holds templates and scripts together, so here the flag separates those two kinds,
    // whereas in objTemplates it separates ordinary templates from server scripts.
    icons(objTemplatesScripts, "template", "script", true);
    BindValueSet(objTemplatesScripts, QStringLiteral("Publish"), QStringLiteral("Template"));
    icons(objResources, "resource", "resourcelinked", true);
    for (const char* command : kResourceCommands)
        BindValueSet(objResources, QString::fromLatin1(command), QStringLiteral("Name"));
    // Components, scripts and the fixed word lists are not bound to a command here. They reach the
    // editor through valueSetOf, when a component has a parameter of the matching sublist type.
    icons(objComponents, "componentexternal", "component", true);
    icons(objScripts, nullptr, "script", true);
    for (const char* word : {"True", "False"}) objBoolean.AddKeyword(QString::fromLatin1(word));
    for (const char* word : {"Enabled", "Disabled"}) objEnabledDisabled.AddKeyword(QString::fromLatin1(word));
    // A default-constructed QLocale is the program's default locale, so day and month names follow
    // its language.
    const QLocale locale;
    // Sunday first, as the date system's day 1 (31 December 1899) is a Sunday.
    for (int day : {7, 1, 2, 3, 4, 5, 6}) objDays.AddKeyword(locale.dayName(day, QLocale::LongFormat));
    for (int month = 1; month <= 12; ++month) objMonths.AddKeyword(locale.monthName(month, QLocale::LongFormat));
    for (const char* word : {"Yes", "No"}) objYesNo.AddKeyword(QString::fromLatin1(word));
}

// Empties what belongs to one project and keeps the sets themselves, so their bindings to the
// commands stay valid. The fixed words, such as True/False and the month names, are left in place.
// The parameter set is not touched here; AddParameters empties it before filling it.
void classSyntaxManager::ResetLumivardeKeysets() {
    for (IKeywordSet* set : {&objDatabases, &objDestinations, &objTemplates, &objTemplatesScripts, &objScripts,
                             &objResources, &objComponents})
        set->Clear();
    if (!objMainComponents) throw notFound(QStringLiteral("lumivardecomponents"));
    // Components are held twice, in the manager's dictionary and in the editor's keyword set, and
    // both have to be emptied together.
    objMainComponents->dicKeywords.Clear();
    objMainComponents->reKeywordSet.Clear();
    objMainProfileIdentifiersParameters->reKeywordSet.Clear();
    objMainProfileIdentifiers->reKeywordSet.Clear();
}

// Enters the object in the set of its own kind and again in the combined set, with one Tag for
// both. A server script template with id 5 gets "tId=5" twice; it is not required in objTemplates,
// showing "serverscript", but required in objTemplatesScripts, showing "template".
void classSyntaxManager::AddTemplateScript(const QString& sName, const QString& sDescription, bool bTemplate,
                                           bool bServerScript, int lId) {
    const QString tag = idTag("tId=", lId);
    if (bTemplate) {
        const IKeyword k = objTemplates.AddKeyword(sName);
        k.setTag(tag);
        k.setRequired(!bServerScript);
        k.setDescription(sDescription);
    } else {
        const IKeyword k = objScripts.AddKeyword(sName);
        k.setDescription(sDescription);
        k.setTag(tag);
    }
    const IKeyword k = objTemplatesScripts.AddKeyword(sName);
    k.setTag(tag);
    k.setRequired(bTemplate);
    k.setDescription(sDescription);
}

// Renames the existing keywords in place. bTemplate must be the kind under which the object was
// added, because it selects the set searched for the old name, and a name that is absent there or
// in the combined set raises.
void classSyntaxManager::ModifyTemplateScript(const QString& sOldName, const QString& sNewName,
                                              const QString& sDescription, bool bTemplate, bool bServerScript,
                                              int lId) {
    const QString tag = idTag("tId=", lId);
    if (bTemplate) {
        const IKeyword k = requireKeyword(objTemplates, sOldName);
        k.setName(sNewName);
        k.setRequired(!bServerScript);
        k.setDescription(sDescription);
        k.setTag(tag);
    } else {
        const IKeyword k = requireKeyword(objScripts, sOldName);
        k.setName(sNewName);
        k.setDescription(sDescription);
        k.setTag(tag);
    }
    const IKeyword k = requireKeyword(objTemplatesScripts, sOldName);
    k.setName(sNewName);
    k.setRequired(bTemplate);
    k.setDescription(sDescription);
    k.setTag(tag);
}

// bTemplate must again match the kind used when adding, so that the name leaves both its own set
// and the combined one.
void classSyntaxManager::RemoveTemplate(const QString& sName, bool bTemplate) {
    (bTemplate ? objTemplates : objScripts).RemoveKeyword(sName);
    objTemplatesScripts.RemoveKeyword(sName);
}

// Translates a parameter's sublist type into the shared value set. The numbers have to stay in
// step with those ParameterDefinition delivers. Any other number, 0 included, gives an empty
// handle, which AddComponent takes as no binding.
codeeditor::IKeywordSet classSyntaxManager::valueSetOf(int sublistType) const {
    switch (sublistType) {
        case 1: return objResources;
        case 2: return objTemplates;
        case 3: return objComponents;
        case 4: return objDestinations;
        case 5: return objDatabases;
        case 6: return objBoolean;
        case 7: return objEnabledDisabled;
        case 8: return objDays;
        case 9: return objMonths;
        case 10: return objScripts;
        case 11: return objTemplatesScripts;
        default: return IKeywordSet();
    }
}

// Registers a component in two places: as a value in objComponents, and as a command of its own in
// objMainComponents with its parameters as attributes. The command is first assembled as a
// classKeyword, then programmed into the editor, then bound to value sets, and last entered in the
// dictionary.
void classSyntaxManager::AddComponent(const QString& sName, bool bExternal, const QString& sParameters,
                                      const QString& sDescription, int lId) {
    if (!objMainComponents) throw notFound(QStringLiteral("lumivardecomponents"));
    auto keyword = std::make_shared<classKeyword>();
    keyword->sKeyword = sName;
    keyword->sDescription = sDescription;
    keyword->bHyperlinked = true;
    keyword->sTag = idTag("cId=", lId);
    keyword->bRequired = bExternal;
    // This entry lets other components' parameters of sublist type 3 offer the component as a
    // value. It shares Tag and required flag with the command, so id 7 gives "cId=7" in both
    // places.
    const IKeyword component = objComponents.AddKeyword(sName);
    component.setRequired(bExternal);
    component.setTag(keyword->sTag);
    const auto parameters = lvengine::ParameterDefinition::ListFromText(sParameters);
    // The first attribute of a name wins. Parameters are added before the fixed attributes, so a
    // component with its own ReturnVar parameter keeps that description and those values, and the
    // fixed ReturnVar is skipped.
    const auto add = [&](const AttributePtr& attribute) {
        // A parameter of one of the fixed attributes' names is there already.
        if (!keyword->dicAttributes.Exists(attribute->sAttribute.toLower())) keyword->AddAttribute(attribute);
    };
    for (const auto& p : parameters) {
        auto attribute = std::make_shared<classAttribute>();
        attribute->sAttribute = p->Name();
        attribute->bOptional = p->Optional() == 1;
        // The same Tag form as in AddParameter: a parameter "width" gives "paramwidth".
        attribute->sTag = QStringLiteral("param") + p->Name();
        attribute->sDescription = parameterDescription(*p);
        attribute->sValues = p->ValueList();
        attribute->bCompletion = true;
        add(attribute);
    }
    // Adds an attribute that every component accepts on top of its own parameters. It is optional
    // and, unlike a parameter, has no Tag.
    const auto fixed = [&](const char* name, const char* description, const char* values) {
        auto attribute = std::make_shared<classAttribute>();
        attribute->sAttribute = QString::fromLatin1(name);
        attribute->bOptional = true;
        attribute->sDescription = QString::fromLatin1(description);
        attribute->sValues = QString::fromLatin1(values);
        attribute->bCompletion = true;
        add(attribute);
    };
    fixed("ReturnVar", "Identifier to store the return value in", "");
    fixed("OutputVar", "Suspends the output and stores the result of this component in this identifier", "");
    fixed("ReturnVarGlobal", "Make the identifier ReturnVar global", "True|False");
    keyword->objIntermediair = objIntermediair;
    keyword->ProgramKeyword(objMainComponents->reKeywordSet, *objMainComponents, this);
    // Binding has to follow ProgramKeyword, because BindValueSet looks up the component and its
    // attributes in the editor's set and raises if they are absent. A parameter with sublist type
    // 5, for instance, is bound to objDatabases and so offers the project's databases.
    for (const auto& p : parameters) {
        const IKeywordSet set = valueSetOf(p->SublistType());
        if (set) BindValueSet(set, sName, p->Name(), objMainComponents);
    }
    // The dictionary entry is made once programming and binding have gone through.
    objMainComponents->AddKeyword(keyword);
}

// Replaces the component instead of editing it, since a changed parameter list means other
// attributes and other value set bindings.
void classSyntaxManager::ModifyComponent(const QString& sOldName, const QString& sNewName, bool bExternal,
                                         const QString& sParameters, const QString& sDescription, int lId) {
    RemoveComponent(sOldName);
    AddComponent(sNewName, bExternal, sParameters, sDescription, lId);
}

// Unlike AddComponent, this does not raise while objMainComponents is still unset; it then only
// takes the name out of objComponents.
void classSyntaxManager::RemoveComponent(const QString& sName) {
    objComponents.RemoveKeyword(sName);
    if (objMainComponents) objMainComponents->RemoveKeyword(sName);
}

// A linked resource with id 3 gets the Tag "pId=3" and is not required, which gives it the
// "resourcelinked" icon.
void classSyntaxManager::AddResource(const QString& sName, bool bLinked, int lId) {
    platform::tryStep([&] {
        const IKeyword k = objResources.AddKeyword(sName);
        k.setTag(idTag("pId=", lId));
        k.setRequired(!bLinked);
    });
}

void classSyntaxManager::ModifyResource(const QString& sOldName, const QString& sNewName, bool bLinked, int lId) {
    platform::tryStep([&] {
        // The keyword is fetched by its old name before anything changes; the rename then acts on
        // that same keyword, so it keeps its place in the set.
        const IKeyword k = requireKeyword(objResources, sOldName);
        k.setTag(idTag("pId=", lId));
        k.setName(sNewName);
        k.setRequired(!bLinked);
    });
}

void classSyntaxManager::RemoveResource(const QString& sName) {
    platform::tryStep([&] { objResources.RemoveKeyword(sName); });
}

// An ODBC database with id 4 gets the Tag "dbId=4" and is not required, matching the icon choice
// made in InitLumivardeKeysets.
void classSyntaxManager::AddDatabase(const QString& sName, bool bODBC, int lId) {
    platform::tryStep([&] {
        const IKeyword k = objDatabases.AddKeyword(sName);
        k.setTag(idTag("dbId=", lId));
        k.setRequired(!bODBC);
    });
}

void classSyntaxManager::ModifyDatabase(const QString& sOldName, const QString& sNewName, bool bODBC, int lId) {
    platform::tryStep([&] {
        // An unknown old name raises here, before any property is changed.
        const IKeyword k = requireKeyword(objDatabases, sOldName);
        k.setName(sNewName);
        k.setTag(idTag("dbId=", lId));
        k.setRequired(!bODBC);
    });
}

void classSyntaxManager::RemoveDatabase(const QString& sName) {
    platform::tryStep([&] { objDatabases.RemoveKeyword(sName); });
}

void classSyntaxManager::AddDestination(const QString& sNew) { objDestinations.AddKeyword(sNew); }

void classSyntaxManager::ClearDestinations() { objDestinations.Clear(); }

// Replaces the whole parameter list, for example when another object is shown. If the text yields
// no parameters, the set stays empty.
void classSyntaxManager::AddParameters(const QString& sParameters) {
    if (!objMainParameters) throw notFound(kParameterSpan);
    objMainParameters->reKeywordSet.Clear();
    for (const auto& p : lvengine::ParameterDefinition::ListFromText(sParameters)) AddParameter(*p);
}

// Adds to the list without emptying it, so it also serves single additions. The required flag set
// here selects the icon.
void classSyntaxManager::AddParameter(const lvengine::ParameterDefinition& objParam) {
    if (!objMainParameters) throw notFound(kParameterSpan);
    const IKeyword k = objMainParameters->reKeywordSet.AddKeyword(objParam.Name());
    k.setRequired(objParam.Optional() == 0);
    k.setTag(QStringLiteral("param") + objParam.Name());
    k.setDescription(parameterDescription(objParam));
}

void classSyntaxManager::RemoveParameter(const QString& sName) {
    if (!objMainParameters) throw notFound(kParameterSpan);
    objMainParameters->reKeywordSet.RemoveKeyword(sName);
}

// Removing and adding again renews name, Tag, description and required flag together, so nothing
// of the old definition lingers.
void classSyntaxManager::ModifyParameter(const QString& sOldParam, const lvengine::ParameterDefinition& objNewParam) {
    RemoveParameter(sOldParam);
    AddParameter(objNewParam);
}

namespace {
// Fills the name into the set's Tag pattern: "x=#name#" with "Site" gives "x=Site", and a pattern
// without the placeholder is returned unchanged. The replacement is made on a copy, so the pattern
// in sTag remains usable for the next identifier.
QString profileTag(const KeywordsPtr& identifiers, const QString& sName) {
    QString pattern = identifiers->sTag;
    static const QString placeholder = QStringLiteral("#name#");
    return pattern.contains(placeholder) ? pattern.replace(placeholder, sName) : pattern;
}
}  // namespace

// Profile identifiers live in two sets, one in the parameter span and one in the identifier span,
// and the methods here change both. The Tag pattern is taken from objMainProfileIdentifiers for
// both, so the two keywords carry the same Tag.
void classSyntaxManager::AddProfileIdentifier(const QString& sName, const QString& sDescription) {
    if (!objMainProfileIdentifiers || !objMainProfileIdentifiersParameters) throw notFound(kProfileSet);
    const IKeyword first = objMainProfileIdentifiersParameters->reKeywordSet.AddKeyword(sName);
    first.setDescription(sDescription);
    const QString tag = profileTag(objMainProfileIdentifiers, sName);
    first.setTag(tag);
    const IKeyword second = objMainProfileIdentifiers->reKeywordSet.AddKeyword(sName);
    second.setDescription(sDescription);
    second.setTag(tag);
}

void classSyntaxManager::RemoveProfileIdentifier(const QString& sName) {
    if (!objMainProfileIdentifiers || !objMainProfileIdentifiersParameters) throw notFound(kProfileSet);
    objMainProfileIdentifiersParameters->reKeywordSet.RemoveKeyword(sName);
    objMainProfileIdentifiers->reKeywordSet.RemoveKeyword(sName);
}

void classSyntaxManager::ClearProfileIdentifiers() {
    if (!objMainProfileIdentifiers || !objMainProfileIdentifiersParameters) throw notFound(kProfileSet);
    objMainProfileIdentifiersParameters->reKeywordSet.Clear();
    objMainProfileIdentifiers->reKeywordSet.Clear();
}

void classSyntaxManager::ModifyProfileIdentifier(const QString& sOldName, const QString& sNewName,
                                                 const QString& sDescription) {
    if (!objMainProfileIdentifiers || !objMainProfileIdentifiersParameters) throw notFound(kProfileSet);
    // The Tag follows the new name, so the identifier's hyperlink leads to it.
    const QString tag = profileTag(objMainProfileIdentifiers, sNewName);
    // The old name must be present in both sets, as an absent keyword raises.
    for (const KeywordsPtr& set : {objMainProfileIdentifiersParameters, objMainProfileIdentifiers}) {
        const IKeyword k = requireKeyword(set->reKeywordSet, sOldName);
        k.setName(sNewName);
        k.setDescription(sDescription);
        k.setTag(tag);
    }
}

// Only completion is switched, in both spans; the system identifiers remain in their sets, so
// DisableSystemIdentifiers can be undone without loading anything.
void classSyntaxManager::EnableSystemIdentifiers() {
    requireKeySet(kLumivarde, kParameterSpan, kSystemSet)->reKeywordSet.setCompletion(true);
    requireKeySet(kLumivarde, kIdentifierSpan, kSystemSet)->reKeywordSet.setCompletion(true);
}

void classSyntaxManager::DisableSystemIdentifiers() {
    requireKeySet(kLumivarde, kParameterSpan, kSystemSet)->reKeywordSet.setCompletion(false);
    requireKeySet(kLumivarde, kIdentifierSpan, kSystemSet)->reKeywordSet.setCompletion(false);
}

// The comment delimiters are derived from the tag delimiters, so both spans must change together.
// With "<%" and "%>" for tags, comments run from "<%!" to "!%>".
void classSyntaxManager::SetLumivardeTagDelimiters(const QString& sStart, const QString& sEnd) {
    requireSpan(kLumivarde, kTagSpan)->SetDelimiters(sStart, sEnd);
    requireSpan(kLumivarde, kCommentSpan)->SetDelimiters(sStart + QStringLiteral("!"), QStringLiteral("!") + sEnd);
}

/*
 * Turns keywords and their attributes into delimited text and back, and builds them as editor
 * keywords. ProgramKeyword adds the keyword, then creates two bound sets for its attributes, one
 * for those with completion and one for those without. ProgramAttributes fills both from the flat
 * list that GetAttributes makes by following links. The popup, description and formatting methods
 * work on these bound sets later, and return early while bHasAttributes is false, as it is before
 * programming. The popup and description switches come from the manager through the relay.
 */
#include "codeeditor/syntax/classKeyword.h"

#include "codeeditor/syntax/SyntaxSettings.h"
#include "codeeditor/syntax/classKeywords.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "platform/settings/SettingsText.h"
#include "platform/ui/Interaction.h"
#include "platform/vellumkit/VellumUtility.h"

using platform::settings::SettingsText;
using vellumkit::VellumUtility;

namespace {
// The separators nest: the character 0 parts header and attribute list, TAB parts header fields
// and attribute dumps, CR parts the fields of one attribute, and the bar parts its values. Nothing
// is escaped on writing, so texts must not contain them.
const QString kTab = QStringLiteral("\t");
const QString kCr = QStringLiteral("\r");
const QString kNul = QString(QChar(0));
const QString kBar = QStringLiteral("|");

QString flagText(bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace

QString ForcedCase(const QString& sName, int eForce) {
    switch (eForce) {
        case ForceUpper: return sName.toUpper();
        case ForceLower: return sName.toLower();
        default: return sName;
    }
}

// classAttribute

void classAttribute::AddValue(const QString& sValue) {
    // The first value goes in without a bar: adding "left" and then "right" gives "left|right".
    sValues = sValues.isEmpty() ? sValue : sValues + kBar + sValue;
}

// SetDump reads these fields by position, counted from 1, so the order must stay the same in both
// methods, and a new field fits only at the end without shifting those in stored dumps.
QString classAttribute::GetDump() const {
    return QStringList{flagText(bIsLink), flagText(bOptional), sAttribute, sDescription, sValues, flagText(bCompletion)}
        .join(kCr);
}

void classAttribute::SetDump(const QString& sDump) {
    bIsLink = SettingsText::toBool(VellumUtility::Field(sDump, 1, kCr));
    bOptional = SettingsText::toBool(VellumUtility::Field(sDump, 2, kCr));
    sAttribute = VellumUtility::Field(sDump, 3, kCr);
    sDescription = VellumUtility::Field(sDump, 4, kCr);
    sValues = VellumUtility::Field(sDump, 5, kCr);
    const QString completion = VellumUtility::Field(sDump, 6, kCr);
    // Differs from the member's initial value: an attribute made in code starts with completion
    // off, while one read with an empty sixth field has it on.
    bCompletion = completion.isEmpty() ? true : SettingsText::toBool(completion);
}

void classAttribute::ProgramAttribute(const codeeditor::IKeywordSet& reBoundSetCompletion,
                                      const codeeditor::IKeywordSet& reBoundSetNoCompletion, int eForce) {
    // Completion is switched for a whole keyword set, not for one keyword, so an attribute gets
    // its own choice through the set it is put in.
    const codeeditor::IKeywordSet& target = bCompletion ? reBoundSetCompletion : reBoundSetNoCompletion;
    const codeeditor::IKeyword reAttribute = target.AddKeyword(ForcedCase(sAttribute, eForce));
    reAttribute.setDescription(sDescription);
    reAttribute.setRequired(!bOptional);
    // The tag is not part of the dump, so an attribute that was only read passes an empty one.
    reAttribute.setTag(sTag);
    if (!sValues.isEmpty()) ProgramValues(reAttribute);
}

// Binds a further set to the attribute, one level below the attribute sets. Its completion is on
// whatever ShowPopups says, and the values keep their own letter case. A failure is swallowed
// here, so the attribute stays, with the values added so far, and the remaining attributes are
// still programmed.
void classAttribute::ProgramValues(const codeeditor::IKeyword& reAttribute) {
    try {
        const codeeditor::IKeywordSet values = reAttribute.CreateBoundKeywordSet();
        values.setCompletion(true);
        values.setCompletionSuffix(QStringLiteral("*"));
        const int n = VellumUtility::FieldCount(sValues, kBar);
        for (int i = 1; i <= n; ++i) values.AddKeyword(VellumUtility::Field(sValues, i, kBar));
    } catch (const platform::Error&) {
    }
}

// classKeyword

classSyntaxManager* classKeyword::objManager() const { return ManagerOf(objIntermediair); }

// Needs an attached manager: where objManager would give nullptr, this raises 91.
bool classKeyword::ShowPopups() const { return RequireManager(objIntermediair).bShowPopups; }

bool classKeyword::ShowDescriptions() const { return RequireManager(objIntermediair).bShowDescriptions; }

void classKeyword::AddAttribute(const AttributePtr& objAttribute) {
    // The key is the lower-case name at the time of adding, so "Href" and "href" collide, and a
    // later change of sAttribute does not move the entry. A null attribute shows the same message.
    if (!objAttribute || !dicAttributes.Add(objAttribute->sAttribute.toLower(), objAttribute))
        platform::ui::MsgBox(QStringLiteral("Attribute already added"), platform::ui::mb::OKOnly);
}

void classKeyword::GetAttributes(const SyntaxDictionary<KeywordPtr>& dicKeywords,
                                 std::vector<AttributePtr>& aAttributes) const {
    QSet<QString> onPath;
    collectAttributes(dicKeywords, aAttributes, onPath);
}

// Walks the links depth first. onPath holds the case-folded names of the keywords being expanded
// right now: if A links to B and B links back to A, expanding A enters B, finds A on the path and
// skips that link.
void classKeyword::collectAttributes(const SyntaxDictionary<KeywordPtr>& dicKeywords,
                                     std::vector<AttributePtr>& aAttributes, QSet<QString>& onPath) const {
    const QString self = sKeyword.toCaseFolded();
    onPath.insert(self);
    for (const auto& [key, attribute] : dicAttributes) {
        if (!attribute->bIsLink) {
            aAttributes.push_back(attribute);
            continue;
        }
        const KeywordPtr* linked = dicKeywords.Find(attribute->sAttribute.toLower());
        // A link naming no keyword of the set adds nothing either.
        if (!linked || onPath.contains((*linked)->sKeyword.toCaseFolded())) continue;
        (*linked)->collectAttributes(dicKeywords, aAttributes, onPath);
    }
    // Only the current path counts, so the name is taken off again. Two branches may therefore
    // both expand the same template, and its attributes are then appended once for each branch.
    onPath.remove(self);
}

QString classKeyword::GetDump() const {
    QStringList attributes;
    for (const auto& [key, attribute] : dicAttributes) attributes << attribute->GetDump();
    return QStringList{flagText(bIsTemplate), sKeyword, sDescription, sEndKeyword, sEndDescription}.join(kTab) + kNul +
           attributes.join(kTab);
}

// Meant for a fresh keyword: dicAttributes is not cleared, so attributes read here join those
// already held. When one attribute fails to convert, those before it stay and the rest are not
// read.
void classKeyword::SetDump(const QString& sDump) {
    const QString header = VellumUtility::Field(sDump, 1, kNul);
    const QString list = VellumUtility::Field(sDump, 2, kNul);
    try {
        bIsTemplate = SettingsText::toBool(VellumUtility::Field(header, 1, kTab));
        sKeyword = VellumUtility::Field(header, 2, kTab);
        // The name is assigned before this test, so an empty one replaces the initial "Name",
        // which lets classKeywords::Read recognise and drop the keyword.
        if (sKeyword.trimmed().isEmpty()) return;
        sDescription = VellumUtility::Field(header, 3, kTab);
        sEndKeyword = VellumUtility::Field(header, 4, kTab);
        sEndDescription = VellumUtility::Field(header, 5, kTab);
        const int n = VellumUtility::FieldCount(list, kTab);
        for (int i = 1; i <= n; ++i) {
            auto attribute = std::make_shared<classAttribute>();
            attribute->SetDump(VellumUtility::Field(list, i, kTab));
            // Calls Add directly instead of AddAttribute, so a name repeated in the dump is passed
            // over without a message box.
            dicAttributes.Add(attribute->sAttribute.toLower(), attribute);
        }
    } catch (const platform::Error&) {
    }
}

bool classKeyword::ProgramKeyword(const codeeditor::IKeywordSet& reKeywordSet, const classKeywords& objKeywordSet,
                                  classSyntaxManager* manager) {
    // A template counts as success but gets no bound sets, and its bHasAttributes stays false,
    // which makes the later formatting calls on it return at once.
    if (bIsTemplate) return true;
    try {
        const int eForce = objKeywordSet.ForceCase();
        const QString name = ForcedCase(sKeyword, eForce);
        const QString endName = ForcedCase(sEndKeyword, eForce);
        const codeeditor::IKeyword reKeyword =
            endName.isEmpty() ? reKeywordSet.AddKeyword(name) : reKeywordSet.AddKeywordPair(name, endName);
        reKeyword.setRequired(bRequired);
        reKeyword.setDescription(sDescription);
        reKeyword.setTag(sTag);
        // The flag, and below it the settings key and default format, are copied from the set so
        // that the reset and store methods can work without it. A change in the set reaches the
        // keyword only when it is programmed again.
        bHasAttributes = objKeywordSet.bHasAttributes;
        if (!bHasAttributes) return true;
        sRegKeyAttribute = objKeywordSet.sRegKeyAttribute;
        sRegAttributeDefault = objKeywordSet.sRegAttributeDefault;
        const QString format = GlobalRoutines::GetSyntaxFormat(sRegKeyAttribute, sRegAttributeDefault);
        reBoundSetCompletion = reKeyword.CreateBoundKeywordSet();
        reBoundSetCompletion.setKeywordDescriptions(ShowDescriptions());
        // Attribute completion needs both switches: with popups off in the manager it is off,
        // whatever the keyword set asks for.
        reBoundSetCompletion.setCompletion(ShowPopups() ? objKeywordSet.bAttributeCompletion : false);
        reBoundSetCompletion.setCompletionSuffix(objKeywordSet.sAttributeSuffix);
        // Both bound sets get the same format, so an attribute looks alike in either, and
        // GetAttributeFormatting needs to read only one of them.
        GlobalRoutines::ApplyFormatting(reBoundSetCompletion, format);
        reBoundSetNoCompletion = reKeyword.CreateBoundKeywordSet();
        reBoundSetNoCompletion.setKeywordDescriptions(ShowDescriptions());
        GlobalRoutines::ApplyFormatting(reBoundSetNoCompletion, format);
        if (manager && !objKeywordSet.sImageAttribute.isEmpty()) {
            // An icon id of 0 or below is taken as no image, and the sets keep the icons they
            // have. sImageAttribute serves required attributes, sImageKeywordOptional the others.
            const int icon = manager->IconId(objKeywordSet.sImageAttribute);
            if (icon > 0) {
                reBoundSetNoCompletion.setRequiredIconID(icon);
                reBoundSetCompletion.setRequiredIconID(icon);
            }
        }
        if (manager && !objKeywordSet.sImageKeywordOptional.isEmpty()) {
            const int icon = manager->IconId(objKeywordSet.sImageKeywordOptional);
            if (icon > 0) {
                reBoundSetNoCompletion.setIconID(icon);
                reBoundSetCompletion.setIconID(icon);
            }
        }
        // Must come after both bound sets exist, since each attribute is added to one of them.
        ProgramAttributes(objKeywordSet);
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

void classKeyword::ProgramAttributes(const classKeywords& objKeywordSet) {
    std::vector<AttributePtr> attributes;
    // Links are looked up in the set's own dicKeywords, so a template has to be in the same
    // keyword set as the keywords that link to it.
    GetAttributes(objKeywordSet.dicKeywords, attributes);
    const int eForce = objKeywordSet.ForceCase();
    for (const auto& attribute : attributes) attribute->ProgramAttribute(reBoundSetCompletion, reBoundSetNoCompletion, eForce);
}

void classKeyword::SetShowPopups(const classKeywords& objKeywordSet) {
    // reBoundSetNoCompletion is created after reBoundSetCompletion, so once it exists the other
    // does too, and testing it covers both.
    if (!bHasAttributes || !reBoundSetNoCompletion) return;
    reBoundSetCompletion.setCompletion(ShowPopups() ? objKeywordSet.bAttributeCompletion : false);
}

void classKeyword::SetShowDescriptions() {
    if (!bHasAttributes) return;
    if (reBoundSetNoCompletion) reBoundSetNoCompletion.setKeywordDescriptions(ShowDescriptions());
    if (reBoundSetCompletion) reBoundSetCompletion.setKeywordDescriptions(ShowDescriptions());
}

QString classKeyword::GetAttributeFormatting() const {
    if (!bHasAttributes || !reBoundSetNoCompletion) return QString();
    return GlobalRoutines::GetObjectFormatting(reBoundSetNoCompletion);
}

void classKeyword::SetAttributeFormatting(const QString& sFormat) {
    if (!bHasAttributes) return;
    GlobalRoutines::ApplyFormatting(reBoundSetNoCompletion, sFormat);
    GlobalRoutines::ApplyFormatting(reBoundSetCompletion, sFormat);
}

// The factory default is the copied default format as it stands; otherwise GetSyntaxFormat decides
// from the settings key, with that default passed along. When classKeywords::ProgramKeywords runs
// for the first time, this is reached before the keyword has bound sets and does nothing.
void classKeyword::ReSetAttributeFormatting(bool bFactoryDefault) {
    if (!bHasAttributes || !reBoundSetNoCompletion) return;
    const QString format =
        bFactoryDefault ? sRegAttributeDefault : GlobalRoutines::GetSyntaxFormat(sRegKeyAttribute, sRegAttributeDefault);
    GlobalRoutines::ApplyFormatting(reBoundSetNoCompletion, format);
    GlobalRoutines::ApplyFormatting(reBoundSetCompletion, format);
}

void classKeyword::StoreAttributeFormatting() {
    if (!bHasAttributes || !reBoundSetNoCompletion) return;
    // Both sets are stored under one key, which fits because the methods here always format them
    // alike.
    GlobalRoutines::StoreObjectFormatting(reBoundSetNoCompletion, sRegKeyAttribute);
    GlobalRoutines::StoreObjectFormatting(reBoundSetCompletion, sRegKeyAttribute);
}

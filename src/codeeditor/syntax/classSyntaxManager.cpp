/*
 * Owns the loaded groups and applies their spans, formats and general settings to one main editor,
 * with the general settings going to linked editors as well. InitGroups comes first and reads the
 * group files without their spans. ActivateGroup then reads a group's spans, collects them in the
 * flat dicSpans and defines them in the editor, after which SetInhibitions can work out which
 * spans may not nest. Group and span names are looked up in lower case. The require functions
 * raise for an unknown name, whereas the formatting calls turn such an error into no action or an
 * empty result.
 */
#include "codeeditor/syntax/classSyntaxManager.h"

#include "codeeditor/syntax/SyntaxFolders.h"
#include "codeeditor/syntax/SyntaxSettings.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/settings/SettingsText.h"
#include "platform/ui/BusyCursor.h"

#include <QApplication>
#include <QLabel>

using codeeditor::IQuilltext;
using codeeditor::ISpan;
using platform::settings::SettingsText;

namespace {

platform::Error missing(const QString& what) {
    return platform::Error(platform::err::ObjectNotSet, QStringLiteral("classSyntaxManager"),
                           QStringLiteral("Object variable or With block variable not set: %1").arg(what));
}

}  // namespace

// For callers that cannot go on without a manager: a relay that yields none raises here, so the
// returned reference is always valid.
classSyntaxManager& RequireManager(const SyntaxRelay& relay) {
    classSyntaxManager* manager = ManagerOf(relay);
    if (!manager)
        throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("classInterMediair.GetManager"),
                              QStringLiteral("Object variable or With block variable not set"));
    return *manager;
}

classSyntaxManager::classSyntaxManager() : objIntermediair(std::make_shared<classInterMediair>()) {
    objIntermediair->Attach(this);
}

// Groups and spans are shared objects that can outlive the manager. Detaching the relay keeps them
// from reaching a destroyed object.
classSyntaxManager::~classSyntaxManager() { objIntermediair->Detach(); }

// Created on the first call and never deleted, so its destructor does not run at program exit and
// cannot depend on the order in which other statics are destroyed.
classSyntaxManager& classSyntaxManager::Global() {
    static classSyntaxManager* manager = new classSyntaxManager();
    return *manager;
}

GroupPtr classSyntaxManager::group(const QString& sName) const { return dicGroups.Value(sName.toLower()); }

GroupPtr classSyntaxManager::requireGroup(const QString& sName) const {
    GroupPtr g = group(sName);
    if (!g) throw missing(sName);
    return g;
}

// Searches the group's own spans, not the flat dicSpans. A known group that has not been activated
// has no spans loaded, so its span names raise as missing too.
SpanPtr classSyntaxManager::requireSpan(const QString& sGroup, const QString& sSpan) const {
    SpanPtr s = requireGroup(sGroup)->dicSpans.Value(sSpan.toLower());
    if (!s) throw missing(sSpan);
    return s;
}

KeywordsPtr classSyntaxManager::requireKeySet(const QString& sGroup, const QString& sSpan, const QString& sKeySet) const {
    KeywordsPtr k = requireSpan(sGroup, sSpan)->dicKeySets.Value(sKeySet.toLower());
    if (!k) throw missing(sKeySet);
    return k;
}

// Loading.

bool classSyntaxManager::InitGroups(const QString& sDir, const IQuilltext& reQuilltext,
                                    const commoncontrols::ImageList* imlImages) {
    // An error returns false without restoring the earlier load, whose groups and spans are
    // dropped at the start.
    try {
        dicSpans.Clear();
        dicGroups.Clear();
        const QStringList files = SyntaxFolders::List(sDir, QStringLiteral("*.grp"));
        // The objects of an earlier load no longer reach this manager.
        objIntermediair->Detach();
        objIntermediair = std::make_shared<classInterMediair>();
        objIntermediair->Attach(this);
        m_valueSetOwner.reset();
        // The saved default spans belong to the definitions that ResetSpans removes below, so they
        // must not be restored later.
        objStack.clear();
        reEditor = reQuilltext;
        reEditor.ResetSpans();
        QString folder = sDir;
        // Gives one form of folder to append file names to: "a\b" becomes "a/b/", and "a/b/" stays
        // as it is.
        folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
        std::vector<GroupPtr> groups;
        for (const QString& path : files) {
            auto g = std::make_shared<classSpanGroup>();
            g->objIntermediair = objIntermediair;
            // A group file that cannot be read is left out; the others still load.
            if (!g->Read(vellumkit::VellumFileName(folder + vellumkit::VellumFileName(path).FileName()), false)) continue;
            // Only a group the dictionary accepts goes into the list to be sorted, so a second
            // group with the same lower-case name is left out.
            if (dicGroups.Add(g->sName.toLower(), g)) groups.push_back(g);
        }
        const std::size_t n = groups.size();
        // Ascending by lInitSequence: 30, 10, 20 becomes 10, 20, 30. Groups with equal numbers are
        // swapped as well, so their file order is not kept.
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                if (groups[i]->lInitSequence >= groups[j]->lInitSequence) std::swap(groups[i], groups[j]);
        dicGroups.Clear();
        for (const auto& g : groups) dicGroups.Add(g->sName.toLower(), g);
        if (imlImages) {
            // The image list counts from 1. The id the editor returns is stored under the
            // picture's key, where IconId finds it.
            for (int i = 1; i <= imlImages->Count(); ++i) {
                const QString key = imlImages->Key(i);
                const int id = reEditor.DefineIcon(imlImages->Picture(key).toImage(), 0xC0C0C0);
                dicImages.insert(key, id);
            }
        }
        SetGeneralEditorSettings(reQuilltext);
        // Both switches are set directly, not through their setters, because the groups hold no
        // spans yet that could be told.
        bShowPopups = GlobalRoutines::GetSyntaxBool(QStringLiteral("ShowPopups"), true);
        bShowDescriptions = GlobalRoutines::GetSyntaxBool(QStringLiteral("ShowDescriptions"), true);
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

void classSyntaxManager::ClearAll() {
    // The editor is tested first because this can be called before InitGroups has supplied one.
    // Linked editors and icon ids are kept.
    if (reEditor) reEditor.ResetSpans();
    dicSpans.Clear();
    dicGroups.Clear();
}

void classSyntaxManager::AddSpan(const SpanPtr& objSpan) {
    if (objSpan) dicSpans.Add(objSpan->sName.toLower(), objSpan);
}

// An unknown key gives 0.
int classSyntaxManager::IconId(const QString& sKey) const { return dicImages.value(sKey, 0); }

// General editor settings.

void classSyntaxManager::SetGeneralEditorSettings(const IQuilltext& editor) {
    // The values come from the stored settings, not from the main editor's current state. Without
    // stored values the font size is 11 and the tab indent 4. Of the text format only the colour
    // is used.
    const QString general = GlobalRoutines::GetSyntaxFormat(QStringLiteral("GeneralText"), QStringLiteral("0;0;0;0"));
    const int fontSize = GlobalRoutines::GetSyntaxLong(QStringLiteral("FontSize"), 11);
    const int tabIndent = GlobalRoutines::GetSyntaxLong(QStringLiteral("TabIndent"), 4);
    classSyntaxSetting format;
    format.SetAll(general);
    editor.setTabSpacing(static_cast<std::int16_t>(tabIndent));
    editor.setFontSize(static_cast<std::int16_t>(fontSize));
    editor.setForeColor(format.Color());
}

int classSyntaxManager::GetTabIndent() const { return reEditor.TabSpacing(); }

int classSyntaxManager::GetFontSize() const { return reEditor.FontSize(); }

void classSyntaxManager::SetTabIndent(int lIndent) {
    // The editor takes a 16-bit number, so the indent has to fit in -32768 to 32767 to arrive
    // unchanged. The font size below has the same limit.
    reEditor.setTabSpacing(static_cast<std::int16_t>(lIndent));
    ResetLinkedEditors();
}

void classSyntaxManager::SetFontSize(int lSize) {
    reEditor.setFontSize(static_cast<std::int16_t>(lSize));
    ResetLinkedEditors();
}

// An indent of -1 stands for the editor's current value. It is written back through the reference,
// so the caller sees what was stored. StoreFontSize works the same way.
void classSyntaxManager::StoreTabIndent(int& lIndent) {
    if (lIndent == -1) lIndent = GetTabIndent();
    GlobalRoutines::SaveSyntaxSetting(QStringLiteral("TabIndent"), QString::number(lIndent));
}

void classSyntaxManager::StoreFontSize(int& lSize) {
    if (lSize == -1) lSize = GetFontSize();
    GlobalRoutines::SaveSyntaxSetting(QStringLiteral("FontSize"), QString::number(lSize));
}

// Only the colour comes from the editor; the other parts of the text keep the defaults of a new
// format object.
QString classSyntaxManager::GetGeneralTextSetting() const {
    classSyntaxSetting format;
    format.setColor(reEditor.ForeColor());
    return format.GetAll();
}

void classSyntaxManager::SetGeneralTextSetting(const QString& sFormat) {
    classSyntaxSetting format;
    format.SetAll(sFormat);
    reEditor.setForeColor(format.Color());
    ResetLinkedEditors();
}

// An empty format is replaced by the current one, in the caller's string as well.
void classSyntaxManager::StoreGeneralTextSetting(QString& sFormat) {
    if (sFormat.isEmpty()) sFormat = GetGeneralTextSetting();
    GlobalRoutines::SaveSyntaxSetting(QStringLiteral("GeneralText"), sFormat);
}

void classSyntaxManager::SetShowPopups(bool bShow) {
    // The call to the groups carries no value, so the flag must hold the new one before they are
    // told. This changes the running state only; StoreShowPopups saves it.
    bShowPopups = bShow;
    for (const auto& [key, g] : dicGroups) g->SetShowPopups();
}

void classSyntaxManager::SetShowDescriptions(bool bShow) {
    bShowDescriptions = bShow;
    for (const auto& [key, g] : dicGroups) g->SetShowDescriptions();
}

void classSyntaxManager::StoreShowPopups() {
    GlobalRoutines::SaveSyntaxSetting(QStringLiteral("ShowPopups"), SettingsText::fromBool(bShowPopups));
}

void classSyntaxManager::StoreShowDescriptions() {
    GlobalRoutines::SaveSyntaxSetting(QStringLiteral("ShowDescriptions"), SettingsText::fromBool(bShowDescriptions));
}

// Linked editors.

void classSyntaxManager::AddLinkedEditor(const IQuilltext& editor) {
    const auto taken = [&](const QString& key) {
        for (const auto& e : dicLinkedEditors)
            if (e.first == key) return true;
        return false;
    };
    // The first try is the number of editors, which can be taken after a removal. With le1 and le2
    // left the size is 2 and le2 is in use; if m_nextLinkedKey is 0, the next try is 1 + 2, giving
    // le3. The counter grows with each try, so the loop reaches a free key.
    int number = static_cast<int>(dicLinkedEditors.size());
    while (taken(QStringLiteral("le%1").arg(number))) number = ++m_nextLinkedKey + static_cast<int>(dicLinkedEditors.size());
    dicLinkedEditors.emplace_back(QStringLiteral("le%1").arg(number), editor);
    SetGeneralEditorSettings(editor);
}

void classSyntaxManager::RemoveLinkedEditor(const IQuilltext& editor) {
    // Compares the editors themselves, not the keys, and removes every entry for this one; an
    // editor that was not linked changes nothing.
    std::erase_if(dicLinkedEditors, [&](const auto& e) { return e.second.sameAs(editor); });
}

void classSyntaxManager::ResetLinkedEditors() {
    for (const auto& [key, editor] : dicLinkedEditors)
        if (editor) SetGeneralEditorSettings(editor);
}

// Activation and enabling.

void classSyntaxManager::ActivateAll(QLabel* objStatusLabel) {
    for (const GroupPtr& g : dicGroups.Items()) {
        if (objStatusLabel) {
            objStatusLabel->setVisible(true);
            objStatusLabel->setText(QStringLiteral("Initializing syntax module: ") + g->sName);
            // Lets the label repaint while the loop keeps the interface thread busy. Other pending
            // events run here too, so their handlers can meet groups that are only partly
            // activated.
            QApplication::processEvents();
        }
        ActivateGroup(g->sName, false, true);
    }
    // Done once after the loop, because a span can be barred from nesting in a span of another
    // group and both must be defined by then.
    SetInhibitions();
}

// Reads the spans on first use, or again with bForce. Without bProgram it stops after collecting
// them, and the editor is not touched. Callers that program a group run SetInhibitions themselves
// afterwards.
void classSyntaxManager::ActivateGroup(const QString& sName, bool bForce, bool bProgram) {
    const GroupPtr g = requireGroup(sName);
    if (bForce || !g->bActivated) g->ReadSpans(bForce);
    for (const auto& [key, span] : g->dicSpans) AddSpan(span);
    if (!bProgram) return;
    g->ProgramSpans();
    // EnableGroup activates groups that are not yet active, but ReadSpans has set bActivated by
    // now, so the two do not call each other endlessly.
    EnableGroup(g->sName, false);
}

// Enables one group and disables the others with its switch number. With A and B on 1 and C on 2,
// enabling A turns B off and leaves C alone. As each activation passes through here, ActivateAll
// ends with the last activated group of each number enabled.
void classSyntaxManager::ApplySwitchGroup(const GroupPtr& objGroup) {
    for (const auto& [key, g] : dicGroups) {
        if (g->lSwitchGroup != objGroup->lSwitchGroup) continue;
        if (g == objGroup)
            g->EnableSpans();
        else
            g->DisableSpans();
    }
}

void classSyntaxManager::EnableGroup(const QString& sName, bool bEvent) {
    const GroupPtr g = requireGroup(sName);
    if (!g->bActivated) {
        ActivateGroup(sName, false, true);
        // Newly defined spans need their nesting rules against all those already there.
        SetInhibitions();
    }
    ApplySwitchGroup(g);
    if (bEvent) emit GroupEnabelingChanged();
}

void classSyntaxManager::DisableGroup(const QString& sName, bool bEvent) {
    const GroupPtr g = requireGroup(sName);
    // Without activation there would be no spans to disable.
    if (!g->bActivated) ActivateGroup(sName, false, true);
    g->DisableSpans();
    if (bEvent) emit GroupEnabelingChanged();
}

void classSyntaxManager::DisableAllGroups(bool) {
    // The group named "default" keeps its state. Groups not yet activated have no spans, so
    // nothing happens to them.
    for (const auto& [key, g] : dicGroups)
        if (key.compare(QStringLiteral("default"), Qt::CaseInsensitive) != 0) g->DisableSpans();
    emit GroupEnabelingChanged();
}

bool classSyntaxManager::GroupEnabled(const QString& sName) const {
    const GroupPtr g = group(sName);
    return g && g->GroupEnabled();
}

void classSyntaxManager::SetInhibitions() {
    const std::vector<SpanPtr> spans = dicSpans.Items();
    // Checks every ordered pair, a span with itself included, so 3 spans take 9 checks. The
    // direction matters: A may be barred inside B while B is allowed inside A. Spans without an
    // editor object are passed over.
    for (const auto& inner : spans)
        for (const auto& outer : spans)
            if (!outer->SpanAllowed(*inner) && outer->objreSpan && inner->objreSpan)
                outer->objreSpan.InhibitNesting(inner->objreSpan);
}

// Raises for an unknown group only, since the group ignores an unknown span. The two methods below
// raise for an unknown span as well.
void classSyntaxManager::SwitchKeyset(const QString& sGroup, const QString& sSpan, const QString& sKeySet) {
    requireGroup(sGroup)->SwitchKeyset(sSpan, sKeySet);
}

void classSyntaxManager::EnableKeySet(const QString& sGroup, const QString& sSpan, const QString& sKeySet) {
    requireSpan(sGroup, sSpan)->EnableKeySet(sKeySet);
}

void classSyntaxManager::DisableKeySet(const QString& sGroup, const QString& sSpan, const QString& sKeySet) {
    requireSpan(sGroup, sSpan)->DisableKeySet(sKeySet);
}

// Formats.

void classSyntaxManager::SetSpanFormatting(const QString& sGroup, const QString& sSpan, const QString& sFormat) {
    // An unknown group makes requireGroup raise, and tryStep keeps that from the caller, so the
    // format is simply not applied.
    platform::tryStep([&] { requireGroup(sGroup)->SetSpanFormatting(sSpan, sFormat); });
}

QString classSyntaxManager::GetSpanFormatting(const QString& sGroup, const QString& sSpan) const {
    QString result;
    // A failed step gives an empty string, the same answer as for a span the group does not know.
    if (!platform::tryStep([&] { result = requireGroup(sGroup)->GetSpanFormatting(sSpan); })) return QString();
    return result;
}

void classSyntaxManager::SetKeywordSetFormatting(const QString& sGroup, const QString& sSpan,
                                                 const QString& sKeywordset, const QString& sFormat) {
    platform::tryStep([&] { requireGroup(sGroup)->SetKeywordSetFormatting(sSpan, sKeywordset, sFormat); });
}

QString classSyntaxManager::GetKeywordSetFormatting(const QString& sGroup, const QString& sSpan,
                                                    const QString& sKeywordset) const {
    QString result;
    if (!platform::tryStep([&] { result = requireGroup(sGroup)->GetKeywordSetFormatting(sSpan, sKeywordset); }))
        return QString();
    return result;
}

void classSyntaxManager::SetAttributeSetFormatting(const QString& sGroup, const QString& sSpan,
                                                   const QString& sKeywordset, const QString& sFormat) {
    platform::tryStep([&] { requireGroup(sGroup)->SetAttributeSetFormatting(sSpan, sKeywordset, sFormat); });
}

QString classSyntaxManager::GetAttributeSetFormatting(const QString& sGroup, const QString& sSpan,
                                                      const QString& sKeywordset) const {
    QString result;
    if (!platform::tryStep([&] { result = requireGroup(sGroup)->GetAttributeSetFormatting(sSpan, sKeywordset); }))
        return QString();
    return result;
}

void classSyntaxManager::ResetFormatting(bool bFactoryDefault) {
    // Tied to this scope, so the cursor is restored on return and also when an error leaves the
    // method.
    platform::ui::BusyCursor busy;
    for (const auto& [key, g] : dicGroups) g->ResetFormatting(bFactoryDefault);
    SetGeneralEditorSettings(reEditor);
    // The pop-up switches as the user stored them, in both modes.
    SetShowPopups(GlobalRoutines::GetSyntaxBool(QStringLiteral("ShowPopups"), true));
    SetShowDescriptions(GlobalRoutines::GetSyntaxBool(QStringLiteral("ShowDescriptions"), true));
    ResetLinkedEditors();
    // Comes last, when the formats and the pop-up switches are all in place.
    UpdateTags();
}

void classSyntaxManager::StoreFormatting() {
    for (const auto& [key, g] : dicGroups) g->StoreFormatting();
}

void classSyntaxManager::SetGroupStates() {
    // Each group follows its own stored state without passing through ApplySwitchGroup, so groups
    // sharing a switch number are not held apart here. Listeners get one signal after the last
    // group.
    for (const auto& [key, g] : dicGroups) g->SetState();
    emit GroupEnabelingChanged();
}

void classSyntaxManager::StoreGroupStates() {
    for (const auto& [key, g] : dicGroups) g->StoreState();
}

void classSyntaxManager::ResetFactoryGroupStates() {
    for (const auto& [key, g] : dicGroups) {
        g->ResetFactoryState();
        // StoreState reads the state back from the editor spans, so it has to follow the reset.
        g->StoreState();
    }
    emit GroupEnabelingChanged();
}

void classSyntaxManager::KeywordsDirtySave() {
    for (const auto& [key, g] : dicGroups) g->KeywordsDirtySave();
}

void classSyntaxManager::UpdateTags() {
    for (const auto& [key, g] : dicGroups) g->UpdateTags();
}

// The default span.

void classSyntaxManager::SetDefaultSpan(const QString& sGroup, const QString& sSpan) {
    // The current default is saved before it is replaced, so that ResetDefaultSpan can bring it
    // back.
    PushDefaultSpan(reEditor.GetDefaultSpan());
    // The group must already be activated, as nothing here loads its spans.
    reEditor.SetDefaultSpan(requireSpan(sGroup, sSpan)->objreSpan);
}

// Goes back one step. With an empty stack the default stays as it is, and an empty entry is
// removed without being applied.
void classSyntaxManager::ResetDefaultSpan() {
    if (objStack.empty()) return;
    const ISpan top = objStack.back();
    objStack.pop_back();
    if (top) reEditor.SetDefaultSpan(top);
}

// Restoring first keeps repeated switches from piling up. With D saved and A active, switching to
// B restores D, saves it again and sets B, so one later reset still leads back to D.
void classSyntaxManager::ResetSetDefaultSpan(const QString& sGroup, const QString& sSpan) {
    ResetDefaultSpan();
    SetDefaultSpan(sGroup, sSpan);
}

namespace MiscInterfaceFunctions {

// 0 returns to the saved default, and 1 to 7 pick a group and span by position, so the order of
// the table matters: 4 takes row 3, the span CSSMain of group CSS. Other numbers do nothing.
void ApplyDefaultSyntax(int lDefaultSyntax) {
    static const char* const spans[][2] = {{"ClientScriptVB", "ClientScriptVBMain"},
                                           {"ASP", "ASP"},
                                           {"ClientScriptJScript", "ClientScriptJSMain"},
                                           {"CSS", "CSSMain"},
                                           {"JSP", "JSP"},
                                           {"Perl", "PerlMain"},
                                           {"PHP", "PHPMain"}};
    classSyntaxManager& manager = classSyntaxManager::Global();
    if (lDefaultSyntax == 0) {
        manager.ResetDefaultSpan();
    } else if (lDefaultSyntax >= 1 && lDefaultSyntax <= 7) {
        const auto& entry = spans[lDefaultSyntax - 1];
        manager.ResetSetDefaultSpan(QString::fromLatin1(entry[0]), QString::fromLatin1(entry[1]));
    }
}

}  // namespace MiscInterfaceFunctions

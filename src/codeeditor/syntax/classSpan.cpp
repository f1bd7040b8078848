/*
 * Reads a span definition, loads the keyword sets it names, and builds the span in the editor.
 * Read comes first, as it fills the folder and name lists that ReadKeySets and ReadAllowedSpans
 * work from; ProgramSpan then creates objreSpan and hands it to each keyword set. Later
 * formatting, popup and enabling calls act on objreSpan or go on to the sets in dicKeySets. Names
 * are kept in lists, loaded objects in dictionaries under the lower-case name, and the counts must
 * match the lists.
 */
#include "codeeditor/syntax/classSpan.h"

#include "codeeditor/syntax/FileFields.h"
#include "codeeditor/syntax/SyntaxFolders.h"
#include "codeeditor/syntax/SyntaxSettings.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "platform/system/Paths.h"

#include <QFile>

using namespace filefields;

namespace {
const QString kKeySetExtension = QStringLiteral(".kwd");
const QString kSpanExtension = QStringLiteral(".spn");

}  // namespace

classSpan::classSpan() {
    sSyntaxDir = platform::Paths::ProgramFolder();
    // File paths are made by plain joining of folder, name and extension, so the folder must end
    // with a slash. Read replaces this starting value.
    if (!sSyntaxDir.endsWith(QLatin1Char('/'))) sSyntaxDir += QLatin1Char('/');
}

classSyntaxManager* classSpan::objManager() const { return ManagerOf(objIntermediair); }

bool classSpan::Read(const vellumkit::VellumFileName& objFile, bool bAllowedSpans) {
    const QString path = SyntaxFolders::LocatePath(objFile.FullPath());
    if (path.isEmpty()) return false;
    const vellumkit::VellumFileName found(path);
    // Taken from the path asked for, not from the one LocatePath found, so the keyword-set and
    // span files are searched for starting from the requested folder.
    sSyntaxDir = vellumkit::VellumFileName(objFile.FullPath()).Folder();
    QFile file(path);
    try {
        OpenForReading(file);
        // The fields from here to the description are required: a failure among them returns
        // false, and the span may then be partly overwritten.
        SpanType = ReadInt32(file);
        sStartDelimiter = ReadText(file);
        sEndDelimiter = ReadText(file);
        const std::int32_t n = ReadInt32(file);
        dicKeySets.Clear();
        m_keySets.clear();
        lNumKeySets = 0;
        for (std::int32_t i = 0; i < n; ++i) {
            const QString name = ReadText(file);
            // A name whose file cannot be located is dropped and not counted: of three names with
            // one file absent, two remain and lNumKeySets is 2. A later Save writes the shortened
            // list.
            if (SyntaxFolders::Locate(sSyntaxDir, name + kKeySetExtension).isEmpty()) continue;
            m_keySets << name;
            ++lNumKeySets;
        }
        const std::int32_t m = ReadInt32(file);
        dicAllowedSpans.Clear();
        m_allowedSpans.clear();
        lNumAllowedSpans = 0;
        for (std::int32_t i = 0; i < m; ++i) {
            const QString name = ReadText(file);
            // The same rule as for the keyword sets, so lNumAllowedSpans also equals the length of
            // its list.
            if (SyntaxFolders::Locate(sSyntaxDir, name + kSpanExtension).isEmpty()) continue;
            m_allowedSpans << name;
            ++lNumAllowedSpans;
        }
        sDescription = ReadText(file);
    } catch (const platform::Error&) {
        return false;
    }
    // The fields after the description may be absent from a file. They are reset first so that a
    // span read a second time does not keep values from the earlier file; a failure among them
    // keeps what was read and the span still loads.
    bInheritTextColor = false;
    sRegKey.clear();
    sDefaultFormatting.clear();
    lSpanOrder = 0;
    try {
        if (!file.atEnd()) bInheritTextColor = ReadBool16(file);
        if (!file.atEnd()) sRegKey = ReadText(file);
        if (!file.atEnd()) sDefaultFormatting = ReadText(file);
        if (!file.atEnd()) lSpanOrder = ReadInt32(file);
    } catch (const platform::Error&) {
    }
    file.close();
    sName = found.BaseName();
    objSpanFile.setPath(path);
    // Refuses a type ProgramSpan has no case for, before any keyword set is loaded. Name and path
    // are already set by then, even though the result is false.
    if (SpanType < CustomSpan || SpanType > DefaultSpan) return false;
    ReadKeySets();
    if (bAllowedSpans) ReadAllowedSpans(bAllowedSpans);
    return true;
}

bool classSpan::ReadKeySets() {
    try {
        for (const QString& name : m_keySets) {
            // A set already loaded is kept, and names differing only in case lead to one set.
            if (dicKeySets.Exists(name.toLower())) continue;
            auto set = std::make_shared<classKeywords>();
            // Must precede the Read, which passes the relay on to each keyword it creates.
            set->objIntermediair = objIntermediair;
            set->Read(vellumkit::VellumFileName(sSyntaxDir + name + kKeySetExtension), false);
            dicKeySets.Add(name.toLower(), set);
        }
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

bool classSpan::ReadAllowedSpans(bool) {
    try {
        for (const QString& name : m_allowedSpans) {
            if (dicAllowedSpans.Exists(name.toLower())) continue;
            auto span = std::make_shared<classSpan>();
            // The false stops the reading after one level, so two spans that allow each other do
            // not load each other without end. A span that cannot be read stays in the name list
            // but gets no object.
            if (span->Read(vellumkit::VellumFileName(sSyntaxDir + name + kSpanExtension), false))
                dicAllowedSpans.Add(name.toLower(), span);
        }
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

// Writes only the span and the names of its keyword sets; the sets themselves are saved through
// KeywordsDirtySave. The order of the fields must match Read, and the counts must equal the list
// lengths because Read loops by them.
bool classSpan::Save(const vellumkit::VellumFileName& objFile) {
    const QString path = SyntaxFolders::WritePath(objFile.FullPath());
    const bool written = ReplaceFile(path, [&](QIODevice& file) {
        WriteInt32(file, SpanType);
        WriteText(file, sStartDelimiter);
        WriteText(file, sEndDelimiter);
        WriteInt32(file, lNumKeySets);
        for (const QString& name : m_keySets) WriteText(file, name);
        WriteInt32(file, lNumAllowedSpans);
        for (const QString& name : m_allowedSpans) WriteText(file, name);
        WriteText(file, sDescription);
        WriteBool16(file, bInheritTextColor);
        WriteText(file, sRegKey);
        WriteText(file, sDefaultFormatting);
        WriteInt32(file, lSpanOrder);
    });
    if (!written) return false;
    const vellumkit::VellumFileName saved(path);
    sName = saved.BaseName();
    objSpanFile.setPath(path);
    return true;
}

// The set is recorded by its sName, and Read later looks for a file of that name with the
// keyword-set extension, so the name has to agree with the file. False for null or for a name
// already listed, with case ignored.
bool classSpan::AddKeySet(const KeywordsPtr& objKeySet) {
    if (!objKeySet || m_keySets.contains(objKeySet->sName, Qt::CaseInsensitive)) return false;
    m_keySets << objKeySet->sName;
    ++lNumKeySets;
    dicKeySets.Add(objKeySet->sName.toLower(), objKeySet);
    return true;
}

void classSpan::RemoveKeyset(const QString& sKeySet) {
    // The list keeps names as written while the dictionary uses lower case, hence the search
    // ignoring case here and the lowered key below.
    const int i = IndexIgnoringCase(m_keySets, sKeySet);
    if (i < 0) return;
    if (!dicKeySets.isEmpty()) dicKeySets.Remove(sKeySet.toLower());
    m_keySets.removeAt(i);
    --lNumKeySets;
}

// Counts from 1: KeySet(1) is the first name, and 0 or an index past the end gives an empty
// string.
QString classSpan::KeySet(int lIndex) const {
    return lIndex >= 1 && lIndex <= m_keySets.size() ? m_keySets[lIndex - 1] : QString();
}

bool classSpan::AddAllowedSpan(const SpanPtr& objSpan) {
    if (!objSpan || m_allowedSpans.contains(objSpan->sName, Qt::CaseInsensitive)) return false;
    m_allowedSpans << objSpan->sName;
    ++lNumAllowedSpans;
    dicAllowedSpans.Add(objSpan->sName.toLower(), objSpan);
    return true;
}

void classSpan::RemoveAllowedSpan(const QString& sSpan) {
    const int i = IndexIgnoringCase(m_allowedSpans, sSpan);
    if (i < 0) return;
    // The name may be listed without a loaded span, as when Read was called with bAllowedSpans
    // false.
    if (!dicAllowedSpans.isEmpty()) dicAllowedSpans.Remove(sSpan.toLower());
    m_allowedSpans.removeAt(i);
    --lNumAllowedSpans;
}

QString classSpan::AllowedSpans(int lIndex) const {
    return lIndex >= 1 && lIndex <= m_allowedSpans.size() ? m_allowedSpans[lIndex - 1] : QString();
}

bool classSpan::SpanAllowed(const classSpan& objSpan) const {
    // Decided by the name list alone, so it also works when the allowed spans were not loaded.
    return m_allowedSpans.contains(objSpan.sName, Qt::CaseInsensitive);
}

bool classSpan::ProgramSpan() {
    classSyntaxManager* manager = objManager();
    if (!manager || !manager->reEditor) return false;
    // A second call succeeds without doing anything, so the editor does not get the span twice.
    // Changes to the type or delimiters after the first call therefore do not reach the editor
    // this way.
    if (bProgrammed) return true;
    const codeeditor::IQuilltext& editor = manager->reEditor;
    // Only a custom span uses both delimiters. The quoted spans ignore the stored ones and use
    // their fixed quote character, and the default span is fetched from the editor instead of
    // being defined.
    switch (SpanType) {
        case CustomSpan: objreSpan = editor.DefineCustomSpan(sStartDelimiter, sEndDelimiter); break;
        case LineSpan: objreSpan = editor.DefineLineSpan(sStartDelimiter); break;
        case AttrValueSpan: objreSpan = editor.DefineAttrValueSpan(sStartDelimiter); break;
        case SingleQuotedSpan: objreSpan = editor.DefineQuotedSpan(QStringLiteral("'")); break;
        case DoubleQuotedSpan: objreSpan = editor.DefineQuotedSpan(QStringLiteral("\"")); break;
        case DefaultSpan: objreSpan = editor.GetDefaultSpan(); break;
        default:
            // Read already turns such types away, so this is met only when SpanType was set by
            // other means. bProgrammed stays false.
            throw platform::Error(platform::err::InvalidProcedureCall, QStringLiteral("classSpan.ProgramSpan"),
                                  QStringLiteral("Invalid procedure call or argument"));
    }
    if (bInheritTextColor) objreSpan.InheritTextColor();
    objreSpan.setName(sName);
    GlobalRoutines::ApplyFormatting(objreSpan, GlobalRoutines::GetSyntaxFormat(sRegKey, sDefaultFormatting));
    for (const auto& [key, set] : dicKeySets) set->ProgramKeywords(objreSpan);
    bProgrammed = true;
    return true;
}

// Changes the editor span only; the stored delimiters, which Save writes and replacesDefaultSpan
// tests, keep their values.
void classSpan::SetDelimiters(const QString& sStart, const QString& sEnd) {
    objreSpan.setStartDelimiter(sStart);
    objreSpan.setEndDelimiter(sEnd);
}

QString classSpan::GetFormatting() const { return GlobalRoutines::GetObjectFormatting(objreSpan); }

void classSpan::SetFormatting(const QString& sFormat) {
    GlobalRoutines::ApplyFormatting(objreSpan, sFormat);
    // Inheriting is requested again after each new format, so that a format carrying a text colour
    // does not leave the span without it.
    if (bInheritTextColor) objreSpan.InheritTextColor();
}

void classSpan::ResetFormatting(bool bFactoryDefault) {
    // Goes through SetFormatting so that the inherited text colour is requested again here too.
    SetFormatting(bFactoryDefault ? sDefaultFormatting : GlobalRoutines::GetSyntaxFormat(sRegKey, sDefaultFormatting));
    for (const auto& [key, set] : dicKeySets) set->ResetFormatting(bFactoryDefault);
}

void classSpan::StoreFormatting() {
    GlobalRoutines::StoreObjectFormatting(objreSpan, sRegKey);
    for (const auto& [key, set] : dicKeySets) set->StoreFormatting();
}

void classSpan::SetKeywordSetFormatting(const QString& sKeywordset, const QString& sFormat) {
    // A name that is not loaded is ignored; the matching getters below return an empty string for
    // it.
    if (const KeywordsPtr* set = dicKeySets.Find(sKeywordset.toLower())) (*set)->SetFormatting(sFormat);
}

void classSpan::SetAttributeSetFormatting(const QString& sKeywordset, const QString& sFormat) {
    if (const KeywordsPtr* set = dicKeySets.Find(sKeywordset.toLower())) (*set)->SetAttributeFormatting(sFormat);
}

QString classSpan::GetKeywordFormatting(const QString& sKeywordset) const {
    const KeywordsPtr* set = dicKeySets.Find(sKeywordset.toLower());
    return set ? (*set)->GetFormatting() : QString();
}

QString classSpan::GetAttributeFormatting(const QString& sKeywordset) const {
    const KeywordsPtr* set = dicKeySets.Find(sKeywordset.toLower());
    return set ? (*set)->GetAttributeFormatting() : QString();
}

// Leaves exactly the named set enabled and turns the others off, so a name that matches no set
// disables them all. EnableKeySet and DisableKeySet touch one set and leave the rest alone.
void classSpan::SwitchKeyset(const QString& sKeySet) {
    for (const auto& [key, set] : dicKeySets)
        set->reKeywordSet.setEnabled(set->sName.compare(sKeySet, Qt::CaseInsensitive) == 0);
}

void classSpan::EnableKeySet(const QString& sKeySet) {
    if (const KeywordsPtr* set = dicKeySets.Find(sKeySet.toLower())) (*set)->reKeywordSet.setEnabled(true);
}

void classSpan::DisableKeySet(const QString& sKeySet) {
    if (const KeywordsPtr* set = dicKeySets.Find(sKeySet.toLower())) (*set)->reKeywordSet.setEnabled(false);
}

// A custom span with neither delimiter has no text that could open or close it, so Enable puts it
// in place of the editor's default span.
bool classSpan::replacesDefaultSpan() const {
    return SpanType == CustomSpan && sStartDelimiter.isEmpty() && sEndDelimiter.isEmpty();
}

void classSpan::Enable() {
    if (!replacesDefaultSpan()) {
        objreSpan.setEnabled(true);
        return;
    }
    classSyntaxManager* manager = &RequireManager(objIntermediair);
    // The current default span must be handed to the manager before it is replaced; in the other
    // order the new span would be saved as the one to go back to. Without a manager this raises
    // 91.
    manager->PushDefaultSpan(manager->reEditor.GetDefaultSpan());
    manager->reEditor.SetDefaultSpan(objreSpan);
}

void classSpan::Disable() {
    if (!replacesDefaultSpan()) {
        objreSpan.setEnabled(false);
        return;
    }
    classSyntaxManager* manager = &RequireManager(objIntermediair);
    // The counterpart of the push in Enable, so a span of this kind should be disabled only after
    // it was enabled.
    manager->ResetDefaultSpan();
}

void classSpan::SetShowPopups() {
    for (const auto& [key, set] : dicKeySets) set->SetShowPopups();
}

void classSpan::SetShowDescriptions() {
    for (const auto& [key, set] : dicKeySets) set->SetShowDescriptions();
}

void classSpan::KeywordsDirtySave() {
    // Each set decides by its own bDirty whether to write; the span file is not touched.
    for (const auto& [key, set] : dicKeySets) set->DirtySave();
}

void classSpan::UpdateTags() {
    for (const auto& [key, set] : dicKeySets)
        if (key.compare(QStringLiteral("lumivardecomponents"), Qt::CaseInsensitive) != 0) set->UpdateTags();
}

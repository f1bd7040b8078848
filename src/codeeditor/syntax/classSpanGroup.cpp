/*
 * Loads a group in stages and then drives its spans as one unit. Read takes the span names and the
 * group's settings from the group file, ReadSpans turns the names into span objects, and
 * ProgramSpans defines those in the editor. The list m_spans with its count lNumSpans is what Save
 * writes, while dicSpans holds the loaded objects under lower-case names. Until spans are read or
 * added, the loops over dicSpans have nothing to do and a lookup by name finds no span.
 */
#include "codeeditor/syntax/classSpanGroup.h"

#include "codeeditor/syntax/FileFields.h"
#include "codeeditor/syntax/SyntaxFolders.h"
#include "codeeditor/syntax/SyntaxSettings.h"
#include "codeeditor/syntax/classSyntaxManager.h"

#include <QFile>

using namespace filefields;

namespace {
const QString kSpanExtension = QStringLiteral(".spn");
}

classSyntaxManager* classSpanGroup::objManager() const { return ManagerOf(objIntermediair); }

// Fields are read in exactly the order Save writes them, since the file holds no field names. An
// error halfway returns false but leaves the fields read so far changed.
bool classSpanGroup::Read(const vellumkit::VellumFileName& objFile, bool bDeep) {
    const QString path = SyntaxFolders::LocatePath(objFile.FullPath());
    if (path.isEmpty()) return false;
    sSyntaxDir = vellumkit::VellumFileName(objFile.FullPath()).Folder();
    QFile file(path);
    try {
        OpenForReading(file);
        const std::int32_t n = ReadInt32(file);
        m_spans.clear();
        lNumSpans = 0;
        for (std::int32_t i = 0; i < n; ++i) {
            const QString name = ReadText(file);
            // The name has to be read before it can be skipped, or the next read would start in
            // the wrong place. Names without a span file are not counted, so lNumSpans stays equal
            // to the list size: 5 names with 1 file absent give 4.
            if (SyntaxFolders::Locate(sSyntaxDir, name + kSpanExtension).isEmpty()) continue;
            m_spans << name;
            ++lNumSpans;
        }
        sDescription = ReadText(file);
        lInitSequence = ReadInt32(file);
        lSwitchGroup = ReadInt32(file);
        sStateKey = ReadText(file);
        bDefaultState = ReadBool16(file);
        file.close();
        sName = vellumkit::VellumFileName(path).BaseName();
        objGroupFile.setPath(path);
        // Without bDeep only the names are known, and the spans wait for a later ReadSpans.
        if (bDeep) ReadSpans(true);
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

bool classSpanGroup::Save(const vellumkit::VellumFileName& objFile) {
    const QString path = SyntaxFolders::WritePath(objFile.FullPath());
    // The count goes first because Read uses it to know how many names follow, so lNumSpans must
    // match m_spans here.
    const bool written = ReplaceFile(path, [&](QIODevice& file) {
        WriteInt32(file, lNumSpans);
        for (const QString& name : m_spans) WriteText(file, name);
        WriteText(file, sDescription);
        WriteInt32(file, lInitSequence);
        WriteInt32(file, lSwitchGroup);
        WriteText(file, sStateKey);
        WriteBool16(file, bDefaultState);
    });
    // Name, path and folder are taken over only after a successful write, so a failed save leaves
    // the group as it was.
    if (!written) return false;
    const vellumkit::VellumFileName saved(path);
    sName = saved.BaseName();
    objGroupFile.setPath(path);
    sSyntaxDir = saved.Folder();
    return true;
}

// Rebuilds dicSpans from the name list; the argument has no effect. A span whose Read fails is
// left out of dicSpans, but its name stays in m_spans and is still saved. The group counts as
// activated even when no span could be read.
void classSpanGroup::ReadSpans(bool) {
    dicSpans.Clear();
    for (const QString& name : m_spans) {
        if (dicSpans.Exists(name.toLower())) continue;
        auto span = std::make_shared<classSpan>();
        span->objIntermediair = objIntermediair;
        if (span->Read(vellumkit::VellumFileName(sSyntaxDir + name + kSpanExtension), false))
            dicSpans.Add(span->sName.toLower(), span);
    }
    bActivated = true;
}

// Needs ReadSpans first and does its work once. After a failure bProgrammed stays false, so a
// later call tries again and passes over the spans already programmed.
bool classSpanGroup::ProgramSpans() {
    if (!bActivated) return false;
    if (bProgrammed) return true;
    try {
        std::vector<SpanPtr> a = dicSpans.Items();
        const std::size_t k = a.size();
        // Ascending by lSpanOrder. Writing i + 1 < k keeps an empty list out of the loop, where k
        // - 1 would wrap round to a huge unsigned value. Equal orders are swapped too, so two
        // spans that both have order 1 change places.
        for (std::size_t i = 0; i + 1 < k; ++i)
            for (std::size_t j = i + 1; j < k; ++j)
                if (a[i]->lSpanOrder >= a[j]->lSpanOrder) std::swap(a[i], a[j]);
        dicSpans.Clear();
        for (const auto& span : a) dicSpans.Add(span->sName.toLower(), span);
        for (const auto& span : a)
            if (!span->bProgrammed && !span->ProgramSpan()) return false;
        bProgrammed = true;
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

void classSpanGroup::EnableSpans() {
    for (const auto& [key, span] : dicSpans) span->Enable();
}

void classSpanGroup::DisableSpans() {
    for (const auto& [key, span] : dicSpans) span->Disable();
}

// One span that is disabled or not yet defined in the editor makes the whole group count as
// disabled. An activated group without spans counts as enabled.
bool classSpanGroup::GroupEnabled() const {
    if (!bActivated) return false;
    for (const auto& [key, span] : dicSpans)
        if (!span->objreSpan || !span->objreSpan.Enabled()) return false;
    return true;
}

void classSpanGroup::SetState() {
    if (GlobalRoutines::GetSyntaxBool(sStateKey, bDefaultState))
        EnableSpans();
    else
        DisableSpans();
}

// Saves what the editor spans report now, so a group that was not activated is stored as "False".
void classSpanGroup::StoreState() {
    GlobalRoutines::SaveSyntaxSetting(sStateKey, GroupEnabled() ? QStringLiteral("True") : QStringLiteral("False"));
}

// Applies the default from the group file without saving it; a caller that wants it kept calls
// StoreState afterwards.
void classSpanGroup::ResetFactoryState() {
    if (bDefaultState)
        EnableSpans();
    else
        DisableSpans();
}

void classSpanGroup::ResetFormatting(bool bFactoryDefault) {
    for (const auto& [key, span] : dicSpans) span->ResetFormatting(bFactoryDefault);
}

void classSpanGroup::StoreFormatting() {
    for (const auto& [key, span] : dicSpans) span->StoreFormatting();
}

void classSpanGroup::SetShowPopups() {
    for (const auto& [key, span] : dicSpans) span->SetShowPopups();
}

void classSpanGroup::SetShowDescriptions() {
    for (const auto& [key, span] : dicSpans) span->SetShowDescriptions();
}

void classSpanGroup::KeywordsDirtySave() {
    for (const auto& [key, span] : dicSpans) span->KeywordsDirtySave();
}

void classSpanGroup::UpdateTags() {
    for (const auto& [key, span] : dicSpans) span->UpdateTags();
}

// Keys are lower case, so the lookup ignores case. The methods below rely on a null result for an
// unknown span: setters then do nothing and getters return an empty string.
SpanPtr classSpanGroup::span(const QString& sSpan) const { return dicSpans.Value(sSpan.toLower()); }

QString classSpanGroup::GetSpanFormatting(const QString& sSpan) const {
    const SpanPtr s = span(sSpan);
    return s ? s->GetFormatting() : QString();
}

void classSpanGroup::SetSpanFormatting(const QString& sSpan, const QString& sFormat) {
    if (const SpanPtr s = span(sSpan)) s->SetFormatting(sFormat);
}

void classSpanGroup::SetKeywordSetFormatting(const QString& sSpan, const QString& sKeywordset, const QString& sFormat) {
    if (const SpanPtr s = span(sSpan)) s->SetKeywordSetFormatting(sKeywordset, sFormat);
}

void classSpanGroup::SetAttributeSetFormatting(const QString& sSpan, const QString& sKeywordset, const QString& sFormat) {
    if (const SpanPtr s = span(sSpan)) s->SetAttributeSetFormatting(sKeywordset, sFormat);
}

QString classSpanGroup::GetKeywordSetFormatting(const QString& sSpan, const QString& sKeywordset) const {
    const SpanPtr s = span(sSpan);
    return s ? s->GetKeywordFormatting(sKeywordset) : QString();
}

QString classSpanGroup::GetAttributeSetFormatting(const QString& sSpan, const QString& sKeywordset) const {
    const SpanPtr s = span(sSpan);
    return s ? s->GetAttributeFormatting(sKeywordset) : QString();
}

void classSpanGroup::SwitchKeyset(const QString& sSpan, const QString& sKeySet) {
    if (const SpanPtr s = span(sSpan)) s->SwitchKeyset(sKeySet);
}

void classSpanGroup::EnableKeySet(const QString& sSpan, const QString& sKeySet) {
    if (const SpanPtr s = span(sSpan)) s->EnableKeySet(sKeySet);
}

void classSpanGroup::DisableKeySet(const QString& sSpan, const QString& sKeySet) {
    if (const SpanPtr s = span(sSpan)) s->DisableKeySet(sKeySet);
}

// The index counts from 1: Spans(1) gives m_spans[0], while 0 or size + 1 gives an empty string.
QString classSpanGroup::Spans(int lIndex) const {
    return lIndex >= 1 && lIndex <= m_spans.size() ? m_spans[lIndex - 1] : QString();
}

// Keeps the name list, the count and the dictionary in step. Names differing only in case are
// refused because they would share one dictionary key.
bool classSpanGroup::AddSpan(const SpanPtr& objSpan) {
    if (!objSpan || m_spans.contains(objSpan->sName, Qt::CaseInsensitive)) return false;
    m_spans << objSpan->sName;
    ++lNumSpans;
    dicSpans.Add(objSpan->sName.toLower(), objSpan);
    return true;
}

void classSpanGroup::RemoveSpan(const SpanPtr& objSpan) {
    if (!objSpan) return;
    const int i = IndexIgnoringCase(m_spans, objSpan->sName);
    if (i < 0) return;
    // The dictionary may still be empty when only the names have been read, and the name is then
    // removed from the list alone.
    if (!dicSpans.isEmpty()) dicSpans.Remove(objSpan->sName.toLower());
    m_spans.removeAt(i);
    --lNumSpans;
}

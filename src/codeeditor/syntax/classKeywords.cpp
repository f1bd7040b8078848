/*
 * Loads a keyword set from its file, builds it as an editor keyword set on a span, and writes it
 * back with the keywords ordered by length. Read fills dicKeywords and hands each keyword the
 * relay, so the relay must be set first. ProgramKeywords then creates reKeywordSet and passes it
 * to the keywords. The popup, description, formatting and tag methods act on that editor set and
 * carry the change on to the keywords. Changing the tag pattern or forced case sets bDirty, which
 * DirtySave looks at.
 */
#include "codeeditor/syntax/classKeywords.h"

#include "codeeditor/syntax/FileFields.h"
#include "codeeditor/syntax/SyntaxFolders.h"
#include "codeeditor/syntax/SyntaxSettings.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "platform/ui/Interaction.h"

#include <QFile>

using namespace filefields;

classSyntaxManager* classKeywords::objManager() const { return ManagerOf(objIntermediair); }

bool classKeywords::ShowPopups() const { return RequireManager(objIntermediair).bShowPopups; }

bool classKeywords::ShowDescriptions() const { return RequireManager(objIntermediair).bShowDescriptions; }

void classKeywords::RemoveKeyword(const QString& sKeyword) {
    // The editor is given the name as passed, while the dictionary is keyed by the lower-case
    // name.
    platform::tryStep([&] { reKeywordSet.RemoveKeyword(sKeyword); });
    dicKeywords.Remove(sKeyword.toLower());
}

void classKeywords::setTag(const QString& sPattern) {
    if (sPattern == sTag) return;
    sTag = sPattern;
    bDirty = true;
}

void classKeywords::setForceKeyword(std::int32_t eForce) {
    if (eForce == eForceKeyword) return;
    eForceKeyword = eForce;
    bDirty = true;
}

// Only programming uses this reduced value; eForceKeyword itself stays as read. A stored 7, for
// example, is programmed as ForceNone but saved again as 7.
int classKeywords::ForceCase() const {
    return eForceKeyword == ForceUpper || eForceKeyword == ForceLower ? eForceKeyword : ForceNone;
}

bool classKeywords::AddKeyword(const KeywordPtr& objKeyword) {
    if (!objKeyword) return false;
    // False for a name already in the set, with case ignored: "Select" and "SELECT" share the key
    // "select".
    return dicKeywords.Add(objKeyword->sKeyword.toLower(), objKeyword);
}

void classKeywords::DirtySave() {
    // Writes to the path that Read or Save set last. Save clears bDirty only after a successful
    // write, so a failed save is tried again at the next call.
    if (bDirty) Save(objKeywordFile);
}

// Exchange sort, shortest name first: lengths 5, 2, 3 become 2, 5, 3 after the first pass and 2,
// 3, 5 after the second. Equal lengths are exchanged too, so their order among themselves is not
// kept.
void classKeywords::SortKeywordsByLength() {
    std::vector<KeywordPtr> list = dicKeywords.Items();
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j)
            if (list[i]->sKeyword.size() >= list[j]->sKeyword.size()) std::swap(list[i], list[j]);
    // The list shares ownership of the keywords, so they outlive the Clear. Adding them again in
    // sorted order sets the order in which Save writes them.
    dicKeywords.Clear();
    for (const auto& k : list) dicKeywords.Add(k->sKeyword.toLower(), k);
}

bool classKeywords::Save(const vellumkit::VellumFileName& objFile) {
    SortKeywordsByLength();
    const QString path = SyntaxFolders::WritePath(objFile.FullPath());
    // The order and width of these fields are the file format and must match Read step by step.
    // Read takes fields beyond the end of a file as 0 or empty, so a new field belongs at the end.
    const bool written = ReplaceFile(path, [&](QIODevice& file) {
        WriteBool16(file, bCompletion);
        WriteText(file, sSuffix);
        WriteText(file, sRegKeyKeyword);
        WriteText(file, sRegKeyAttribute);
        WriteText(file, sRegKeywordDefault);
        WriteText(file, sRegAttributeDefault);
        WriteBool16(file, bMatchCase);
        WriteText(file, sImageKeyword);
        WriteText(file, sImageKeywordOptional);
        WriteText(file, sImageAttribute);
        // Read loops exactly this many times, so the count must equal the number of dumps that
        // follow.
        WriteInt32(file, dicKeywords.Count());
        for (const auto& [key, keyword] : dicKeywords) WriteText(file, keyword->GetDump());
        WriteBool16(file, bConstrained);
        WriteBool16(file, bHasAttributes);
        WriteBool16(file, bAttributeCompletion);
        WriteText(file, sAttributeSuffix);
        WriteBool16(file, bHyperlinked);
        WriteText(file, sTag);
        WriteInt32(file, eForceKeyword);
    });
    if (!written) return false;
    // From here on the set belongs to the file just written, which may lie in another folder than
    // objFile, and later saves and tag updates use that path.
    objKeywordFile.setPath(path);
    bDirty = false;
    return true;
}

// With bMetaOnly the fields of the set are read anew while the keywords in dicKeywords stay as
// they are, editor bindings included.
void classKeywords::Read(const vellumkit::VellumFileName& objFile, bool bMetaOnly) {
    const QString path = SyntaxFolders::LocatePath(objFile.FullPath());
    if (path.isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("File does not exists"), platform::ui::mb::OKOnly);
        return;
    }
    const vellumkit::VellumFileName found(path);
    if (!bMetaOnly) dicKeywords.Clear();
    QFile file(path);
    try {
        OpenForReading(file);
        // A field the file ends before reads as 0 or empty, whatever the set held before.
        const auto flag = [&] { return !file.atEnd() && ReadBool16(file); };
        const auto text = [&] { return file.atEnd() ? QString() : ReadText(file); };
        const auto number = [&] { return file.atEnd() ? 0 : ReadInt32(file); };
        bCompletion = flag();
        sSuffix = text();
        sRegKeyKeyword = text();
        sRegKeyAttribute = text();
        sRegKeywordDefault = text();
        sRegAttributeDefault = text();
        bMatchCase = flag();
        sImageKeyword = text();
        sImageKeywordOptional = text();
        sImageAttribute = text();
        const std::int32_t n = number();
        for (std::int32_t i = 0; i < n; ++i) {
            const QString dump = ReadText(file);
            // The dump has to be read even when it is not used, because the remaining fields lie
            // behind it in the file.
            if (dump.isEmpty() || bMetaOnly) continue;
            auto keyword = std::make_shared<classKeyword>();
            keyword->SetDump(dump);
            if (keyword->sKeyword.isEmpty()) continue;
            // Needed before programming: the keyword asks the manager for the popup and
            // description switches through this relay.
            keyword->objIntermediair = objIntermediair;
            dicKeywords.Add(keyword->sKeyword.toLower(), keyword);
        }
        bConstrained = flag();
        bHasAttributes = flag();
        bAttributeCompletion = flag();
        sAttributeSuffix = text();
        bHyperlinked = flag();
        sTag = text();
        eForceKeyword = number();
    } catch (const platform::Error&) {
    }
    // Reached after a failed read as well, so even a damaged file gives the set its name and path.
    sName = found.BaseName();
    objKeywordFile.setPath(path);
}

bool classKeywords::ProgramKeywords(const codeeditor::ISpan& reSpan) {
    classSyntaxManager* manager = objManager();
    if (!manager || !manager->reEditor) return false;
    try {
        // Created anew at each call; the settings below have to be applied to the new set before
        // keywords go in.
        reKeywordSet = bConstrained ? reSpan.CreateConstraintKeywordSet() : reSpan.CreateKeywordSet();
        reKeywordSet.setCompletion(ShowPopups() ? bCompletion : false);
        reKeywordSet.setCompletionSuffix(sSuffix);
        reKeywordSet.setKeywordDescriptions(ShowDescriptions());
        reKeywordSet.setHyperlinked(bHyperlinked);
        reKeywordSet.setMatchCase(bMatchCase);
        // On first programming this formats only the set itself, since its keywords have no bound
        // sets yet; each picks up the attribute format in ProgramKeyword.
        ResetFormatting(false);
        if (!sImageKeyword.isEmpty()) {
            const int icon = manager->IconId(sImageKeyword);
            if (icon > 0) {
                // Keywords of the set show the same image whether required or not.
                reKeywordSet.setRequiredIconID(icon);
                reKeywordSet.setIconID(icon);
            }
        }
        for (const auto& [key, keyword] : dicKeywords) {
            // The tag has to be expanded first, because ProgramKeyword copies it into the editor
            // keyword. Its result is not looked at, so one keyword that fails does not stop the
            // others.
            keyword->sTag = ExpandTag(sTag, keyword->sKeyword);
            keyword->ProgramKeyword(reKeywordSet, *this, manager);
        }
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

// For the name "sql_text", "help/#name#" gives "help/sql_text" and "help/%name%" gives
// "help/sql-text". A pattern holding both marks has only "#name#" replaced.
QString classKeywords::ExpandTag(const QString& sPattern, const QString& sName) {
    static const QString hash = QStringLiteral("#name#");
    static const QString percent = QStringLiteral("%name%");
    QString tag = sPattern;
    if (tag.contains(hash)) return tag.replace(hash, sName);
    return tag.replace(percent, QString(sName).replace(QLatin1Char('_'), QLatin1Char('-')));
}

void classKeywords::UpdateTags() {
    // Takes the tag pattern from the file again, along with the other fields of the set, so a
    // pattern changed in memory must be saved before this call or it is lost.
    Read(objKeywordFile, true);
    const int eForce = ForceCase();
    for (const auto& [key, keyword] : dicKeywords) {
        if (keyword->bIsTemplate) continue;
        keyword->sTag = ExpandTag(sTag, keyword->sKeyword);
        // The editor knows the keyword by its forced-case name, so the lookup must use the same
        // form. A keyword the editor does not have is passed over.
        if (const codeeditor::IKeyword reKeyword = reKeywordSet.GetKeyword(ForcedCase(keyword->sKeyword, eForce)))
            reKeyword.setTag(keyword->sTag);
    }
}

void classKeywords::SetShowPopups() {
    // Run this after the manager's switch has changed. Turning popups on restores only what the
    // set allows: with bCompletion false, completion stays off.
    reKeywordSet.setCompletion(ShowPopups() ? bCompletion : false);
    for (const auto& [key, keyword] : dicKeywords)
        if (!keyword->bIsTemplate) keyword->SetShowPopups(*this);
}

void classKeywords::SetShowDescriptions() {
    reKeywordSet.setKeywordDescriptions(ShowDescriptions());
    for (const auto& [key, keyword] : dicKeywords)
        if (!keyword->bIsTemplate) keyword->SetShowDescriptions();
}

void classKeywords::SetFormatting(const QString& sFormat) { GlobalRoutines::ApplyFormatting(reKeywordSet, sFormat); }

QString classKeywords::GetFormatting() const { return GlobalRoutines::GetObjectFormatting(reKeywordSet); }

QString classKeywords::GetAttributeFormatting() const {
    // The first keyword that is not a template speaks for the whole set, since
    // SetAttributeFormatting gives all of them the same format.
    for (const auto& [key, keyword] : dicKeywords)
        if (!keyword->bIsTemplate) return keyword->GetAttributeFormatting();
    return QString();
}

void classKeywords::SetAttributeFormatting(const QString& sFormat) {
    if (!bHasAttributes) return;
    for (const auto& [key, keyword] : dicKeywords)
        if (!keyword->bIsTemplate) keyword->SetAttributeFormatting(sFormat);
}

void classKeywords::ResetFormatting(bool bFactoryDefault) {
    const QString format =
        bFactoryDefault ? sRegKeywordDefault : GlobalRoutines::GetSyntaxFormat(sRegKeyKeyword, sRegKeywordDefault);
    GlobalRoutines::ApplyFormatting(reKeywordSet, format);
    // Templates need no test here, as ReSetAttributeFormatting returns at once for a keyword
    // without bound sets.
    for (const auto& [key, keyword] : dicKeywords) keyword->ReSetAttributeFormatting(bFactoryDefault);
}

void classKeywords::StoreFormatting() {
    GlobalRoutines::StoreObjectFormatting(reKeywordSet, sRegKeyKeyword);
    // One keyword is enough: all share the settings key and format for attributes, so storing the
    // others would repeat the same entry.
    for (const auto& [key, keyword] : dicKeywords)
        if (keyword->bHasAttributes) {
            keyword->StoreAttributeFormatting();
            break;
        }
}

/*
 * Moves one row's data out to its external file and a file's record back into the row. Writing
 * first gathers the row's fields into a record and only then calls the record writer, so a field
 * that fails to read leaves the file untouched. The way back only assigns fields: the caller opens
 * the row for editing beforehand and saves it afterwards. Both directions have to treat the same
 * fields as memos, since memo and plain fields go through different accessors.
 */
#include "store/ObjectFileRows.h"

#include "platform/dao/Recordset.h"
#include "store/ExternalFiles.h"
#include "store/MemoFields.h"
#include "store/ProjectObject.h"

namespace GlobalRoutines {

namespace {

QString memo(dao::Recordset& rs, const char* name) { return ReadMemoField(rs.Fields(QString::fromLatin1(name))); }
QString text(dao::Recordset& rs, const char* name) { return rs.Fields(QString::fromLatin1(name)).AsText(); }
std::int32_t number(dao::Recordset& rs, const char* name) { return rs.Fields(QString::fromLatin1(name)).AsLong(); }
bool flag(dao::Recordset& rs, const char* name) { return rs.Fields(QString::fromLatin1(name)).AsBool(); }

void setMemo(dao::Recordset& rs, const char* name, const QVariant& value) {
    WriteMemoField(value, rs.Fields(QString::fromLatin1(name)));
}
void set(dao::Recordset& rs, const char* name, const QVariant& value) { rs.Fields(QString::fromLatin1(name)).setValue(value); }

// Bof and Eof are both true only for a set with no rows, which is the case turned away here.
bool hasCurrentRow(const dao::Recordset& rs) { return !(rs.Bof() && rs.Eof()); }

// Replaces whatever objFile held. The callers run this before they read the other fields, so
// objFile may already have changed when they return false.
void fileFromRecord(dao::Recordset& rs, vellumkit::VellumFileName& objFile) {
    QString path = text(rs, "ExternalFilename");
    objFile = MiscInterfaceFunctions::ResolveProjectPath(objProject().get(), nullptr, path);
}

}  // namespace

bool WriteObjectFile(dao::Recordset& rs, vellumkit::VellumFileName& objFile, bool bComponent, bool bFromRecord) {
    if (!hasCurrentRow(rs)) return false;
    ObjectFileRecord r;
    try {
        if (bFromRecord) fileFromRecord(rs, objFile);
        r.Name = text(rs, "Name");
        r.Code = memo(rs, "Code");
        r.Comment = memo(rs, "Comment");
        r.CommentRTF = memo(rs, "CommentRTF");
        r.Type = number(rs, "Type");
        r.Parameters = memo(rs, "Parameters");
        r.RemoveTabCrLf = flag(rs, "RemoveTabCrLf");
        r.Description = text(rs, "Description");
        r.Resources = memo(rs, "Resources");
        // A component leaves this at the record's empty default, and the file writer still stores
        // an empty field in its place.
        if (!bComponent) r.CustomProperties = memo(rs, "CustomProperties");
        r.DefaultSyntax = number(rs, "DefaultSyntax");
        if (!bComponent) r.IsSecure = flag(rs, "IsSecure");
    } catch (const platform::Error&) {
        return false;
    }
    return WriteObjectFileRecord(objFile, r, bComponent);
}

bool WriteResourceFile(dao::Recordset& rs, vellumkit::VellumFileName& objFile, bool bFromRecord) {
    if (!hasCurrentRow(rs)) return false;
    ResourceFileRecord r;
    try {
        if (bFromRecord) fileFromRecord(rs, objFile);
        r.Name = text(rs, "Name");
        r.Comment = memo(rs, "Comment");
        r.CommentRTF = memo(rs, "CommentRTF");
        r.Width = number(rs, "Width");
        r.Height = number(rs, "Height");
        r.Tooltip = text(rs, "Tooltip");
        r.Location = text(rs, "Location");
        r.Type = text(rs, "Type");
        r.ImageIsExternal = flag(rs, "ImageIsExternal");
        // Read as raw bytes, not through memo(), because picture data must not be converted to
        // text.
        r.Blob = ReadMemoBytes(rs.Fields(QStringLiteral("Blob")));
    } catch (const platform::Error&) {
        return false;
    }
    return WriteResourceFileRecord(objFile, r);
}

// Does not look at bValid: the record of an unreadable file would overwrite the row's code with
// empty text, so test the flag before calling.
void ApplyObjectFileToRecord(dao::Recordset& rs, const ObjectFileRecord& r, bool bComponent, bool bAllFields) {
    setMemo(rs, "Code", r.Code);
    setMemo(rs, "Comment", r.Comment);
    setMemo(rs, "CommentRTF", r.CommentRTF);
    setMemo(rs, "Parameters", r.Parameters);
    set(rs, "Description", r.Description);
    // Type, syntax, tab removal and resources keep the row's values on this short path, as do the
    // custom properties and IsSecure.
    if (!bAllFields) return;
    set(rs, "Type", r.Type);
    set(rs, "DefaultSyntax", r.DefaultSyntax);
    set(rs, "RemoveTabCrLf", r.RemoveTabCrLf);
    setMemo(rs, "Resources", r.Resources);
    if (bComponent) return;
    setMemo(rs, "CustomProperties", r.CustomProperties);
    set(rs, "IsSecure", r.IsSecure);
}

// The picture data and comments are replaced even without bAllFields, while size, location and
// type then stay as they were, so the row can hold new data beside its old Width and Height.
void ApplyResourceFileToRecord(dao::Recordset& rs, const ResourceFileRecord& r, bool bAllFields) {
    setMemo(rs, "Blob", r.Blob);
    setMemo(rs, "Comment", r.Comment);
    setMemo(rs, "CommentRTF", r.CommentRTF);
    if (!bAllFields) return;
    set(rs, "Width", r.Width);
    set(rs, "Height", r.Height);
    set(rs, "Tooltip", r.Tooltip);
    set(rs, "Location", r.Location);
    set(rs, "ImageIsExternal", r.ImageIsExternal);
    set(rs, "Type", r.Type);
}

}  // namespace GlobalRoutines

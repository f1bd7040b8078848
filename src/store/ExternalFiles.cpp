/*
 * Turns stored file names into files and back, then reads those files or grades how far they can
 * be used. Reading and grading both go through ResolveProjectPath first, so a bare name means the
 * same file in each. The grade comes from existence, then access rights, then a trial parse of the
 * content.
 */
#include "store/ExternalFiles.h"

#include "platform/dao/Recordset.h"
#include "platform/engine/EngineProject.h"
#include "store/ObjectFiles.h"
#include "store/ProjectObject.h"

namespace MiscInterfaceFunctions {

namespace {

vellumkit::VellumFileName fileFor(const vellumkit::VellumFileName* objFile, const QString& sPath) {
    return objFile ? *objFile : vellumkit::VellumFileName(sPath);
}

}  // namespace

vellumkit::VellumFileName ResolveProjectPath(const lvengine::EngineProject* project, const vellumkit::VellumFileName* objFile,
                                             QString& sPath) {
    vellumkit::VellumFileName file = fileFor(objFile, sPath);
    if (file.Folder().isEmpty() && !file.FileName().isEmpty() && project && project->IsOpen())
        file.setPath(project->ProjectFolder() + file.FileName());
    sPath = file.FullPath();
    return file;
}

vellumkit::VellumFileName MakeProjectRelativePath(const lvengine::EngineProject* project,
                                                  const vellumkit::VellumFileName* objFile, QString& sPath) {
    vellumkit::VellumFileName file = fileFor(objFile, sPath);
    if (project && project->IsOpen() && !file.Folder().isEmpty() && file.Folder() == project->ProjectFolder())
        file.setPath(file.FileName());
    // Path, not FullPath, hands back the name as set above, so a shortened name stays bare.
    sPath = file.Path();
    return file;
}

}  // namespace MiscInterfaceFunctions

namespace GlobalRoutines {

QByteArray ReadExternalFile(QString& sFileName, const lvengine::EngineProject* project) {
    const vellumkit::VellumFileName file =
        MiscInterfaceFunctions::ResolveProjectPath(project ? project : objProject().get(), nullptr, sFileName);
    // A missing file and an existing file of zero bytes give the same empty result.
    return file.Exists() ? file.ReadAllBytes() : QByteArray();
}

ExternalAccessState GetExternalAccessState(dao::Recordset* rs, QString& sFileName, bool& bIsResource) {
    // Work is done on a copy, so a path taken from the row never reaches the caller's empty
    // sFileName.
    QString path = sFileName;
    if (path.isEmpty()) {
        if (!rs || !rs->Fields(QStringLiteral("IsExternal")).AsBool()) return eaNotExternal;
        path = rs->Fields(QStringLiteral("ExternalFilename")).AsText();
    }
    const vellumkit::VellumFileName file = MiscInterfaceFunctions::ResolveProjectPath(objProject().get(), nullptr, path);
    if (!sFileName.isEmpty()) sFileName = path;
    if (!file.Exists()) return eaFileNotFound;
    const bool writable = file.CanWrite() && !file.IsReadOnly();
    const bool readable = file.CanRead();
    if (!readable && writable) return eaWrite;
    // Set only from here on: after eaFileNotFound or eaWrite the caller's bIsResource is
    // unchanged. It must precede the parse, which picks the reader by it.
    if (rs) bIsResource = rs->Name().toLower().contains(QLatin1String("resources"));
    if (!readable) return eaNoAccess;
    const bool valid = bIsResource ? ReadResourceFile(file).bValid : ReadObjectFile(file, true).bValid;
    if (!valid) return eaInvalidFormat;
    return writable ? eaReadWrite : eaRead;
}

QString AccessStateText(int state, bool bParentheses) {
    static const char* const texts[] = {"read", "read/write", "write", "file not found", "invalid file format",
                                        "no access rights"};
    // Guards the array, whose order must follow ExternalAccessState; eaNotExternal (6) falls
    // outside it.
    if (state < 0 || state > 5) return QString();
    const QString text = QString::fromLatin1(texts[state]);
    return bParentheses ? QLatin1Char('(') + text + QLatin1Char(')') : text;
}

bool AccessStateAllowsWrite(int state) { return state == eaReadWrite || state == eaWrite; }

}  // namespace GlobalRoutines

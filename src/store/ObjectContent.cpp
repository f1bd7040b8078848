#include "store/ObjectContent.h"

#include "platform/dao/Recordset.h"
#include "platform/pictures/AnimatedPicture.h"
#include "platform/pictures/ScrollContainer.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumErrors.h"
#include "platform/ui/ProductTitle.h"
#include "projectwizards/frmMsgBoxExternal.h"
#include "store/EditLocks.h"
#include "store/ExternalFiles.h"
#include "store/LookupLists.h"
#include "store/MemoFields.h"
#include "store/ObjectFileRows.h"
#include "store/ProjectObject.h"
#include "store/ResourceFileRecord.h"
#include "store/RowChange.h"
#include "store/modShared.h"

#include <QWidget>

namespace GlobalRoutines {

namespace {

using namespace MiscInterfaceFunctions;


void warn(const QString& text) { platform::ui::MsgBox(text, platform::ui::mb::Exclamation, platform::ui::ProductTitle()); }

bool isExternal(dao::Recordset& rs) { return rs.Fields(QStringLiteral("IsExternal")).AsBool(); }

vellumkit::VellumFileName externalFile(dao::Recordset& rs, QString& path) {
    path = rs.Fields(QStringLiteral("ExternalFilename")).AsText();
    return ResolveProjectPath(objProject().get(), nullptr, path);
}

bool usable(int state) { return state == eaRead || state == eaReadWrite || state == eaNotExternal; }

void giveFocus(QWidget* control) {
    if (control) control->setFocus();
}

// The report line of a row left out of the undo.
void appendReportLine(QString& sReport, dao::Recordset& rs, const QString& reason) {
    const QString key = (rs.Name() == QLatin1String("Components") ? QStringLiteral("cId=") : QStringLiteral("tId=")) +
                        rs.Fields(QStringLiteral("Id")).AsText();
    if (!sReport.isEmpty()) sReport += QChar(0);
    sReport += key + QLatin1Char('\t') + rs.Fields(QStringLiteral("Name")).AsText() + QLatin1Char('\t') + reason;
}

// Why a row stays as it is, or "" when it may be restored.
QString leftOutReason(dao::Recordset& rs) {
    if (IsObjectLocked(rs, false, false)) return QStringLiteral("In use by another user");
    if (!isExternal(rs)) return QString();
    QString none;
    bool bIsResource = false;
    switch (GetExternalAccessState(&rs, none, bIsResource)) {
        case eaRead: return QStringLiteral("No write access");
        case eaFileNotFound: return QStringLiteral("External object not found");
        case eaNoAccess: return QStringLiteral("No read/write access");
        default: return QString();
    }
}

}  // namespace

QString GetObjectCode(dao::Recordset& rs, ObjectFileRecord& record, bool bRefreshCache, bool bQuiet, QWidget* focusControl,
                      int& state) {
    const auto cached = [&] { return ReadMemoField(rs.Fields(QStringLiteral("Code"))); };
    RowChange change(rs);
    QString path;
    try {
        if (!isExternal(rs)) return cached();
        record.bValid = true;
        const vellumkit::VellumFileName file = externalFile(rs, path);
        bool bIsResource = false;
        QString stored = path;
        state = GetExternalAccessState(nullptr, stored, bIsResource);
        if (usable(state)) {
            record = ReadObjectFile(file, rs.Name() == QLatin1String("Components"));
            // A file that changed since its test is not taken for empty code.
            if (!record.bValid) return cached();
            if (!bRefreshCache) return record.Code;
            if (change.Edit() == LockRetryDone) {
                WriteMemoField(record.Code, rs.Fields(QStringLiteral("Code")));
                if (change.Update() == LockRetryDone) return record.Code;
            }
            throw platform::Error(platform::err::Internal, QStringLiteral("GlobalRoutines.GetObjectCode"),
                                  QStringLiteral("The code could not be stored."));
        }
        // The file was not read: callers take the row's fields.
        record.bValid = false;
        if (!bQuiet) {
            if (state == eaFileNotFound)
                frmMsgBoxExternal::ShowMessage(QStringLiteral("notfound"));
            else if (state == eaInvalidFormat)
                warn(QStringLiteral("The external file ") + path +
                     QStringLiteral(", is not a valid Lumivarde object. The cached information from the project database "
                                    "is used instead."));
            else
                frmMsgBoxExternal::ShowMessage(QStringLiteral("noaccess"));
            giveFocus(focusControl);
        }
        return cached();
    } catch (const platform::Error& e) {
        record.bValid = false;
        if (e.number() == vellumkit::err::FileNotFound) {
            if (!bQuiet)
                warn(QStringLiteral("The file ") + path +
                     QStringLiteral(" cannot be found. Go to the properties and set the correct location.\r\nThe cached "
                                    "code will be displayed"));
        } else if (change.EditBegun()) {
            modShared::ShowOperationError(QStringLiteral("An error occured while getting this object's code."), e.description());
        } else if (change.Last() == LockRetryLocked) {
            ShowLockedMessage();
        } else {
            warn(change.Last() == LockRetryDeletedOrChanged ? QStringLiteral("This object was deleted by another process.")
                                                            : QStringLiteral("An error occured while storing the code."));
        }
    }
    return cached();
}

QString GetObjectCommentRTF(dao::Recordset& rs, bool& bResource) {
    const auto cached = [&] { return ReadMemoField(rs.Fields(QStringLiteral("CommentRTF"))); };
    if (rs.Name() == QLatin1String("Databases") || !isExternal(rs)) return cached();
    QString path;
    const vellumkit::VellumFileName file = externalFile(rs, path);
    if (!usable(GetExternalAccessState(&rs, path, bResource))) return cached();
    return bResource ? ReadResourceFile(file).CommentRTF
                     : ReadObjectFile(file, rs.Name() == QLatin1String("Components")).CommentRTF;
}

QByteArray GetResourceData(dao::Recordset& rs) {
    if (isExternal(rs)) {
        QString path;
        const vellumkit::VellumFileName file = externalFile(rs, path);
        bool bIsResource = true;
        if (usable(GetExternalAccessState(nullptr, path, bIsResource))) {
            const ResourceFileRecord record = ReadResourceFile(file);
            if (record.bValid) {
                if (!record.ImageIsExternal) return record.Blob;
                QString location = record.Location;
                const QByteArray linked = ReadExternalFile(location);
                if (!linked.isEmpty()) return linked;
            }
        }
    }
    if (rs.Fields(QStringLiteral("ImageIsExternal")).AsBool()) {
        QString location = rs.Fields(QStringLiteral("Location")).AsText();
        return ReadExternalFile(location);
    }
    return ReadMemoBytes(rs.Fields(QStringLiteral("Blob")));
}

bool UndoReplacements(QString& sReport) {
    auto& project = projectObject();
    QString templates;
    if (!UndoReplacementsInTable(*project.TemplatesScan(), templates)) {
        sReport = templates;
        return false;
    }
    QString components;
    const bool done = UndoReplacementsInTable(*project.ComponentsScan(), components);
    sReport = templates.isEmpty() ? components : components.isEmpty() ? templates : templates + QChar(0) + components;
    return done;
}

bool UndoReplacementsInTable(dao::Recordset& rs, QString& sReport) {
    try {
        if (modShared::IsRecordsetEmpty(rs)) return true;
        const bool bComponent = rs.Name() == QLatin1String("Components");
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            const QString reason = leftOutReason(rs);
            if (!reason.isEmpty()) {
                appendReportLine(sReport, rs, reason);
                continue;
            }
            // Only a backup the replace-all took is restored: an empty one (a row added since,
            // or restored by an earlier undo) keeps its code.
            const QString backup = ReadMemoField(rs.Fields(QStringLiteral("CodeBackup")));
            if (backup.isEmpty()) continue;
            RowChange change(rs);
            if (change.Edit() != LockRetryDone) return false;
            WriteMemoField(backup, rs.Fields(QStringLiteral("Code")));
            WriteMemoField(QString(), rs.Fields(QStringLiteral("CodeBackup")));
            if (change.Update() != LockRetryDone) return false;
            if (isExternal(rs)) {
                QString path;
                vellumkit::VellumFileName file = externalFile(rs, path);
                if (!WriteObjectFile(rs, file, bComponent, false))
                    appendReportLine(sReport, rs, QStringLiteral("The external object could not be written"));
            }
        }
    } catch (const platform::Error&) {
        return false;
    }
    return true;
}

}  // namespace GlobalRoutines

namespace MiscInterfaceFunctions {

void ShowResource(dao::Recordset* rs, platform::pictures::AnimatedPicture& picture,
                  platform::pictures::ScrollContainer* container, QByteArray& data, const QString&) {
    using platform::ui::Twips;
    try {
        if (data.isEmpty()) {
            if (!rs) {
                picture.setVisible(false);
                return;
            }
            data = GlobalRoutines::ReadMemoBytes(rs->Fields(QStringLiteral("Blob")));
        }
        if (data.isEmpty()) {
            picture.Clear();
            return;
        }
        if (container) {
            container->setVScrollValue(0);
            container->setHScrollValue(0);
        }
        picture.Clear();
        picture.SetData(data);
        picture.setVisible(true);
        picture.Play();
        if (container) {
            container->setVirtualWidth(picture.PictureWidth() * Twips::kFixedPerPixel);
            container->setVirtualHeight(picture.PictureHeight() * Twips::kFixedPerPixel);
            container->setSmallChange(150);
            container->setVScrollValue(0);
            container->setHScrollValue(0);
        }
    } catch (const platform::Error& e) {
        modShared::ShowOperationError(QStringLiteral("An error occurred while displaying the resource."), e.description());
    }
}

}  // namespace MiscInterfaceFunctions

/*
 * Passes the main window's calls on to the helpers that do the work: m_inUse takes and locks
 * objects, m_release saves and frees them, m_commands edits parameters and m_boxes formats
 * comments. Commands that need the panes' controls do nothing, or return false, until m_hosted is
 * set. Which object is in use is not held here but in the global bObjectInUse, which the helpers
 * change and this class reads. While a selection is being shown, m_filling is true, so that
 * Filling() can tell the window so.
 */
#include "panes/ObjectPanes.h"

#include "mainwindow/ProjectClosing.h"
#include "panes/ResourcePaneFill.h"
#include "panes/TemplatePaneFill.h"
#include "panes/frmAskParameters.h"
#include "platform/richtext/RichTextBox.h"

#include <QScopedValueRollback>

namespace panes {

// The window learns here which commands to offer. Before hosting that is Release All alone; after
// it, the full list, less the three Format tools while no comment boxes are set.
QStringList ObjectPanes::ServedKeys() const {
    if (!m_hosted) return {QStringLiteral("mnuFileReleaseAll")};
    QStringList keys = CommandKeys();
    // The Format tools follow a comment box, which the panes' widgets bring.
    if (!m_boxes)
        for (const char* format : {"mnuFormatBold", "mnuFormatItalic", "mnuFormatUnderline"}) keys.removeAll(QLatin1String(format));
    return keys;
}

bool ObjectPanes::ReleaseCurrentObject(bool bKeepOpen, bool bSave) {
    // Nothing in use: nothing to save, and the caller goes on.
    if (!bObjectInUse) return true;
    return m_release.ReleaseCurrentObject(bKeepOpen, bSave);
}

void ObjectPanes::LockInput() {
    if (m_hosted) m_inUse.LockInput();
}

bool ObjectPanes::UseSelectedObject(int eUnlockObject) { return m_hosted && m_inUse.UseSelectedObject(eUnlockObject); }

void ObjectPanes::BringInToUse() {
    if (m_hosted) m_inUse.BringInToUse();
}

void ObjectPanes::EditCutParameter() {
    if (m_hosted) m_commands.EditCutParameter();
}
void ObjectPanes::CopyParameter() {
    if (m_hosted) m_commands.CopyParameter();
}
void ObjectPanes::EditPasteParameter() {
    if (m_hosted) m_commands.EditPasteParameter();
}
// The commands seek the object in use by its key: the shared cursor handed in is not used.
void ObjectPanes::EditDeleteParameter(const std::shared_ptr<dao::Recordset>&) {
    if (m_hosted) m_commands.EditDeleteParameter();
}
void ObjectPanes::EditParameterProperties(const std::shared_ptr<dao::Recordset>&) {
    if (m_hosted) m_commands.EditParameterProperties();
}
void ObjectPanes::EditAddParameter(const std::shared_ptr<dao::Recordset>&) {
    if (m_hosted) m_commands.EditAddParameter();
}

void ObjectPanes::FileReleaseWithoutSave() {
    if (m_hosted) m_release.FileReleaseWithoutSave();
}
void ObjectPanes::FileReleaseCurrent() {
    if (m_hosted) m_release.FileReleaseCurrent();
}
// Not tied to m_hosted like its neighbours, since it is the one command offered before the panes
// exist.
void ObjectPanes::FileReleaseAll() { m_release.FileReleaseAll(); }
void ObjectPanes::EditUnlockEditPane() {
    if (m_hosted) m_release.EditUnlockEditPane();
}
void ObjectPanes::ResetResourceSize() {
    if (m_hosted) panes::ResetResourceSize(m_host, m_inUse);
}

void ObjectPanes::FormatComments(const QString& sFormat) {
    if (!m_boxes) return;
    platform::richtext::RichTextBox* focused = nullptr;
    // At most one box has the focus; with none, focused stays null and is passed on as such.
    for (auto* box : m_box)
        if (box && box->hasFocus()) focused = box;
    m_boxes->FormatComments(focused, sFormat);
}

void ObjectPanes::CommentsKeyDown(bool bResourceComments, int keyCode, int shift) {
    // Index 1 is the resource box and index 0 the template box, the order in which setCommentBoxes
    // stores them.
    if (m_boxes && m_box[bResourceComments ? 1 : 0]) m_boxes->KeyDown(*m_box[bResourceComments ? 1 : 0], bResourceComments, keyCode, shift);
}

bool ObjectPanes::ObjectInUse() const { return bObjectInUse; }

QString ObjectPanes::CodeTag() const { return m_host.CodeTag(); }

bool ObjectPanes::ShowTemplateComponent(const QString& sKey, bool bSuspendMessages) {
    // The rollback restores the earlier value rather than false, so a nested fill does not end the
    // outer one's mark, and an exception cannot leave it set.
    const QScopedValueRollback filling(m_filling, true);
    processTemplateComponentClick(m_host, m_inUse, sKey, bSuspendMessages);
    return true;
}

bool ObjectPanes::ShowResource(const QString& sKey) {
    const QScopedValueRollback filling(m_filling, true);
    ProcessResourcesClick(m_host, m_inUse, m_release, sKey);
    return true;
}

void ObjectPanes::SetBringIntoUseImage() { m_inUse.SetBringIntoUseImage(); }

void ObjectPanes::SetTitlePicture(const QString& imageKey) {
    if (m_hosted) m_host.setTitlePicture(imageKey);
}

std::shared_ptr<lvengine::ParameterDictionary> ObjectPanes::GetParameters(const QString& sParamList,
                                                                          const lvengine::ParameterDictionary* remembered) {
    // The dialog gets its own copy of the dictionary object; null stays null, meaning there are no
    // remembered values.
    const auto previous = remembered ? std::make_shared<lvengine::ParameterDictionary>(*remembered) : nullptr;
    return frmAskParameters::GetParameters(sParamList, previous);
}

}  // namespace panes

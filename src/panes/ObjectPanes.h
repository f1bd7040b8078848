#pragma once
// The object panes as the main window reaches them: bringing into use, saving and releasing,
// the File menu's release commands, the parameter commands and the ask-parameters dialog.
// Until the window hosts the panes' controls only Release All is served (it needs no pane),
// and no object is ever brought into use.
#include "mainwindow/IObjectPanes.h"
#include "panes/CommentBoxes.h"
#include "panes/ObjectInUse.h"
#include "panes/ObjectRelease.h"
#include "panes/ParameterCommands.h"

namespace panes {

class ObjectPanes : public mainwindow::IObjectPanes {
public:
    ObjectPanes(IPaneHost& host, IParameterHost& parameters)
        : m_host(host), m_inUse(host), m_release(m_inUse), m_commands(m_inUse, parameters, m_list) {}

    void setPanesHosted(bool hosted) { m_hosted = hosted; }
    // The window's comment boxes and their handlers (the Format tools act on the focused one).
    void setCommentBoxes(CommentBoxes* boxes, platform::richtext::RichTextBox* templateBox,
                         platform::richtext::RichTextBox* resourceBox) {
        m_boxes = boxes;
        m_box[0] = templateBox;
        m_box[1] = resourceBox;
    }
    // A selection is being shown in a pane.
    bool Filling() const { return m_filling; }

    QStringList ServedKeys() const override;
    bool ReleaseCurrentObject(bool bKeepOpen, bool bSave) override;
    void LockInput() override;
    bool UseSelectedObject(int eUnlockObject) override;
    void BringInToUse() override;
    int ParameterCount() const override { return int(m_list.items.size()); }
    void EditCutParameter() override;
    void CopyParameter() override;
    void EditPasteParameter() override;
    void EditDeleteParameter(const std::shared_ptr<dao::Recordset>& objTable) override;
    void EditParameterProperties(const std::shared_ptr<dao::Recordset>& objTable) override;
    void EditAddParameter(const std::shared_ptr<dao::Recordset>& objTable) override;
    void FileReleaseWithoutSave() override;
    void FileReleaseCurrent() override;
    void FileReleaseAll() override;
    void EditUnlockEditPane() override;
    void ResetResourceSize() override;
    void FormatComments(const QString& sFormat) override;
    void CommentsKeyDown(bool bResourceComments, int keyCode, int shift) override;
    bool ObjectInUse() const override;
    QString CodeTag() const override;
    bool ShowTemplateComponent(const QString& sKey, bool bSuspendMessages) override;
    bool ShowResource(const QString& sKey) override;
    void SetBringIntoUseImage() override;
    void SetTitlePicture(const QString& imageKey) override;
    std::shared_ptr<lvengine::ParameterDictionary> GetParameters(const QString& sParamList,
                                                                 const lvengine::ParameterDictionary* remembered) override;

    panes::ObjectInUse& inUse() { return m_inUse; }
    ObjectRelease& release() { return m_release; }
    ParameterListModel& parameterList() { return m_list; }
    ParameterCommands& parameterCommands() { return m_commands; }

private:
    IPaneHost& m_host;
    panes::ObjectInUse m_inUse;
    ObjectRelease m_release;
    ParameterListModel m_list;
    ParameterCommands m_commands;
    bool m_hosted = false;
    bool m_filling = false;
    CommentBoxes* m_boxes = nullptr;
    platform::richtext::RichTextBox* m_box[2] = {nullptr, nullptr};
};

}  // namespace panes

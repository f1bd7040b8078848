#pragma once
// What the object panes' logic reads and changes around it: the tree's selection, the engine,
// the tools and the status bar, and the fields of the two panes. The main window's panes
// implement it over their widgets; a program without a window implements it in memory.
#include <QByteArray>
#include <QSize>
#include <QString>

namespace lvengine {
class EngineTemplates;
}

namespace panes {

class IPaneHost {
public:
    virtual ~IPaneHost() = default;

    // The project tree.
    virtual QString SelectedKey() const = 0;
    // 0 template, 1 publication script, 2 resource, 3 component, anything else another node.
    virtual int SubSpace() const = 0;
    virtual bool NodeExists(const QString& key) const = 0;
    virtual void RemoveNode(const QString& key) = 0;
    // Opens the tree's selection again (the project root when none), focus to the code.
    virtual void ClickSelectedNode() = 0;

    // The engine, or null while no project is bound.
    virtual lvengine::EngineTemplates* Engine() const = 0;

    // Tools and the status bar.
    virtual void SetMenuState(const QString& key, int state) = 0;
    virtual int MenuState(const QString& key) const = 0;
    virtual void SetMenuName(const QString& key, const QString& caption) = 0;
    virtual void EnableMenu(const QString& key, bool enabled) = 0;
    virtual void SetMenuPictures(const QString& key, const QString& normalImage, const QString& downImage) = 0;
    virtual void EnableTemplateTextButtons() = 0;
    virtual void SetUserPanel(const QString& text) = 0;

    // The template and component pane: code, comment box, description. The code's tag is the
    // key of the object the editor holds.
    virtual QString CodeText() const = 0;
    virtual void setCodeText(const QString& text) = 0;
    virtual int CodeCaret() const = 0;
    virtual void setCodeCaret(int position) = 0;
    virtual QString CodeTag() const = 0;
    virtual QString CommentsRTF() const = 0;
    virtual QString CommentsText() const = 0;
    virtual void setCommentsRTF(const QString& rtf) = 0;
    virtual QString Description() const = 0;
    virtual void setDescription(const QString& text) = 0;
    virtual void setTemplateInputLocked(bool locked) = 0;

    // The resource pane. Its tag is the key of the resource shown.
    virtual QString ResourceWidth() const = 0;
    virtual QString ResourceHeight() const = 0;
    virtual QString ResourceTooltip() const = 0;
    virtual void setResourceFields(const QString& width, const QString& height, const QString& tooltip) = 0;
    virtual QString ResourceCommentsRTF() const = 0;
    virtual QString ResourceCommentsText() const = 0;
    virtual void setResourceCommentsRTF(const QString& rtf) = 0;
    virtual QString ResourceTag() const = 0;
    virtual void setResourceInputLocked(bool locked) = 0;

    // The focus goes to the code editor.
    virtual void FocusCode() = 0;

    // Filling a pane from a selection.
    virtual void ShowTemplateSection() = 0;
    virtual void ShowResourceSection() = 0;
    virtual void setCodeTag(const QString& key) = 0;
    // The tree information cache: the caret kept per node key (none kept: false).
    virtual void RememberCaret(const QString& key, int caret) = 0;
    virtual bool RememberedCaret(const QString& key, int& caret) const = 0;
    // The objects history.
    virtual void AddHistory(const QString& key, const QString& name) = 0;
    // The image of the tree's selected node (the title shows the same picture).
    virtual QString SelectedImage() const = 0;
    // The title bar of the template pane (resource false) or the resource pane.
    virtual void setTitle(bool resource, const QString& caption, const QString& imageKey) = 0;
    // The template pane's title picture alone.
    virtual void setTitlePicture(const QString& imageKey) = 0;
    // The external-file labels: hidden, or the file's shortened path and its access state
    // (emphasised: bold and black).
    virtual void setExternalLabels(bool resource, bool visible, const QString& name, const QString& rights,
                                   bool emphasised) = 0;
    virtual void SetPublishedPanel(const QString& text) = 0;
    // The syntax module: the shown object's parameters and its default syntax.
    virtual void SetSyntaxParameters(const QString& parameters) = 0;
    virtual void ApplyDefaultSyntax(int syntax) = 0;
    // The parameter list shows the Parameters text.
    virtual void FillParameterList(const QString& parameters) = 0;
    // The comments tab's picture.
    virtual void setCommentsPicture(bool resource, bool hasComment) = 0;
    // The running-code tab: the break mark kept in a node's Tag; the engine's break in the
    // shown object (mark written, execution node and image, tag highlighted, tab shown as
    // "Running Code"); an older mark shown lightly ("Last Error" when bLastError); hidden.
    virtual QString NodeBreakMark(const QString& key) const = 0;
    virtual void ShowExecution(const QString& key, const QString& code, const QString& mark) = 0;
    virtual void ShowBreakMark(const QString& mark, bool bLastError) = 0;
    virtual void HideRunningTab() = 0;
    virtual void RemovePreprocessedHighlight() = 0;

    // The resource pane's picture: shown from the bytes of its file (false, and hidden, when
    // they are no picture), hidden, and the size in pixels of the picture shown.
    virtual void setResourceTag(const QString& key) = 0;
    virtual bool ShowResourcePicture(const QByteArray& data, QSize& size) = 0;
    virtual void HideResourcePicture() = 0;
    virtual bool ResourcePictureSize(QSize& size) const = 0;
    virtual void setResourceType(const QString& type) = 0;
    virtual void FocusTree() = 0;
    // The publish, pause, stop, step and breakpoint tools are disabled.
    virtual void DisableGenerate() = 0;

    // A saved component's entry of the code completion.
    virtual void ModifyComponent(const QString& name, bool external, const QString& parameters,
                                 const QString& description, int id) = 0;
};

}  // namespace panes

#pragma once
// The two comment boxes (the template pane's and the resource pane's): the gestures that
// take the object into use, the keys the boxes handle themselves, the Format tools that follow
// and change the selection, macros and components dropped in. Drops and macros into a comment
// box take the object into use for its comments.
#include "panes/ObjectInUse.h"

#include <QPoint>
#include <QString>

namespace platform::richtext {
class RichTextBox;
}

namespace panes {

// What the boxes and the panes' other fields use besides the pane.
class ICommentHost {
public:
    virtual ~ICommentHost() = default;
    virtual bool UnlockWithAnyKey() const = 0;
    // A tree node is being opened (the pane is being filled).
    virtual bool OpeningNode() const = 0;
    // The search-result tree shows a search; the shown object's node is taken out of it.
    virtual bool SearchResultsShown() const = 0;
    virtual void RemoveSearchObject(const QString& key) = 0;
    virtual void ShowHelp(int contextId) = 0;
    // The text a dropped component (its tree key and name) gives: its comment as rich text,
    // its code or a reference; "" when the choice was dismissed.
    virtual QString GetDropComponent(const QString& nodeText, bool bComment, const QString& nodeKey) = 0;
    // The pane's tab control shows its comments tab.
    virtual bool CommentsTabShown(bool resource) const = 0;
    // The tree selects the shown node again when the selection moved (the pane stays).
    virtual void SelectShownNode() = 0;
    virtual void EnableTemplateTextButtons() = 0;
    virtual void EnableResourceButtons() = 0;
};

class CommentBoxes {
public:
    CommentBoxes(ObjectInUse& inUse, ICommentHost& host) : m_inUse(inUse), m_pane(inUse.host()), m_host(host) {}

    void EnableFormattingButtons();
    void DisableFormattingButtons();
    void SetFormattingbuttonState(platform::richtext::RichTextBox& box);
    void ToggleBold(platform::richtext::RichTextBox& box);
    void ToggleItalic(platform::richtext::RichTextBox& box);
    void ToggleUnderline(platform::richtext::RichTextBox& box);
    // box: the focused control when it is a comment box, else null.
    void FormatComments(platform::richtext::RichTextBox* box, const QString& sFormat);

    void GotFocus();
    void DblClick();
    // keyAscii becomes 0 when the character is consumed.
    void KeyPress(int& keyAscii);
    // keyCode becomes 0 when the key is consumed.
    void KeyDown(platform::richtext::RichTextBox& box, bool resource, int& keyCode, int shift);
    // The template box's text changed.
    void Change();
    // A tree node dragged over the box (key of the pressed node) and dropped on it.
    bool DragOver(platform::richtext::RichTextBox& box, const QString& draggedKey, QPoint px);
    void DragDrop(platform::richtext::RichTextBox& box, bool resource, const QString& draggedKey, const QString& nodeText);

private:
    // The object taken into use for the box's own typing, or for text put in from elsewhere
    // (a macro, a dropped component), which counts as a change of the code.
    bool use(int eUnlockObject = UnlockComments) { return m_inUse.UseSelectedObject(eUnlockObject); }

    ObjectInUse& m_inUse;
    IPaneHost& m_pane;
    ICommentHost& m_host;
};

}  // namespace panes

#pragma once
// The handlers of the panes' own fields: the short description of the template and component
// pane, the width, height and tooltip of the resource pane, the position fields and the
// picture. Double-clicks, typed characters and the editing keys on a read-only field take the
// object into use for what the field holds.
#include "panes/CommentBoxes.h"

namespace panes {

class PaneFields {
public:
    PaneFields(ObjectInUse& inUse, ICommentHost& host) : m_inUse(inUse), m_pane(inUse.host()), m_host(host) {}

    void DescriptionDblClick();
    void DescriptionKeyPress(int& keyAscii);
    void DescriptionKeyDown(int keyCode, int shift);
    void DescriptionGotFocus();

    // eUnlockObject: UnlockWidth, UnlockHeight or UnlockTooltip, by the field.
    void ResourceFieldDblClick(int eUnlockObject);
    void ResourceFieldKeyPress(int eUnlockObject, int& keyAscii);
    void ResourceFieldGotFocus();
    // The position fields and the picture.
    void PictureGotFocus();
    void PictureKeyDown(int keyCode);

private:
    bool engineRunning() const;

    ObjectInUse& m_inUse;
    IPaneHost& m_pane;
    ICommentHost& m_host;
};

}  // namespace panes

#pragma once
// The code tab strip's and the code editor's events that are neither keys, drops nor
// hyperlinks: a double-click brings the shown object into use, the edit tools follow the
// editor, a right-click shows the code pop-up keeping the selection it falls inside, an edit
// takes the object out of the search results, and the strip hands the focus it receives on to
// the page's editor until it has been clicked.
#include <cstdint>

namespace mainwindow {
class ICodeEditorHost;
}

namespace codeeditor {

class CodeTabEvents {
public:
    explicit CodeTabEvents(mainwindow::ICodeEditorHost& host) : m_host(host) {}

    // tabCode.
    void tabCode_Click();
    void tabCode_MouseDown();
    void tabCode_DblClick();
    void tabCode_GotFocus();

    // txtCode. Change is raised for copies and refused edits too: only a change of the text
    // takes the object out of the search results.
    void txtCode_Change();
    void txtCode_Click();
    void txtCode_GotFocus();
    void txtCode_DblClick();
    // button: 1 left, 2 right, 4 middle.
    void txtCode_MouseDown(int button);
    void txtCode_MouseUp(int button);

private:
    mainwindow::ICodeEditorHost& m_host;
    int lMouseDownSelStart = 0;
    int lMouseDownSelLength = 0;
    // The editor's text revision at the last Change, and the load it belonged to.
    std::uint64_t m_seenRevision = 0;
    std::uint64_t m_seenLoad = 0;
};

}  // namespace codeeditor

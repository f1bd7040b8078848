#pragma once
// The code editor's mouse events: a double-click brings the shown object into use, and a
// right-click shows the code pop-up, keeping the selection when it was made inside it.
namespace mainwindow {
class ICodeEditorHost;
}

namespace codeeditor {

class CodeTabEvents {
public:
    explicit CodeTabEvents(mainwindow::ICodeEditorHost& host) : m_host(host) {}

    void txtCode_DblClick();
    // button: 1 left, 2 right, 4 middle.
    void txtCode_MouseDown(int button);
    void txtCode_MouseUp(int button);

private:
    mainwindow::ICodeEditorHost& m_host;
    int lMouseDownSelStart = 0;
    int lMouseDownSelLength = 0;
};

}  // namespace codeeditor

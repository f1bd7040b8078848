#pragma once
// What a hyperlinked keyword of a code view leads to, by its Tag: an object of the project
// (opened in the tree once it is known to exist), a parameter of the shown object, keyword
// help, a topic of a help file, a profile identifier, or anything else the desktop opens.
#include <QString>

class QWidget;
namespace mainwindow {
class ICodeEditorHost;
}

namespace codeeditor {

class CodeHints;

class CodeHyperlinks {
public:
    CodeHyperlinks(mainwindow::ICodeEditorHost& host, CodeHints& hints);

    // reText: the view that raised the click (it gets the focus back after a box).
    void ProcessHyperlinkClick(QWidget* reText, const QString& sTag);
    // sTag: a keyword, "@" and a help file (a bare name lies in the program folder).
    void RunWinhelpHyperlink(const QString& sTag);
    void RunHTMLhelpHyperlink(const QString& sTag);

private:
    // Opens the object's node when its row exists, else says it does not.
    void openObject(QWidget* reText, const QString& sTag, const QString& sMissing, bool found);

    mainwindow::ICodeEditorHost& m_host;
    CodeHints& m_hints;
};

}  // namespace codeeditor

#pragma once
// The info pane along the bottom of the main window: its tool bar, the switch between its
// views, the tabs of the debug view with the message pane, the document view, the
// identifiers, the output so far and the call stack. The main window creates the band's
// controls and places them; the pane fills the tabs and drives the buttons. The splitter
// and the layout stay the window's, reached through the hooks below.
#include "publishing/DocumentRendering.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolBar;
class QTreeWidget;

namespace commoncontrols {
class ImageList;
}
namespace mainwindow {
class MenuState;
}
namespace quilltext {
class CQuilltextCtrl;
}

namespace publishing {

class MessagePane;

class InfoPane : public QObject {
    Q_OBJECT
public:
    // The band's controls the window made (any but tabDebugInfo and tlbDebugPane may be null).
    struct Controls {
        QTabWidget* tabDebugInfo = nullptr;
        QToolBar* tlbDebugPane = nullptr;
        QComboBox* cmbPublishLogs = nullptr;
        QToolBar* tlbPublishLogs = nullptr;
        QWidget* tvwPublicationLog = nullptr;
        QWidget* NetWork1 = nullptr;
        QWidget* tvwSearchResult = nullptr;
        // The main image list imlMain, whose pictures the pane's tool bars show.
        const commoncontrols::ImageList* imlMain = nullptr;
    };
    // What the pane needs of the window: its inner height in twips, opening the pane's band
    // (the splitter placed, the edit pane restored) and closing it, and laying it out.
    struct Hooks {
        std::function<int()> innerHeight;
        std::function<void()> openBand;
        std::function<void()> closeBand;
        std::function<void()> layout;
        // The code editor's WordWrap and zoom window; without them the view shows the text
        // unwrapped and "zoom" does nothing.
        DocumentRendering::Wrap wordWrap;
        std::function<void(const QString& text, const QString& file)> zoomDocument;
        // Opening the pane on the relationships or search-results view ("network",
        // "searchresults"): True when the view's owner showed it; the debug view otherwise.
        std::function<bool(const QString& key)> showView;
    };
    static constexpr int kMinInnerHeight = 4600;
    // The help context of the messages, the document view and the tab control.
    static constexpr int kHelpContext = 11;

    InfoPane(const Controls& controls, mainwindow::MenuState& menus, QObject* parent = nullptr);
    ~InfoPane() override;

    Hooks hooks;

    // The tabs' controls, by their design names.
    MessagePane* rtxtMessages;
    QLabel* labLineNumber;
    QLineEdit* txtLineNumber;
    QToolBar* tlbZoom;
    quilltext::CQuilltextCtrl* txtDocumentContent;
    QTreeWidget* lvwIdentifiers;
    quilltext::CQuilltextCtrl* txtOutputSoFar;
    QTreeWidget* lvwCallStack;
    const Controls& controls() const { return m_c; }

    enum Tabs { MessagesTab = 0, BrowserTab = 1, DocumentTab = 2, IdentifiersTab = 3, OutputTab = 4, CallStackTab = 5 };

    // A tool bar of the pane: pictures only at the main list's size, no handle, no margins;
    // sized to hold every button once they are added.
    static void PictureBar(QToolBar& bar);
    static void FitBar(QToolBar& bar);

    // A picture of imlMain (none for a key it does not hold): the call stack's and the
    // identifiers' rows.
    QIcon Picture(const QString& key) const;

    // The pane's buttons by key.
    QAction* Button(const QString& key) const;
    QAction* ZoomButton(const QString& key) const;

    bool IsOpen() const;
    // Opens the pane on its current view (the debug view when none was chosen); refused
    // below 4600 twips of inner height. bRefreshLogs: the log bar's "refresh" may be used.
    void ShowDebugPane(bool bRefreshLogs);
    void HideDebugPane();
    void ShowDebug();
    // The view of the button key (the relationships or search-results view) in place of the
    // debug view: its control shown and kept, the debug view's controls hidden, the log-node
    // buttons and their View tools disabled.
    void ShowView(const QString& key, QWidget* view);
    // View > Info Pane, by the tool's state after the click.
    void ViewInfoPane(bool bPressed, bool bRefreshLogs);
    void ButtonClick(const QString& key);

    // The document view: a new preview, rendering it again, the zoom bar.
    void SetDocument(const QString& tag);
    // A preview that chose its text itself (nothing keeps what the view shows); its tag,
    // and the answer it got to the large-document question, if asked.
    void SetPreview(const QString& tag, const std::optional<QString>& text, std::optional<bool> answer);
    bool WordWrapOn() const;
    // The document view's tag: the previewed file's path, Chr(0) and its text.
    const QString& DocumentTag() const { return m_document.Document(); }
    void UpdateDocumentContent();
    void ZoomClick(const QString& key);
    // The line-number box: digits, backspace and Enter; Enter goes to the line.
    void LineNumberKeyPress(int& keyAscii);

    // Empties the messages, the lists, the document and output views.
    void Clear();
    // Run preparation and end: the message tab in front, the log selector and its bar.
    void BeginRun();
    void EndRun();

protected:
    // F1 in the messages and on the tab control opens the help of the pane.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // Every button but "debugpane" and "debug", which open and close the pane and its debug
    // view: the publishing hub is its one receiver (Publishing::SetInfoPaneButtonHandler).
    void ButtonClicked(const QString& key);

private:
    void press(const QString& key, bool pressed);
    // Shows the debug view; the window is laid out again when the band opens or the view changed.
    void showDebugView(bool bandOpened);

    // The pressed view button: "debug", "network", "searchresults" or "".
    QString pressedView() const;
    // The controls of the views other than the debug view.
    std::vector<QWidget*> otherViews() const;

    Controls m_c;
    mainwindow::MenuState& m_menus;
    std::map<QString, QPointer<QWidget>> m_views;
    DocumentRendering m_document;
};

}  // namespace publishing

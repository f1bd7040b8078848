/*
 * Builds the controls of the template and resource panes in the main window and connects them to
 * the code that works on them. PanesInstallation owns the parts and creates them in dependency
 * order: controls, the hosts over them, the object panes, then the handlers for comments, fields
 * and events. User input travels from Qt signals and an event filter to those handlers, and they
 * act on the window through the host classes, not on the widgets directly. The parameter list
 * model is shared: the commands and the fill change it, and the list widget mirrors it. Window
 * services such as tree, syntax module and publishing may be absent, and the hosts then fall back
 * to a default or do nothing.
 */
#include "panes/WindowPanes.h"

#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/IPublishing.h"
#include "mainwindow/ISearchReplace.h"
#include "mainwindow/ISyntaxModule.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/ProjectClosing.h"
#include "mainwindow/TransPicOCX.h"
#include "mainwindow/frmMain.h"
#include "panes/ObjectPanes.h"
#include "panes/PaneFields.h"
#include "panes/ParameterDrag.h"
#include "panes/ResourcePane.h"
#include "panes/ResourcePicture.h"
#include "panes/TemplatePane.h"
#include "panes/frmParameter.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/DragContext.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Twips.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"

#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTabWidget>

using platform::richtext::RichTextBox;
using platform::ui::Twips;

namespace panes {

namespace {

// The two panes' controls.
struct PaneWidgets {
    explicit PaneWidgets(frmMain& w) : t(w), r(w) {}
    TemplatePane t;
    ResourcePane r;
};

// The panes' host over the window: the tree and the tools through the window, the fields
// through the panes' controls. Without the code pane's editor the code is held here.
class WindowPaneHost : public IPaneHost {
public:
    WindowPaneHost(frmMain& window, PaneWidgets& p) : w(window), p(p) {}

    // Looked up by name on each call instead of being kept, so an editor that the window gets
    // later is found. The result is null when the control is not a CQuilltextCtrl, and callers
    // have to test it.
    quilltext::CQuilltextCtrl* editor() const {
        return qobject_cast<quilltext::CQuilltextCtrl*>(w.hostedControl(QStringLiteral("txtCode")));
    }
    // May be null; the queries below then answer with an empty key, sub-space -1 or false.
    mainwindow::IProjectTree* tree() const { return w.projectTreeSeam(); }

    QString SelectedKey() const override { return tree() ? tree()->SelectedKey() : QString(); }
    int SubSpace() const override { return tree() ? tree()->SubSpace() : -1; }
    bool NodeExists(const QString& key) const override { return tree() && tree()->NodeExists(key); }
    void RemoveNode(const QString& key) override {
        // Works on the tree control itself, and a key without a node is ignored.
        if (w.tvwProject->find(key)) w.tvwProject->Remove(key);
    }
    void ClickSelectedNode() override {
        if (!tree()) return;
        const QString key = tree()->SelectedKey();
        // With nothing selected the click goes to the "project" node, so the tree is not given an
        // empty key.
        tree()->ClickSelectedNode(key.isEmpty() ? QStringLiteral("project") : key, true, false);
    }
    lvengine::EngineTemplates* Engine() const override { return w.objTemplates.get(); }

    void SetMenuState(const QString& key, int state) override {
        // The toolbar is asked first here and in the methods below, so a key without a tool is
        // skipped, and its state reads as 0.
        if (w.MainToolbars->hasTool(key)) w.menuState().SetMenuState(key, state);
    }
    int MenuState(const QString& key) const override {
        return w.MainToolbars->hasTool(key) ? w.MainToolbars->Tools(key).State() : 0;
    }
    void SetMenuName(const QString& key, const QString& text) override {
        if (w.MainToolbars->hasTool(key)) w.menuState().SetMenuName(key, text);
    }
    void EnableMenu(const QString& key, bool enabled) override {
        if (w.MainToolbars->hasTool(key)) w.menuState().EnableMenu(key, enabled);
    }
    // The second picture is not used: a tool gets its normal image and nothing else.
    void SetMenuPictures(const QString& key, const QString& normalImage, const QString&) override {
        if (w.MainToolbars->hasTool(key)) w.menuState().SetMenuImage(key, normalImage);
    }
    void EnableTemplateTextButtons() override { w.menuState().EnableTemplateTextButtons(); }
    void SetUserPanel(const QString& text) override { panel("user", text); }
    void SetPublishedPanel(const QString& text) override { panel("published", text); }

    QString CodeText() const override { return editor() ? editor()->Text() : m_code; }
    void setCodeText(const QString& text) override {
        if (auto* e = editor()) e->setText(text);
        else m_code = text;
    }
    int CodeCaret() const override { return editor() ? editor()->SelStart() : m_caret; }
    void setCodeCaret(int position) override {
        if (auto* e = editor()) e->setSelStart(position);
        else m_caret = position;
    }
    // The key of the object whose code is shown. The fill reads it to know whose caret to save, so
    // it has to change after that caret has been taken.
    QString CodeTag() const override { return m_codeTag; }
    void setCodeTag(const QString& key) override { m_codeTag = key; }
    QString CommentsRTF() const override { return p.t.rtxtComments->TextRTF(); }
    QString CommentsText() const override { return p.t.rtxtComments->Text(); }
    void setCommentsRTF(const QString& rtf) override { p.t.rtxtComments->setTextRTF(rtf); }
    QString Description() const override { return p.t.txtDescription->text(); }
    void setDescription(const QString& text) override { p.t.txtDescription->setText(text); }
    // Editor, description and comment box are locked together, so a caller cannot leave one of
    // them open. Without an editor the other two still follow.
    void setTemplateInputLocked(bool locked) override {
        if (auto* e = editor()) e->setLocked(locked);
        p.t.setInputLocked(locked);
    }

    QString ResourceWidth() const override { return p.r.txtWidth->text(); }
    QString ResourceHeight() const override { return p.r.txtHeight->text(); }
    QString ResourceTooltip() const override { return p.r.txtTooltip->text(); }
    void setResourceFields(const QString& width, const QString& height, const QString& tooltip) override {
        p.r.txtWidth->setText(width);
        p.r.txtHeight->setText(height);
        p.r.txtTooltip->setText(tooltip);
    }
    QString ResourceCommentsRTF() const override { return p.r.rtxtResourceComments->TextRTF(); }
    QString ResourceCommentsText() const override { return p.r.rtxtResourceComments->Text(); }
    void setResourceCommentsRTF(const QString& rtf) override { p.r.rtxtResourceComments->setTextRTF(rtf); }
    // The key lives in a dynamic property of the scroll area; before it is first set it reads as
    // an empty string.
    QString ResourceTag() const override { return p.r.scResource->property("Tag").toString(); }
    void setResourceTag(const QString& key) override { p.r.scResource->setProperty("Tag", key); }
    void setResourceInputLocked(bool locked) override {
        p.r.setInputLocked(locked);
    }

    void FocusCode() override {
        // The focus stays where it is when the editor is missing or hidden, for example while
        // another tab is in front.
        if (auto* e = editor(); e && e->isVisible()) e->setFocus();
    }
    void FocusTree() override {
        if (w.tvwProject->isVisible()) w.tvwProject->setFocus();
    }

    void ShowTemplateSection() override {
        // Template section, resource section and root list exclude one another. The other two are
        // hidden before this one is shown, so two of them are not visible together;
        // ShowResourceSection keeps the same order.
        p.r.fraResource->setVisible(false);
        w.lvwRoot->setVisible(false);
        w.contTemplateComponent->setVisible(true);
    }
    void ShowResourceSection() override {
        w.contTemplateComponent->setVisible(false);
        w.lvwRoot->setVisible(false);
        p.r.fraResource->setVisible(true);
    }
    // The carets are the tree information cache's; without the tree none is kept.
    void RememberCaret(const QString& key, int caret) override {
        if (tree()) tree()->RememberCaret(key, caret);
    }
    bool RememberedCaret(const QString& key, int& caret) const override {
        // A negative number means that no caret is kept, and the caller's variable is then left
        // untouched. 0 is a real caret: a kept 0 returns true, while -1 returns false.
        const int kept = tree() ? tree()->RememberedCaret(key) : -1;
        if (kept < 0) return false;
        caret = kept;
        return true;
    }
    void AddHistory(const QString& key, const QString& name) override {
        if (tree()) tree()->AddHistory(key, name);
    }
    QString SelectedImage() const override {
        commoncontrols::Node* node = w.tvwProject->SelectedItem();
        // Without a selected node the key is empty; the fill passes this value on as the picture
        // of the title bar.
        return node ? node->Image() : QString();
    }
    void setTitle(bool resource, const QString& text, const QString& imageKey) override {
        titleBar(resource).setTitle(text, w.imlMain, imageKey);
    }
    // Takes no pane flag, unlike setTitle: it acts on the template pane's bar.
    void setTitlePicture(const QString& imageKey) override { p.t.titleBar.setPicture(w.imlMain, imageKey); }
    void setExternalLabels(bool resource, bool visible, const QString& name, const QString& rights,
                           bool emphasised) override {
        titleBar(resource).setExternalLabels(visible, name, rights, emphasised);
    }
    void SetSyntaxParameters(const QString& parameters) override {
        if (auto* s = syntax()) s->AddParameters(parameters);
    }
    void ApplyDefaultSyntax(int syntax) override {
        // The parameter hides the method of the same name, so the call needs this->.
        if (auto* s = this->syntax()) s->ApplyDefaultSyntax(syntax);
    }
    void FillParameterList(const QString& parameters) override {
        // The model is filled first because the widget is drawn from it. Without a model the list
        // is still refreshed, which leaves it empty.
        if (m_list) m_list->Fill(parameters);
        ShowList();
    }
    // The list widget shows the model.
    void ShowList() { p.t.ShowList(m_list); }
    void setCommentsPicture(bool resource, bool hasComment) override {
        commoncontrols::TabControl* tabs = resource ? p.r.tabResource : w.tabCode;
        // Page 1 holds the comments, so a strip with fewer than two pages has nothing to mark.
        if (!tabs || tabs->Tabs() < 2) return;
        // An empty pixmap takes an earlier picture off the page. It is also used when there is a
        // comment but the image list has no "comment" picture.
        tabs->setTabPicture(1, hasComment && w.imlGoto->contains(QStringLiteral("comment"))
                                   ? w.imlGoto->Picture(QStringLiteral("comment"))
                                   : QPixmap());
    }
    // The mark is kept as the node's tag. ShowExecution stores it there, so a later fill of the
    // same object finds it again after the engine has gone on.
    QString NodeBreakMark(const QString& key) const override { return tree() ? tree()->NodeTag(key) : QString(); }
    // The engine stopped in the shown object: its code in the running-code view, the break mark
    // in its node, the execution point moved there, the tag marked by the debugger.
    void ShowExecution(const QString& key, const QString& code, const QString& mark) override {
        // The text is set only when it differs, so stepping within the same code does not load it
        // into the view again.
        if (auto* view = preprocessed(); view && view->Text() != code) view->setText(code);
        mainwindow::IPublishing* publishing = w.publishingSeam();
        if (tree()) tree()->SetNodeTag(key, mark);
        // The reset runs while the tree still has the previous execution key; after
        // SetExecutionKey that key would be lost.
        if (publishing) publishing->ResetExecutionNode();
        if (tree()) {
            tree()->SetExecutionKey(key);
            tree()->SetNodeImage(key, QStringLiteral("executionpoint"));
        }
        // Runs after the node has its mark and the tree its execution key, so the publishing side
        // finds both in place.
        if (publishing) publishing->HighlightTag();
        w.tabCode->setTabVisible(2, true);
        w.tabCode->setTabText(w.tabCode->currentIndex(), QStringLiteral("Running Code"));
    }
    // An older break mark, shown lightly; one left by the last run is the "Last Error" and the
    // code tab stays chosen.
    void ShowBreakMark(const QString& mark, bool bLastError) override {
        if (auto* publishing = w.publishingSeam()) publishing->HighlightTagLight(mark);
        if (!bLastError) return;
        w.tabCode->setTabText(w.tabCode->currentIndex(), QStringLiteral("Last Error"));
        w.tabCode->setCurrentIndex(0);
    }
    void HideRunningTab() override {
        // Tab 2 is left before it is hidden. Otherwise Qt would choose the next current tab by
        // itself, and that need not be the code.
        if (w.tabCode->currentIndex() == 2) w.tabCode->setCurrentIndex(0);
        w.tabCode->setTabVisible(2, false);
    }
    void RemovePreprocessedHighlight() override {
        if (auto* view = preprocessed()) view->RemoveHighLight();
    }

    bool ShowResourcePicture(const QByteArray& data, QSize& size) override {
        // A picture that cannot be shown also clears the previous one, so the pane does not keep
        // another resource's image or size.
        if (!p.r.picGIF->ShowPicture(data, size)) {
            HideResourcePicture();
            return false;
        }
        p.r.picGIF->setVisible(true);
        // Scrolls back to the top left corner, since the area may still be scrolled from a larger
        // picture.
        p.r.scResource->ensureVisible(0, 0);
        m_pictureSize = size;
        return true;
    }
    void HideResourcePicture() override {
        p.r.picGIF->ClearPicture();
        p.r.picGIF->setVisible(false);
        // A default QSize is -1 by -1 and therefore invalid, which ResourcePictureSize reports as
        // no picture. A size of 0 by 0 would count as valid.
        m_pictureSize = QSize();
    }
    bool ResourcePictureSize(QSize& size) const override {
        size = m_pictureSize;
        return m_pictureSize.isValid();
    }
    void setResourceType(const QString& type) override { p.r.txtResourceType->setText(type); }
    void DisableGenerate() override { w.menuState().DisableGenerate(); }
    void ModifyComponent(const QString& name, bool external, const QString& parameters, const QString& description,
                         int id) override {
        if (auto* s = syntax()) s->ModifyComponent(name, name, external, parameters, description, id);
    }
    mainwindow::ISyntaxModule* syntax() const { return w.syntaxModuleSeam(); }

    // The list's own selection (mouse or keys) is the model's.
    void ListSelectionChanged() {
        // While the list is being filled, its selection changes come from the model itself; taking
        // them over would overwrite the selection that is about to be shown.
        if (p.t.ShowingList() || !m_list) return;
        commoncontrols::ListItem* item = p.t.lvwParameters->SelectedItem();
        // List items count from 1 and the model from 0: the third item gives 2, and no item gives
        // -1.
        m_list->selected = item ? item->Index() - 1 : -1;
    }

    // Not owned. It points to the list inside ObjectPanes, which is built after this host, so it
    // stays null until the installation's constructor body sets it.
    ParameterListModel* m_list = nullptr;

private:
    PaneTitleBar& titleBar(bool resource) const { return resource ? p.r.titleBar : p.t.titleBar; }
    void panel(const char* key, const QString& text) {
        // A status panel that the window does not have is skipped.
        if (QLabel* label = w.statusPanel(QString::fromLatin1(key))) label->setText(text);
    }
    quilltext::CQuilltextCtrl* preprocessed() const {
        return qobject_cast<quilltext::CQuilltextCtrl*>(w.hostedControl(QStringLiteral("txtPreprocessedCode")));
    }

    frmMain& w;
    PaneWidgets& p;
    // m_code and m_caret serve only while there is no editor; m_codeTag is used in both cases.
    QString m_code, m_codeTag;
    int m_caret = 0;
    QSize m_pictureSize;
};

// What the parameter commands need of the window: the list widget, the definition dialog, the
// focus, the completion's parameter keywords and the window's reference maintenance.
class WindowParameterHost : public InertParameterHost {
public:
    WindowParameterHost(frmMain& window, WindowPaneHost& host) : m_window(window), m_host(host) {}
    void RemoveRememberedValues() override {
        // The commands change the object in use.
        if (auto* tree = m_host.tree()) tree->ForgetRememberedParameters(sObjectInUseKey);
    }
    void ShowList() override { m_host.ShowList(); }
    // The dialog works on param in place, and the result is false when the user cancelled. The
    // caller must not take the parameter over in that case.
    bool EditParameter(lvengine::ParameterDefinition& param, const QString& fullList, bool bNew) override {
        bool cancel = false;
        frmParameter::EditParameter(param, cancel, fullList, bNew);
        return !cancel;
    }
    void FocusAfterAdd() override { m_host.FocusCode(); }
    mainwindow::IReferenceUpdates* ReferenceUpdates() const override { return m_window.referenceUpdates(); }
    void ShowParametersPopup() override { m_window.menuState().ShowPopupMenu(QStringLiteral("mnuParametersPopup"), -1, -1); }
    void AddParameterKeyword(const lvengine::ParameterDefinition& param) override {
        if (auto* s = m_host.syntax()) s->AddParameter(param);
    }
    void ModifyParameterKeyword(const QString& oldName, const lvengine::ParameterDefinition& param) override {
        // The former name goes along with the new definition, so that a renamed parameter can
        // still be found under its old keyword.
        if (auto* s = m_host.syntax()) s->ModifyParameter(oldName, param);
    }
    void RemoveParameterKeyword(const QString& name) override {
        if (auto* s = m_host.syntax()) s->RemoveParameter(name);
    }

private:
    frmMain& m_window;
    WindowPaneHost& m_host;
};

// What the comment boxes and the fields use of the window besides the pane.
class WindowCommentHost : public ICommentHost {
public:
    WindowCommentHost(frmMain& window, PaneWidgets& p, const ObjectPanes& panes) : w(window), p(p), m_panes(panes) {}
    // Without loaded settings, typing does not unlock.
    bool UnlockWithAnyKey() const override { return objApplicationSettings && objApplicationSettings->bUnlockWithAnyKey; }
    // Reports the panes' own filling state, so the comment handlers can tell a fill from the
    // user's work.
    bool OpeningNode() const override { return m_panes.Filling(); }
    // The search results are the find subsystem's; without it there are none.
    bool SearchResultsShown() const override {
        auto* search = w.searchReplaceSeam();
        return search && search->SearchResultsShown();
    }
    void RemoveSearchObject(const QString& key) override {
        if (auto* search = w.searchReplaceSeam()) search->RemoveSearchObject(key);
    }
    void ShowHelp(int contextId) override { modShared::ShowHelp(contextId, &w); }
    QString GetDropComponent(const QString& nodeText, bool bComment, const QString& nodeKey) override {
        mainwindow::ISyntaxModule* syntax = w.syntaxModuleSeam();
        // Without the syntax module there is nothing to insert, and the text is empty.
        return syntax ? syntax->GetDropComponent(nodeText, bComment, nodeKey) : QString();
    }
    bool CommentsTabShown(bool resource) const override {
        QTabWidget* tabs = resource ? p.r.tabResource : w.tabCode;
        // Page 1 is the comments page on both tab strips; a missing strip counts as not shown.
        return tabs && tabs->currentIndex() == 1;
    }
    void SelectShownNode() override {
        if (mainwindow::IProjectTree* tree = w.projectTreeSeam()) tree->SelectCurrentNode();
    }
    void EnableTemplateTextButtons() override { w.menuState().EnableTemplateTextButtons(); }
    void EnableResourceButtons() override { w.menuState().EnableResourceButtons(); }

private:
    frmMain& w;
    PaneWidgets& p;
    const ObjectPanes& m_panes;
};

// Hands the Qt events of the panes' own fields to their handlers: double-clicks, keys (the
// key-down rule first, then the typed character's), the focus and the mouse over the picture.
class FieldEvents : public QObject {
public:
    FieldEvents(PaneWidgets& p, PaneFields& fields, frmMain& window) : QObject(&window), p(p), m_fields(fields), w(window) {
        // Maps the three resource fields to their unlock codes. Being in this map is also the test
        // for a resource field in the handlers below, so a further field has to be added here and
        // to the watched widgets.
        m_unlock = {{p.r.txtWidth, UnlockWidth}, {p.r.txtHeight, UnlockHeight}, {p.r.txtTooltip, UnlockTooltip}};
        // The scroll area is watched through its viewport, because Qt delivers the mouse events
        // there and not to the area itself.
        for (QWidget* watched : std::initializer_list<QWidget*>{p.t.txtDescription, p.r.txtWidth, p.r.txtHeight, p.r.txtTooltip,
                                                                p.r.txtX, p.r.txtY, p.r.picGIF, p.r.scResource->viewport(),
                                                                p.t.titleBar.tpTitle, p.r.titleBar.tpTitle})
            watched->installEventFilter(this);
        // Without tracking, Qt sends moves only while a button is held, and the coordinates would
        // not follow a free pointer.
        p.r.picGIF->setMouseTracking(true);
        p.r.scResource->viewport()->setMouseTracking(true);
        // A plain widget takes no focus by default; the picture needs it to receive its key and
        // focus events.
        p.r.picGIF->setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // Returning true stops an event. That happens for a swallowed character and for moves over the
    // picture; the rest goes on to the widget after its handler has run.
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonDblClick:
                if (watched == p.t.txtDescription) m_fields.DescriptionDblClick();
                else if (m_unlock.contains(watched)) m_fields.ResourceFieldDblClick(m_unlock.value(watched));
                break;
            case QEvent::KeyPress: return keyPress(watched, static_cast<QKeyEvent*>(event));
            case QEvent::FocusIn:
                if (watched == p.t.txtDescription) m_fields.DescriptionGotFocus();
                else if (m_unlock.contains(watched)) m_fields.ResourceFieldGotFocus();
                else if (watched == p.r.txtX || watched == p.r.txtY || watched == p.r.picGIF) m_fields.PictureGotFocus();
                else if (watched == p.t.titleBar.tpTitle || watched == p.r.titleBar.tpTitle) titleFocus();
                break;
            case QEvent::MouseMove: {
                const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
                // The rectangle is tested as well, since a move with a button held is still sent
                // to the picture when the pointer has left it.
                const bool onPicture = watched == p.r.picGIF && p.r.picGIF->rect().contains(at);
                if (watched == p.r.picGIF || watched == p.r.scResource->viewport()) {
                    // Pixels are shown counting from 1: the top left pixel, at 0 and 0, reads 1
                    // and 1. Moves over the viewport around the picture show "--".
                    p.r.txtX->setText(onPicture ? QString::number(at.x() + 1) : QStringLiteral("--"));
                    p.r.txtY->setText(onPicture ? QString::number(at.y() + 1) : QStringLiteral("--"));
                }
                // The picture's own moves do not go on to the container around it.
                return watched == p.r.picGIF;
            }
            default: break;
        }
        return false;
    }

private:
    bool keyPress(QObject* watched, QKeyEvent* key) {
        const int keyCode = platform::ui::vbKeyCode(key);
        const int shift = platform::ui::vbShiftOf(key->modifiers());
        // A working copy that the handlers may set to 0 to swallow the character. Keys that type
        // nothing have 0 from the start and skip the character handlers.
        int keyAscii = platform::ui::keyAsciiOf(key);
        if (watched == p.t.txtDescription) {
            m_fields.DescriptionKeyDown(keyCode, shift);
            if (keyAscii) m_fields.DescriptionKeyPress(keyAscii);
        } else if (m_unlock.contains(watched)) {
            if (keyAscii) m_fields.ResourceFieldKeyPress(m_unlock.value(watched), keyAscii);
        } else if (watched == p.r.picGIF) {
            m_fields.PictureKeyDown(keyCode);
        }
        // A swallowed character does not reach the field.
        return platform::ui::keyAsciiOf(key) != 0 && keyAscii == 0;
    }
    // The title picture passes the focus on to the pane's code or comments.
    void titleFocus() {
        // While the resource section is shown this container is hidden, so a click on the resource
        // title leaves the focus there.
        if (!w.contTemplateComponent->isVisible()) return;
        auto* tabs = w.tabCode;
        // Tab 0, or no tab strip at all, leads to the code, and another tab to the comments. With
        // the running code in front the comment box is hidden, so the visibility test below leaves
        // the focus alone.
        QWidget* target = tabs && tabs->currentIndex() != 0 ? static_cast<QWidget*>(p.t.rtxtComments) : w.hostedControl(QStringLiteral("txtCode"));
        if (target && target->isVisible()) target->setFocus();
    }

    PaneWidgets& p;
    PaneFields& m_fields;
    frmMain& w;
    // Keyed by QObject because that is the type in which the event filter receives its widget.
    QHash<QObject*, int> m_unlock;
};

// Owns the controls' host and the panes for the window's lifetime.
class PanesInstallation : public QObject {
public:
    // The window is the parent and deletes this object. The members are built in the order of
    // their declaration, and boxes and fields call panes.inUse() while being built, so panes has
    // to be declared before them.
    explicit PanesInstallation(frmMain& window)
        : QObject(&window),
          widgets(window),
          host(window, widgets),
          parameters(window, host),
          panes(host, parameters),
          commentHost(window, widgets, panes),
          boxes(panes.inUse(), commentHost),
          fields(panes.inUse(), commentHost),
          events(widgets, fields, window) {
        host.m_list = &panes.parameterList();
        // Both panes start locked: until an object has been shown there is nothing that typing
        // could belong to.
        host.setTemplateInputLocked(true);
        host.setResourceInputLocked(true);
        connectBox(widgets.t.rtxtComments, false);
        connectBox(widgets.r.rtxtResourceComments, true);
        QObject::connect(widgets.t.rtxtComments, &RichTextBox::Change, this, [this] { boxes.Change(); });
        connectList(*widgets.t.lvwParameters);
        panes.setCommentBoxes(&boxes, widgets.t.rtxtComments, widgets.r.rtxtResourceComments);
        // Said last, when controls, model and handlers are connected and the panes can use them.
        panes.setPanesHosted(true);
    }
    // The order of these members matters: each may hold references to earlier ones, and
    // destruction runs the other way, so a user goes before what it uses.
    PaneWidgets widgets;
    WindowPaneHost host;
    WindowParameterHost parameters;
    ObjectPanes panes;
    WindowCommentHost commentHost;
    CommentBoxes boxes;
    PaneFields fields;
    FieldEvents events;
    // Both functions are called later, during a drag, and the tree is asked for at that moment and
    // may then be null.
    ParameterDrag parameterDrag{[this](const QString& key, const QString& text) { dragParameter(key, text); },
                                [this] { return host.tree(); }};

private:
    void dragParameter(const QString& key, const QString& text) {
        platform::ui::NodePayload payload = platform::ui::NodePayload::Make(*widgets.t.lvwParameters, {key});
        // The payload is made for the one dragged key, and its text is then set to the parameter's
        // own, which is what a drop target receives.
        payload.text = text;
        platform::ui::BeginDrag(*widgets.t.lvwParameters, payload);
    }
    // The parameter list: the tools follow the item under a released button (hit at the
    // list's left edge, whatever the mouse's x), a right button shows the pop-up.
    void connectList(commoncontrols::ListView& list) {
        using commoncontrols::ListView;
        QObject::connect(&list, &ListView::MouseUp, this, [this, &list](int button, int, double, double y) {
            commoncontrols::ListItem* item = list.HitTest(45, y);
            // The item's number becomes the model's index as in ListSelectionChanged, with -1 for
            // a release below the last item.
            panes.parameterCommands().ProcessParameterMouseUp(item ? item->Index() - 1 : -1, button == 2);
        });
        // Also fires while the list is being filled; ListSelectionChanged sorts those changes out.
        QObject::connect(&list, &QTreeWidget::currentItemChanged, this, [this] { host.ListSelectionChanged(); });
        QObject::connect(&list, &ListView::DblClick, this, [this] { panes.parameterCommands().ListDblClick(); });
        // A press on an item arms the drag of that parameter into the code.
        QObject::connect(&list, &ListView::MouseDown, this, [this, &list](int, int, double x, double y) {
            // Unlike on release, the real x counts here. A press beside an item passes an empty
            // key and text.
            commoncontrols::ListItem* item = list.HitTest(x, y);
            parameterDrag.MouseDown(item ? item->Key() : QString(), item ? item->Text() : QString());
        });
        QObject::connect(&list, &ListView::MouseMove, this, [this, &list](int button, int, double x, double y) {
            // The item under the pointer is looked up anew on each move, so the drag can compare
            // it with the pressed one.
            commoncontrols::ListItem* item = list.HitTest(x, y);
            parameterDrag.MouseMove(button, item ? item->Key() : QString());
        });
        QObject::connect(&list, &ListView::KeyDown, this, [this](platform::ui::KeyArgs& key) {
            if (key.KeyCode == platform::ui::vbKey::F1) commentHost.ShowHelp(178);
        });
    }
    // Both comment boxes share one handler object; the box and the resource flag captured here
    // tell it which of them an event came from.
    void connectBox(RichTextBox* box, bool resource) {
        QObject::connect(box, &RichTextBox::GotFocus, this, [this] { boxes.GotFocus(); });
        QObject::connect(box, &RichTextBox::LostFocus, this, [this] { boxes.DisableFormattingButtons(); });
        // The formatting buttons follow the selection of the box that raised the event, so the box
        // itself is passed.
        QObject::connect(box, &RichTextBox::SelChange, this, [this, box] { boxes.SetFormattingbuttonState(*box); });
        QObject::connect(box, &RichTextBox::DblClick, this, [this] { boxes.DblClick(); });
        QObject::connect(box, &RichTextBox::KeyDown, this,
                         [this, box, resource](int* keyCode, int shift) { boxes.KeyDown(*box, resource, *keyCode, shift); });
        QObject::connect(box, &RichTextBox::KeyPress, this, [this](int* keyAscii) { boxes.KeyPress(*keyAscii); });
        // Components dragged from the tree drop their comment or code at the caret under the
        // pointer; nothing else is taken.
        const auto treeKey = [](const platform::ui::PayloadDrag& drag) {
            // An empty key stands for a drag that did not start in the project tree, and also for
            // a tree drag without keys, since value(0) gives an empty string for an empty list.
            return drag.payload.sourceName == QLatin1String("tvwProject") ? drag.payload.keys.value(0) : QString();
        };
        // The viewport covers the text area and receives the drag events there, so the drop target
        // is installed on it and not on the box.
        QWidget* surface = box->viewport();
        platform::ui::DropTarget::Install(
            *surface,
            [this, box, surface, treeKey](const platform::ui::PayloadDrag& drag) {
                // The drag reports twips, which are turned into pixels of the viewport and then
                // mapped to the box. With a frame of 2 pixels, the point 10, 10 becomes 12, 12.
                const QPoint px(Twips::toPxX(drag.context.xTwips, surface), Twips::toPxY(drag.context.yTwips, surface));
                return boxes.DragOver(*box, treeKey(drag), surface->mapTo(box, px));
            },
            [this, box, resource, treeKey](const platform::ui::PayloadDrag& drag) {
                // No point is passed with the drop, so the place for the text has to be settled by
                // the DragOver calls before it.
                boxes.DragDrop(*box, resource, treeKey(drag), drag.payload.text);
            });
    }
};

}  // namespace

// Meant for one call per window, as each call builds a complete set of controls. The window
// deletes the installation as its child, and the pointer it is given refers to a member of it,
// valid just as long.
void InstallObjectPanes(frmMain& window) {
    auto* installation = new PanesInstallation(window);
    window.setObjectPanes(&installation->panes);
}

}  // namespace panes

#include "panes/WindowPanes.h"

#include "editorcontrol/CQuilltextCtrl.h"
#include "mainwindow/IProjectTree.h"
#include "mainwindow/IPublishing.h"
#include "mainwindow/ISyntaxModule.h"
#include "mainwindow/MainLayout.h"
#include "mainwindow/MenuState.h"
#include "mainwindow/PaneTitle.h"
#include "mainwindow/TransPicOCX.h"
#include "mainwindow/frmMain.h"
#include "panes/ObjectPanes.h"
#include "panes/PaneFields.h"
#include "panes/ParameterDrag.h"
#include "panes/ResourcePicture.h"
#include "platform/commoncontrols/TabControl.h"
#include "platform/ui/Keys.h"
#include "store/classApplicationSettings.h"
#include "store/modShared.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/ListView.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/toolbars/Tool.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/DragContext.h"
#include "platform/ui/Twips.h"
#include "panes/frmParameter.h"

#include <QApplication>
#include <algorithm>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

using platform::richtext::RichTextBox;
using platform::ui::Twips;
namespace L = mainwindow::MainLayout;

namespace panes {

namespace {

QLabel* titleLabel(QWidget* parent, const char* name) { return mainwindow::MakePaneTitle(parent, name); }

TransPicOCX* titlePicture(QWidget* parent, int index) {
    auto* picture = new TransPicOCX(parent);
    picture->setObjectName(QStringLiteral("tpTitle"));
    picture->setProperty("Index", index);
    Twips::setGeometryTwips(picture, 60, 45, 240, 240);
    return picture;
}

// The external-file labels: Tahoma 6.75 points, right-aligned, transparent, hidden.
QLabel* fileLabel(QWidget* parent, const char* name, int index, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setProperty("Index", index);
    label->setFont(QFont(QStringLiteral("Tahoma"), 7));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Base));
    label->setPalette(palette);
    Twips::setGeometryTwips(label, 3000, top, 900, 150);
    label->setVisible(false);
    return label;
}

QLabel* caption(QWidget* parent, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    Twips::setGeometryTwips(label, left, top, 900, 285);
    // A longer caption keeps its whole text.
    label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
    return label;
}

QLineEdit* field(QWidget* parent, const char* name, int left, int top, int width, bool rightAligned) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    if (rightAligned) edit->setAlignment(Qt::AlignRight);
    Twips::setGeometryTwips(edit, left, top, width, 285);
    return edit;
}

// A read-only field has the button-face background, an editable one the window background.
void setFieldLocked(QLineEdit* edit, bool locked) {
    edit->setReadOnly(locked);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QApplication::palette().color(locked ? QPalette::Button : QPalette::Base));
    edit->setPalette(palette);
}

void setBoxLocked(platform::richtext::RichTextBox* box, bool locked) {
    box->setLocked(locked);
    box->setBackColor(QApplication::palette().color(locked ? QPalette::Button : QPalette::Base));
}

// The panes' controls, by their design names.
struct PaneWidgets {
    explicit PaneWidgets(frmMain& w) {
        QWidget* pane = w.contTemplateComponent;
        labTemplateTitle = titleLabel(pane, "labTemplateTitle");
        tpTitle[0] = titlePicture(pane, 0);
        labExternalFilename[0] = fileLabel(pane, "labExternalFilename", 0, 15);
        labExternalFileRights[0] = fileLabel(pane, "labExternalFileRights", 0, 165);
        lvwParameters = new commoncontrols::ListView(pane);
        lvwParameters->setObjectName(QStringLiteral("lvwParameters"));
        lvwParameters->setSmallIcons(w.imlMain);
        for (const char* header : {"Parameters", "Description", "Default Value", "Possible Values"})
            lvwParameters->AddColumnHeader(QString::fromLatin1(header), 1800);
        Twips::setGeometryTwips(lvwParameters, 0, L::kParametersTop, 4000, 1400);
        // Tab 1 of the code pane's tab strip holds the description and the comments; while the
        // window has no code pane they wait on a page of their own, not shown.
        auto* tabCode = w.tabCode;
        QWidget* page = tabCode && tabCode->count() > 1 ? tabCode->widget(1) : nullptr;
        if (!page) {
            page = new QWidget(pane);
            page->setVisible(false);
        }
        caption(page, QStringLiteral("Short description"), 60, 90);
        txtDescription = field(page, "txtDescription", 60, L::kDescriptionTop, 4000, false);
        txtDescription->setMaxLength(80);
        caption(page, QStringLiteral("Details"), 60, L::kDescriptionTop + L::kDescriptionHeight + 60);
        rtxtComments = new platform::richtext::RichTextBox(page);
        rtxtComments->setObjectName(QStringLiteral("rtxtComments"));
        Twips::setGeometryTwips(rtxtComments, 60, 870, 4000, 1500);

        fraResource = new QFrame(w.centralWidget());
        fraResource->setObjectName(QStringLiteral("fraResource"));
        fraResource->setVisible(false);
        labResource = titleLabel(fraResource, "labResource");
        tpTitle[1] = titlePicture(fraResource, 2);
        labExternalFilename[1] = fileLabel(fraResource, "labExternalFilename", 1, 15);
        labExternalFileRights[1] = fileLabel(fraResource, "labExternalFileRights", 1, 165);
        caption(fraResource, QStringLiteral("Width"), 60, 400);
        txtWidth = field(fraResource, "txtWidth", 700, 400, 700, true);
        caption(fraResource, QStringLiteral("Height"), 1500, 400);
        txtHeight = field(fraResource, "txtHeight", 2100, 400, 700, true);
        caption(fraResource, QStringLiteral("Tooltip"), 2900, 400);
        txtTooltip = field(fraResource, "txtTooltip", 3470, 400, 2000, false);
        caption(fraResource, QStringLiteral("Pos-X"), 60, L::kResourceXTop);
        txtX = field(fraResource, "txtX", 700, L::kResourceXTop, 700, true);
        caption(fraResource, QStringLiteral("Pos-Y"), 1500, L::kResourceXTop);
        txtY = field(fraResource, "txtY", 2100, L::kResourceXTop, 700, true);
        caption(fraResource, QStringLiteral("Type"), 2900, L::kResourceXTop);
        txtResourceType = field(fraResource, "txtResourceType", 3470, L::kResourceXTop, 2000, false);
        for (QLineEdit* fixed : {txtX, txtY, txtResourceType}) setFieldLocked(fixed, true);
        tabResource = new commoncontrols::TabControl(fraResource);
        tabResource->setObjectName(QStringLiteral("tabResource"));
        QWidget* view = tabResource->widget(tabResource->AddTab(QStringLiteral("View")));
        QWidget* comments = tabResource->widget(tabResource->AddTab(QStringLiteral("Comments")));
        Twips::setGeometryTwips(tabResource, 0, L::kResourceXTop + 400, 4000, 3000);
        picResource = new QFrame(view);
        picResource->setObjectName(QStringLiteral("picResource"));
        scResource = new QScrollArea(picResource);
        scResource->setObjectName(QStringLiteral("scResource"));
        Twips::setGeometryTwips(scResource, 30, 30, 3000, 2000);
        picGIF = new ResourcePicture;
        picGIF->setObjectName(QStringLiteral("picGIF"));
        scResource->setWidget(picGIF);
        scResource->setWidgetResizable(false);
        // The container scrolls 150 twips a line.
        scResource->horizontalScrollBar()->setSingleStep(Twips::toPxX(150, scResource));
        scResource->verticalScrollBar()->setSingleStep(Twips::toPxY(150, scResource));
        rtxtResourceComments = new platform::richtext::RichTextBox(comments);
        rtxtResourceComments->setObjectName(QStringLiteral("rtxtResourceComments"));
        Twips::setGeometryTwips(rtxtResourceComments, 60, 60, 3000, 2000);
    }

    QLabel* labTemplateTitle;
    TransPicOCX* tpTitle[2];
    QLabel* labExternalFilename[2];
    QLabel* labExternalFileRights[2];
    commoncontrols::ListView* lvwParameters;
    QLineEdit* txtDescription;
    platform::richtext::RichTextBox* rtxtComments;
    QFrame* fraResource;
    QLabel* labResource;
    QLineEdit *txtWidth, *txtHeight, *txtTooltip, *txtX, *txtY, *txtResourceType;
    commoncontrols::TabControl* tabResource;
    QFrame* picResource;
    QScrollArea* scResource;
    ResourcePicture* picGIF;
    platform::richtext::RichTextBox* rtxtResourceComments;
};

// The panes' host over the window: the tree and the tools through the window, the fields
// through the panes' controls. Without the code pane's editor the code is held here.
class WindowPaneHost : public IPaneHost {
public:
    WindowPaneHost(frmMain& window, PaneWidgets& p) : w(window), p(p) {}

    quilltext::CQuilltextCtrl* editor() const {
        return qobject_cast<quilltext::CQuilltextCtrl*>(w.hostedControl(QStringLiteral("txtCode")));
    }
    mainwindow::IProjectTree* tree() const { return w.projectTreeSeam(); }

    QString SelectedKey() const override { return tree() ? tree()->SelectedKey() : QString(); }
    int SubSpace() const override { return tree() ? tree()->SubSpace() : -1; }
    bool NodeExists(const QString& key) const override { return tree() && tree()->NodeExists(key); }
    void RemoveNode(const QString& key) override {
        if (w.tvwProject->find(key)) w.tvwProject->Remove(key);
    }
    void ClickSelectedNode() override {
        if (!tree()) return;
        const QString key = tree()->SelectedKey();
        tree()->ClickSelectedNode(key.isEmpty() ? QStringLiteral("project") : key, true, false);
    }
    lvengine::EngineTemplates* Engine() const override { return w.objTemplates.get(); }

    void SetMenuState(const QString& key, int state) override {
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
    QString CodeTag() const override { return m_codeTag; }
    void setCodeTag(const QString& key) override { m_codeTag = key; }
    QString CommentsRTF() const override { return p.rtxtComments->TextRTF(); }
    QString CommentsText() const override { return p.rtxtComments->Text(); }
    void setCommentsRTF(const QString& rtf) override { p.rtxtComments->setTextRTF(rtf); }
    QString Description() const override { return p.txtDescription->text(); }
    void setDescription(const QString& text) override { p.txtDescription->setText(text); }
    void setTemplateInputLocked(bool locked) override {
        if (auto* e = editor()) e->setLocked(locked);
        setBoxLocked(p.rtxtComments, locked);
        setFieldLocked(p.txtDescription, locked);
    }

    QString ResourceWidth() const override { return p.txtWidth->text(); }
    QString ResourceHeight() const override { return p.txtHeight->text(); }
    QString ResourceTooltip() const override { return p.txtTooltip->text(); }
    void setResourceFields(const QString& width, const QString& height, const QString& tooltip) override {
        p.txtWidth->setText(width);
        p.txtHeight->setText(height);
        p.txtTooltip->setText(tooltip);
    }
    QString ResourceCommentsRTF() const override { return p.rtxtResourceComments->TextRTF(); }
    QString ResourceCommentsText() const override { return p.rtxtResourceComments->Text(); }
    void setResourceCommentsRTF(const QString& rtf) override { p.rtxtResourceComments->setTextRTF(rtf); }
    QString ResourceTag() const override { return p.scResource->property("Tag").toString(); }
    void setResourceTag(const QString& key) override { p.scResource->setProperty("Tag", key); }
    void setResourceInputLocked(bool locked) override {
        for (QLineEdit* e : {p.txtWidth, p.txtHeight, p.txtTooltip}) setFieldLocked(e, locked);
        setBoxLocked(p.rtxtResourceComments, locked);
    }

    void FocusCode() override {
        if (auto* e = editor(); e && e->isVisible()) e->setFocus();
    }
    void FocusTree() override {
        if (w.tvwProject->isVisible()) w.tvwProject->setFocus();
    }

    void ShowTemplateSection() override {
        p.fraResource->setVisible(false);
        w.lvwRoot->setVisible(false);
        w.contTemplateComponent->setVisible(true);
    }
    void ShowResourceSection() override {
        w.contTemplateComponent->setVisible(false);
        w.lvwRoot->setVisible(false);
        p.fraResource->setVisible(true);
    }
    void RememberCaret(const QString& key, int caret) override { m_carets.insert(key, caret); }
    bool RememberedCaret(const QString& key, int& caret) const override {
        const auto it = m_carets.constFind(key);
        if (it == m_carets.constEnd()) return false;
        caret = *it;
        return true;
    }
    void AddHistory(const QString& key, const QString& name) override {
        if (tree()) tree()->AddHistory(key, name);
    }
    QString SelectedImage() const override {
        commoncontrols::Node* node = w.tvwProject->SelectedItem();
        return node ? node->Image() : QString();
    }
    void setTitle(bool resource, const QString& text, const QString& imageKey) override {
        (resource ? p.labResource : p.labTemplateTitle)->setText(text);
        TransPicOCX* picture = p.tpTitle[resource ? 1 : 0];
        picture->setTransPicture(w.imlMain->contains(imageKey) ? w.imlMain->Picture(imageKey).toImage() : QImage());
    }
    void setExternalLabels(bool resource, bool visible, const QString& name, const QString& rights,
                           bool emphasised) override {
        const int i = resource ? 1 : 0;
        QLabel* title = resource ? p.labResource : p.labTemplateTitle;
        QLabel* labels[2] = {p.labExternalFilename[i], p.labExternalFileRights[i]};
        labels[0]->setText(name);
        labels[1]->setText(rights);
        for (QLabel* label : labels) {
            QFont font = label->font();
            font.setBold(emphasised);
            label->setFont(font);
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, emphasised ? QColor(Qt::black) : title->palette().color(QPalette::WindowText));
            label->setPalette(palette);
            // Sized to the text at the bar's right end.
            label->adjustSize();
            label->move(title->x() + title->width() - label->width() - Twips::toPxX(60, label), label->y());
            label->setVisible(visible);
            label->raise();
        }
    }
    void SetSyntaxParameters(const QString& parameters) override {
        if (auto* s = syntax()) s->AddParameters(parameters);
    }
    void ApplyDefaultSyntax(int syntax) override {
        if (auto* s = this->syntax()) s->ApplyDefaultSyntax(syntax);
    }
    void FillParameterList(const QString& parameters) override {
        if (m_list) m_list->Fill(parameters);
        ShowList();
    }
    // The list widget shows the model.
    void ShowList() {
        commoncontrols::ListView& list = *p.lvwParameters;
        const QScopedValueRollback showing(m_showingList, true);
        list.Clear();
        if (!m_list) return;
        for (const auto& item : m_list->items) {
            commoncontrols::ListItem* row = list.Add(0, item.key, item.text, item.icon);
            row->setSubItems(1, item.description);
            row->setSubItems(2, item.defaultValue);
            row->setSubItems(3, item.possibleValues);
            row->setTag(item.tag);
        }
        if (m_list->selected >= 0 && m_list->selected < list.Count()) list.setSelectedItem(list.Items(m_list->selected + 1));
    }
    void setCommentsPicture(bool resource, bool hasComment) override {
        commoncontrols::TabControl* tabs = resource ? p.tabResource : w.tabCode;
        if (!tabs || tabs->Tabs() < 2) return;
        tabs->setTabPicture(1, hasComment && w.imlGoto->contains(QStringLiteral("comment"))
                                   ? w.imlGoto->Picture(QStringLiteral("comment"))
                                   : QPixmap());
    }
    QString NodeBreakMark(const QString& key) const override { return tree() ? tree()->NodeTag(key) : QString(); }
    // The engine stopped in the shown object: its code in the running-code view, the break mark
    // in its node, the execution point moved there, the tag marked by the debugger.
    void ShowExecution(const QString& key, const QString& code, const QString& mark) override {
        if (auto* view = preprocessed(); view && view->Text() != code) view->setText(code);
        mainwindow::IPublishing* publishing = w.publishingSeam();
        if (tree()) tree()->SetNodeTag(key, mark);
        if (publishing) publishing->ResetExecutionNode();
        if (tree()) {
            tree()->SetExecutionKey(key);
            tree()->SetNodeImage(key, QStringLiteral("executionpoint"));
        }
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
        if (w.tabCode->currentIndex() == 2) w.tabCode->setCurrentIndex(0);
        w.tabCode->setTabVisible(2, false);
    }
    void RemovePreprocessedHighlight() override {
        if (auto* view = preprocessed()) view->RemoveHighLight();
    }

    bool ShowResourcePicture(const QByteArray& data, QSize& size) override {
        if (!p.picGIF->ShowPicture(data, size)) {
            HideResourcePicture();
            return false;
        }
        p.picGIF->setVisible(true);
        p.scResource->ensureVisible(0, 0);
        m_pictureSize = size;
        return true;
    }
    void HideResourcePicture() override {
        p.picGIF->ClearPicture();
        p.picGIF->setVisible(false);
        m_pictureSize = QSize();
    }
    bool ResourcePictureSize(QSize& size) const override {
        size = m_pictureSize;
        return m_pictureSize.isValid();
    }
    void setResourceType(const QString& type) override { p.txtResourceType->setText(type); }
    void DisableGenerate() override { w.menuState().DisableGenerate(); }
    void ModifyComponent(const QString& name, bool external, const QString& parameters, const QString& description,
                         int id) override {
        if (auto* s = syntax()) s->ModifyComponent(name, name, external, parameters, description, id);
    }
    mainwindow::ISyntaxModule* syntax() const { return w.syntaxModuleSeam(); }

    // The list's own selection (mouse or keys) is the model's.
    void ListSelectionChanged() {
        if (m_showingList || !m_list) return;
        commoncontrols::ListItem* item = p.lvwParameters->SelectedItem();
        m_list->selected = item ? item->Index() - 1 : -1;
    }

    ParameterListModel* m_list = nullptr;

private:
    bool m_showingList = false;
    void panel(const char* key, const QString& text) {
        if (QLabel* label = w.statusPanel(QString::fromLatin1(key))) label->setText(text);
    }
    quilltext::CQuilltextCtrl* preprocessed() const {
        return qobject_cast<quilltext::CQuilltextCtrl*>(w.hostedControl(QStringLiteral("txtPreprocessedCode")));
    }

    frmMain& w;
    PaneWidgets& p;
    QString m_code, m_codeTag;
    int m_caret = 0;
    QHash<QString, int> m_carets;
    QSize m_pictureSize;
};

// What the parameter commands need of the window: the list widget, the definition dialog, the
// focus and the completion's parameter keywords. References in code are left as they are.
class WindowParameterHost : public InertParameterHost {
public:
    WindowParameterHost(frmMain& window, WindowPaneHost& host) : m_window(window), m_host(host) {}
    void ShowList() override { m_host.ShowList(); }
    bool EditParameter(lvengine::ParameterDefinition& param, const QString& fullList, bool bNew) override {
        bool cancel = false;
        frmParameter::EditParameter(param, cancel, fullList, bNew);
        return !cancel;
    }
    void FocusAfterAdd() override { m_host.FocusCode(); }
    void ShowParametersPopup() override { m_window.menuState().ShowPopupMenu(QStringLiteral("mnuParametersPopup"), -1, -1); }
    void AddParameterKeyword(const lvengine::ParameterDefinition& param) override {
        if (auto* s = m_host.syntax()) s->AddParameter(param);
    }
    void ModifyParameterKeyword(const QString& oldName, const lvengine::ParameterDefinition& param) override {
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
    bool UnlockWithAnyKey() const override { return objApplicationSettings && objApplicationSettings->bUnlockWithAnyKey; }
    bool OpeningNode() const override { return m_panes.Filling(); }
    // The search results are the find subsystem's; while it keeps none there is nothing to
    // take the object out of.
    bool SearchResultsShown() const override { return false; }
    void RemoveSearchObject(const QString&) override {}
    void ShowHelp(int contextId) override { modShared::ShowHelp(contextId, &w); }
    QString GetDropComponent(const QString& nodeText, bool bComment, const QString& nodeKey) override {
        mainwindow::ISyntaxModule* syntax = w.syntaxModuleSeam();
        return syntax ? syntax->GetDropComponent(nodeText, bComment, nodeKey) : QString();
    }
    bool CommentsTabShown(bool resource) const override {
        QTabWidget* tabs = resource ? p.tabResource : w.tabCode;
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
        m_unlock = {{p.txtWidth, UnlockWidth}, {p.txtHeight, UnlockHeight}, {p.txtTooltip, UnlockTooltip}};
        for (QWidget* watched : std::initializer_list<QWidget*>{p.txtDescription, p.txtWidth, p.txtHeight, p.txtTooltip,
                                                                p.txtX, p.txtY, p.picGIF, p.scResource->viewport(),
                                                                p.tpTitle[0], p.tpTitle[1]})
            watched->installEventFilter(this);
        p.picGIF->setMouseTracking(true);
        p.scResource->viewport()->setMouseTracking(true);
        p.picGIF->setFocusPolicy(Qt::StrongFocus);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseButtonDblClick:
                if (watched == p.txtDescription) m_fields.DescriptionDblClick();
                else if (m_unlock.contains(watched)) m_fields.ResourceFieldDblClick(m_unlock.value(watched));
                break;
            case QEvent::KeyPress: return keyPress(watched, static_cast<QKeyEvent*>(event));
            case QEvent::FocusIn:
                if (watched == p.txtDescription) m_fields.DescriptionGotFocus();
                else if (m_unlock.contains(watched)) m_fields.ResourceFieldGotFocus();
                else if (watched == p.txtX || watched == p.txtY || watched == p.picGIF) m_fields.PictureGotFocus();
                else if (watched == p.tpTitle[0] || watched == p.tpTitle[1]) titleFocus();
                break;
            case QEvent::MouseMove: {
                const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
                const bool onPicture = watched == p.picGIF && p.picGIF->rect().contains(at);
                if (watched == p.picGIF || watched == p.scResource->viewport()) {
                    p.txtX->setText(onPicture ? QString::number(at.x() + 1) : QStringLiteral("--"));
                    p.txtY->setText(onPicture ? QString::number(at.y() + 1) : QStringLiteral("--"));
                }
                // The picture's own moves do not go on to the container around it.
                return watched == p.picGIF;
            }
            default: break;
        }
        return false;
    }

private:
    bool keyPress(QObject* watched, QKeyEvent* key) {
        const int keyCode = platform::ui::vbKeyCode(key);
        const int shift = platform::ui::vbShiftOf(key->modifiers());
        int keyAscii = platform::ui::keyAsciiOf(key);
        if (watched == p.txtDescription) {
            m_fields.DescriptionKeyDown(keyCode, shift);
            if (keyAscii) m_fields.DescriptionKeyPress(keyAscii);
        } else if (m_unlock.contains(watched)) {
            if (keyAscii) m_fields.ResourceFieldKeyPress(m_unlock.value(watched), keyAscii);
        } else if (watched == p.picGIF) {
            m_fields.PictureKeyDown(keyCode);
        }
        // A swallowed character does not reach the field.
        return platform::ui::keyAsciiOf(key) != 0 && keyAscii == 0;
    }
    // The title picture passes the focus on to the pane's code or comments.
    void titleFocus() {
        if (!w.contTemplateComponent->isVisible()) return;
        auto* tabs = w.tabCode;
        QWidget* target = tabs && tabs->currentIndex() != 0 ? static_cast<QWidget*>(p.rtxtComments) : w.hostedControl(QStringLiteral("txtCode"));
        if (target && target->isVisible()) target->setFocus();
    }

    PaneWidgets& p;
    PaneFields& m_fields;
    frmMain& w;
    QHash<QObject*, int> m_unlock;
};

// Owns the controls' host and the panes for the window's lifetime.
class PanesInstallation : public QObject {
public:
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
        host.setTemplateInputLocked(true);
        host.setResourceInputLocked(true);
        connectBox(widgets.rtxtComments, false);
        connectBox(widgets.rtxtResourceComments, true);
        QObject::connect(widgets.rtxtComments, &RichTextBox::Change, this, [this] { boxes.Change(); });
        connectList(*widgets.lvwParameters);
        panes.setCommentBoxes(&boxes, widgets.rtxtComments, widgets.rtxtResourceComments);
        panes.setPanesHosted(true);
    }
    PaneWidgets widgets;
    WindowPaneHost host;
    WindowParameterHost parameters;
    ObjectPanes panes;
    WindowCommentHost commentHost;
    CommentBoxes boxes;
    PaneFields fields;
    FieldEvents events;
    ParameterDrag parameterDrag{[this](const QString& key, const QString& text) {
        platform::ui::NodePayload payload = platform::ui::NodePayload::Make(*widgets.lvwParameters, {key});
        payload.text = text;
        platform::ui::BeginDrag(*widgets.lvwParameters, payload);
    }};

private:
    // The parameter list: the tools follow the item under a released button (hit at the
    // list's left edge, whatever the mouse's x), a right button shows the pop-up.
    void connectList(commoncontrols::ListView& list) {
        using commoncontrols::ListView;
        QObject::connect(&list, &ListView::MouseUp, this, [this, &list](int button, int, double, double y) {
            commoncontrols::ListItem* item = list.HitTest(45, y);
            panes.parameterCommands().ProcessParameterMouseUp(item ? item->Index() - 1 : -1, button == 2);
        });
        QObject::connect(&list, &QTreeWidget::currentItemChanged, this, [this] { host.ListSelectionChanged(); });
        QObject::connect(&list, &ListView::DblClick, this, [this] { panes.parameterCommands().ListDblClick(); });
        // A press on an item arms the drag of that parameter into the code.
        QObject::connect(&list, &ListView::MouseDown, this, [this, &list](int, int, double x, double y) {
            commoncontrols::ListItem* item = list.HitTest(x, y);
            parameterDrag.MouseDown(item ? item->Key() : QString(), item ? item->Text() : QString());
        });
        QObject::connect(&list, &ListView::MouseMove, this, [this, &list](int button, int, double x, double y) {
            commoncontrols::ListItem* item = list.HitTest(x, y);
            parameterDrag.MouseMove(button, item ? item->Key() : QString());
        });
        QObject::connect(&list, &ListView::KeyDown, this, [this](platform::ui::KeyArgs& key) {
            if (key.KeyCode == platform::ui::vbKey::F1) commentHost.ShowHelp(178);
        });
    }
    void connectBox(RichTextBox* box, bool resource) {
        QObject::connect(box, &RichTextBox::GotFocus, this, [this] { boxes.GotFocus(); });
        QObject::connect(box, &RichTextBox::LostFocus, this, [this] { boxes.DisableFormattingButtons(); });
        QObject::connect(box, &RichTextBox::SelChange, this, [this, box] { boxes.SetFormattingbuttonState(*box); });
        QObject::connect(box, &RichTextBox::DblClick, this, [this] { boxes.DblClick(); });
        QObject::connect(box, &RichTextBox::KeyDown, this,
                         [this, box, resource](int* keyCode, int shift) { boxes.KeyDown(*box, resource, *keyCode, shift); });
        QObject::connect(box, &RichTextBox::KeyPress, this, [this](int* keyAscii) { boxes.KeyPress(*keyAscii); });
        // Components dragged from the tree drop their comment or code at the caret under the
        // pointer; nothing else is taken.
        const auto treeKey = [](const platform::ui::PayloadDrag& drag) {
            return drag.payload.sourceName == QLatin1String("tvwProject") ? drag.payload.keys.value(0) : QString();
        };
        QWidget* surface = box->viewport();
        platform::ui::DropTarget::Install(
            *surface,
            [this, box, surface, treeKey](const platform::ui::PayloadDrag& drag) {
                const QPoint px(Twips::toPxX(drag.context.xTwips, surface), Twips::toPxY(drag.context.yTwips, surface));
                return boxes.DragOver(*box, treeKey(drag), surface->mapTo(box, px));
            },
            [this, box, resource, treeKey](const platform::ui::PayloadDrag& drag) {
                boxes.DragDrop(*box, resource, treeKey(drag), drag.payload.text);
            });
    }
};

}  // namespace

void InstallObjectPanes(frmMain& window) {
    auto* installation = new PanesInstallation(window);
    window.setObjectPanes(&installation->panes);
}

}  // namespace panes

/*
 * Keeps in plain fields what a window would show, so that the lock and save logic can run against
 * it and a test can set or check each value directly. Setters store what they receive, readers
 * return it, and some calls are only counted or listed. show moves the selection and the tag, and
 * open also fills the fields from the stored row. Two optional hooks run while the code or the
 * resource fields are being set, which lets a caller act in the middle of the logic. Methods with
 * nothing to keep do nothing.
 */
#pragma once
// The panes' surroundings in memory, for a run without a window: the tree's selection, the
// tools, the status bar and the fields of both panes. The test and the second process both
// drive the real lock and save logic through it.
#include "panes/IPaneHost.h"
#include "panes/ObjectInUse.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineTemplates.h"
#include "store/MemoFields.h"
#include "store/EditLocks.h"
#include "store/MiscInterfaceFunctions.h"
#include "store/ObjectContent.h"
#include "store/ObjectFileRecord.h"

#include <QImage>
#include <QMap>
#include <functional>
#include <QSet>
#include <QStringList>

namespace lvtest {

// The selection and the two tags are separate on purpose: a tag names the object whose fields are
// shown, and selected may move on without it. show brings them together, and a test can set
// selected alone to pull them apart.
class MemoryPaneHost : public panes::IPaneHost {
public:
    QString selected;
    QSet<QString> nodes;
    QStringList removed;
    int clicks = 0;
    // Not owned. Null means that there is no engine, and a test that sets one has to keep it alive
    // while the logic uses the host.
    lvengine::EngineTemplates* engine = nullptr;
    QMap<QString, int> states;
    QMap<QString, QString> names;
    QMap<QString, bool> enabled;
    QString userPanel;
    QString code, codeTag, commentsRTF, commentsText, description;
    int caret = 0;
    bool templateLocked = true;
    QString width, height, tooltip, resourceRTF, resourceText, resourceTag;
    bool resourceLocked = true;
    int componentUpdates = 0;

    // Shows the node of the key as the pane would after a selection.
    void show(const QString& key) {
        selected = key;
        nodes.insert(key);
        // Resources have a pane and a tag of their own. Every other key, a component's included,
        // goes to the code tag, and the other pane's tag keeps its last value.
        if (key.startsWith(QLatin1String("pId=")))
            resourceTag = key;
        else
            codeTag = key;
    }

    // Shows the object read-only with its stored fields, as selecting its node does.
    void open(const QString& key) {
        show(key);
        const auto rs = panes::MainCursorOfKey(key);
        // Without a cursor for the key or a row for its id, the node stays selected but the fields
        // keep their earlier content. A test can use this to show a node whose row has gone.
        if (!rs || !MiscInterfaceFunctions::SeekExistingRecord(*rs, panes::IdOfKey(key), false)) return;
        if (key.startsWith(QLatin1String("pId="))) {
            // Goes through the setter rather than the fields, so onResourceFields also runs when a
            // resource is opened.
            setResourceFields(rs->Fields(QStringLiteral("Width")).AsText(), rs->Fields(QStringLiteral("Height")).AsText(),
                              rs->Fields(QStringLiteral("Tooltip")).AsText());
            resourceRTF = GlobalRoutines::ReadMemoField(rs->Fields(QStringLiteral("CommentRTF")));
            return;
        }
        ObjectFileRecord record;
        int state = 0;
        // For an external object this can read its file and may show a message, so tests empty the
        // collected messages after open. The state it reports is not kept.
        code = GlobalRoutines::GetObjectCode(*rs, record, false, true, nullptr, state);
        commentsRTF = GlobalRoutines::ReadMemoField(rs->Fields(QStringLiteral("CommentRTF")));
        description = rs->Fields(QStringLiteral("Description")).AsText();
    }

    QString SelectedKey() const override { return selected; }
    // The number follows from the key's prefix alone: tId=7 gives 0, pId=7 gives 2 and cId=7 gives
    // 3. Anything else gives 4, and so does an empty selection.
    int SubSpace() const override {
        if (selected.startsWith(QLatin1String("tId="))) return 0;
        if (selected.startsWith(QLatin1String("pId="))) return 2;
        if (selected.startsWith(QLatin1String("cId="))) return 3;
        return 4;
    }
    bool NodeExists(const QString& key) const override { return nodes.contains(key); }
    // The key is listed even if no such node was known, so removed shows each request in order.
    // Removing the selected node leaves no selection, and SubSpace then returns 4.
    void RemoveNode(const QString& key) override {
        nodes.remove(key);
        removed << key;
        if (selected == key) selected.clear();
    }
    void ClickSelectedNode() override { ++clicks; }
    lvengine::EngineTemplates* Engine() const override { return engine; }
    void SetMenuState(const QString& key, int state) override { states[key] = state; }
    // A key that was never set reads as 0, the same as a tool that is not pressed.
    int MenuState(const QString& key) const override { return states.value(key); }
    void SetMenuName(const QString& key, const QString& caption) override { names[key] = caption; }
    void EnableMenu(const QString& key, bool on) override { enabled[key] = on; }
    void SetMenuPictures(const QString&, const QString&, const QString&) override {}
    void EnableTemplateTextButtons() override {}
    void SetUserPanel(const QString& text) override { userPanel = text; }
    QString CodeText() const override { return code; }
    // The text is stored before the hook runs, so the hook already sees the new code.
    // setResourceFields does it the other way round.
    void setCodeText(const QString& text) override {
        code = text;
        if (onCodeSet) onCodeSet();
    }
    // What the code editor's handlers do when its text is set.
    std::function<void()> onCodeSet;
    int CodeCaret() const override { return caret; }
    void setCodeCaret(int p) override { caret = p; }
    QString CodeTag() const override { return codeTag; }
    QString CommentsRTF() const override { return commentsRTF; }
    QString CommentsText() const override { return commentsText; }
    // Only the rich text changes. commentsText is a separate field here, so a test that edits a
    // comment has to set both.
    void setCommentsRTF(const QString& rtf) override { commentsRTF = rtf; }
    QString Description() const override { return description; }
    void setDescription(const QString& text) override { description = text; }
    void setTemplateInputLocked(bool locked) override { templateLocked = locked; }
    QString ResourceWidth() const override { return width; }
    QString ResourceHeight() const override { return height; }
    QString ResourceTooltip() const override { return tooltip; }
    std::function<void(const QString& width)> onResourceFields;
    // The hook gets the new width while width, height and tooltip still hold the old values, so it
    // runs just before the fields are replaced.
    void setResourceFields(const QString& w, const QString& h, const QString& t) override {
        if (onResourceFields) onResourceFields(w);
        width = w;
        height = h;
        tooltip = t;
    }
    QString ResourceCommentsRTF() const override { return resourceRTF; }
    QString ResourceCommentsText() const override { return resourceText; }
    void setResourceCommentsRTF(const QString& rtf) override { resourceRTF = rtf; }
    QString ResourceTag() const override { return resourceTag; }
    void setResourceInputLocked(bool locked) override { resourceLocked = locked; }
    void FocusCode() override {}
    // The fill.
    QString section, title, titleImage, selectedImage = QStringLiteral("template"), published, syntaxParameters;
    // Stays -1 until ApplyDefaultSyntax is called, which sets a missing call apart from a call
    // with 0.
    int defaultSyntax = -1;
    QString parameterList;
    bool labelsVisible = false, labelsEmphasised = false, hasComment = false;
    QString labelName, labelRights;
    QMap<QString, int> carets;
    QStringList history;
    QMap<QString, QString> breakMarks;
    QString runningTab;  // "hidden", "execution", "mark", "last error"
    bool throwOnParameterList = false;
    void ShowTemplateSection() override { section = QStringLiteral("template"); }
    void ShowResourceSection() override { section = QStringLiteral("resource"); }
    void setCodeTag(const QString& key) override { codeTag = key; }
    void RememberCaret(const QString& key, int c) override { carets[key] = c; }
    // When nothing is remembered, c is left untouched and the result is false, so a remembered
    // position of 0 can be told from none.
    bool RememberedCaret(const QString& key, int& c) const override {
        if (!carets.contains(key)) return false;
        c = carets.value(key);
        return true;
    }
    // One entry is the key, a space and the name, for example tId=5 Home.
    void AddHistory(const QString& key, const QString& name) override { history << key + QLatin1Char(' ') + name; }
    QString SelectedImage() const override { return selectedImage; }
    void setTitle(bool, const QString& caption, const QString& image) override {
        title = caption;
        titleImage = image;
    }
    void setTitlePicture(const QString& image) override { titleImage = image; }
    void setExternalLabels(bool, bool visible, const QString& name, const QString& rights, bool emphasised) override {
        labelsVisible = visible;
        labelName = name;
        labelRights = rights;
        labelsEmphasised = emphasised;
    }
    void SetPublishedPanel(const QString& t) override { published = t; }
    void SetSyntaxParameters(const QString& p) override { syntaxParameters = p; }
    void ApplyDefaultSyntax(int s) override { defaultSyntax = s; }
    void FillParameterList(const QString& p) override {
        // Throws before the list is stored, so parameterList keeps its previous value. This lets a
        // test see how the fill copes with a failure halfway.
        if (throwOnParameterList) throw std::runtime_error("The list is broken.");
        parameterList = p;
    }
    // The first argument, ignored here, is the only thing that tells the panes apart, so
    // hasComment holds whatever was set last for either of them.
    void setCommentsPicture(bool, bool has) override { hasComment = has; }
    QString NodeBreakMark(const QString& key) const override { return breakMarks.value(key); }
    void ShowExecution(const QString&, const QString&, const QString&) override { runningTab = QStringLiteral("execution"); }
    void ShowBreakMark(const QString&, bool lastError) override {
        runningTab = lastError ? QStringLiteral("last error") : QStringLiteral("mark");
    }
    void HideRunningTab() override { runningTab = QStringLiteral("hidden"); }
    void RemovePreprocessedHighlight() override {}
    QString resourceType;
    bool pictureShown = false;
    QSize pictureSize;
    int generateDisabled = 0;
    void setResourceTag(const QString& key) override { resourceTag = key; }
    // Data that is no readable image gives a null QImage: the result is false and the size becomes
    // 0 by 0.
    bool ShowResourcePicture(const QByteArray& data, QSize& size) override {
        const QImage image = QImage::fromData(data);
        pictureShown = !image.isNull();
        pictureSize = size = image.size();
        return pictureShown;
    }
    void HideResourcePicture() override { pictureShown = false; }
    bool ResourcePictureSize(QSize& size) const override {
        size = pictureSize;
        // A new QSize is -1 by -1 and not valid, so this is false until a picture has been tried.
        // After HideResourcePicture the last size is still reported, because hiding clears only
        // the shown flag.
        return pictureShown || pictureSize.isValid();
    }
    void setResourceType(const QString& type) override { resourceType = type; }
    void FocusTree() override {}
    void DisableGenerate() override { ++generateDisabled; }
    void ModifyComponent(const QString&, bool, const QString&, const QString&, int) override { ++componentUpdates; }
};

}  // namespace lvtest

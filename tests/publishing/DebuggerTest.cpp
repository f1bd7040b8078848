// Breakpoints, stepping and breaks: the break mark, the marked ranges and colours, the
// call-stack and identifier rows, the tree images of breakpoints, and debug runs of the
// real engine driven by the commands from inside its breaks.
#include "PublishingFixture.h"

#include "editorcontrol/CQuilltextCtrl.h"
#include "platform/engine/EngineBreakInfo.h"
#include "platform/engine/EngineCallStack.h"
#include "platform/engine/EngineParseElement.h"
#include "publishing/Debugger.h"
#include "publishing/InfoPane.h"

#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>

using namespace lvtest;
using publishing::BreakMark;
using publishing::Debugger;

namespace {

// The start is counted from one: element(1, 3, 4) comes back from HighlightFor as start 2, length
// 4.
std::shared_ptr<lvengine::EngineParseElement> element(int kind, qsizetype start, qsizetype length) {
    return std::make_shared<lvengine::EngineParseElement>(kind, QString(), start, length, 1, nullptr);
}

// The status decides how the break is treated in the tests below: 0 is an error, 1 and 3 get the
// warning colour, 2 is a plain message without a highlight.
std::shared_ptr<lvengine::EngineMessage> msg(int status, const QString& text) {
    auto m = std::make_shared<lvengine::EngineMessage>();
    m->setStatus(status);
    m->setTitle("T");
    m->setMessage(text);
    return m;
}

// Joins the first two columns of each top-level row with a bar, so a test can look for a whole row
// such as "Title|About us" in one comparison.
QStringList rows(const QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0) + "|" + list->topLevelItem(i)->text(1);
    return out;
}

}  // namespace

TEST(BreakMark, EncodesAndDecodesTheFourFields) {
    // The code holds a NUL on purpose: a decoder that stopped at it, or took it for a field
    // border, would give back "code with " and fail the comparison with m.code.
    BreakMark m{0, 12, 5, QString("code with ") + QChar(0) + "nul"};
    const auto back = BreakMark::Decode(m.Encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->status, 0);
    EXPECT_EQ(back->start, 12);
    EXPECT_EQ(back->length, 5);
    EXPECT_EQ(back->code, m.code);
    // An empty tag is no mark at all: it decodes to nothing, and IsErrorMark answers false for it,
    // so nodes without a mark can be asked without a check beforehand.
    EXPECT_FALSE(BreakMark::Decode(QString()));
    EXPECT_TRUE(BreakMark::IsErrorMark(m.Encode()));
    EXPECT_FALSE(BreakMark::IsNonErrorMark(m.Encode()));
    EXPECT_TRUE(BreakMark::IsNonErrorMark(BreakMark{-1, 1, 1, "x"}.Encode()));
    EXPECT_FALSE(BreakMark::IsErrorMark(QString()));

    // The same info is built up step by step. Without a message the status is -1 and the range is
    // the parse element's; a message brings its own status.
    lvengine::EngineBreakInfo info;
    info.setCode("0123456789");
    info.setParseElement(element(1, 3, 4));
    EXPECT_EQ(BreakMark::FromBreak(info).Encode(), BreakMark({-1, 3, 4, "0123456789"}).Encode());
    info.setMessage(msg(1, "w"));
    EXPECT_EQ(BreakMark::FromBreak(info).status, 1);
    // A position overrides two fields: the start becomes 6 instead of the element's 3, and the
    // status becomes 0 although the message still says 1. The length stays the element's 4.
    info.setHasPosition(true);
    info.setPosition(6);
    const BreakMark at = BreakMark::FromBreak(info);
    EXPECT_EQ(at.status, 0);
    EXPECT_EQ(at.start, 6);
    EXPECT_EQ(at.length, 4);
}

TEST(Debugger, TheMarkedRangeAndColourFollowTheBreak) {
    classApplicationSettings settings;
    // One break and the highlight expected for it. The first five fields up to the text go into
    // the break, the rest is what HighlightFor has to return, with messageKept telling whether the
    // break still holds its message afterwards.
    struct Case {
        int kind;
        int status;  // -1 no message
        bool hasPosition;
        const char* text;
        qsizetype start, length;
        std::int32_t color;
        bool box, errorBreak, messageKept;
    } cases[] = {
        {1, -1, false, "", 2, 4, settings.objHighlightBreakTag->Color(), false, false, false},
        {0, -1, false, "", 2, 4, settings.objHighlightBreakText->Color(), false, false, false},
        {1, 0, false, "bad\ttag", 2, 4, settings.objHighlightError->Color(), true, true, true},
        {1, 0, true, "syntax", 6, 4, settings.objHighlightError->Color(), true, true, true},
        {1, 0, false, "", 2, 4, settings.objHighlightError->Color(), false, true, true},
        {1, 1, false, "warn", 2, 4, settings.objHighlightWarning->Color(), true, false, false},
        {1, 3, false, "", 2, 4, settings.objHighlightWarning->Color(), false, false, false},
        {1, 2, false, "plain", 0, 0, 0, false, false, true},
    };
    for (const Case& c : cases) {
        lvengine::EngineBreakInfo info;
        info.setCode("0123456789");
        info.setParseElement(element(c.kind, 3, 4));
        info.setHasPosition(c.hasPosition);
        // The position is set in every case, but counts only where hasPosition is true. The
        // element's start 3 becomes 2 because it is counted from one, while position 6 is taken as
        // it is: the "syntax" row expects 6, not 5.
        info.setPosition(6);
        // Status -1 leaves the break without a message, as at a plain step, and the colour then
        // follows the element's kind: 1 gives the tag colour, 0 the text colour.
        if (c.status >= 0) info.setMessage(msg(c.status, QString::fromLatin1(c.text)));
        const Debugger::Highlight h = Debugger::HighlightFor(info, settings);
        EXPECT_EQ(h.start, c.start) << c.status << c.text;
        EXPECT_EQ(h.length, c.length) << c.status << c.text;
        EXPECT_EQ(h.color, c.color) << c.status << c.text;
        EXPECT_EQ(h.showBox, c.box) << c.status << c.text;
        EXPECT_EQ(h.errorBreak, c.errorBreak) << c.status;
        // HighlightFor changes the break it is given. Warnings, status 1 and 3, lose their message
        // altogether; errors and the plain status 2 keep the object. Code that needs a warning's
        // status must therefore read it before asking for the highlight.
        EXPECT_EQ(info.Message() != nullptr, c.messageKept && c.status >= 0) << c.status;
        // The text "bad\ttag" must reach the box without its tab. An error with an empty text is
        // still an error break, but shows no box.
        if (c.box) {
            EXPECT_FALSE(h.boxText.contains('\t'));
        }
        // An error keeps its message object with the text emptied. Status 2 is left out because no
        // box has shown its text.
        if (info.Message() && c.status != 2) {
            EXPECT_TRUE(info.Message()->Message().isEmpty());  // shown once
        }
    }
    // A highlight made from a stored mark has only the mark's fields to go by: start 5 becomes 4,
    // status -1 gets the called-from colour and status 0 the error colour.
    const Debugger::Highlight light = Debugger::HighlightForMark({-1, 5, 3, "x"}, settings);
    EXPECT_EQ(light.start, 4);
    EXPECT_EQ(light.color, settings.objHighlightCalledFromText->Color());
    EXPECT_EQ(Debugger::HighlightForMark({0, 5, 3, "x"}, settings).color, settings.objHighlightError->Color());
}

TEST(Debugger, CallStackRowsInnermostFirst) {
    lvengine::EngineCallStack stack;
    // The second number of each entry selects both the image and the key prefix: 0 is a template,
    // 1 a script, 2 a server script, all with "tId=", and 3 a component with "cId=".
    stack.push({4, 0, "Home", {{"a", "1"}}});
    stack.push({5, 1, "Build", {}});
    stack.push({6, 2, "Server", {}});
    stack.push({7, 3, "Menu", {{"b", "2"}}});
    QStringList got;
    // Each row is flattened into key, name, image and parameters. A row without parameters
    // therefore ends in a space, which the expected strings keep.
    for (const auto& r : Debugger::CallStackRows(stack)) got << r.key + " " + r.name + " " + r.image + " " + r.parameters;
    EXPECT_EQ(got, (QStringList{"cId=7 Menu component b=\"2\"", "tId=6 Server templateserverscript ",
                                "tId=5 Build script ", "tId=4 Home template a=\"1\""}));
    // A recursive call ends the list quietly.
    stack.push({7, 3, "Menu", {}});
    // The walk starts at the entry pushed last, component 7, and meets component 7 again right
    // below it. It stops there, so one row is left of five entries, and Server, Build and Home are
    // not listed either.
    EXPECT_EQ(Debugger::CallStackRows(stack).size(), 1u);
}

TEST(Debugger, IdentifierRowsOfEverySetWithPasswordsMasked) {
    lvengine::EngineParameterList list;
    list.Add("Local", "1");
    auto secret = std::make_shared<lvengine::EngineParameter>("Hidden", "abc");
    secret->setIsPassword(true);
    // The parameter goes into the dictionary directly because it has to carry the password flag;
    // Add above takes just a name and a value.
    list.Dictionary()->Add("hidden", secret);
    auto globals = std::make_shared<lvengine::ParameterDictionary>();
    auto pw = std::make_shared<lvengine::EngineParameter>("Password", "s3cret");
    pw->setIsPassword(true);
    globals->Add("password", pw);
    list.setGlobalIdentifiers(globals);
    auto objects = std::make_shared<lvengine::ObjectIdentifierDictionary>();
    // An object identifier with nothing set still yields a row, with an empty name and the value
    // <Nothing>.
    objects->Add("rs", std::make_shared<lvengine::EngineObjectIdentifier>());
    list.setObjectIdentifiers(objects);
    auto system = std::make_shared<lvengine::ParameterDictionary>();
    system->Add("date", std::make_shared<lvengine::EngineParameter>("Date", "today"));
    // The leading underscore is what the second argument of IdentifierRows is about: with false
    // this entry is left out, with true it comes last.
    system->Add("_internal", std::make_shared<lvengine::EngineParameter>("_internal", "x"));
    list.setSystemIdentifiers(system);

    const auto text = [](const std::vector<Debugger::IdentifierRow>& r) {
        QStringList out;
        for (const auto& row : r) out << row.image + " " + row.name + "=" + row.value;
        return out;
    };
    // The sets follow one another as local, global, object and system identifiers. A masked value
    // has one asterisk for each character, so "abc" becomes three and "s3cret" six; the mask thus
    // still tells the length.
    EXPECT_EQ(text(Debugger::IdentifierRows(&list, false)),
              (QStringList{"identifier Local=1", "identifier Hidden=***", "globalidentifier Password=******",
                           "identifier =<Nothing>", "systemidentifier Date=today"}));
    EXPECT_EQ(text(Debugger::IdentifierRows(&list, true)).last(), "systemidentifier _internal=x");
    // Without a parameter list there are simply no rows.
    EXPECT_TRUE(Debugger::IdentifierRows(nullptr, true).empty());
}

namespace {

// The hub with the info pane and a running-code view, and a tree holding HelloWorld's
// templates and components; a node click during a break does what the object pane does.
struct DebugFixture : PublishingFixture {
    // The two widgets stand before the pane that receives their addresses. Members are built in
    // order and destroyed in reverse, so the pane never outlives them.
    QTabWidget tabDebugInfo;
    QToolBar tlbDebugPane;
    publishing::InfoPane info{{&tabDebugInfo, &tlbDebugPane}, menus};
    QTabWidget tabCode;
    quilltext::CQuilltextCtrl txtPreprocessedCode;
    QStringList stops;  // key, image and call stack at each break
    // One command for each expected break: entry 0 runs inside the first break, entry 1 inside the
    // second. Breaks beyond the last entry just continue the run.
    std::vector<std::function<void()>> script;

    DebugFixture() {
        // Three empty tabs are enough, as the tests look only at the index; a break is expected to
        // bring the tab with index 2 to the front.
        for (int i = 0; i < 3; ++i) tabCode.addTab(new QWidget, QString::number(i));
        hub.setInfoPane(&info);
        hub.setCodeViews(nullptr, &txtPreprocessedCode, &tabCode);
        for (const char* name : {"About", "Home", "NewsItem", "PublishSite"})
            tree.add("tId=" + QString::number(sample.id(name)), name, 0, "template");
        for (const char* name : {"PageHeader", "PageFooter"})
            tree.add("cId=" + QString::number(sample.componentId(name)), name, 3, "component");
        // A click does something only while the engine is paused with break information. The node
        // of the stopped object gets the full treatment, another node with a mark gets the light
        // highlight from that mark, and a node without one is left as it is.
        tree.onClick = [this](const QString& key) {
            const auto breakInfo = sample.engine.BreakInfo();
            if (!sample.engine.IsPaused() || !breakInfo) return;
            // Object kind 1 is a component; everything else is looked up as a template. The prefix
            // matters because a template and a component can have the same number.
            const QString stopped =
                (breakInfo->ObjectKind() == 1 ? "cId=" : "tId=") + QString::number(breakInfo->ObjectId());
            if (key == stopped) {
                if (txtPreprocessedCode.Text() != breakInfo->Code()) txtPreprocessedCode.setText(breakInfo->Code());
                // The mark is taken from the break before highlighting starts, since computing a
                // highlight with HighlightFor removes a warning's message and with it the status
                // the mark should hold.
                tree.SetNodeTag(key, BreakMark::FromBreak(*breakInfo).Encode());
                // The former execution node is reset before the new key is set, so that the reset
                // falls on the node being left and not on the one just reached.
                hub.ResetExecutionNode();
                tree.SetExecutionKey(key);
                tree.SetNodeImage(key, "executionpoint");
                hub.HighlightTag();
            } else if (!tree.NodeTag(key).isEmpty()) {
                hub.HighlightTagLight(tree.NodeTag(key));
            }
        };
        // After the hub has shown the break: note it, then the next command.
        QObject::connect(&sample.engine, &lvengine::EngineTemplates::Break, [this] {
            // Slots run in the order of their connection. This one has to come after the hub's, or
            // the call stack list and the selected node would still be those of the previous stop.
            QStringList stack;
            for (int i = 0; i < info.lvwCallStack->topLevelItemCount(); ++i) stack << info.lvwCallStack->topLevelItem(i)->text(0);
            // A stop reads like "cId=2 executionpoint PageHeader>About", with the innermost object
            // first in the stack part.
            stops << tree.selected + " " + tree.NodeImage(tree.selected) + " " + stack.join(">");
            // The index is taken after the append, so the first stop has n = 0 and runs script[0].
            // It is held in a local variable because the command may bring on the next break, and
            // another append, before it returns.
            const std::size_t n = stops.size() - 1;
            if (n < script.size()) script[n]();
            else hub.PublishPublish(false);
        });
    }
    // Finds a node by its caption, first match in tree order, because the ids come from the sample
    // project. An unknown name gives an empty key.
    QString key(const char* name) const {
        for (const QString& k : tree.order)
            if (tree.nodes[k].text == name) return k;
        return {};
    }
};

}  // namespace

TEST(Debugging, StepIntoStepOverContinueFromTheBreaks) {
    DebugFixture f;
    const QString about = f.key("About");
    const QString header = f.key("PageHeader");
    f.tree.selected = about;
    QStringList seenIdentifiers;
    // The commands run while DebugStepInto below is still at work, so they have to be in place
    // before it is called. They capture the locals by reference, which holds because the run ends
    // inside this test.
    f.script = {
        [&] {
            EXPECT_EQ(f.hub.GetEngineState(), 3);
            EXPECT_TRUE(f.enabled("mnuPublishPublish"));  // the tree's node click would set these
            f.hub.DebugStepInto();
        },
        [&] {
            // The rows are copied during the component's break, as the list shows the identifiers
            // of the present stop. The comparison with "Title|About us" waits until the run is
            // over.
            seenIdentifiers = rows(f.info.lvwIdentifiers);
            EXPECT_EQ(f.tabCode.currentIndex(), 2);
            EXPECT_TRUE(f.sample.engine.BreakInfo()->Code().startsWith(f.txtPreprocessedCode.Text()));
            f.hub.DebugStepOver();
        },
        [&] { f.hub.PublishPublish(false); },
    };
    f.hub.DebugStepInto();
    // At least three stops: About, PageHeader and the one after the step over. How many follow is
    // not fixed, and the fatal check keeps the indexing below within the list.
    ASSERT_GE(f.stops.size(), 3) << f.stops.join("\n").toStdString();
    EXPECT_EQ(f.stops[0], about + " executionpoint About");
    EXPECT_EQ(f.stops[1], header + " executionpoint PageHeader>About");
    EXPECT_TRUE(seenIdentifiers.contains("Title|About us")) << seenIdentifiers.join(",").toStdString();
    // The template's node lost the execution point when the component took it.
    EXPECT_FALSE(f.sample.engine.IsRunning());
    // After the last stop the run finishes by itself, and everything the breaks changed in the
    // tree has to be undone: the execution key is empty and both nodes show their ordinary images.
    EXPECT_EQ(f.tree.ExecutionKey(), QString());
    EXPECT_EQ(f.tree.NodeImage(about), "template");
    EXPECT_EQ(f.tree.NodeImage(header), "component");
    // No error: the marks went and the call stack was emptied.
    for (const QString& k : f.tree.order) EXPECT_TRUE(f.tree.NodeTag(k).isEmpty()) << k.toStdString();
    EXPECT_EQ(f.info.lvwCallStack->topLevelItemCount(), 0);
    EXPECT_TRUE(f.enabled("mnuFileExit"));
    // A run that was stepped through still publishes its page.
    EXPECT_TRUE(QFileInfo::exists(f.sample.site + "/pages/About.html"));
}

TEST(Debugging, PauseAndStopDuringADebugRun) {
    DebugFixture f;
    const QString about = f.key("About");
    f.tree.selected = about;
    // A breakpoint on the footer; at its break Stop ends the run.
    f.sample.engine.Breakpoints().Add(1, f.sample.componentId("PageFooter"));
    f.script = {[&] { f.hub.PublishStop(); }};
    // This start does not step, so the breakpoint on the footer is the one place where the run
    // halts.
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    ASSERT_EQ(f.stops.size(), 1);
    EXPECT_EQ(f.stops[0], f.key("PageFooter") + " executionpoint PageFooter>About");
    // The request stays set after the run has ended; the next start below works in spite of it.
    EXPECT_TRUE(f.hub.bStopRequested);
    EXPECT_FALSE(f.sample.engine.IsRunning());
    EXPECT_EQ(f.tree.ExecutionKey(), QString());
    EXPECT_TRUE(f.enabled("mnuPublishPublish"));

    // Pause while the debug run works: it breaks before the next element.
    f.sample.engine.Breakpoints().Clear();
    // The break moved the selection to the footer's node, so About has to be selected again before
    // the second start.
    f.tree.selected = about;
    // The fixture picks its command by the number of stops. With the old entry left in, the next
    // break would get n = 1 and pass over script[0].
    f.stops.clear();
    f.script = {[&] { f.hub.PublishPublish(false); }};
    // Lets the pause be asked for once. Without the flag later completions would pause the run
    // again, and more than one stop would be counted.
    bool paused = false;
    QObject::connect(&f.sample.engine, &lvengine::EngineTemplates::CodeCompleted, [&](int kind, int) {
        // The kind of CodeCompleted is not the object kind of the break info: the test
        // Breaks.CodeCompletedAndXmlErrors passes 1 together with a template's id. Kind 0 here is
        // thus not a template's completion.
        if (kind == 0 && !paused) {
            paused = true;
            f.hub.PublishPause();
        }
    });
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    EXPECT_EQ(f.stops.size(), 1) << f.stops.join("\n").toStdString();
}

TEST(Debugging, AnErrorLeavesItsMarkForGoToLastError) {
    DebugFixture f;
    // The template calls a component that does not exist, so the engine breaks with an error. With
    // no script set, the fixture continues the run from that break.
    const int id = f.addTemplate("Faulty", "a{{NoSuchPart}}b");
    const QString faulty = "tId=" + QString::number(id);
    f.tree.selected = faulty;
    f.ui->expectMessage("There is no component called NoSuchPart");  // the break's box, shown once
    f.hub.ProcessStartEngine(-1, false, QString(), false);
    ASSERT_EQ(f.stops.size(), 1);
    EXPECT_TRUE(f.hub.bCallStackFilled);
    EXPECT_EQ(f.info.lvwCallStack->topLevelItemCount(), 1);  // kept after an error
    // Unlike the marks of a run without errors, which are emptied at its end, the error mark
    // outlives the run. GoToPublicationError depends on that.
    EXPECT_TRUE(BreakMark::IsErrorMark(f.tree.NodeTag(faulty)));

    // Selection and code tab are both moved away first, so the checks below can pass only if
    // GoToPublicationError brings them back.
    f.tree.selected = f.key("Home");
    f.tabCode.setCurrentIndex(0);
    f.hub.GoToPublicationError();
    EXPECT_EQ(f.tree.selected, faulty);
    EXPECT_EQ(f.tabCode.currentIndex(), 2);
    EXPECT_TRUE(f.log.contains("ClickSelectedNode '" + faulty + "' 1 0"));

    // Without the mark no node counts as faulty any more, and the command answers with a message
    // instead of moving the selection.
    f.tree.SetNodeTag(faulty, QString());
    f.ui->expectMessage("There is no object that caused an error during the latest publication.");
    f.hub.GoToPublicationError();
}

TEST(Debugging, AStepStartAlwaysAsksForValues) {
    DebugFixture f;
    const int id = f.addTemplate("Greeting", "Hello {{PageFooter}}%(who)", 0, 0, "who;;0;;;0");
    const QString key = "tId=" + QString::number(id);
    f.tree.selected = key;
    // The remembered value Ann does not spare the question: it is offered as the default, which is
    // why the pane is asked with "who=Ann", while the answer Bob is what gets published.
    f.tree.remembered[key] = values({{"who", "Ann"}});
    // One answer only. DebugStepOver uses it up, so the DebugStepInto further down finds none and
    // counts as cancelled.
    f.panes.answers = {values({{"who", "Bob"}})};
    f.hub.DebugStepOver();
    EXPECT_EQ(f.panes.asked, QList<QStringList>{QStringList{"who=Ann"}});
    // Only the end of the page is compared, because the footer's output stands before the value.
    EXPECT_EQ(f.sample.read("Greeting.html").right(3), "Bob");
    // Cancelled: nothing runs and publish mode ends.
    f.stops.clear();
    f.hub.DebugStepInto();
    EXPECT_TRUE(f.stops.isEmpty());
    EXPECT_TRUE(f.enabled("mnuFileExit"));
}

TEST(Breakpoints, ToggleShowsTheImageAndClearAlsoEmptiesUnloadedEntries) {
    DebugFixture f;
    const QString about = f.key("About");
    const QString header = f.key("PageHeader");
    const int script = f.addTemplate("Build", "x", 0, 1);
    const QString scriptKey = "tId=" + QString::number(script);
    f.tree.selected = about;
    // The command works on the selected node and changes its image in the tree and in the pane's
    // title alike. The second call takes the breakpoint away again, and the count returns to 0.
    f.hub.DebugBreakpoint();
    EXPECT_EQ(f.tree.NodeImage(about), "templatebreakpoint");
    EXPECT_EQ(f.panes.title, "templatebreakpoint");
    f.hub.DebugBreakpoint();
    EXPECT_EQ(f.tree.NodeImage(about), "template");
    EXPECT_EQ(f.sample.engine.Breakpoints().Count(), 0);
    // ToggleBreakpoint answers with the image the object should now have, here the script variant,
    // because the template was added as a script.
    EXPECT_EQ(f.hub.ToggleBreakpoint("tId=", script), "scriptbreakpoint");

    // The component's toggle leaves the main cursor where the object in use stands.
    const auto main = f.sample.engine.Project()->Components();
    // The index is chosen first because Seek searches by it. The cursor is put on PageFooter while
    // the breakpoint is toggled on PageHeader, so a toggle that moved the shared cursor would be
    // noticed in the Name read afterwards.
    main->setIndex("IndexId");
    main->Seek("=", {f.sample.componentId("PageFooter")});
    // mid(4) cuts off "cId=" and leaves the number.
    EXPECT_EQ(f.hub.ToggleBreakpoint("cId=", header.mid(4).toInt()), "componentbreakpoint");
    EXPECT_EQ(main->Fields("Name").Value().toString(), "PageFooter");

    // These images are set by hand, since the breakpoints were toggled by key and id and not
    // through the selected node. Clearing must turn both back into the plain ones.
    f.tree.SetNodeImage(scriptKey, "scriptbreakpoint");
    f.tree.SetNodeImage(header, "componentbreakpoint");
    f.sample.engine.Breakpoints().Add(0, 99999);  // an object whose node is not loaded
    f.hub.DebugClearBreakpoints();
    EXPECT_EQ(f.sample.engine.Breakpoints().Count(), 0);
    EXPECT_EQ(f.tree.NodeImage(scriptKey), "script");
    EXPECT_EQ(f.tree.NodeImage(header), "component");
    // Clearing has to look up what its entries are, and must leave the cursor on PageFooter just
    // as the toggle did.
    EXPECT_EQ(main->Fields("Name").Value().toString(), "PageFooter");

    f.tree.add("mapt1", "Pages", 0);
    f.ui->expectMessage("You can place a breakpoint only at a template, publication script, or a component.");
    // A folder cannot hold a breakpoint: the user gets the message and the caller an empty image
    // name.
    EXPECT_EQ(f.hub.ToggleBreakpoint("mapt", 1), "");
}

TEST(Breaks, CodeCompletedAndXmlErrors) {
    DebugFixture f;
    const QString about = f.key("About");
    const QString header = f.key("PageHeader");
    // About gets a mark from a plain stop and PageHeader one from an error. Completion of the code
    // removes the first kind only.
    f.tree.SetNodeTag(about, BreakMark{-1, 1, 1, "x"}.Encode());
    f.tree.SetNodeTag(header, BreakMark{0, 1, 1, "x"}.Encode());
    // Here 1 goes with a template's id, whereas in the break info and in Breakpoints().Add a 1
    // means a component.
    f.hub.objTemplates_CodeCompleted(1, about.mid(4).toInt());
    f.hub.objTemplates_CodeCompleted(0, header.mid(4).toInt());
    EXPECT_TRUE(f.tree.NodeTag(about).isEmpty());
    EXPECT_FALSE(f.tree.NodeTag(header).isEmpty());  // an error mark stays

    bool go = true;
    QStringList zoomed;
    // Records each call as one string in the order text, file, hl, start, length, top; the flags
    // appear as 1 or 0.
    f.hub.zoomDocument = [&](const QString& text, const QString& file, bool hl, int start, int length, bool top) {
        zoomed << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(text, file).arg(hl).arg(start).arg(length).arg(top);
    };
    // With the setting off the error changes nothing: the flag keeps the true it came with and no
    // document opens.
    f.hub.objTemplates_XMLParseError("<a>", 1, 2, &go);
    EXPECT_TRUE(go);
    EXPECT_TRUE(zoomed.isEmpty());
    objApplicationSettings->bBreakOnXMLErrors = true;
    // With the setting on the same error clears the flag, which tells the engine not to go on, and
    // shows the data with start 2 and length 1 highlighted.
    f.hub.objTemplates_XMLParseError("<a>", 1, 2, &go);
    EXPECT_FALSE(go);
    EXPECT_EQ(zoomed, QStringList{"<a> [XML/XSL Data] 1 2 1 1"});
}

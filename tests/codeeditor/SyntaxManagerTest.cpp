// The syntax manager on a real editor control: loading and ordering groups, programming
// spans, keyword sets, keywords and attributes, exclusion classes, stored states, formats,
// linked editors, the default span and the HTML keyword case.
#include "SyntaxFixture.h"
#include "codeeditor/syntax/HtmlKeywordCase.h"
#include "codeeditor/syntax/SyntaxSettings.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CKeywordSet.h"
#include "editorcontrol/CSpan.h"
#include "platform/commoncontrols/ImageList.h"
#include "support/TempHome.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using lvtest::attributeDump;
using lvtest::keywordDump;

namespace {

// A small syntax folder: Default (one default span), HTML (tags with keywords and a comment),
// two groups A and B sharing an exclusion class, and the languages of the default syntax.
class SyntaxManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash is needed because write() simply puts the file name after it.
        m_folder = m_dir.path() + "/";
        lvtest::SpnFile plain;
        plain.type = 5;
        plain.regKey = "PlainKey";
        plain.defaultFormat = "0;0;0;0";
        // The default span has to name each span that may open in plain text, so a new top-level
        // span must be added here too.
        plain.allowed = {"HTMLTags", "HTMLComment", "ASpan", "BSpan", "CSSMain", "PHPMain"};
        write("Plain.spn", plain.bytes());
        // The two numbers are the init sequence, which orders the groups, and the switch group,
        // which makes groups with the same number exclude each other.
        group("Default", {"Plain"}, 1, 1);

        lvtest::KwdFile keywords;
        keywords.hasAttributes = true;
        keywords.attributeCompletion = true;
        keywords.imageKeyword = "html";
        keywords.imageAttribute = "attribute";
        // #name# is filled in with the keyword's own name, so the Tag of table ends in "table".
        keywords.tag = "help://#name#";
        // Read at the time of writing, so a test that wants another value sets m_htmlForce and
        // calls SetUp() again to rewrite the files.
        keywords.force = m_htmlForce;
        // border is required and has no values; Align is optional, is spelled with a capital to
        // show whether case is kept, and has two values split by "|".
        keywords.dumps = {keywordDump("table", {attributeDump("border"), attributeDump("Align", true, "Left|right")}),
                          keywordDump("b", {}, "/b")};
        write("HTMLKeywords.kwd", keywords.bytes());
        lvtest::SpnFile tags;
        tags.start = "<";
        tags.end = ">";
        tags.keySets = {"HTMLKeywords"};
        tags.allowed = {"HTMLComment"};
        tags.regKey = "TagsKey";
        tags.defaultFormat = "0;0;0;16711680";
        // The tags get the higher order although the group lists them first, so the expected order
        // can come only from these numbers.
        tags.order = 2;
        write("HTMLTags.spn", tags.bytes());
        lvtest::SpnFile comment;
        comment.start = "<!--";
        comment.end = "-->";
        comment.regKey = "CommentKey";
        comment.order = 1;
        write("HTMLComment.spn", comment.bytes());
        group("HTML", {"HTMLTags", "HTMLComment"}, 2, 2);

        // A and B share init sequence 5 and switch group 9 and are both on by default, so they
        // test the order of equal sequences as well as exclusion.
        for (const char* name : {"A", "B"}) {
            lvtest::SpnFile s;
            s.start = QString("[") + name;
            s.end = "]";
            // Naming itself lets the span nest within itself, which HTMLTags does not do.
            s.allowed = {QString(name) + "Span"};
            write(QString(name) + "Span.spn", s.bytes());
            group(name, {QString(name) + "Span"}, 5, 9);
        }
        for (const char* lang : {"CSS", "PHP"}) {
            lvtest::SpnFile main;
            main.start = QString("<") + lang;
            main.end = QString("/") + lang + ">";
            write(QString(lang) + "Main.spn", main.bytes());
            // CSS and PHP tie on init sequence 6 but have switch groups 30 and 31, so neither
            // turns the other off. Both have the factory state off.
            group(lang, {QString(lang) + "Main"}, 6, lang[0] == 'C' ? 30 : 31, false);
        }
    }

    void write(const QString& name, const lvtest::Bytes& bytes) { bytes.writeTo(m_folder + name); }
    void group(const QString& name, const QStringList& spans, int init, int switchGroup, bool state = true) {
        lvtest::GrpFile g;
        g.spans = spans;
        g.initSequence = init;
        g.switchGroup = switchGroup;
        // The key under which the state is stored, so the HTML group uses "HTMLState".
        g.stateKey = name + "State";
        g.defaultState = state;
        write(name + ".grp", g.bytes());
    }

    void load(classSyntaxManager& manager, QLabel* label = nullptr) {
        // InitGroups already reads stored settings, so a test must save its settings before
        // calling load(). A failed assertion here leaves only this helper, not the test that
        // called it.
        ASSERT_TRUE(manager.InitGroups(m_folder, m_editor.face, nullptr));
        manager.ActivateAll(label);
    }

    QStringList editorSpans() const {
        QStringList out;
        auto& styles = m_editor.control->styles();
        // Starts at 1 to leave out the default span in the first place, so the list holds just the
        // spans added by the groups, in the editor's order.
        for (int i = 1; i < styles.spanCount(); ++i) out << styles.spanAt(i)->Name();
        return out;
    }

    quilltext::CSpan* editorSpan(classSyntaxManager& m, const QString& name) {
        // The manager keys its spans in lower case. The automation object it holds is cast back to
        // the control's own class, so the tests look at what the editor really has.
        return dynamic_cast<quilltext::CSpan*>(m.dicSpans.Value(name.toLower())->objreSpan.object().get());
    }

    // Declared first, so the temporary home exists before the folder and the editor and goes away
    // after them.
    lvtest::TempHome m_home;
    QTemporaryDir m_dir;
    QString m_folder;
    int m_htmlForce = 0;
    lvtest::Editor m_editor;
};

}  // namespace

TEST_F(SyntaxManagerTest, LoadsOrdersProgramsAndInhibits) {
    classSyntaxManager manager;
    QLabel label;
    load(manager, &label);
    // Each group overwrites the label as it is activated, and CSS comes last, so its name is the
    // one left.
    EXPECT_EQ(label.text(), "Initializing syntax module: CSS");
    // Equal init sequences end reversed: B before A, PHP before CSS.
    EXPECT_EQ(manager.dicGroups.Keys(), QStringList({"default", "html", "b", "a", "php", "css"}));
    // Within a group, ascending span order: the comment before the tags.
    EXPECT_EQ(editorSpans(), QStringList({"HTMLComment", "HTMLTags", "BSpan", "ASpan", "PHPMain", "CSSMain"}));
    EXPECT_EQ(m_editor.control->GetDefaultSpan()->Name(), "Plain");

    // Nesting: a span lets open inside it exactly what its list names, itself included.
    const auto allowed = [&](const QString& outer) {
        QStringList out;
        for (quilltext::CSpan* s : editorSpan(manager, outer)->allowedSpans()) out << s->Name();
        // Sorted so that the comparison does not depend on the order in which the editor keeps the
        // allowed spans.
        out.sort();
        return out;
    };
    EXPECT_EQ(allowed("HTMLTags"), QStringList({"HTMLComment"}));
    EXPECT_EQ(allowed("HTMLComment"), QStringList());
    EXPECT_EQ(allowed("ASpan"), QStringList({"ASpan"}));

    // Of A and B, sharing an exclusion class, the one activated last (A) is on.
    EXPECT_TRUE(manager.GroupEnabled("a"));
    // Group names are matched without regard to case: the group is loaded as "B" and switched
    // below as "b".
    EXPECT_FALSE(manager.GroupEnabled("B"));
    // Enabling B is enough to turn A off, as both belong to switch group 9.
    manager.EnableGroup("b", false);
    EXPECT_TRUE(manager.GroupEnabled("B"));
    EXPECT_FALSE(manager.GroupEnabled("A"));
    // An unknown group counts as off and raises no error.
    EXPECT_FALSE(manager.GroupEnabled("NoSuchGroup"));

    // Formats from the files, keywords with their Tags and icons.
    const quilltext::CSpan* tags = editorSpan(manager, "HTMLTags");
    // The colour is the last field of the default format written for HTMLTags.
    EXPECT_EQ(tags->TextColor(), 16711680u);
    const auto table = tags->GetKeyword("table");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Tag(), "help://table");
    // The end text given in the dump of "b" is a keyword of its own in the editor.
    EXPECT_TRUE(tags->GetKeyword("/b"));
}

TEST_F(SyntaxManagerTest, ForcedCaseProgramsTheCaseAndKeepsTheNames) {
    m_htmlForce = 1;
    // The fixture has already run once with no forced case; this second run overwrites the files
    // with the value 1, which means upper case.
    SetUp();
    classSyntaxManager manager;
    load(manager);
    const KeywordsPtr set = manager.group("HTML")->dicSpans.Value("htmltags")->dicKeySets.Value("htmlkeywords");
    const KeywordPtr table = set->dicKeywords.Value("table");
    // The manager's own records keep the spelling of the file, while the editor's objects below
    // carry the forced one.
    EXPECT_EQ(table->sKeyword, "table");
    EXPECT_EQ(table->dicAttributes.Value("align")->sAttribute, "Align");
    const auto reTable = set->reKeywordSet.GetKeyword("TABLE");
    ASSERT_TRUE(reTable);
    EXPECT_EQ(reTable.Name(), "TABLE");
    // The attributes sit in a second keyword set bound to the keyword, and the values of an
    // attribute in a third one bound to that attribute. The forced case reaches the first two
    // levels.
    const auto bound = reTable.GetBoundKeywordSet();
    ASSERT_TRUE(bound);
    const auto align = bound.GetKeyword("ALIGN");
    ASSERT_TRUE(align);
    EXPECT_EQ(align.Name(), "ALIGN");
    EXPECT_FALSE(align.Required());
    EXPECT_TRUE(bound.GetKeyword("BORDER").Required());
    // Values keep their case.
    const auto values = align.GetBoundKeywordSet();
    ASSERT_TRUE(values);
    EXPECT_EQ(values.GetKeyword("Left").Name(), "Left");
    EXPECT_EQ(values.CompletionSuffix(), "*");
    // The file keeps the names as read.
    ASSERT_TRUE(set->Save(set->objKeywordFile));
    // A fresh object reads the saved file, so the check cannot be met by names still in memory.
    classKeywords reread;
    reread.Read(set->objKeywordFile, false);
    // The name is the second TAB-separated field of the header, so the TABs on both sides make
    // this match the whole name.
    EXPECT_TRUE(reread.dicKeywords.Value("table")->GetDump().contains("\ttable\t"));

    // Without a forced case (and with a value outside 0 to 2) the names go in as read.
    for (int force : {0, 3}) {
        m_htmlForce = force;
        SetUp();
        classSyntaxManager other;
        // A new control for each pass, because m_editor still carries the spans that the first
        // manager programmed.
        lvtest::Editor editor;
        ASSERT_TRUE(other.InitGroups(m_folder, editor.face, nullptr));
        other.ActivateAll(nullptr);
        const auto s = other.group("HTML")->dicSpans.Value("htmltags")->dicKeySets.Value("htmlkeywords");
        EXPECT_EQ(s->reKeywordSet.GetKeyword("table").GetBoundKeywordSet().GetKeyword("Align").Name(), "Align") << force;
    }
}

TEST_F(SyntaxManagerTest, PopupSwitchesAndFormatsFollowTheStore) {
    // Stored before load(), since the manager picks up the switches and formats while it loads.
    GlobalRoutines::SaveSyntaxSetting("ShowPopups", "False");
    GlobalRoutines::SaveSyntaxSetting("TagsKey", "-1;0;0;255");
    GlobalRoutines::SaveSyntaxSetting("CommentKey", "not a format");
    classSyntaxManager manager;
    load(manager);
    EXPECT_FALSE(manager.bShowPopups);
    const KeywordsPtr set = manager.group("HTML")->dicSpans.Value("htmltags")->dicKeySets.Value("htmlkeywords");
    // The file has completion on, so the False can come only from the stored switch. The
    // attributes of a keyword obey the same switch.
    EXPECT_FALSE(set->reKeywordSet.Completion());
    const KeywordPtr table = set->dicKeywords.Value("table");
    EXPECT_FALSE(table->reBoundSetCompletion.Completion());
    // A stored format that does not convert counts as the file's default.
    EXPECT_EQ(manager.GetSpanFormatting("html", "HTMLComment"), "0;0;0; 0");
    EXPECT_EQ(manager.GetSpanFormatting("HTML", "htmltags"), "-1;0;0; 255");
    EXPECT_EQ(manager.GetSpanFormatting("HTML", "Nothing"), "");
    // Nothing is stored under KwKey or AttrKey, so both sets show the defaults of their file.
    EXPECT_EQ(manager.GetKeywordSetFormatting("HTML", "HTMLTags", "HTMLKeywords"), "0;-1;0; 255");
    EXPECT_EQ(manager.GetAttributeSetFormatting("HTML", "HTMLTags", "HTMLKeywords"), "-1;0;0; 32768");

    // Changes the manager and the sets already programmed but not the store, which is why the
    // reset below brings False back.
    manager.SetShowPopups(true);
    EXPECT_TRUE(set->reKeywordSet.Completion());
    EXPECT_TRUE(table->reBoundSetCompletion.Completion());

    // Reset applies the stored switches again, in both modes.
    manager.SetSpanFormatting("HTML", "HTMLTags", "0;0;-1;65280");
    // With false the formats come from the store, so the unsaved green format is dropped and
    // "-1;0;0;255" returns.
    manager.ResetFormatting(false);
    EXPECT_FALSE(manager.bShowPopups);
    EXPECT_FALSE(set->reKeywordSet.Completion());
    EXPECT_EQ(manager.GetSpanFormatting("HTML", "HTMLTags"), "-1;0;0; 255");
    // With true the formats come from the files instead, while the popup switch still follows the
    // store.
    manager.ResetFormatting(true);
    EXPECT_EQ(manager.GetSpanFormatting("HTML", "HTMLTags"), "0;0;0; 16711680");
    EXPECT_FALSE(manager.bShowPopups);

    manager.SetSpanFormatting("HTML", "HTMLTags", "0;-1;0;4");
    // Writes the current format under the span's own key, TagsKey, over the value saved at the
    // start of the test.
    manager.StoreFormatting();
    EXPECT_EQ(GlobalRoutines::GetSyntaxSetting("TagsKey", ""), "0;-1;0; 4");
}

TEST_F(SyntaxManagerTest, GroupStatesStoredAndRestored) {
    GlobalRoutines::SaveSyntaxSetting("HTMLState", "False");
    GlobalRoutines::SaveSyntaxSetting("AState", "garbage");
    classSyntaxManager manager;
    load(manager);
    // Connected after load(), so signals raised during activation are not counted.
    QSignalSpy changed(&manager, &classSyntaxManager::GroupEnabelingChanged);
    manager.SetGroupStates();
    // One signal covers the whole batch, however many groups change.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(manager.GroupEnabled("HTML"));
    // Turning a group off also disables its spans in the control.
    EXPECT_FALSE(editorSpan(manager, "HTMLTags")->Enabled());
    EXPECT_TRUE(manager.GroupEnabled("A"));  // a stored value that does not convert counts as the factory state
    // Nothing is stored for CSS, so it takes the factory state from its file, which is off.
    EXPECT_FALSE(manager.GroupEnabled("CSS"));

    manager.EnableGroup("HTML", true);
    manager.EnableGroup("A", true);
    // Each EnableGroup call with true as its second argument adds one signal: 1 + 1 + 1 = 3.
    EXPECT_EQ(changed.count(), 3);
    manager.StoreGroupStates();
    EXPECT_EQ(GlobalRoutines::GetSyntaxSetting("HTMLState", ""), "True");
    // B was never switched off by name; it is off because A, in the same switch group, is on.
    EXPECT_EQ(GlobalRoutines::GetSyntaxSetting("BState", ""), "False");

    manager.ResetFactoryGroupStates();
    EXPECT_EQ(GlobalRoutines::GetSyntaxSetting("CSSState", ""), "False");

    // The Default group stays on, as the editor still needs a default span.
    manager.DisableAllGroups(false);
    EXPECT_TRUE(manager.GroupEnabled("Default"));
    EXPECT_FALSE(manager.GroupEnabled("HTML"));
    EXPECT_FALSE(manager.GroupEnabled("A"));
}

TEST_F(SyntaxManagerTest, AnUnreadableGroupFileIsSkipped) {
    QFile cut(m_folder + "Broken.grp");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // A group file opens with a four-byte count, so these two bytes end in the middle of it. The
    // length is passed explicitly because the text contains a zero byte.
    cut.write("\x05\x00", 2);
    cut.close();
    QFile cut2(m_folder + "Broken2.grp");
    ASSERT_TRUE(cut2.open(QIODevice::WriteOnly));
    // Opening for writing creates the file and nothing is written, which gives the second case, a
    // file of length zero.
    cut2.close();
    classSyntaxManager manager;
    load(manager);
    // Default, HTML, A, B, CSS and PHP; neither broken file leaves an entry behind.
    EXPECT_EQ(manager.dicGroups.Count(), 6);
    EXPECT_TRUE(manager.GroupEnabled("HTML"));
}

TEST_F(SyntaxManagerTest, DefaultSpanSequences) {
    // A span without delimiters stands in for the default span while its group is on.
    write("BareMain.spn", lvtest::SpnFile().bytes());
    // Init sequence 7 activates this group after all the others, and its factory state is off.
    group("Bare", {"BareMain"}, 7, 40, false);
    // ApplyDefaultSyntax takes no manager and works on the shared one, so this test has to load
    // that one.
    classSyntaxManager& manager = classSyntaxManager::Global();
    load(manager);
    const auto current = [&] { return m_editor.control->GetDefaultSpan()->Name(); };
    // Loading activates every group, even one whose factory state is off; SetGroupStates then
    // turns Bare off and gives Plain back.
    EXPECT_EQ(current(), "BareMain");
    manager.SetGroupStates();
    ASSERT_EQ(current(), "Plain");
    ASSERT_TRUE(manager.objStack.empty());

    // With nothing pushed, 0 leaves the default span as it is.
    MiscInterfaceFunctions::ApplyDefaultSyntax(0);
    EXPECT_EQ(current(), "Plain");
    MiscInterfaceFunctions::ApplyDefaultSyntax(4);
    EXPECT_EQ(current(), "CSSMain");
    MiscInterfaceFunctions::ApplyDefaultSyntax(7);
    EXPECT_EQ(current(), "PHPMain");
    // Going from CSS to PHP replaces the language without stacking a second entry, so a single 0
    // later returns to Plain.
    EXPECT_EQ(manager.objStack.size(), 1u);
    // Numbers that stand for no language, here 8 and -1, leave the current one in place.
    MiscInterfaceFunctions::ApplyDefaultSyntax(8);
    MiscInterfaceFunctions::ApplyDefaultSyntax(-1);
    EXPECT_EQ(current(), "PHPMain");
    MiscInterfaceFunctions::ApplyDefaultSyntax(0);
    EXPECT_EQ(current(), "Plain");
    EXPECT_TRUE(manager.objStack.empty());
    // A language whose group is missing pushes, then fails; the next restore gives the span back.
    EXPECT_THROW(MiscInterfaceFunctions::ApplyDefaultSyntax(2), platform::Error);
    EXPECT_EQ(current(), "Plain");
    MiscInterfaceFunctions::ApplyDefaultSyntax(0);
    EXPECT_EQ(current(), "Plain");

    // Enabled twice, it needs two disables.
    manager.EnableGroup("Bare", false);
    manager.EnableGroup("Bare", false);
    EXPECT_EQ(current(), "BareMain");
    manager.DisableGroup("Bare", false);
    EXPECT_EQ(current(), "BareMain");
    manager.DisableGroup("Bare", false);
    EXPECT_EQ(current(), "Plain");
    // The shared manager outlives the test's editor, so it is emptied before that editor is
    // destroyed.
    manager.ClearAll();
}

TEST_F(SyntaxManagerTest, HtmlKeywordCase) {
    // force goes into the HTML keyword file. appended is what AppendHTMLAttribute adds when asked
    // to apply the case, plain what it adds otherwise. With force 1 the value changes along with
    // the name, so Name and First become NAME="FIRST".
    struct Case { int force; const char* word; const char* out; const char* appended; const char* plain; };
    const Case cases[] = {
        {1, "table", "TABLE", " NAME=\"FIRST\"", " Name=\"First\""},
        {2, "TABLE", "table", " name=\"first\"", " Name=\"First\""},
        {0, "Table", "Table", " Name=\"First\"", " Name=\"First\""},
        // A hand-edited value outside 0 to 2 counts as none.
        {3, "Table", "Table", " Name=\"First\"", " Name=\"First\""},
    };
    for (const auto& c : cases) {
        m_htmlForce = c.force;
        // Rewrites the folder with this case's forced value before the manager reads it.
        SetUp();
        lvtest::Editor editor;
        classSyntaxManager& manager = classSyntaxManager::Global();
        ASSERT_TRUE(manager.InitGroups(m_folder, editor.face, nullptr));
        manager.ActivateAll(nullptr);
        EXPECT_EQ(GlobalRoutines::ApplyHTMLKeywordCase(c.word), c.out) << c.force;
        QString tag = "<td";
        GlobalRoutines::AppendHTMLAttribute(tag, "Name", "First", true);
        EXPECT_EQ(tag, QString("<td") + c.appended) << c.force;
        tag = "<td";
        GlobalRoutines::AppendHTMLAttribute(tag, "Name", "First", false);
        EXPECT_EQ(tag, QString("<td") + c.plain) << c.force;
        // An attribute with an empty value adds nothing, so the tag stays as the previous call
        // left it.
        GlobalRoutines::AppendHTMLAttribute(tag, "Other", "", true);
        EXPECT_EQ(tag, QString("<td") + c.plain) << c.force;
        // Must come before the end of the pass, where the local editor is destroyed while the
        // shared manager lives on.
        manager.ClearAll();
    }
    // Without an HTML group words keep their case.
    EXPECT_EQ(GlobalRoutines::ApplyHTMLKeywordCase("Table"), "Table");
}

TEST_F(SyntaxManagerTest, LinkedEditorsIconsAndGeneralSettings) {
    GlobalRoutines::SaveSyntaxSetting("FontSize", "14");
    // Does not convert to a number, so the tab spacing falls back to 4 below.
    GlobalRoutines::SaveSyntaxSetting("TabIndent", "x");
    GlobalRoutines::SaveSyntaxSetting("GeneralText", "0;0;0;255");
    commoncontrols::ImageList images;
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    for (const char* key : {"lasso", "lumivarde", "html"}) images.Add(key, picture);
    classSyntaxManager manager;
    ASSERT_TRUE(manager.InitGroups(m_folder, m_editor.face, &images));
    // Ids count from 1 in the order in which the pictures were added, so lasso is 1 and html is 3.
    // The key is matched with its case, and 0 means no picture.
    EXPECT_EQ(manager.IconId("lasso"), 1);
    EXPECT_EQ(manager.IconId("html"), 3);
    EXPECT_EQ(manager.IconId("HTML"), 0);
    EXPECT_EQ(m_editor.control->FontSize(), 14);
    EXPECT_EQ(m_editor.control->TabSpacing(), 4);
    EXPECT_EQ(m_editor.control->ForeColor(), 255u);

    lvtest::Editor a, b, c;
    manager.AddLinkedEditor(a.face);
    manager.AddLinkedEditor(b.face);
    // A linked editor gets the stored settings as soon as it is added.
    EXPECT_EQ(b.control->FontSize(), 14);
    manager.RemoveLinkedEditor(a.face);
    // Added after a removal on purpose: the list is down to one entry, so a key taken from the
    // count could repeat the one b already has.
    manager.AddLinkedEditor(c.face);
    ASSERT_EQ(manager.dicLinkedEditors.size(), 2u);
    EXPECT_NE(manager.dicLinkedEditors[0].first, manager.dicLinkedEditors[1].first);
    EXPECT_TRUE(manager.dicLinkedEditors[0].second.sameAs(b.face));

    // Setting the main editor, then storing its current value with -1.
    manager.SetTabIndent(8);
    // The argument is passed by reference: -1 is replaced with the editor's value, 8, and that
    // value is stored.
    int tab = -1;
    manager.StoreTabIndent(tab);
    EXPECT_EQ(tab, 8);
    EXPECT_EQ(GlobalRoutines::GetSyntaxSetting("TabIndent", ""), "8");
    // Linked editors follow what is stored, not what was set.
    EXPECT_EQ(c.control->TabSpacing(), 4);
    // Only this call hands the newly stored 8 to the linked editors.
    manager.ResetLinkedEditors();
    EXPECT_EQ(c.control->TabSpacing(), 8);
    QString general;
    manager.StoreGeneralTextSetting(general);
    // The text comes back in the form GetAll writes, with a blank before the colour.
    EXPECT_EQ(general, "0;0;0; 255");
}

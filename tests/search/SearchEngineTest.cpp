// The search engine over a real project file: the hits and ends a sequence of searches
// reports, from each start and with each option.
#include "platform/ui/Error.h"
#include "search/SearchText.h"
#include "search/StoredBytes.h"
#include "search/classSearchReplace.h"
#include "store/ProjectFixture.h"
#include "PeerProcess.h"

#include <QStringList>
#include <functional>

namespace {

using search::classSearchReplace;

// Every event as one short line: "T3 code 7" a hit (T template, S script, C component), "all
// T3 code 7" a Find All hit, "end", "none", "finished T1".
class EventLog : public search::ISearchEvents {
public:
    QStringList lines;
    // Runs after the hit has been logged, so a callback that counts the lines counts the present
    // hit too.
    std::function<void()> onAll;
    // The answer given to the engine in Replace(). DoReplace() succeeds or fails with it.
    bool replaces = false;

    // Every value but 2 and 3 prints as T, so a T in a "finished" line can also stand for a start
    // object that was never set to a kind.
    static QString kind(int e) { return e == 2 ? "C" : e == 3 ? "S" : "T"; }
    static QString hit(const search::SearchHit& h) {
        return kind(h.eObject) + QString::number(h.lId) + (h.bComment ? " comment " : " code ") + QString::number(h.lPos);
    }
    void ItemFound(const search::SearchHit& h) override { lines << hit(h); }
    void ItemInCurrentTextFound(const search::SearchHit& h) override { lines << "text " + hit(h); }
    void AllItemFound(const search::FoundItem& h) override {
        lines << "all " + hit(h);
        if (onAll) onAll();
    }
    void EndReached() override { lines << "end"; }
    void NoItemsFound() override { lines << "none"; }
    // The summary names the object of the first hit, not the start that was asked for. With no hit
    // the line reads "finished T0", even for a search started at the scripts.
    void SearchAllFinished(const search::SearchSummary& s) override {
        lines << "finished " + kind(s.eCurrentStartObject) + QString::number(s.lCurrentStartId);
    }
    void Replace(const QString&, const QString&, bool, bool& bReplaced) override { bReplaced = replaces; }
};

// Everything takes part and letter case is ignored unless a case says otherwise, so a case names
// only the switch it is about.
struct Options {
    bool templates = true, scripts = true, components = true, code = true, comment = true, matchCase = false;
};

class SearchEngine : public lvtest::ProjectFixture {
protected:
    void SetUp() override {
        ProjectFixture::SetUp();
        engine.addListener(&log);
    }
    void TearDown() override {
        // The engine's databases were opened from the fixture's project, so they are closed before
        // the fixture takes that project down.
        engine.CloseDatabases();
        ProjectFixture::TearDown();
    }
    // A row of type 1 is a script to the engine and is logged as S; types 0 and 2 are logged as T.
    // Scripts share the table and its ids with the templates, so a script added second is S2, not
    // S1. The returned id is what SetStart() takes.
    int addTemplate(const QString& code, const QString& comment = {}, int type = 0) {
        return add(table("Templates"), {{"Name", QStringLiteral("T%1").arg(++names)}, {"Type", type}, {"Code", code},
                                        {"Comment", comment}});
    }
    int addComponent(const QString& code, const QString& comment = {}) {
        return add(table("Components"), {{"Name", QStringLiteral("C%1").arg(++names)}, {"Code", code}, {"Comment", comment}});
    }
    // Sets up a search over the whole project. An id of 0 names no row and lets the search begin
    // at the first row of the start kind. SetStart() takes the location by reference and may
    // change it, so the parameter also serves as the variable it writes to. The call begins a new
    // round, which lets one engine run many cases in turn.
    void projectSearch(const QString& text, const Options& o, int kind = 1, int id = 0, qsizetype location = 0,
                       bool inComment = false) {
        engine.InitDatabases(*GlobalRoutines::objProject());
        engine.SearchCurrent = false;
        engine.SearchText = text;
        engine.SearchTemplates = o.templates;
        engine.Searchscripts = o.scripts;
        engine.SearchComponents = o.components;
        engine.SearchCode = o.code;
        engine.SearchComment = o.comment;
        engine.CaseSensitive = o.matchCase;
        engine.SetStart(kind, location, id, inComment);
    }
    // The log is emptied first, so the result covers these steps alone. In the cases below each
    // step yields one event, so the number of steps equals the number of events expected.
    QString findNext(int times, bool replace = false) {
        log.lines.clear();
        for (int i = 0; i < times; ++i) engine.FindNext(replace);
        return log.lines.join(", ");
    }

    classSearchReplace engine;
    EventLog log;
    // Counts templates and components together to give each row a name of its own. The log shows
    // ids, not these names.
    int names = 0;
};

// A small project: T1 and T3 templates, S2 a publication script, C1 a component.
TEST_F(SearchEngine, FindNextWalksTheProjectInItsOrderOfKindsAndFields) {
    // Places count from 1: in this code "alpha" stands at 1 and 12 and "beta" at 7, which are the
    // numbers the cases below expect.
    addTemplate("alpha beta alpha", "beta");
    addTemplate("gamma beta", "", 1);
    addTemplate("nothing", "Beta", 2);
    addComponent("beta");
    struct Case {
        const char* what;
        QString text;
        Options options;
        int kind, id;
        qsizetype location;
        bool inComment;
        int steps;
        QString events;
    };
    // A round ends when the search comes back to its first hit: that step reports "end", and the
    // next one reports the first hit again. Starting in T1 at place 2, "alpha" is found at 12
    // first, then at 1 after the wrap, then the round is over. A start in the comment leaves out
    // that row's code at first. When the start kind is switched off, its row id is dropped with it
    // and the search begins at the first row of the next kind. A search without hits reports
    // "none" at every step, never "end".
    const Case cases[] = {
        {"all kinds, code before comment, round to the first hit", "beta", {}, 1, 0, 0, false, 7,
         "T1 code 7, T1 comment 1, T3 comment 1, S2 code 7, C1 code 1, end, T1 code 7"},
        {"match case", "Beta", {.matchCase = true}, 1, 0, 0, false, 3, "T3 comment 1, end, T3 comment 1"},
        {"code only", "beta", {.comment = false}, 1, 0, 0, false, 4, "T1 code 7, S2 code 7, C1 code 1, end"},
        {"comments only", "beta", {.code = false}, 1, 0, 0, false, 3, "T1 comment 1, T3 comment 1, end"},
        {"from a start row and place", "alpha", {}, 1, 1, 2, false, 3, "T1 code 12, T1 code 1, end"},
        {"from a component", "beta", {}, 2, 1, 0, false, 3, "C1 code 1, T1 code 7, T1 comment 1"},
        {"from a script", "beta", {}, 3, 0, 0, false, 2, "S2 code 7, C1 code 1"},
        {"start in the comment", "beta", {}, 1, 1, 0, true, 2, "T1 comment 1, T3 comment 1"},
        {"the start kind left out: the next kind's first row", "beta", {.templates = false}, 1, 3, 0, false, 3,
         "S2 code 7, C1 code 1, end"},
        {"nothing to find, twice", "zzz", {}, 1, 0, 0, false, 2, "none, none"},
        {"a kind of its own only", "beta", {.templates = false, .scripts = false}, 2, 0, 0, false, 2, "C1 code 1, end"},
    };
    for (const Case& c : cases) {
        projectSearch(c.text, c.options, c.kind, c.id, c.location, c.inComment);
        EXPECT_EQ(findNext(c.steps), c.events) << c.what;
    }
}

TEST_F(SearchEngine, TableSwitchesCountFromTheStartOfTheScope) {
    addTemplate("word");
    const int later = addTemplate("other");
    addTemplate("more", "", 1);
    addComponent("none");
    // The start is the second row, so templates from there on, scripts and components are all
    // passed without a hit before the search comes round to the first row.
    projectSearch("word", {}, 1, later);
    // A full round reaches the hit in the template before the start; the next step ends the
    // scope at the fifth switch and says it has come to its end.
    EXPECT_EQ(findNext(3), "T1 code 1, end, T1 code 1");
}

// Hits come in the same order as with FindNext(): rows by kind, code before comment. "end" follows
// the last hit, and the summary comes after it as the closing event.
TEST_F(SearchEngine, FindAllReportsEveryHitOnceThenTheEnd) {
    addTemplate("x a x", "x");
    addTemplate("x", "", 1);
    addComponent("ax");
    projectSearch("x", {}, 1, 0);
    engine.FindAll();
    EXPECT_EQ(log.lines.join(", "), "all T1 code 1, all T1 code 5, all T1 comment 1, all S2 code 1, all C1 code 2, end, "
                                    "finished T1");
    // The running flag must be down again once the call returns.
    EXPECT_FALSE(engine.bFindAllRunning);

    // Started at the scripts and without a hit: the summary must not take over the kind 3 that was
    // asked for, or the line would read "finished S0".
    projectSearch("nowhere", {}, 3, 0);
    log.lines.clear();
    engine.FindAll();
    EXPECT_EQ(log.lines.join(", "), "none, finished T0");
}

TEST_F(SearchEngine, FindAllStopsWhenTheCallerSetsTheEnd) {
    for (int i = 0; i < 5; ++i) addTemplate("hit");
    projectSearch("hit", {}, 1, 0);
    // Sets the end from within the event of the second hit. The engine has to look at bEndReached
    // after each event: the other three rows are not reported, and neither is an "end", but the
    // summary still comes so that a caller can close its list.
    log.onAll = [&] {
        if (log.lines.size() == 2) engine.bEndReached = true;
    };
    engine.FindAll();
    EXPECT_EQ(log.lines.join(", "), "all T1 code 1, all T2 code 1, finished T1");
}

TEST_F(SearchEngine, CurrentTextHitsAndEnds) {
    // The stored code has 11 characters, fewer than some of the texts searched below, so a start
    // wrongly held against it would show.
    const int id = addTemplate("stored code");
    struct Case {
        const char* what;
        QString text, find;
        bool selection;
        qsizetype location, selectionEnd;
        int steps;
        QString events;
    };
    // Nine dots put the first hit at 10 to 12, and the 37 dots after it put the second at 50.
    const QString tenAndFifty = QString(9, '.') + "hit" + QString(37, '.') + "hit";
    // The hits stand at 20 and 23 with nothing between them, which puts one right at a selection
    // end of 20 and the other just past it.
    const QString twenty = QString(19, '.') + "hit" + QString(0, '.') + "hit";
    // In "aaaa" the search for "aa" goes on behind a whole hit, so it reports 1 and 3 but not 2. A
    // selection counts a hit by its first character: with the end at 20 the hit at 20 to 22 is in
    // and the one at 23 is out. A selection does not wrap, so the hit at 10 is not reported from a
    // start at 20. In the text with mixed line ends each character counts as it stands, a lone LF
    // as one, which gives 8. Turning the sharp s into SS would lengthen the text and shift what
    // follows; the hit stays at 8.
    const Case cases[] = {
        {"wraps and meets the first hit again", tenAndFifty, "hit", false, 1, 0, 4,
         "text T1 code 10, text T1 code 50, end, text T1 code 10"},
        {"from the caret", tenAndFifty, "hit", false, 20, 0, 3, "text T1 code 50, text T1 code 10, end"},
        {"no overlap", "aaaa", "aa", false, 1, 0, 3, "text T1 code 1, text T1 code 3, end"},
        {"a hit at the selection's last character counts, one after it ends", twenty, "hit", true, 1, 20, 2,
         "text T1 code 20, end"},
        {"a selection ends without wrapping", tenAndFifty, "hit", true, 20, 60, 2, "text T1 code 50, end"},
        {"nothing", "abc", "x", false, 1, 0, 2, "none, none"},
        // The start is clamped to the current text, not to the shorter stored code.
        {"a start past the stored field", QString(30, '.') + "hit", "hit", false, 25, 0, 1, "text T1 code 31"},
        {"the current text counts as the control holds it", "a\nb\r\nc hit", "hit", false, 1, 0, 1, "text T1 code 8"},
        {"case-blind keeps positions", QStringLiteral("stra\u00dfe ss"), "SS", false, 1, 0, 1, "text T1 code 8"},
    };
    for (const Case& c : cases) {
        engine.InitDatabases(*GlobalRoutines::objProject());
        engine.SearchCurrent = true;
        engine.SearchSelection = c.selection;
        engine.CurrentTextToSearchIn = c.text;
        engine.SearchText = c.find;
        // Set in each case, also where no selection is searched, so that no case keeps the end of
        // the one before.
        engine.setSelectionEndLocation(c.selectionEnd);
        qsizetype location = c.location;
        engine.SetStart(1, location, id, false);
        EXPECT_EQ(findNext(c.steps), c.events) << c.what;
    }
}

TEST_F(SearchEngine, TheCurrentObjectIsTheScopeWhateverTakesPart) {
    addTemplate("first");
    const int id = addTemplate("second", "note");
    engine.InitDatabases(*GlobalRoutines::objProject());
    engine.SearchCurrent = true;
    // Both switches are off for the very field that is searched. They choose what a project search
    // visits and must not shut out the object in the editor.
    engine.SearchTemplates = false;
    engine.SearchComment = false;
    engine.CurrentTextToSearchIn = "a note";
    engine.SearchText = "note";
    qsizetype location = 0;
    // The comments tab is shown: its hits go to the comment although comments are not ticked.
    engine.SetStart(1, location, id, true);
    // Places start at 1, so SetStart() raises a location of 0 and hands the new value back through
    // its reference.
    EXPECT_EQ(location, 1);
    EXPECT_EQ(engine.CurrentObject(), 1);
    EXPECT_EQ(engine.CurrentId(), id);
    EXPECT_EQ(findNext(1), "text T2 comment 3");
}

TEST_F(SearchEngine, StoredLineEndsAndCaseFormsInProjectHits) {
    // The stored "word" begins at 9. An editor control shows the lone LF as CR LF, which adds one
    // character and makes it 10. In the second row the lone CR adds one in the same way, from 6 to
    // 7, while the full CR LF adds nothing.
    addTemplate("one\ntwo word", QStringLiteral("Stra\u00dfe STRASSE"));
    addTemplate("a\rb\r\nword");
    struct Case {
        QString text;
        bool matchCase;
        QString events;
    };
    // Case-blind comparison goes character by character: "SS" matches the two letters at 12 but
    // not the sharp s at 5, and the sharp s matches only itself.
    const Case cases[] = {
        {"word", false, "T1 code 10, T2 code 7, end"},
        {"SS", false, "T1 comment 12, end"},
        {QStringLiteral("\u00df"), false, "T1 comment 5, end"},
        {"strasse", true, "none"},
    };
    for (const Case& c : cases) {
        projectSearch(c.text, {.matchCase = c.matchCase});
        // The expected text tells how many steps to run: its commas plus one.
        EXPECT_EQ(findNext(c.events.count(',') + 1), c.events) << c.text.toStdString();
    }
}

// Find All passes over rows on their stored bytes: letters outside ASCII, characters whose
// upper case is or is not ASCII, and bytes that are not UTF-8 are found where the text is
// compared as the editor shows it.
TEST_F(SearchEngine, FindAllFindsTextOutsideAsciiAndEveryCaseFormItShould) {
    // The first row is read as text whatever it holds: the others are passed over on their bytes.
    addTemplate("first row");                                  // T1
    addTemplate(QStringLiteral("f\u0131x"));                    // T2: dotless i
    addTemplate(QStringLiteral("\u017Fet"));                    // T3: long s
    addTemplate(QStringLiteral("Stra\u00dfe STRASSE"));         // T4
    addTemplate(QStringLiteral("\uFB01le"));                    // T5: the ligature fi
    addTemplate(QStringLiteral("caf\u00e9 CAF\u00c9 cafe\u0301"));  // T6: composed and decomposed
    addTemplate(QStringLiteral("\U00010428x \u20ac"));          // T7: a letter beyond 16 bits, the euro
    const int bytes = addTemplate("later");                     // T8: a byte that is not UTF-8 before "word"
    // A QString cannot carry a broken byte into the table, so SQL writes it. C3 opens a two-byte
    // sequence that "w" does not complete; decoding puts one replacement character in its place,
    // and "word" begins at 2.
    GlobalRoutines::objProject()->Database()->Execute(
        QStringLiteral("UPDATE Templates SET Code = CAST(X'C3' AS TEXT) || 'word' WHERE Id = %1").arg(bytes),
        dao::dbSQLPassThrough);
    addTemplate("SET");                                        // T9
    struct Case {
        QString text;
        bool matchCase;
        QString hits;  // "" for none
    };
    // Letters match when their single-character upper cases agree: dotless i goes to I, so "fix"
    // finds T2, and long s goes to S, so "set" finds T3. The ligature is one character with no
    // such form, so "file" misses it, while "LE" finds the rest of the word at 2. The decomposed
    // third word in T6 is not taken for the composed one. Places count 16-bit units: the first
    // letter of T7 takes two, which puts the euro sign at 5.
    const Case cases[] = {
        {"fix", false, "T2 code 1"},
        {"fix", true, ""},
        {QStringLiteral("\u0131"), false, "T1 code 2, T2 code 2"},
        {"set", false, "T3 code 1, T9 code 1"},
        {"SS", false, "T4 code 12"},
        {QStringLiteral("\u00df"), false, "T4 code 5"},
        {QStringLiteral("stra\u00dfe"), false, "T4 code 1"},
        {"file", false, ""},
        {"LE", false, "T5 code 2"},
        {QStringLiteral("CAF\u00c9"), false, "T6 code 1, T6 code 6"},
        {QStringLiteral("\u00e9"), true, "T6 code 4"},
        {QStringLiteral("\U00010400"), false, "T7 code 1"},
        {QStringLiteral("\u20ac"), true, "T7 code 5"},
        {"WORD", false, "T8 code 2"},
        {QStringLiteral("\uFFFDw"), true, "T8 code 1"},
    };
    for (const Case& c : cases) {
        projectSearch(c.text, {.matchCase = c.matchCase}, 1, 0);
        log.lines.clear();
        engine.FindAll();
        QString expected = "none, finished T0";
        if (!c.hits.isEmpty()) {
            // Builds the log from the short form: "T1 code 2, T2 code 2" becomes "all T1 code 2,
            // all T2 code 2, end, finished T1", the last number being the id of the first hit.
            expected = "all " + c.hits;
            expected.replace(", ", ", all ");
            expected += ", end, finished T" + c.hits.section(' ', 0, 0).mid(1);
        }
        EXPECT_EQ(log.lines.join(", "), expected) << c.text.toStdString() << (c.matchCase ? " match case" : "");
    }
}

// The filter judges undecoded bytes. A true answer only means that the field has to be compared as
// text, so it may be true too often; a false one drops the row unread, so it must be given only
// when no match is possible.
TEST(StoredBytesFilter, PassesOverOnlyFieldsThatCannotHoldTheText) {
    struct Case {
        QByteArray stored;
        QString text;
        bool matchCase;
        bool mayHold;
    };
    // The replacement character is not among the stored bytes, as it comes into being only when C3
    // is decoded, yet the filter must let that row through. The literals with a sharp s are split
    // because the letter e would otherwise be read as one more hex digit of the escape.
    const Case cases[] = {
        {"a table row", "table", true, true},
        {"a Table row", "table", true, false},
        {"a Table row", "TABLE", false, true},
        {"tabl", "table", false, false},
        {"", "x", false, false},
        {"f\xc4\xb1x", "FIX", false, true},           // dotless i
        {"f\xc4\xb1x", "fix", true, false},
        {"\xc5\xbf", "s", false, true},               // long s
        {"Stra\xc3\x9f" "e", "STRASSE", false, false},
        {"Stra\xc3\x9f" "e", "stra\u00dfe", false, true},
        {"Stra\xc3\x9f" "e", "STRA\u00dfE", true, false},
        {"\xc3\x89\xc3\xa9", "\u00e9\u00c9", false, true},  // nothing in ASCII: compared decoded
        {"\xc3\x89\xc3\xa9", "\u00e9\u00c9", true, false},
        {"\xe2\x82\xac", "\u20ac", true, true},
        {"\xc3word", "word", true, true},
        {"\xc3word", "\uFFFDw", true, true},
    };
    for (const Case& c : cases) {
        const search::StoredBytesFilter filter(c.text, c.matchCase);
        EXPECT_EQ(filter.MayHold(c.stored), c.mayHold) << c.stored.toStdString() << " / " << c.text.toStdString();
    }
}

TEST_F(SearchEngine, ErrorsOfTheStartAndOfTheSearchText) {
    addTemplate("x");
    engine.InitDatabases(*GlobalRoutines::objProject());
    engine.SearchCurrent = false;
    qsizetype location = 0;
    try {
        // An id other than 0 has to exist, and it is looked up at once rather than at the first
        // step. The call with id 0 further down passes.
        engine.SetStart(1, location, 99, false);
        FAIL() << "no error";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), 64007);
        EXPECT_EQ(e.source(), "classSearchReplace");
        EXPECT_EQ(e.description(), "No record with that Id");
    }
    engine.SetStart(1, location, 0, false);
    engine.SearchText = "";
    // Both ways to start a search must refuse an empty text.
    for (const auto& run : std::vector<std::function<void()>>{[&] { engine.FindNext(false); }, [&] { engine.FindAll(); }}) {
        try {
            run();
            FAIL() << "no error";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), 64008);
            EXPECT_EQ(e.description(), "No search text specified");
        }
    }
    // The refusal comes before any event is sent and leaves no Find All marked as running.
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_FALSE(engine.bFindAllRunning);
}

TEST_F(SearchEngine, ReplaceModeEndsAndTheOffsetOfReplacements) {
    const int id = addTemplate("a a a");
    engine.InitDatabases(*GlobalRoutines::objProject());
    engine.SearchCurrent = true;
    // Handed over once and not updated after a replacement. The engine itself has to add what the
    // replacements have changed: the hits stand at 1, 3 and 5, "bb" is one longer than "a", so
    // they are reported at 1, 3+1=4 and 5+2=7.
    engine.CurrentTextToSearchIn = "a a a";
    engine.SearchText = "a";
    engine.ReplaceText = "bb";
    qsizetype location = 1;
    engine.SetStart(1, location, id, false);
    log.replaces = true;
    EXPECT_EQ(findNext(1, true), "text T1 code 1");
    // Has to follow the step that found the hit, as it replaces that hit.
    ASSERT_TRUE(engine.DoReplace());
    // The next hit stands one character further in the edited text.
    EXPECT_EQ(findNext(1, true), "text T1 code 4");
    ASSERT_TRUE(engine.DoReplace());
    EXPECT_EQ(findNext(1, true), "text T1 code 7");
    EXPECT_EQ(findNext(1, true), "end");

    // Without replacements a replace scope that finds nothing ends as finding nothing; with
    // them it has come to its end.
    engine.SearchText = "zz";
    engine.SetStart(1, location, id, false);
    EXPECT_EQ(findNext(1, true), "none");
    // The listener now declines, so DoReplace() must report that nothing was replaced.
    log.replaces = false;
    engine.SearchText = "a";
    engine.SearchSelection = true;
    engine.setSelectionEndLocation(5);
    location = 1;
    engine.SetStart(1, location, id, false);
    EXPECT_EQ(findNext(1, true), "text T1 code 1");
    EXPECT_FALSE(engine.DoReplace());
}

TEST_F(SearchEngine, ARowAnotherProcessDeletedIsPassedOver) {
    addTemplate("hit");
    const int gone = addTemplate("hit");
    addTemplate("hit");
    projectSearch("hit", {});
    // The first hit is taken before the row goes, so the deletion falls in the middle of a running
    // round.
    EXPECT_EQ(findNext(1), "T1 code 1");
    lvtest::PeerProcess peer(dir.filePath("Project.lmd"));
    // The answer is checked so that a delete that did not work is seen here and not mistaken for a
    // fault of the search.
    EXPECT_EQ(peer.sql(QStringLiteral("DELETE FROM Templates WHERE Id=%1").arg(gone)), "ok 1");
    // The missing row is neither an error nor the end: the search goes on to the third row and
    // closes its round as usual.
    EXPECT_EQ(findNext(3), "T3 code 1, end, T1 code 1");
}

TEST(SearchText, PlacesInTheStoredTextAndOnScreen) {
    // Stored "a", LF, "b", CR, "c", CR LF, "d": on screen a1 CR2 LF3 b4 CR5 LF6 c7 CR8 LF9 d10.
    const QString stored = "a\nb\rc\r\nd";
    struct Case {
        qsizetype storedPos, controlPos;
    };
    // A lone LF or CR takes two places on screen and maps to the first of them. Screen places 3
    // and 6 are the added halves, which no stored character maps to, so they are not listed.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 4}, {4, 5}, {5, 7}, {6, 8}, {7, 9}, {8, 10}};
    // One map serves all the rising places, so it can count on from the place before. It must
    // agree with ControlPosition(), which gets no such help.
    search::PositionMap map;
    for (const Case& c : cases) {
        EXPECT_EQ(search::ControlPosition(stored, c.storedPos), c.controlPos) << c.storedPos;
        EXPECT_EQ(map.Map(stored, c.storedPos), c.controlPos) << c.storedPos;
        // StoredIndex() counts from 0 where the other two count from 1, hence the minus one.
        EXPECT_EQ(search::StoredIndex(stored, c.controlPos), c.storedPos - 1) << c.controlPos;
    }
    // A place past the end is the stored length; a falling place starts the count again.
    EXPECT_EQ(search::StoredIndex(stored, 11), stored.size());
    EXPECT_EQ(map.Map(stored, 3), 4);
    // A text whose line ends are all CR LF is the same on screen, so places do not move.
    EXPECT_EQ(search::ControlPosition("plain\r\ntext", 8), 8);
}

}  // namespace

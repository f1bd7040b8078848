/*
 * Turns templates into files: publish settles the server location and the output, publishDocument
 * runs one template into a text buffer, writes it and logs it, and runObject and runRange walk the
 * parsed elements. Publish and component tags enter the same path again for nested objects, and
 * attribute values that hold tags are run by evaluate through runRange too. Exceptions steer the
 * run: an element's error becomes a message and the next element follows, OutputTooLarge ends one
 * document, StopRun ends the run. Parsed code, objects, attributes and the output live in the
 * cache handed in, the frames and loops in this object.
 */
#include "platform/engine/EngineRun.h"

#include "platform/codec/MemoTextCodec.h"
#include "platform/dao/DBEngine.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/EngineCommands.h"
#include "platform/engine/EngineFtpOutput.h"
#include "platform/engine/EngineLocalOutput.h"
#include "platform/engine/EngineParser.h"
#include "platform/engine/EnginePaths.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/engine/EngineValues.h"
#include "platform/engine/EngineXslt.h"
#include "platform/engine/ParameterDefinition.h"
#include "platform/ui/Events.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QVarLengthArray>
#include <algorithm>
#include <functional>
#include <limits>
#include <string>

namespace lvengine {
namespace {

// How deep component calls and nested documents may go.
constexpr std::size_t kMaxDepth = 64;
// How deep blocks may stand inside blocks, and tags inside the attribute values of tags, in
// one code text; and how many such levels a run may stand in at once, whatever they are
// (blocks, attribute values, Resolve tags, components): each level is run by a call of its
// own, so the bound keeps the machine stack far from its end.
constexpr int kMaxNesting = EngineParser::kMaxNesting;
constexpr int kMaxRunLevels = 1000;
// Milliseconds of running between two turns of the event loop.
constexpr int kEventInterval = 30;
// Reading the clock costs more than running most elements: it is read every few elements.
constexpr int kElementsPerClockRead = 16;

// The numbers are the command codes the parser gives a tag, and their order carries meaning: isIf
// and isWhile test ranges, condition subtracts IfFirst, and databaseValue indexes a table with the
// distance from SetFirst. Codes 4, 5 and 8 to 11 have no name here but are handled through those
// ranges, so a new command must not take one of them.
enum Cmd {
    Set = 1, GetField = 2, SetFirst = 3, SetLast = 6, IfFirst = 7, IfEqual = 7, IfDifferent = 12, IfLast = 16, IfEmpty = 13,
    IfNotEmpty = 14, IfTrue = 15, IfFalse = 16, Else = 17, EndIf = 18, ForEachRecord = 19, EndForEach = 20, Field = 21,
    For = 22, EndFor = 23, Resource = 26, ResourceWidth = 27, ResourceHeight = 28, ResourceTooltip = 29, Print = 30,
    DebugTag = 31, Increase = 32, Return = 33, SearchReplace = 35, FileCopy = 36, Resolve = 37, StringLeft = 38,
    StringRight = 39, StringMid = 40, StringChr = 41, StringFormat = 42, StringLength = 43, StringSearch = 44,
    StringReplace = 45, LTrim = 46, RTrim = 47, Trim = 48, Multiply = 49, Divide = 50, NumRecords = 51, SaveData = 52,
    RunFile = 53, FileDelete = 54, GetFile = 55, FileExists = 56, ForEachFile = 57, FileTag = 58, ProcessXML = 59,
    Select = 60, Case = 61, CaseElse = 62, EndSelect = 63, WhileFirst = 64, WhileEqual = 64, WhileDifferent = 65,
    WhileIsNothing = 66, WhileNotIsNothing = 67, WhileLast = 67, LoopEnd = 68, ExitLoop = 69, IfIsNothing = 70,
    IfNotIsNothing = 71, SQLExecute = 72, Rnd = 73, AutomationFirst = 74, AutomationLast = 82, SetObject = 83,
    DestroyObject = 84
};

// More passes of a While loop (or of a For loop inside an attribute value) end it with an error.
constexpr int kMaxWhilePasses = 100000;

// The most characters one document may hold, and the most bytes a run may write: far beyond
// any real site, but short of what ends the program.
EngineRun::OutputLimits& outputLimits() {
    // One set for the whole process. The value is read anew at each check, so a change by
    // setOutputLimits also reaches a run that is already going.
    static EngineRun::OutputLimits limits;
    return limits;
}

// The document in progress passed its bound: it ends, unwritten, and the run goes on.
struct OutputTooLarge {};

// Ends the run from any depth; never a platform::Error, so no element swallows it.
struct StopRun {};

// ExitLoop: leaves the innermost loop of the running object.
struct LeaveLoop {};

// An error of one element: becomes a message, and the run goes on.
struct ElementError {
    QString text;
};

// Does not return, so a caller may use a value right after testing it, as wholeAttribute does with
// its number.
[[noreturn]] void fail(const QString& text) { throw ElementError{text}; }

// Codes 7 to 16, and the two object tests 70 and 71, which lie outside that range.
bool isIf(int c) { return (c >= IfFirst && c <= IfLast) || c == IfIsNothing || c == IfNotIsNothing; }
bool isWhile(int c) { return c >= WhileFirst && c <= WhileLast; }

// The tag that closes a block opened by the command; 0 for a command that opens none.
int closerOf(int opener) {
    // The result is also the key under which matchBlocks stacks open blocks. ForEachRecord and
    // ForEachFile share EndForEach and so share a stack, as the kinds of If share EndIf: the
    // innermost open one takes the closing tag, whichever kind it is.
    if (isIf(opener)) return EndIf;
    if (opener == ForEachRecord || opener == ForEachFile) return EndForEach;
    if (opener == For) return EndFor;
    if (isWhile(opener)) return LoopEnd;
    if (opener == Select) return EndSelect;
    return 0;
}

// Must name the same closing tags that closerOf returns; a closer left out here would not end its
// block in matchBlocks.
bool isCloser(int c) { return c == EndIf || c == EndForEach || c == EndFor || c == LoopEnd || c == EndSelect; }

// A column name without a copy of its text.
template <qsizetype N>
QString column(const char16_t (&name)[N]) {
    // The string points at the caller's characters, so the name must outlive it; a literal does. N
    // counts the terminating zero, which is left out.
    return QString::fromRawData(reinterpret_cast<const QChar*>(name), N - 1);
}
template <qsizetype N>
QString memo(dao::Recordset& rs, const char16_t (&field)[N]) {
    // Memo columns hold text in the codec's stored form and are decoded here, while text() below
    // hands a short column on as it stands. Code, Parameters, Resources and CustomProperties are
    // read this way.
    return codec::MemoTextCodec::Instance().Decode(rs.Fields(column(field)).Value().toString());
}
template <qsizetype N>
QString text(dao::Recordset& rs, const char16_t (&field)[N]) {
    return rs.Fields(column(field)).Value().toString();
}
template <qsizetype N>
bool flag(dao::Recordset& rs, const char16_t (&field)[N]) {
    // Any number but 0 counts as true, so a stored -1 and a stored 1 read the same.
    return rs.Fields(column(field)).Value().toInt() != 0;
}

// Moves a lookup cursor of the project to the row whose key in the index equals key; false
// when there is none. The cursors are shared, so the index is set only when another one is
// in use (setting it also reads the first rows of the new order).
bool seek(dao::Recordset& rs, const QString& index, const QVariant& key) {
    if (rs.Index().compare(index, Qt::CaseInsensitive) != 0) rs.setIndex(index);
    // The cursor stays on the found row, and callers read its fields from there. The next seek on
    // the same shared cursor moves it, so fields needed later are read before anything that may
    // look up another row.
    rs.Seek(QStringLiteral("="), {key});
    return !rs.NoMatch();
}

bool isTrueText(const QString& v) {
    // Text other than these four, the empty text included, is false, so a missing attribute reads
    // as false.
    const QString t = v.trimmed().toLower();
    return t == u"true" || t == u"-1" || t == u"1" || t == u"yes";
}

// Names match ignoring case; names that match have the same length, which rules out most
// names before any character is compared.
template <typename Name>
const QString* findName(const std::vector<std::pair<QString, QString>>& values, Name name) {
    // The first match wins. The returned pointer goes into the list itself and is good until the
    // list grows or is destroyed, so callers copy the value or use it at once.
    for (const auto& [n, v] : values)
        if (n.size() == name.size() && (n == name || n.compare(name, Qt::CaseInsensitive) == 0)) return &v;
    return nullptr;
}

const QString* find(const std::vector<std::pair<QString, QString>>& values, QStringView name) {
    return findName(values, name);
}

const QString* find(const std::vector<std::pair<QString, QString>>& values, QLatin1String name) {
    return findName(values, name);
}

void put(std::vector<std::pair<QString, QString>>& values, const QString& name, const QString& value) {
    // Keeps one entry for a name whatever its letter case: setting Total after total replaces the
    // value and keeps the first spelling.
    for (auto& [n, v] : values)
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    values.emplace_back(name, value);
}

QString unixLinefeeds(QString s) {
    // The pairs go first; were single carriage returns replaced before them, a CR LF would become
    // two line feeds.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

QString withoutTabCrLf(QString s) {
    s.remove(u'\t');
    s.remove(u'\r');
    s.remove(u'\n');
    return s;
}

}  // namespace

// The blocks of one list of elements, matched once: where the block that each opening tag
// begins ends (-1 when it has no end), and its inner tags at its own level (the first Else of
// an If, every Case and CaseElse of a Select). Blocks of the same kind nest; a closing tag
// closes the innermost open block of its kind.
struct EngineBlockTable {
    struct Block {
        qsizetype end = -1;
        std::vector<qsizetype> inner;
    };
    std::vector<Block> blocks;  // by element; empty when the list opens no block
    int depth = 0;              // the most blocks open at one element
    qsizetype deepest = -1;     // the element whose block first reached that depth
};

// The parsed form of a code text, shared by the objects of a run whose code is the same.
struct EngineParsedCode {
    QList<std::shared_ptr<EngineParseElement>> elements;
    // By element, for the run: a text element without "(" holds no reference and is written
    // as it stands; a tag keeps its attributes as written once they are read.
    struct ElementNotes {
        bool plainText = false;
        EngineRunCache::TagAttributes attributes;
    };
    // Runs parallel to elements: the same index means the same element, so both lists must have
    // the same size.
    std::vector<ElementNotes> notes;
    EngineBlockTable blocks;
    bool syntaxOk = true;
    // Counted from 0; the syntax error message adds 1 for the reader.
    qsizetype errorPosition = 0;
    QString errorText;
};

// A template or component as its row stood when readObject read it. It is kept in the cache and
// shared by the frames that run it, and its parsed code may be shared with other objects of equal
// text, so nothing in it may depend on a particular call.
struct EngineObjectCode {
    bool component = false;
    int id = 0;
    QString name;
    // 0 is a template, 1 a script, which writes no file, and 2 a server script, which takes the
    // profile's server extension by default.
    int type = 0;
    QString code;
    std::shared_ptr<EngineParsedCode> parsed;
    // Read for components alone; a template stays visible to the debugger.
    bool visible = true;
    bool removeTabCrLf = false;
    std::vector<std::shared_ptr<ParameterDefinition>> parameters;
    QString resources;
    // Templates only.
    QString path, filename, extension;
    bool useDefaultExtension = true, addParameters = true, isSecure = false;
    EngineParameterList customProperties;
};

// Where a document goes, as targetOf works it out. A script has no file, so it gets the server
// root as its folder and the rest stays empty.
struct EngineRun::Target {
    QString folder;  // absolute, ends with "/"
    QString path;    // the file
    QString paramExtension;
    QString fileName;
};

// A SearchReplace tag: where the output stood at it, and its pairs in Id order.
struct EngineRun::Replacement {
    // A position in the document's buffer, in UTF-16 units. The buffer may have been cut back
    // since, which replaced() allows for.
    std::size_t mark;
    std::vector<std::pair<QString, QString>> pairs;
};

// Everything gathered while one document is made. It lives in publishDocument for that long, and
// the frames of the components called for it point to it, so their output, links and messages end
// up in the same document.
struct EngineRun::Document {
    std::shared_ptr<ObjectCode> object;
    Values params;
    Target target;
    QString url;
    // The document's text so far. A plain buffer: a page is built from hundreds of short
    // pieces, and appending to it costs a third of appending to a QString.
    std::u16string out;
    // An entry is one record whose fields are joined by a control character; publishDocument joins
    // the entries with another one for the log row.
    QStringList links, resources, files;
    platform::richtext::RtfDocument report;
    // The SearchReplace tags run, in order.
    std::vector<Replacement> replacements;
    bool hasReport = false;
    bool hadErrors = false;
};

// One running object. A component's frame points to its caller's document but has parameters and
// locals of its own, so a caller's local variable is not seen in the component; globals,
// parameters and the return value are the ways across.
struct EngineRun::Frame {
    std::shared_ptr<ObjectCode> object;
    Document* doc = nullptr;
    Values params;
    Values locals;
    // Set by the tag Return and fetched by callComponent for its ReturnVar.
    QString returnValue;
    // Once set, runRange and runPass end at each level of this frame, while the caller's frame
    // goes on.
    bool returned = false;
    // The element reached last outside attribute values and Resolve code, which is where the
    // debugger stands when something nested inside it breaks.
    std::shared_ptr<EngineParseElement> current;
    // The loops running in this object, innermost last: the attribute nesting each began at.
    std::vector<int> loops;
    bool visible() const { return object->visible; }
};

struct EngineRun::Loop {
    // Shared ownership keeps the rows alive for the loop, whatever the data object does with its
    // own copy meanwhile.
    std::shared_ptr<const EngineContentData::Rows> rows;
    std::size_t row = 0;
    // The columns of the field names the loop's Field tags gave, as written.
    std::vector<std::pair<QString, int>> columns;
};

// m_data is taken from the member m_cache, because the parameter has been moved from by then.
// Members are initialized in the order of their declaration, so m_project must be declared before
// the delimiters and the log, and m_cache before m_data.
EngineRun::EngineRun(EngineTemplates& engine, std::shared_ptr<EngineProject> project, std::shared_ptr<ProjectProfile> profile,
                     Call call, std::shared_ptr<EngineRunCache> cache)
    : m_engine(engine), m_project(std::move(project)), m_profile(std::move(profile)), m_call(std::move(call)),
      m_tagStart(m_project->TagStart()), m_tagEnd(m_project->TagEnd()), m_cache(std::move(cache)), m_data(m_cache->data),
      m_log(*m_project) {
    // A run started in stepping mode breaks at the first visible tag it reaches; breakAt clears
    // the flag, so this happens once.
    m_breakAtFirstTag = m_call.stepping;
    m_sinceEvents.start();
}

// Defined here, where the nested types that the members hold are complete.
EngineRun::~EngineRun() = default;

void EngineRun::setOutputLimits(OutputLimits limits) { outputLimits() = limits; }

// ---- events and messages -------------------------------------------------------------

template <typename Emit>
void EngineRun::raise(Emit&& emitter) {
    try {
        platform::ui::raiseEvent(std::forward<Emit>(emitter));
    } catch (const platform::Error& e) {
        // A failing handler becomes a run-level error, unless reporting it fails as well.
        if (m_inHandlerFailure) return;
        // Reporting raises an event itself, so without this flag a handler that fails on messages
        // would call itself without end.
        m_inHandlerFailure = true;
        runLevelMessage(EngineMessage::Error, e.description());
        m_inHandlerFailure = false;
    }
}

// For messages that belong to no document: they carry no template name, enter no report and do not
// make the debugger break.
void EngineRun::runLevelMessage(int status, const QString& text) {
    auto msg = std::make_shared<EngineMessage>();
    msg->setStatus(status);
    msg->setTitle(status == EngineMessage::Error ? QStringLiteral("Error") : QStringLiteral("Publication"));
    msg->setMessage(text);
    raise([&] { emit m_engine.Message(msg); });
}

// Sends a message to its listeners and, when a document is in progress, into that document's
// report; plain text goes to the listeners alone. The result is null for a warning while warnings
// are ignored. An error may break into the debugger from here, and so this call can throw StopRun.
std::shared_ptr<EngineMessage> EngineRun::message(Frame* f, int status, const QString& text, const QString& title) {
    if (status == EngineMessage::Warning && m_engine.IgnoreWarnings()) return nullptr;
    auto msg = std::make_shared<EngineMessage>();
    msg->setStatus(status);
    static const QString titles[] = {QStringLiteral("Error"), QStringLiteral("Warning"), QStringLiteral("Publication"),
                                     QStringLiteral("Message")};
    // The mask keeps the index within the four titles; the colours below are picked by the same
    // index and so must keep the same order.
    msg->setTitle(title.isEmpty() ? titles[status & 3] : title);
    msg->setMessage(text);
    Document* doc = f ? f->doc : nullptr;
    if (doc) {
        msg->setTemplateName(doc->object->name);
        msg->setTemplateParameters(EngineCallStack::parametersText(doc->params));
    }
    // Searches from the innermost frame outwards, so the component named is the nearest one on the
    // stack, even when it published the present document and is not part of it.
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it)
        if ((*it)->object->component) {
            msg->setComponentName((*it)->object->name);
            break;
        }
    if (!doc || status == EngineMessage::PlainText) {
        raise([&] { emit m_engine.Message(msg); });
    } else {
        // Goes into the template's row as HadErrors when the document is logged.
        if (status == EngineMessage::Error) doc->hadErrors = true;
        // A handler may fill this with rich text of its own, which then replaces the layout built
        // below. It is read straight after the event, so it must be filled before the handler
        // returns.
        QString formatted;
        raise([&] { emit m_engine.MessageEx(msg, &formatted); });
        platform::richtext::RtfDocument block;
        if (!formatted.isEmpty()) {
            block = platform::richtext::RtfDocument::fromRtf(formatted);
        } else {
            using Run = platform::richtext::RtfDocument::Run;
            static const unsigned colours[] = {0xFF0000, 0x0000FF, 0x000000, 0x008000};
            auto& paragraphs = block.paragraphs();
            paragraphs.clear();
            const auto line = [&](const QString& t, bool bold) {
                Run r;
                r.text = t;
                r.bold = bold;
                r.color = colours[status & 3];
                paragraphs.push_back({{r}});
            };
            line(msg->Title(), true);
            line(u'\t' + msg->Message(), false);
            line(QStringLiteral("\tTemplate: ") + msg->TemplateName(), false);
            if (!msg->TemplateParameters().isEmpty()) line(QStringLiteral("\tParameters: ") + msg->TemplateParameters(), false);
            if (!msg->ComponentName().isEmpty()) line(QStringLiteral("\tComponent: ") + msg->ComponentName(), false);
        }
        // The first block becomes the report itself and later ones are appended. hasReport tells
        // the two cases apart, and it also decides whether the log row gets a report text.
        if (doc->hasReport) doc->report.append(block);
        else doc->report = block;
        doc->hasReport = true;
    }
    // Comes last because the break may end the run by an exception; by now the message has been
    // sent and stands in the report.
    if (status == EngineMessage::Error) breakOnError(msg);
    return msg;
}

// ---- the debugger ---------------------------------------------------------------------

void EngineRun::serveEvents() {
    // With 16 elements to a clock reading, a run of quick elements looks at the time at the 16th,
    // the 32nd and so on, and lets events through when 30 milliseconds have passed since the last
    // turn.
    if (++m_elementsSinceClock < kElementsPerClockRead) return;
    m_elementsSinceClock = 0;
    if (m_sinceEvents.elapsed() < kEventInterval) return;
    QCoreApplication::processEvents();
    // Restarted after the events are handled, so the time they took does not count towards the
    // next interval.
    m_sinceEvents.restart();
}

void EngineRun::checkpoint(Frame& f, const std::shared_ptr<EngineParseElement>& el) {
    // Runs before a tag and again at the end tag of a loop pass. Events are served first because a
    // stop or a pause arrives through them; the tests below then see it before another element
    // runs.
    serveEvents();
    if (m_stop) throw StopRun{};
    if (m_nested > 0) {
        // Nothing inside an attribute value or a Resolve tag is breakable: a pause breaks at
        // the tag that holds it, and the loop running there goes on after the break.
        if (m_pauseRequested && m_call.debug && f.visible() && f.current) breakAt(f, f.current, nullptr);
        return;
    }
    // Set before the debugger's own tests, because breakOnError, the Debug tag and the nested
    // branch above break at this element.
    f.current = el;
    if (!m_call.debug || !f.visible()) return;
    // The mark is cleared whether it matches or not, so just the first checkpoint after the entry
    // break is passed over. A loop that comes back to the same element can break there again.
    if (std::exchange(m_brokenAt, nullptr) == el.get()) return;  // the entry break stood here already
    const bool isTag = el->Kind() == EngineParseElement::TagElement;
    // Stepping over compares stack depths: from a tag at depth 2 a component runs at depth 3
    // without a stop, and the next break comes at depth 2, or at depth 1 when the object ends
    // first.
    bool brk = m_pauseRequested || m_step == Resume::StepInto ||
               (m_step == Resume::StepOver && m_frames.size() <= m_stepLevel) || (m_breakAtFirstTag && isTag);
    if (brk) breakAt(f, el, nullptr);
}

void EngineRun::breakOnError(std::shared_ptr<EngineMessage> msg) {
    // No break while one is open already, nor for a syntax error, for which runObject breaks at
    // the position of the error.
    if (!m_call.debug || m_paused || m_syntaxError) return;
    // The innermost visible object that has reached an element takes the break, so an error inside
    // a component hidden from the debugger shows at the tag that called it.
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it)
        if ((*it)->visible() && (*it)->current) {
            breakAt(**it, (*it)->current, std::move(msg));
            return;
        }
}

// Makes a snapshot of the names and values for the debugger's display; later changes in the run do
// not show in it. Globals, profile identifiers and system values go into dictionaries of their own
// beside the object's parameters and locals.
std::shared_ptr<EngineParameterList> EngineRun::identifiersAt(Frame& f) {
    auto list = std::make_shared<EngineParameterList>();
    const auto add = [](ParameterDictionary& d, const QString& name, const QString& value, bool password) {
        // The first value of a name stays. Parameters are added before locals and globals before
        // profile identifiers, so the earlier one is shown when both have the name.
        if (d.Exists(name.toLower())) return;
        auto p = std::make_shared<EngineParameter>(name, value);
        p->setIsPassword(password);
        d.Add(name.toLower(), p);
    };
    for (const auto& [n, v] : f.params) add(*list->Dictionary(), n, v, false);
    for (const auto& [n, v] : f.locals) add(*list->Dictionary(), n, v, false);
    auto globals = std::make_shared<ParameterDictionary>();
    for (const auto& [n, v] : m_globals) add(*globals, n, v, false);
    for (const auto& id : m_profile->Identifiers()->Items()) add(*globals, id->Name(), id->Value(), id->IsPassword());
    auto system = std::make_shared<ParameterDictionary>();
    // A name that has no value at this point is left out of the list.
    for (const char* name : {"_ServerPath", "_ServerLocation", "_URLPrefix", "_TemplateName", "_TemplateId", "_FileName", "_URL",
                             "_ProjectName", "_ProjectFolder", "_ProfileName", "_User", "Date", "Time", "Now"})
        if (auto v = systemValue(f, QLatin1String(name))) add(*system, QLatin1String(name), *v, false);
    if (f.doc)
        for (const char* name : {"Name", "Extension", "Type", "Filename"})
            if (auto v = templateProperty(f, QLatin1String(name))) add(*system, QStringLiteral("Template.") + QLatin1String(name), *v, false);
    list->setGlobalIdentifiers(globals);
    list->setSystemIdentifiers(system);
    list->setGlobalObjectIdentifiers(std::make_shared<ObjectIdentifierDictionary>());
    list->setObjectIdentifiers(std::make_shared<ObjectIdentifierDictionary>());
    return list;
}

void EngineRun::breakAt(Frame& f, const std::shared_ptr<EngineParseElement>& el, std::shared_ptr<EngineMessage> msg,
                        std::optional<qsizetype> position) {
    // Holds the run in place: publishes the break information, tells the listeners and waits in an
    // event loop of its own until resume is called. The call stack stays as it is, so the run
    // continues behind this call, or is left by StopRun when it was stopped.
    auto info = std::make_shared<EngineBreakInfo>();
    info->setObjectKind(f.object->component ? 1 : 0);
    info->setObjectId(f.object->id);
    info->setCode(f.object->code);
    info->setParseElement(el);
    info->setHasPosition(position.has_value());
    // An element's Start counts from 1 and the position from 0: a tag at the very beginning of the
    // code has Start 1 and position 0.
    info->setPosition(position ? *position : (el ? el->Start() - 1 : 0));
    info->setMessage(std::move(msg));
    // An explicit position marks a syntax error. The object has not begun to run then, so neither
    // identifiers nor output are gathered.
    if (!position) {
        info->setIdentifiers(identifiersAt(f));
        if (f.doc) info->setOutputSoFar(QString::fromStdU16String(f.doc->out));
    }
    m_breakInfo = info;
    m_paused = true;
    m_pauseRequested = false;
    m_breakAtFirstTag = false;
    // Cleared before the event, because a handler may call resume at once. The wait below is then
    // skipped; with no loop running yet, its quit would be lost and the run would hang.
    m_resume = Resume::None;
    raise([&] { emit m_engine.Break(); });
    if (m_resume == Resume::None && !m_stop) {
        QEventLoop loop;
        // Lets resume end the wait from inside an event handler; null again once the wait is over.
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    m_paused = false;
    m_breakInfo.reset();
    m_sinceEvents.restart();
    // StepOver notes the present depth for checkpoint to compare with. Any other answer but
    // StepInto lets the run go on until something else breaks it.
    switch (m_resume) {
        case Resume::StepInto: m_step = Resume::StepInto; break;
        case Resume::StepOver:
            m_step = Resume::StepOver;
            m_stepLevel = m_frames.size();
            break;
        default: m_step = Resume::None;
    }
    // Thrown after the break's state has been taken down, so the unwinding meets a run that is no
    // longer paused.
    if (m_stop) throw StopRun{};
}

bool EngineRun::resume(Resume how) {
    // False tells the caller that there was no break to resume. The answer is stored before the
    // loop is told to quit, as breakAt reads it right after the loop.
    if (!m_paused) return false;
    if (how == Resume::Stop) m_stop = true;
    m_resume = how;
    if (m_loop) m_loop->quit();
    return true;
}

bool EngineRun::pause() {
    // Just a request: the break happens at the next checkpoint of a visible object. A run without
    // debugging refuses it, because its checkpoints would not look at the flag.
    if (!m_call.debug) return false;
    m_pauseRequested = true;
    return true;
}

void EngineRun::stop() {
    // Called from outside while the run is busy. The flag comes first, so that whatever wakes up
    // below finds it set; an external program, a transfer or a break in progress is then ended,
    // and otherwise the next checkpoint ends the run.
    m_stop = true;
    if (m_process) m_process->kill();
    if (m_output) m_output->cancel();
    if (m_paused) resume(Resume::Stop);
}

// ---- objects --------------------------------------------------------------------------

namespace {
// Lives as long as the program, so that a BlockAt without a block can refer to it.
const std::vector<qsizetype> kNoInner;

// Finds the blocks in one pass, with a stack of open blocks for each closing tag. For If, text,
// Else, text, EndIf at 0 to 4, block 0 ends at 4 and has 2 as its inner tag. As the stacks are
// separate, blocks of different kinds may overlap; blockAt sorts that out against the range being
// run.
EngineBlockTable matchBlocks(const QList<std::shared_ptr<EngineParseElement>>& els) {
    EngineBlockTable table;
    // The open blocks of each kind, by its closing command, innermost last.
    QVarLengthArray<std::pair<int, std::vector<qsizetype>>, 5> open;
    // The returned reference is used at once. There are five closing tags and the array has room
    // for five stacks, so adding one does not move the others.
    const auto openOf = [&](int closer) -> std::vector<qsizetype>& {
        for (auto& [c, stack] : open)
            if (c == closer) return stack;
        open.push_back({closer, {}});
        return open.back().second;
    };
    const auto tagAt = [&](qsizetype j) { return els[j]->Kind() == EngineParseElement::TagElement ? els[j]->Tag()->Command() : -1; };
    for (qsizetype j = 0; j < els.size(); ++j) {
        const int c = tagAt(j);
        if (c < 0) continue;
        if (const int closer = closerOf(c); closer > 0) {
            // Allocated at the first opening tag, so a list without blocks keeps an empty table,
            // which blockAt takes to mean no block.
            if (table.blocks.empty()) table.blocks.resize(size_t(els.size()));
            openOf(closer).push_back(j);
        } else if (isCloser(c)) {
            auto& stack = openOf(c);
            // A closing tag without an open block is left unmatched here; runRange reports it when
            // it gets there.
            if (stack.empty()) continue;
            table.blocks[size_t(stack.back())].end = j;
            stack.pop_back();
        } else if (c == Else || c == Case || c == CaseElse) {
            auto& stack = openOf(c == Else ? EndIf : EndSelect);
            if (stack.empty()) continue;
            auto& inner = table.blocks[size_t(stack.back())].inner;
            // An If keeps its first Else alone. A second one lies inside the else branch and is
            // reported as unmatched when that branch runs.
            if (c != Else || inner.empty()) inner.push_back(j);
        }
    }
    if (table.blocks.empty()) return table;
    // How deep the blocks that end stand inside each other.
    std::vector<int> closing(size_t(els.size()), 0);
    // A second pass, since a block that has no end must not count. For If, For, EndFor, EndIf at 0
    // to 3 the depth goes 1, 2, 1, 0, so the table says depth 2, reached at element 1.
    int depth = 0;
    for (qsizetype j = 0; j < els.size(); ++j) {
        depth -= closing[size_t(j)];
        const qsizetype e = table.blocks[size_t(j)].end;
        if (e < 0) continue;
        // Notes at the closing element how many blocks end there; the depth falls when the loop
        // arrives at it, before that element is looked at itself.
        ++closing[size_t(e)];
        if (++depth > table.depth) {
            table.depth = depth;
            table.deepest = j;
        }
    }
    return table;
}

// The block opened at `open` within the elements before `to`.
struct BlockAt {
    // The defaults mean that there is no such block. The inner list refers into the table, so the
    // table must outlive this value.
    qsizetype end = -1;
    const std::vector<qsizetype>& inner = kNoInner;
};

BlockAt blockAt(const EngineBlockTable& table, qsizetype open, qsizetype to) {
    if (size_t(open) >= table.blocks.size()) return {};
    const auto& b = table.blocks[size_t(open)];
    // An end at or beyond the range counts as none: an If inside a For whose EndIf comes after the
    // EndFor has no end within that pass, and running to it would leave the loop's body.
    if (b.end < 0 || b.end >= to) return {};
    return {b.end, b.inner};
}
}  // namespace

namespace {
// Where a code text nests tags or blocks deeper than a run goes, and what it says.
std::optional<std::pair<qsizetype, QString>> tooDeep(const EngineParser& parser, const EngineBlockTable& blocks,
                                                     const QList<std::shared_ptr<EngineParseElement>>& els) {
    // Two bounds with the same limit: tags inside attribute values, as counted by the parser, then
    // blocks inside blocks. The position counts from 0, like a syntax error's, and points at the
    // tag or block that first went deepest.
    if (parser.NestingDepth() > kMaxNesting)
        return std::pair{parser.DeepestTagPosition(), EngineParser::TooDeeplyNestedText()};
    if (blocks.depth > kMaxNesting)
        return std::pair{els[blocks.deepest]->Start() - 1,
                         QStringLiteral("the blocks are nested too deeply (more than %1 levels)").arg(kMaxNesting)};
    return std::nullopt;
}
}  // namespace

// Reads the row on which the lookup cursor stands, so the caller must have just found it with
// seek. The result is new, but its parsed code may come from the cache.
std::shared_ptr<EngineRun::ObjectCode> EngineRun::readObject(bool component) {
    const auto rs = component ? m_project->ComponentsLookup() : m_project->TemplatesLookup();
    auto o = std::make_shared<ObjectCode>();
    o->component = component;
    o->id = rs->Fields(QStringLiteral("Id")).Value().toInt();
    o->name = text(*rs, u"Name");
    o->code = memo(*rs, u"Code");
    o->removeTabCrLf = flag(*rs, u"RemoveTabCrLf");
    o->parameters = ParameterDefinition::ListFromText(memo(*rs, u"Parameters"));
    o->resources = memo(*rs, u"Resources");
    if (component) {
        o->visible = flag(*rs, u"IsVisibleInDebug");
    } else {
        o->type = rs->Fields(QStringLiteral("Type")).Value().toInt();
        o->path = text(*rs, u"Path");
        o->filename = text(*rs, u"Filename");
        o->extension = text(*rs, u"Extension");
        o->useDefaultExtension = flag(*rs, u"UseDefaultExtension");
        o->addParameters = flag(*rs, u"AddParametersToFilename");
        o->isSecure = flag(*rs, u"IsSecure");
        o->customProperties.setText(memo(*rs, u"CustomProperties"));
    }
    // Raised when the row is read, not when the object runs, so one cached object warns once. The
    // message belongs to the frame that asked for the object, or to the run when nothing runs yet.
    if (flag(*rs, u"IsExternal") && !m_profile->SuspendCacheWarnings())
        message(m_frames.empty() ? nullptr : m_frames.back(), EngineMessage::Warning,
                QStringLiteral("The external file of %1 cannot be read; the copy in the project is published.").arg(o->name));
    // Objects of the same code (generated pages, copies) share one parse for the run.
    auto& parsed = m_cache->parsed[o->code];
    // The name refers to the cache's own entry, so filling it fills the cache. Code with a syntax
    // error is kept as well, and runObject reports it again for each object that has it.
    if (!parsed) {
        parsed = std::make_shared<EngineParsedCode>();
        EngineParser parser;
        parser.SetCode(o->code, m_tagStart, m_tagEnd);
        parser.Parse();
        parsed->syntaxOk = parser.Succeeded();
        parsed->errorPosition = parser.ErrorPosition();
        parsed->errorText = parser.ErrorText();
        parsed->elements.reserve(parser.ElementCount());
        // The parser counts its elements from 1, the list from 0.
        for (qsizetype i = 1; i <= parser.ElementCount(); ++i) parsed->elements << parser.Element(i);
        parsed->notes.resize(size_t(parsed->elements.size()));
        for (qsizetype i = 0; i < parsed->elements.size(); ++i)
            parsed->notes[size_t(i)].plainText =
                parsed->elements[i]->Kind() == EngineParseElement::TextElement && !parsed->elements[i]->Text().contains(u'(');
        parsed->blocks = matchBlocks(parsed->elements);
        // A syntax error found by the parser has precedence. Code that is too deep is marked as
        // not runnable in the same way, so runObject needs one test for both.
        if (const auto deep = tooDeep(parser, parsed->blocks, parsed->elements); parsed->syntaxOk && deep) {
            parsed->syntaxOk = false;
            parsed->errorPosition = deep->first;
            parsed->errorText = deep->second;
        }
    }
    o->parsed = parsed;
    return o;
}

std::shared_ptr<EngineRun::ObjectCode> EngineRun::templateById(int id) {
    // An object stays as first read for as long as the cache lives, so a change to its row during
    // the run is not seen. An id that is not found is not remembered and is sought again next
    // time.
    if (auto it = m_cache->templates.find(id); it != m_cache->templates.end()) return *it;
    const auto rs = m_project->TemplatesLookup();
    if (!seek(*rs, QStringLiteral("IndexId"), id)) return nullptr;
    auto o = readObject(false);
    m_cache->templates.insert(id, o);
    return o;
}

std::shared_ptr<EngineRun::ObjectCode> EngineRun::templateByName(const QString& name) {
    const auto rs = m_project->TemplatesLookup();
    if (!seek(*rs, QStringLiteral("IndexName"), name)) return nullptr;
    // Goes on by id, so that a template asked for by name and one asked for by id are the same
    // cached object.
    return templateById(rs->Fields(QStringLiteral("Id")).Value().toInt());
}

std::shared_ptr<EngineRun::ObjectCode> EngineRun::componentByName(const QString& name) {
    // Cached under the lower-case name, so any spelling gives the same object; callComponent
    // compares these pointers to notice a component that calls itself.
    const QString key = name.toLower();
    if (auto it = m_cache->components.find(key); it != m_cache->components.end()) return *it;
    const auto rs = m_project->ComponentsLookup();
    if (!seek(*rs, QStringLiteral("IndexName"), name)) return nullptr;
    auto o = readObject(true);
    m_cache->components.insert(key, o);
    return o;
}

std::optional<EngineRun::Target> EngineRun::targetOf(const ObjectCode& t, const Values& params) {
    // Works out folder and file name without touching the disk, so linkTag gets the same path for
    // a document that publishDocument does. No result means that the path would leave the server
    // location.
    Target target;
    QString base = t.filename.isEmpty() ? t.name : t.filename;
    // The values are appended in the order of the template's definitions, not of the tag's
    // attributes, and empty ones are skipped. A template named page with the separator _ and a
    // value whose file name part is 5 gives page_5, and with the extension html page_5.html.
    if (t.addParameters)
        for (const auto& d : t.parameters)
            if (const QString* v = find(params, d->Name()); v && !v->isEmpty())
                target.paramExtension += m_project->ParameterSeparator() + EnginePaths::fileNamePart(*v);
    base += target.paramExtension;
    QString ext = t.useDefaultExtension ? (t.type == 2 ? m_profile->DefaultServerExtension() : m_profile->DefaultExtension())
                                        : t.extension;
    while (ext.startsWith(u'.')) ext.remove(0, 1);
    // Leading dots are gone by now, so the extensions .html and html give the same name; an empty
    // one adds no dot.
    target.fileName = ext.isEmpty() ? base : base + u'.' + ext;
    if (m_root.isEmpty()) return std::nullopt;
    // The program writes a template's folder in its own form, "\" for the server location
    // itself and "\pages\" below it: a leading backslash starts at the server location.
    QString relative = t.path;
    while (relative.startsWith(u'\\')) relative.remove(0, 1);
    const auto folder = EnginePaths::below(m_root, relative);
    if (!folder) return std::nullopt;
    target.folder = folder->endsWith(u'/') ? *folder : *folder + u'/';
    const auto file = EnginePaths::below(target.folder, target.fileName);
    // The file name is free text and may hold path parts of its own, so the finished path is
    // tested against the root as well, not just against its folder.
    if (!file || !EnginePaths::isBelow(m_root, *file)) return std::nullopt;
    target.path = *file;
    return target;
}

// ---- publishing -----------------------------------------------------------------------

bool EngineRun::publish(int id, const ParameterDictionary* values) {
    // Publishes one template and the documents it publishes in turn. False means that the user
    // stopped the run; a refused location or server is reported and still returns true.
    Values handed;
    if (values)
        for (const auto& p : values->Items()) handed.emplace_back(p->Name(), p->Value());
    QString location = m_profile->ServerLocation();
    // Plain text replacement for both forms of reference, in the order of the identifiers: a value
    // that itself holds a reference to a later identifier has that one replaced too.
    for (const auto& idf : m_profile->Identifiers()->Items()) {
        location.replace(QStringLiteral("%(") + idf->Name() + u')', idf->Value(), Qt::CaseInsensitive);
        location.replace(QStringLiteral("&(") + idf->Name() + u')', idf->Value(), Qt::CaseInsensitive);
    }
    // A relative location lies in the project folder; an empty one, the root folder and a
    // location that is no folder of this system are refused for the whole run.
    location = location.trimmed();
    // Done before the tests below, which look for forward slashes. A location with a drive letter
    // is left as it is, so that it is judged for what it says and not taken for a folder of the
    // project.
    location.replace(u'\\', u'/');
    if (!location.isEmpty() && !EnginePaths::isAbsolute(location) && !location.startsWith(u'~') &&
        !(location.size() >= 2 && location[1] == u':'))
        location = m_project->ProjectFolder() + location;
    m_root = EnginePaths::serverRoot(location).value_or(QString());
    // The canonical path follows symbolic links, so a folder that is a link to the root folder is
    // refused too. A server path is not looked up in the local file system.
    if (m_root.isEmpty() || m_root == u"/" || (!EnginePaths::isFtpPath(m_root) && QFileInfo(m_root).canonicalFilePath() == u"/")) {
        runLevelMessage(EngineMessage::Error,
                        QStringLiteral("The server location of the profile %1 is empty, the root folder or no folder of this "
                                       "system; nothing is published.")
                            .arg(m_profile->Name()));
        return true;
    }
    // The output is kept while the root stays the same, so documents published with one cache
    // share one connection. It is dropped before a new one is made: the old connection ends first,
    // and a refusal leaves no output of another root behind.
    if (!m_cache->output || m_cache->outputRoot != m_root) {
        m_cache->output.reset();
        if (EnginePaths::isFtpPath(m_root)) {
            auto ftp = std::make_unique<EngineFtpOutput>(*m_profile);
            if (const QString refused = ftp->refusal(); !refused.isEmpty()) {
                runLevelMessage(EngineMessage::Error, refused);
                return true;
            }
            m_cache->output = std::move(ftp);
        } else {
            m_cache->output = std::make_unique<EngineLocalOutput>(m_root);
        }
        m_cache->outputRoot = m_root;
    }
    m_output = m_cache->output.get();
    // The trace refers to this run, while the output lives on in the cache; the guard below must
    // therefore clear it on each way out.
    if (m_engine.ShowFTPMessages())
        m_output->setTrace([this](const QString& line) { raise([&] { emit m_engine.Message2(line, QString()); }); });
    // The connection to a server closes with the cache: at the list's last item, a stop or a failure.
    const auto detachOutput = qScopeGuard([&] {
        m_output->setTrace({});
        m_output = nullptr;
    });
    try {
        publishDocument(id, handed, nullptr);
    } catch (const StopRun&) {
        m_callStack.clear();
        runLevelMessage(EngineMessage::PlainText, QStringLiteral("Publication stopped by the user."));
        return false;
    }
    return true;
}

namespace {
// The output with each SearchReplace tag's pairs applied to what followed the tag: the text
// between two tags gets the pairs of every tag before it, in the tags' order.
std::u16string replaced(const std::u16string& out, const std::vector<EngineRun::Replacement>& list) {
    // Needs at least one tag in the list. For the text "one two", a tag at 0 replacing o by 0 and
    // a tag at 4 replacing t by T, the first piece becomes "0ne " and the second goes through both
    // to "Tw0".
    std::vector<std::size_t> marks;
    // A tag run while a value was captured has its mark behind text that was taken out again, so a
    // mark may lie past the end or past a later one. Clamping keeps the marks within the text and
    // in rising order, and no piece gets a negative length.
    for (const auto& r : list) marks.push_back(std::clamp(r.mark, marks.empty() ? 0 : marks.back(), out.size()));
    QString result = QString::fromUtf16(out.data(), qsizetype(marks.front()));
    for (std::size_t j = 0; j < list.size(); ++j) {
        const std::size_t end = j + 1 < list.size() ? marks[j + 1] : out.size();
        QString piece = QString::fromUtf16(out.data() + marks[j], qsizetype(end - marks[j]));
        // Pairs work one after another on the same piece, so what one pair puts in can be found by
        // the next.
        for (std::size_t e = 0; e <= j; ++e)
            for (const auto& [target, replacement] : list[e].pairs) piece.replace(target, replacement, Qt::CaseSensitive);
        result += piece;
    }
    return result.toStdU16String();
}
}  // namespace

void EngineRun::publishDocument(int id, const Values& handed, Frame* caller) {
    // Makes one document from its parameters to its log row. The caller is null for the document
    // that publish was asked for and the publishing tag's frame for a nested one; refusals at the
    // top go into the caller's report, because this document does not exist yet.
    const auto object = templateById(id);
    if (!object) {
        message(caller, EngineMessage::Error, QStringLiteral("The template with id %1 no longer exists.").arg(id));
        return;
    }
    // Refuses a template that is still being made further up, whatever its parameters are;
    // otherwise two templates that publish each other would not come to an end.
    if (m_openDocuments.contains(id)) {
        message(caller, EngineMessage::Error,
                QStringLiteral("The template %1 publishes itself; it is not published again.").arg(object->name));
        return;
    }
    // Templates and components count together, because both take a frame.
    if (m_frames.size() >= kMaxDepth) {
        message(caller, EngineMessage::Error,
                QStringLiteral("Publishing %1 goes deeper than %2 levels; it is not published.").arg(object->name).arg(kMaxDepth));
        return;
    }
    Document doc;
    doc.object = object;
    Frame frame;
    frame.object = object;
    frame.doc = &doc;
    // Defined parameters come first, in their own order, with the default where nothing was handed
    // over. Just a required one that ends up empty without having been handed over gives a
    // warning; an empty value handed over on purpose gives none.
    for (const auto& d : object->parameters) {
        const QString* v = find(handed, d->Name());
        put(doc.params, d->Name(), v ? *v : d->DefaultValue());
        if (!v && d->Optional() == 0 && d->DefaultValue().isEmpty())
            message(&frame, EngineMessage::Warning,
                    QStringLiteral("The parameter %1 of template %2 has no value.").arg(d->Name(), object->name));
    }
    // Values for names the template does not define are kept, so its code can still refer to them;
    // targetOf does not put them into the file name.
    for (const auto& [n, v] : handed)
        if (!find(doc.params, n)) doc.params.emplace_back(n, v);
    // Copied once the list is complete. References in the code read the frame's copy; messages and
    // the log row read the document's.
    frame.params = doc.params;
    const bool script = object->type == 1;
    // A script has no file, but the tags it runs still need a folder for locations they leave out.
    if (script) {
        doc.target.folder = m_root;
    } else {
        const auto target = targetOf(*object, doc.params);
        if (!target) {
            message(&frame, EngineMessage::Error,
                    QStringLiteral("The output path of template %1 lies outside the server location; the file is not written.")
                        .arg(object->name));
            return;
        }
        doc.target = *target;
        doc.url = EnginePaths::fullUrl(m_profile->URLPrefix(), EnginePaths::serverRelative(m_root, doc.target.path, m_project->PrepareURLs()),
                                       object->isSecure);
    }
    // Entered after the refusals above, so a document that was not begun is not counted as open;
    // the guard takes it out again even when StopRun passes through.
    m_openDocuments.insert(id);
    const auto closeDocument = qScopeGuard([&] { m_openDocuments.remove(id); });
    try {
        runObject(frame);
    } catch (const OutputTooLarge&) {
        // Frees the text. The return below also skips the file, the log row and the event
        // TemplatePublished, so the document counts neither as logged nor as published.
        doc.out = {};
        message(&frame, EngineMessage::Error,
                QStringLiteral("The output of %1 grew past %2 characters; it ends here and its document is not written.")
                    .arg(object->name)
                    .arg(outputLimits().document));
        raise([&] { emit m_engine.CodeCompleted(1, id); });
        return;
    }
    // The first number is 1 for a template, as here, and 0 for a component, as in callComponent.
    raise([&] { emit m_engine.CodeCompleted(1, id); });
    if (!script) {
        // Applied to the finished text, before line ends are converted, so the pairs meet the line
        // ends as the code produced them.
        if (!doc.replacements.empty()) doc.out = replaced(doc.out, doc.replacements);
        const QByteArray bytes = m_profile->UnixLinefeeds() ? unixLinefeeds(QString::fromStdU16String(doc.out)).toUtf8()
                                                            : QStringView(doc.out).toUtf8();
        try {
            // Tested before anything is written, so a document is not cut in the middle. The
            // failure is caught right here: it marks the document as faulty, and its resources,
            // log row and events still follow.
            if (m_written + bytes.size() > outputLimits().run)
                fail(QStringLiteral("The publication has written %1 bytes, the most one run writes; the document of %2 is not written.")
                         .arg(m_written)
                         .arg(object->name));
            writeFile(doc.target.path, bytes);
            m_written += bytes.size();
        } catch (const ElementError& e) {
            message(&frame, EngineMessage::Error, e.text);
        }
        copyResources(frame, object->resources);
    }
    EnginePublishLog::Document row;
    row.templateType = object->type;
    row.name = object->name;
    row.paramExtension = doc.target.paramExtension;
    row.objectId = id;
    row.fileName = script ? QString() : doc.target.path;
    row.url = doc.url;
    row.report = doc.hasReport ? doc.report.toRtf() : QString();
    // Control characters part the fields so that names and values may hold ordinary punctuation:
    // id 5 and lang en become id, 7, 5, 6, lang, 7, en, where 7 and 6 are character codes. Whoever
    // reads the log has to split at the same codes.
    QStringList params;
    for (const auto& [n, v] : doc.params) params << n + QChar(7) + v;
    row.parameters = params.join(QChar(6));
    row.links = doc.links.join(QChar(0));
    row.resources = doc.resources.join(QChar(1));
    row.files = doc.files.join(QChar(2));
    int logId = 0;
    // Without a run row there is nothing for the document's row to belong to, so an ID of 0 turns
    // logging off.
    if (m_call.writeLogs && m_call.userLogId) {
        try {
            // The log row and the mark on the template stand or fall together. The inner handler
            // undoes both for whatever was thrown and passes it on; a database error then becomes
            // a message, and other exceptions go further up.
            dao::Engine().BeginTrans();
            try {
                logId = m_log.addDocument(m_call.userLogId, row);
                m_log.markTemplate(id, doc.hadErrors);
                dao::Engine().CommitTrans();
            } catch (...) {
                dao::Engine().Rollback();
                throw;
            }
        } catch (const platform::Error& e) {
            // The ID given before the rollback no longer names a row.
            logId = 0;
            runLevelMessage(EngineMessage::Error, e.description());
        }
    }
    // Listeners hear of the document even when nothing was logged; the ID is 0 then.
    auto entry = std::make_shared<EngineLogEntry>();
    entry->setLogId(logId);
    entry->setSkip(script);
    entry->setFile(vellumkit::VellumFileName(row.fileName));
    entry->setURL(doc.url);
    entry->setTemplateId(id);
    entry->setName(object->name);
    raise([&] { emit m_engine.LogAdded(entry); });
    if (!script) raise([&] { emit m_engine.TemplatePublished(object->name); });
}

void EngineRun::runObject(Frame& frame) {
    // Runs a template or component on the frame its caller prepared. The frame lies on the
    // caller's stack and is referred to by pointer, so the guard must take it off again before the
    // caller returns.
    const ObjectCode& o = *frame.object;
    // Indexed by the object's type; a type outside 0 to 2 is taken as the nearest of them.
    static const int kinds[] = {EngineCallStack::TemplateKind, EngineCallStack::ScriptKind, EngineCallStack::ServerScriptKind};
    m_callStack.push({o.id, o.component ? int(EngineCallStack::ComponentKind) : kinds[qBound(0, o.type, 2)], o.name,
                      frame.params});
    m_frames.push_back(&frame);
    const auto leave = qScopeGuard([&] {
        m_frames.pop_back();
        m_callStack.pop();
    });
    const EngineParsedCode& code = *o.parsed;
    if (!code.syntaxOk) {
        // The break stands at the error in this object's code, not at the calling tag.
        m_syntaxError = true;
        const auto msg = message(&frame, EngineMessage::Error,
                                 QStringLiteral("Syntax error in %1 at character %2: %3").arg(o.name).arg(code.errorPosition + 1).arg(code.errorText));
        m_syntaxError = false;
        if (m_call.debug && o.visible && !m_paused) breakAt(frame, nullptr, msg, code.errorPosition);
        return;
    }
    if (m_call.debug && o.visible && m_engine.Breakpoints().Exists(o.component ? 1 : 0, o.id)) {
        // A breakpoint breaks on entry, before the first element, even in code without tags.
        const auto first = code.elements.isEmpty() ? nullptr : code.elements.front();
        frame.current = first;
        breakAt(frame, first, nullptr);
        // Tells checkpoint that the first element has had its break. For code without elements
        // this is null, which matches no element.
        m_brokenAt = first.get();
    }
    runRange(frame, code.elements, 0, code.elements.size());
}

void EngineRun::emitText(Frame& f, const QString& text) {
    if (!f.doc) return;
    // The size is tested before the text is added, so the buffer does not grow past the bound. The
    // bound counts UTF-16 units, not bytes.
    const auto append = [&](QStringView piece) {
        if (qint64(f.doc->out.size()) + piece.size() > outputLimits().document) throw OutputTooLarge{};
        f.doc->out.append(piece.utf16(), size_t(piece.size()));
    };
    // Text for an attribute value keeps its tabs and line breaks, since they may matter to the tag
    // that receives it. The setting is that of the object running, so a component follows its own
    // and not the template's.
    if (f.object->removeTabCrLf && m_nested == 0) append(withoutTabCrLf(text));
    else append(text);
}

QString EngineRun::capture(Frame& f, const std::function<void()>& body) {
    // Lets the body write to the document as usual and then takes its text away again: with "ab"
    // in the buffer and a body that adds "cd", the result is "cd" and the buffer holds "ab" once
    // more. The frame must have a document.
    std::u16string& out = f.doc->out;
    const size_t mark = out.size();
    body();
    QString taken = QStringView(out).sliced(qsizetype(mark)).toString();
    out.resize(mark);
    return taken;
}

void EngineRun::runRange(Frame& f, const Elements& els, qsizetype from, qsizetype to) {
    // Runs the elements from the first index up to, but not including, the second. The bound is
    // tested before the level is counted, and the error lands in the range that holds the tag
    // asking for this one, so that tag alone is lost.
    if (m_levels >= kMaxRunLevels)
        fail(QStringLiteral("The code of %1 stands too deeply inside blocks, attribute values and calls (more than %2 levels); "
                            "the tag is not run.")
                 .arg(f.object->name)
                 .arg(kMaxRunLevels));
    ++m_levels;
    const auto leaveLevel = qScopeGuard([&] { --m_levels; });
    EngineParsedCode& own = *f.object->parsed;
    // The notes belong to the object's own elements. Lists made for an attribute value or a
    // Resolve tag are other objects and have none.
    const EngineParsedCode::ElementNotes* notes = &els == &own.elements ? own.notes.data() : nullptr;
    // The block runners move the index to the closing tag, so the step here goes on behind the
    // block. A Return ends the range, and with it each enclosing range of the same frame.
    for (qsizetype i = from; i < to && !f.returned; ++i) {
        const auto& el = els[i];
        switch (el->Kind()) {
            case EngineParseElement::CommentElement: continue;
            case EngineParseElement::TextElement:
                if (m_engine.BreakAtTextCodeElements()) checkpoint(f, el);
                // Text known to hold no parenthesis is written at once. Otherwise references are
                // replaced, and an unknown one stays as written; it gives a warning just inside
                // nested code, not in page text.
                if (notes && notes[i].plainText) emitText(f, el->Text());
                else emitText(f, resolve(f, el->Text(), m_nested > 0));
                continue;
            default: break;
        }
        checkpoint(f, el);
        const int c = el->Tag()->Command();
        try {
            if (isIf(c)) {
                runBlockIf(f, els, i, to);
            } else if (c == ForEachRecord || c == ForEachFile) {
                runBlockLoop(f, els, i, to);
            } else if (c == For) {
                runFor(f, els, i, to);
            } else if (isWhile(c)) {
                runWhile(f, els, i, to);
            } else if (c == Select) {
                runSelect(f, els, i, to);
            } else if (isCloser(c) || c == Else || c == Case || c == CaseElse) {
                // The closing and inner tags of a matched block are skipped by its runner, so the
                // ones that arrive here belong to no block in this range.
                fail(QStringLiteral("The tag %1 has no matching opening tag.").arg(el->Tag()->Keyword()));
            } else {
                runTag(f, els, i);
            }
        } catch (const ElementError& e) {
            // The place where an element's error ends: it is reported and the next element runs.
            // StopRun, LeaveLoop and OutputTooLarge are of other types and pass through.
            message(&f, EngineMessage::Error, e.text);
        } catch (const platform::Error& e) {
            message(&f, EngineMessage::Error, e.description());
        }
    }
}

const EngineBlockTable& EngineRun::blocks(Frame& f, const Elements& els) {
    // Lists are told apart by address, so the very object that was registered must be handed on,
    // not a copy. The search starts with the newest, which is normally the one running.
    if (&els == &f.object->parsed->elements) return f.object->parsed->blocks;
    for (auto it = m_lists.rbegin(); it != m_lists.rend(); ++it)
        if (it->first == &els) return *it->second;
    // Every list that runs is the object's own or one registered while it runs.
    static const EngineBlockTable none;
    return none;
}

void EngineRun::runBlockIf(Frame& f, const Elements& els, qsizetype& i, qsizetype to) {
    const BlockAt block = blockAt(blocks(f, els), i, to);
    const EngineTag& tag = *els[i]->Tag();
    // Thrown before the index has moved, so just the opening tag is passed over and the elements
    // after it run as if there were no block. The loops and Select below do the same.
    if (block.end < 0) fail(QStringLiteral("The tag %1 has no matching EndIf.").arg(tag.Keyword()));
    const qsizetype end = block.end, elseAt = block.inner.empty() ? -1 : block.inner.front();
    const qsizetype open = i;
    // Moved before anything can fail, so that after an error the run goes on behind the whole
    // block.
    i = end;
    // An error in the condition is reported here and not passed on: the condition then counts as
    // false and the Else part runs.
    bool yes = false;
    try {
        yes = condition(f, tag.Command(), *attributesOf(f, els, open));
    } catch (const ElementError& e) {
        message(&f, EngineMessage::Error, e.text);
    } catch (const platform::Error& e) {
        message(&f, EngineMessage::Error, e.description());
    }
    // The then part stops before the Else, the else part starts after it; neither range includes
    // the inner tag itself.
    if (yes) runRange(f, els, open + 1, elseAt < 0 ? end : elseAt);
    else if (elseAt >= 0) runRange(f, els, elseAt + 1, end);
}

bool EngineRun::runPass(Frame& f, const Elements& els, qsizetype open, qsizetype end) {
    // Runs a loop's body once and says whether another pass may follow. ExitLoop arrives as an
    // exception, Return as a flag on the frame; both end the loop, and Return goes on to end the
    // object.
    try {
        runRange(f, els, open + 1, end);
    } catch (const LeaveLoop&) {
        return false;
    }
    if (f.returned) return false;
    // The end tag is breakable at every pass, so a step from it goes into the next pass.
    checkpoint(f, els[end]);
    return true;
}

void EngineRun::runBlockLoop(Frame& f, const Elements& els, qsizetype& i, qsizetype to) {
    const qsizetype end = blockAt(blocks(f, els), i, to).end;
    const EngineTag& tag = *els[i]->Tag();
    if (end < 0) fail(QStringLiteral("The tag %1 has no matching EndForEach.").arg(tag.Keyword()));
    const qsizetype open = i;
    i = end;
    const auto read = attributesOf(f, els, open);
    const Values& attrs = *read;
    if (tag.Command() == ForEachFile) {
        const QString* mask = find(attrs, QLatin1String("Mask"));
        if (!mask || mask->isEmpty()) fail(QStringLiteral("The tag ForEachFile needs the attribute Mask."));
        // The last part of the mask is the pattern and the part before it a plain folder. The list
        // is complete before the first pass, so files made or deleted by the body do not change
        // which names are visited. Hidden files are included, in the order of their names.
        const QFileInfo where(sourcePath(*mask));
        QStringList paths;
        for (const QFileInfo& file : QDir(where.path()).entryInfoList({where.fileName()}, QDir::Files | QDir::Hidden, QDir::Name))
            paths << file.absoluteFilePath();
        // Records the nesting the loop began at, which ExitLoop compares with its own. The second
        // list holds the present path for the tag File, innermost loop last.
        f.loops.push_back(m_nested);
        const auto leave = qScopeGuard([&] {
            f.loops.pop_back();
            m_files.pop_back();
        });
        m_files.emplace_back();
        for (const QString& path : paths) {
            m_files.back() = path;
            if (!runPass(f, els, open, end)) break;
        }
        return;
    }
    const QString* database = find(attrs, QStringLiteral("Database"));
    const QString* table = find(attrs, QStringLiteral("Table"));
    if (!database || !table) fail(QStringLiteral("The tag ForEachRecord needs the attributes Database and Table."));
    const auto rows = m_data.rows(*database, *table);
    // The innermost record loop is the one that the tag Field reads from. A component called in
    // the body still finds it, because the list belongs to the run and not to the frame.
    m_loops.push_back({rows, 0, {}});
    f.loops.push_back(m_nested);
    const auto leave = qScopeGuard([&] {
        m_loops.pop_back();
        f.loops.pop_back();
    });
    for (std::size_t r = 0; r < rows->values.size(); ++r) {
        // Looked up anew at each pass: a loop inside the body adds to the same vector, which may
        // move its elements, so a reference kept from before could point nowhere.
        m_loops.back().row = r;
        if (!runPass(f, els, open, end)) break;
    }
}

namespace {
// A whole number of the tag's attribute; an error when it is missing or no whole number.
qint64 wholeAttribute(const std::vector<std::pair<QString, QString>>& attrs, const char* name, const QString& keyword) {
    // A missing attribute and one that cannot be read as a whole number get the same error, so
    // callers need no default.
    const QString* v = find(attrs, QLatin1String(name));
    const auto n = v ? EngineValues::wholeNumber(*v) : std::nullopt;
    if (!n) fail(QStringLiteral("The tag %1 needs a whole number in its attribute %2.").arg(keyword, QLatin1String(name)));
    return *n;
}

double numberAttribute(const std::vector<std::pair<QString, QString>>& attrs, const char* name, const QString& keyword) {
    const QString* v = find(attrs, QLatin1String(name));
    const auto n = v ? EngineValues::number(*v) : std::nullopt;
    if (!n) fail(QStringLiteral("The tag %1 needs a number in its attribute %2.").arg(keyword, QLatin1String(name)));
    return *n;
}
}  // namespace

void EngineRun::runFor(Frame& f, const Elements& els, qsizetype& i, qsizetype to) {
    const qsizetype end = blockAt(blocks(f, els), i, to).end;
    const EngineTag& tag = *els[i]->Tag();
    if (end < 0) fail(QStringLiteral("The tag %1 has no matching EndFor.").arg(tag.Keyword()));
    const qsizetype open = i;
    i = end;
    const auto read = attributesOf(f, els, open);
    // Both bounds are read once, before the first pass. With From greater than To there is no
    // pass; with From 2 and To 4 the body runs for 2, 3 and 4.
    const qint64 first = wholeAttribute(*read, "From", tag.Keyword());
    const qint64 last = wholeAttribute(*read, "To", tag.Keyword());
    const QString* name = find(*read, QLatin1String("Varname"));
    f.loops.push_back(m_nested);
    const auto leave = qScopeGuard([&] { f.loops.pop_back(); });
    // The bound on the passes holds for a loop inside nested code; in the object's own code a For
    // is bounded by its To.
    const bool counted = m_nested > 0;
    for (qint64 n = first, pass = 0; n <= last; ++n, ++pass) {
        if (counted && pass == kMaxWhilePasses)
            fail(QStringLiteral("The loop %1 ran more than %2 passes; it is ended.").arg(tag.Keyword()).arg(kMaxWhilePasses));
        // The variable is written from the counter at each pass, so a body that changes it does
        // not change how often the loop runs.
        if (name && !name->isEmpty()) setVariable(f, *name, QString::number(n), false);
        // The last possible number ends the loop here, before the step that would overflow.
        if (!runPass(f, els, open, end) || n == std::numeric_limits<qint64>::max()) break;
    }
}

void EngineRun::runWhile(Frame& f, const Elements& els, qsizetype& i, qsizetype to) {
    const qsizetype end = blockAt(blocks(f, els), i, to).end;
    const EngineTag& tag = *els[i]->Tag();
    if (end < 0) fail(QStringLiteral("The tag %1 has no matching Loop.").arg(tag.Keyword()));
    const qsizetype open = i;
    i = end;
    const int c = tag.Command();
    f.loops.push_back(m_nested);
    const auto leave = qScopeGuard([&] { f.loops.pop_back(); });
    for (int pass = 0;; ++pass) {
        // Object identifiers are always nothing here.
        bool holds = c == WhileIsNothing;
        // The attributes are evaluated anew for each pass, so tags and references in them see what
        // the body has changed. The comparison is the one the matching If uses.
        if (c == WhileEqual || c == WhileDifferent)
            holds = condition(f, c == WhileEqual ? IfEqual : IfDifferent, *attributesOf(f, els, open));
        if (!holds) return;
        // Tested after the condition, so a loop that ends by itself after exactly 100000 passes
        // gives no error.
        if (pass == kMaxWhilePasses)
            fail(QStringLiteral("The loop %1 ran more than %2 passes; it is ended.").arg(tag.Keyword()).arg(kMaxWhilePasses));
        if (!runPass(f, els, open, end)) return;
    }
}

void EngineRun::runSelect(Frame& f, const Elements& els, qsizetype& i, qsizetype to) {
    const BlockAt block = blockAt(blocks(f, els), i, to);
    const EngineTag& tag = *els[i]->Tag();
    if (block.end < 0) fail(QStringLiteral("The tag %1 has no matching EndSelect.").arg(tag.Keyword()));
    const qsizetype open = i;
    i = block.end;
    const auto read = attributesOf(f, els, open);
    // Evaluated once. The Case values are evaluated one by one as they are reached, and none after
    // the first that matches, so tags inside later ones do not run.
    const QString value = operand(f, *read, QStringLiteral("Value"));
    const QString* mc = find(*read, QLatin1String("MatchCase"));
    const bool matchCase = m_project->MatchCaseInIf() || (mc && isTrueText(*mc));
    std::optional<size_t> otherwise;
    // What follows a Case up to the next Case, CaseElse or EndSelect is its block.
    const auto blockEnd = [&](size_t k) { return k + 1 < block.inner.size() ? block.inner[k + 1] : block.end; };
    for (size_t k = 0; k < block.inner.size(); ++k) {
        // With inner tags at 2, 5 and 8 and the end at 11, the block of the tag at 5 is 6 to 7 and
        // that of the last one 9 to 10. Elements before the first inner tag are not run.
        const qsizetype at = block.inner[k];
        if (els[at]->Tag()->Command() == CaseElse) {
            // Remembered and run after the search, so a CaseElse may stand before a Case that
            // matches. The first one counts.
            if (!otherwise) otherwise = k;
            continue;
        }
        // The runner steps over the inner tags itself, so it has to offer them to the debugger;
        // runRange does not see them.
        checkpoint(f, els[at]);
        if (EngineValues::compare(value, operand(f, *attributesOf(f, els, at), QStringLiteral("Value")), matchCase) == 0) {
            runRange(f, els, at + 1, blockEnd(k));
            return;
        }
    }
    if (otherwise) {
        checkpoint(f, els[block.inner[*otherwise]]);
        runRange(f, els, block.inner[*otherwise] + 1, blockEnd(*otherwise));
    }
}

// ---- values ---------------------------------------------------------------------------

EngineRunCache::TagAttributes EngineRun::writtenAttributes(const EngineTag& tag) {
    // The attributes as written depend on the tag's text alone, so they are read once per
    // run for every tag of the same text, in whichever object or attribute value it stands.
    const QString& code = tag.NestedCode();
    // Looked up by the text of the tag. Equal tags in different objects share one reading, which
    // holds no evaluated value and so fits each of them.
    auto known = m_cache->attributes.constFind(code);
    if (known == m_cache->attributes.constEnd()) {
        // A copy is read, so the tag shared through the parsed code stays as it was.
        EngineTag copy(code, m_tagStart, m_tagEnd);
        copy.ReadAttributes(EngineParameterList(), 0, true, false, 0);
        auto read = std::make_shared<Values>();
        for (const auto& a : copy.Attributes()->Items()) read->emplace_back(a->Name(), a->Value());
        // A value without a tag and without "(" is what evaluate() returns for it.
        const bool literal = std::all_of(read->begin(), read->end(), [&](const auto& a) {
            return !a.second.contains(m_tagStart) && !a.second.contains(u'(');
        });
        // The mark literal lets attributesOf hand out this very list without evaluating it, so the
        // list must not be changed afterwards.
        known = m_cache->attributes.insert(code, {std::move(read), literal});
    }
    return *known;
}

std::shared_ptr<const EngineRun::Values> EngineRun::attributesOf(Frame& f, const Elements& els, qsizetype index) {
    // A tag of the object's own code keeps them in the object's notes, which saves finding
    // them by the text; the tags inside an attribute value are found by their text.
    const EngineTag& tag = *els[index]->Tag();
    EngineParsedCode& own = *f.object->parsed;
    EngineRunCache::TagAttributes* kept = &els == &own.elements ? &own.notes[size_t(index)].attributes : nullptr;
    // Filled at the first use; from then on the tag is not looked up by its text.
    if (kept && !kept->values) *kept = writtenAttributes(tag);
    // A copy and not a reference: evaluating may run other tags and add to the cache, and the copy
    // keeps the list alive during that.
    const EngineRunCache::TagAttributes known = kept ? *kept : writtenAttributes(tag);
    if (known.literal) return known.values;
    auto out = std::make_shared<Values>();
    out->reserve(known.values->size());
    // In the order written, so a variable set by a tag inside one value is already there for the
    // next.
    for (const auto& [name, value] : *known.values) out->emplace_back(name, evaluate(f, value));
    return out;
}

QString EngineRun::evaluate(Frame& f, const QString& raw) {
    // Without a tag it is enough to replace references. With one, the value is parsed and run like
    // code of its own, and what it writes is the result.
    if (!raw.contains(m_tagStart)) return resolve(f, raw, true);
    EngineParser parser;
    parser.SetCode(raw, m_tagStart, m_tagEnd);
    parser.ParseElements(EngineParameterList(), false, true);
    Elements els;
    for (qsizetype i = 1; i <= parser.ElementCount(); ++i) els << parser.Element(i);
    // The result is collected in a document's buffer, so without a document there is none.
    if (!f.doc) return QString();
    const EngineBlockTable table = matchBlocks(els);
    if (table.depth > kMaxNesting)
        fail(QStringLiteral("The blocks of an attribute value are nested too deeply (more than %1 levels); it is not run.").arg(kMaxNesting));
    // The raised nesting keeps the debugger from stopping inside, keeps tabs and line breaks, and
    // turns on warnings about unknown names.
    ++m_nested;
    // Registered by address, so blocks() finds the table while the list runs. Both are locals
    // declared before the guard, which takes the entry out before they go.
    m_lists.emplace_back(&els, &table);
    const auto leave = qScopeGuard([&] {
        --m_nested;
        m_lists.pop_back();
    });
    return capture(f, [&] { runRange(f, els, 0, els.size()); });
}

QString EngineRun::resolve(Frame& f, const QString& text, bool warn) {
    if (!text.contains(u'(')) return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // Searches for the parenthesis and looks at the character before it, since parentheses are
        // rarer in text than the two signs would need to be. A parenthesis after any other
        // character is copied through.
        const qsizetype p = text.indexOf(u'(', i);
        if (p < 1) break;
        const QChar sigil = text[p - 1];
        if (sigil != u'%' && sigil != u'&') {
            out += QStringView(text).mid(i, p + 1 - i);
            i = p + 1;
            continue;
        }
        // A reference that is not closed ends the search; the rest is copied as it stands.
        const qsizetype close = text.indexOf(u')', p + 1);
        if (close < 0) break;
        const QString name = text.mid(p + 1, close - p - 1);
        // Copies what lies between the last reference and the sign. In "a %(x) b" the parenthesis
        // is at 3, so "a " is copied, and with x being 5 the result is "a 5 b".
        out += QStringView(text).mid(i, p - 1 - i);
        if (auto v = lookup(f, sigil, name)) {
            if (out.size() + v->size() > outputLimits().document) throw OutputTooLarge{};
            // The value is put in as it is and the search goes on behind the reference, so a
            // reference inside a value is not replaced in turn.
            out += *v;
        } else {
            // The whole reference with its sign and both parentheses: with the opening one at 3
            // and the closing one at 5, four characters from 2.
            out += QStringView(text).mid(p - 1, close - p + 2);
            if (warn) message(&f, EngineMessage::Warning, QStringLiteral("Unknown identifier %1").arg(name));
        }
        i = close + 1;
    }
    out += QStringView(text).mid(i);
    return out;
}

std::optional<QString> EngineRun::variable(Frame& f, const QString& name) {
    // A local variable hides a global one of the same name.
    if (const QString* v = find(f.locals, name)) return *v;
    if (const QString* v = find(m_globals, name)) return *v;
    return std::nullopt;
}

void EngineRun::setVariable(Frame& f, const QString& name, const QString& value, bool global) {
    if (name.isEmpty()) fail(QStringLiteral("A variable needs a name (Varname)."));
    // A variable is held to the same bound as a document, so a loop that keeps doubling a value
    // ends the document before memory runs out.
    if (value.size() > outputLimits().document) throw OutputTooLarge{};
    if (global) put(m_globals, name, value);
    else put(f.locals, name, value);
}

void EngineRun::storeResult(Frame& f, const QString& name, const QString& value, bool global) {
    // Without being asked, a result goes to the global variable when that is the one the name
    // means now, that is, when no local has it. Otherwise counting up a global would make a local
    // that hides it.
    setVariable(f, name, value, global || (!find(f.locals, name) && find(m_globals, name)));
}

std::optional<QString> EngineRun::lookup(Frame& f, QChar sigil, const QString& name) {
    const auto identifier = [&]() -> std::optional<QString> {
        const auto ids = m_profile->Identifiers();
        if (ids->Exists(name.toLower())) return ids->Item(name.toLower())->Value();
        return std::nullopt;
    };
    const auto parameter = [&]() -> std::optional<QString> {
        if (const QString* v = find(f.params, name)) return *v;
        return std::nullopt;
    };
    // The two signs search the same places in different orders. When a parameter and a variable
    // are both called x, %(x) gives the parameter and &(x) the variable; where just one has the
    // name, either sign finds it.
    if (sigil == u'%') {
        if (auto v = parameter()) return v;
        if (auto v = identifier()) return v;
        if (auto v = systemValue(f, name)) return v;
        return variable(f, name);
    }
    // The prefix with its dot has nine characters. It settles the matter: an unknown property is
    // not looked for among the variables.
    if (name.startsWith(QLatin1String("Template."), Qt::CaseInsensitive)) return templateProperty(f, name.mid(9));
    if (auto v = variable(f, name)) return v;
    if (auto v = identifier()) return v;
    if (auto v = systemValue(f, name)) return v;
    return parameter();
}

std::optional<QString> EngineRun::templateProperty(Frame& f, const QString& name) {
    if (!f.doc) return std::nullopt;
    // The template whose document is being made, also when the reference stands in a component.
    // The built-in names are tested first and hide custom properties of the same name.
    const ObjectCode& t = *f.doc->object;
    const QString n = name.toLower();
    if (n == u"name") return t.name;
    // Taken from the finished file name, not from the template's column, so it is right when the
    // profile supplies the extension; page_5.html gives html.
    if (n == u"extension") return QFileInfo(f.doc->target.fileName).suffix();
    if (n == u"type") return QString::number(t.type);
    if (n == u"filename") return f.doc->target.fileName;
    if (t.customProperties.Exists(name)) return t.customProperties.Dictionary()->Item(n)->Value();
    return std::nullopt;
}

std::optional<QString> EngineRun::systemValue(Frame& f, const QString& name) {
    // The three names without an underscore are dealt with here. The clock is read at each
    // reference, so two of them in one document can differ.
    if (!name.startsWith(u'_')) {
        const QDateTime now = QDateTime::currentDateTime();
        if (name.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) return now.toString(QStringLiteral("yyyy-MM-dd"));
        if (name.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0) return now.toString(QStringLiteral("HH:mm:ss"));
        if (name.compare(QLatin1String("Now"), Qt::CaseInsensitive) == 0) return now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return std::nullopt;
    }
    const QString n = name.toLower();
    const Document* d = f.doc;
    // The folder of the document, which is the server location itself for a script or without a
    // document; the next name gives the server location in each case.
    if (n == u"_serverpath") return d ? d->target.folder : m_root;
    if (n == u"_serverlocation") return m_root;
    if (n == u"_urlprefix") return m_profile->URLPrefix();
    if (n == u"_projectname") return m_project->ProjectName();
    if (n == u"_projectfolder") return m_project->ProjectFolder();
    if (n == u"_profilename") return m_profile->Name();
    if (n == u"_user") return m_call.userName;
    // The names below describe a document and have no value without one.
    if (!d) return std::nullopt;
    if (n == u"_templatename") return d->object->name;
    if (n == u"_templateid") return QString::number(d->object->id);
    if (n == u"_filename") return d->target.fileName;
    if (n == u"_url") return d->url;
    return std::nullopt;
}

QString EngineRun::fieldOutput(const QString& value) const {
    if (!m_profile->ReplaceDoubleLF()) return value;
    QString out = value;
    // The longer form goes first, then plain line feeds: three line feeds in a row become the
    // replacement and one line feed. This touches what fields write into the output, not values
    // stored in variables.
    out.replace(QLatin1String("\r\n\r\n"), m_profile->DoubleLFReplacement());
    out.replace(QLatin1String("\n\n"), m_profile->DoubleLFReplacement());
    return out;
}

int EngineRun::loopColumn(const QString& name) {
    if (m_loops.empty()) fail(QStringLiteral("The tag Field lies outside a ForEachRecord loop."));
    Loop& loop = m_loops.back();
    // Compares the name exactly as written: another spelling is looked up in the rows once and
    // gets an entry of its own. Unknown names fail before they are stored.
    const auto known = std::find_if(loop.columns.begin(), loop.columns.end(), [&](const auto& c) { return c.first == name; });
    const int column = known != loop.columns.end() ? known->second : loop.rows->column(name);
    if (column < 0) fail(QStringLiteral("There is no field called %1").arg(name));
    if (known == loop.columns.end()) loop.columns.emplace_back(name, column);
    return column;
}

QString EngineRun::loopField(const QString& name) {
    const int column = loopColumn(name);
    return m_loops.back().rows->text(m_loops.back().row, column);
}

QString EngineRun::databaseValue(Frame& f, const Values& attrs, int command) {
    const auto attr = [&](const char* n) {
        const QString* v = find(attrs, QLatin1String(n));
        return v ? *v : QString();
    };
    Q_UNUSED(f);
    std::optional<QVariant> v;
    // Codes 3 to 6 ask for the first, next, previous and last row in key order, and the table
    // below must keep that sequence. Other commands look up the row whose key equals KeyValue. No
    // such row gives an empty text.
    if (command >= SetFirst && command <= SetLast) {
        static const EngineContentData::Order orders[] = {EngineContentData::Order::First, EngineContentData::Order::Next,
                                                          EngineContentData::Order::Previous, EngineContentData::Order::Last};
        v = m_data.ordered(attr("Database"), attr("Table"), attr("Field"), attr("KeyField"), attr("KeyValue"),
                           orders[command - SetFirst]);
    } else {
        v = m_data.lookup(attr("Database"), attr("Table"), attr("Field"), attr("KeyField"), attr("KeyValue"));
    }
    return v ? EngineContentData::text(*v) : QString();
}

QString EngineRun::operand(Frame& f, const Values& attrs, const QString& valueName) {
    // The order matters, because Field has two meanings: next to Database it names a column of
    // that table, and alone a column of the running record loop.
    if (find(attrs, QStringLiteral("Database"))) return databaseValue(f, attrs, GetField);
    if (const QString* v = find(attrs, valueName)) return *v;
    if (const QString* field = find(attrs, QStringLiteral("Field"))) return loopField(*field);
    return QString();
}

bool EngineRun::condition(Frame& f, int command, const Values& attrs) {
    // Object identifiers are always nothing here.
    if (command == IfIsNothing) return true;
    // The two object tests have codes above the others and must be answered before the comparison
    // with IfEmpty below would catch them.
    if (command == IfNotIsNothing) return false;
    const QString* value = find(attrs, QStringLiteral("Value"));
    // Codes 13 to 16 test a single value; 7 to 12 compare Value with a second operand, which may
    // come from Value2, a database or the loop.
    if (command >= IfEmpty) {
        const QString v = operand(f, attrs, QStringLiteral("Value"));
        switch (command) {
            case IfEmpty: return v.isEmpty();
            case IfNotEmpty: return !v.isEmpty();
            case IfTrue: return isTrueText(v);
            default: return !isTrueText(v);
        }
    }
    const QString a = value ? *value : QString();
    const QString b = operand(f, attrs, QStringLiteral("Value2"));
    const QString* mc = find(attrs, QStringLiteral("MatchCase"));
    const bool matchCase = m_project->MatchCaseInIf() || (mc && isTrueText(*mc));
    const int cmp = EngineValues::compare(a, b, matchCase);
    // By the distance from code 7: equal, less, greater, at most, at least and, for 12, different.
    switch (command - IfFirst) {
        case 0: return cmp == 0;
        case 1: return cmp < 0;
        case 2: return cmp > 0;
        case 3: return cmp <= 0;
        case 4: return cmp >= 0;
        default: return cmp != 0;
    }
}

// ---- commands -------------------------------------------------------------------------

void EngineRun::runTag(Frame& f, const Elements& els, qsizetype index) {
    const EngineTag& tag = *els[index]->Tag();
    const int c = tag.Command();
    // A tag that carries no command produces nothing.
    if (c == 0) return;
    // Refused before the attributes are read, so tags inside them do not run for a command that
    // cannot.
    if (c >= AutomationFirst && c <= AutomationLast)
        fail(QStringLiteral("The command %1 needs Windows automation, which this system does not have. The tag produces no output.")
                 .arg(tag.Keyword()));
    const auto read = attributesOf(f, els, index);
    const Values& attrs = *read;
    const auto attr = [&](const char* n) {
        const QString* v = find(attrs, QLatin1String(n));
        return v ? *v : QString();
    };
    const auto global = [&] { return isTrueText(attr("Global")); };
    switch (c) {
        // Sources in order: a database, a written value, a field of the loop. With none of them
        // the variable is set to an empty text, not left as it was.
        case Set: {
            QString v;
            if (find(attrs, QStringLiteral("Database"))) v = databaseValue(f, attrs, GetField);
            else if (find(attrs, QStringLiteral("Value"))) v = attr("Value");
            else if (find(attrs, QStringLiteral("Field"))) v = loopField(attr("Field"));
            setVariable(f, attr("Varname"), v, global());
            return;
        }
        case GetField: emitText(f, fieldOutput(databaseValue(f, attrs, GetField))); return;
        case Field: emitText(f, fieldOutput(loopField(attr("Name")))); return;
        case commands::Publish: publishTag(f, attrs); return;
        case commands::Link: emitText(f, linkTag(f, attrs)); return;
        case Resource:
        case ResourceWidth:
        case ResourceHeight:
        case ResourceTooltip: emitText(f, resourceTag(f, c, attr("Name"))); return;
        case Print: emitText(f, attr("Value")); return;
        case DebugTag:
            if (m_profile->IgnoreDebugTags()) return;
            // A Debug message does not break by itself, as an error does, so the tag breaks here,
            // unless it stands in nested code, where the debugger does not stop.
            if (auto msg = message(&f, EngineMessage::Debug, attr("Message"), QStringLiteral("Debug"));
                msg && m_call.debug && f.visible() && m_nested == 0)
                breakAt(f, f.current, msg);
            return;
        case Increase: {
            const QString name = attr("Varname");
            // A variable that is not set, or whose text is no whole number, counts as 0 and so
            // becomes 1.
            storeResult(f, name, QString::number(variable(f, name).value_or(QString()).toLongLong() + 1), false);
            return;
        }
        case Return:
            // Nothing is thrown: the flag makes the enclosing ranges and loops of this object end
            // as they come back to it.
            f.returnValue = attr("Value");
            f.returned = true;
            return;
        case commands::ComponentCall: callComponent(f, tag, attrs); return;
        case NumRecords:
            storeResult(f, attr("Varname"), QString::number(m_data.count(attr("Database"), attr("Table"))), global());
            return;
        case SQLExecute: m_data.execute(attr("Database"), attr("SQL")); return;
        case SearchReplace:
            // Just notes the position and the pairs; publishDocument applies them when the text is
            // complete.
            if (f.doc) f.doc->replacements.push_back({f.doc->out.size(), m_data.replacements(attr("Database"), attr("Table"))});
            return;
        case SaveData: saveData(f, attrs); return;
        case FileCopy: {
            const QString source = sourcePath(attr("Source"));
            QFile file(source);
            // An empty name would turn into the project folder in sourcePath, so the attribute
            // itself is tested.
            if (attr("Source").isEmpty() || !file.open(QIODevice::ReadOnly))
                fail(QStringLiteral("The file %1 cannot be read; it is not copied.").arg(attr("Source")));
            const auto folder = folderBelowRoot(f, attr("Destination"));
            if (!folder)
                fail(QStringLiteral("The location %1 lies outside the server location; %2 is not copied.").arg(attr("Destination"), attr("Source")));
            const QString name = QFileInfo(source).fileName();
            const QString to = QDir::cleanPath(*folder + u'/' + name);
            writeFile(to, file.readAll());
            // Recorded after the write, which throws when it fails, so the log names files that
            // were written.
            if (f.doc) f.doc->files << QStringList{name, *folder, source, to}.join(QChar(5));
            return;
        }
        case FileDelete: {
            QString target = attr("File");
            target.replace(u'\\', u'/');
            // An absolute path is accepted when it lies below the root, a relative one is taken
            // from the root. An empty name and the root folder itself are refused along with paths
            // outside.
            const auto path = EnginePaths::isAbsolute(target)
                                  ? (EnginePaths::isBelow(m_root, target) ? std::optional(QDir::cleanPath(target)) : std::nullopt)
                                  : EnginePaths::below(m_root, target);
            if (target.isEmpty() || !path || *path + u'/' == m_root)
                fail(QStringLiteral("The file %1 lies outside the server location; it is not deleted.").arg(attr("File")));
            const EngineOutput::Result result = m_output->remove(*path);
            if (result.outcome == EngineOutput::Outcome::Cancelled) throw StopRun{};
            if (result.outcome == EngineOutput::Outcome::Failed) fail(result.error);
            return;
        }
        case GetFile: {
            QFile file(sourcePath(attr("File")));
            if (attr("File").isEmpty() || !file.open(QIODevice::ReadOnly))
                fail(QStringLiteral("The file %1 cannot be read.").arg(attr("File")));
            // Read as UTF-8 and written as it is: tags and references in the file are not run.
            emitText(f, QString::fromUtf8(file.readAll()));
            return;
        }
        case FileExists: {
            const QFileInfo file(sourcePath(attr("File")));
            // A folder does not count, and neither does an empty name, which would otherwise stand
            // for the project folder.
            const bool exists = !attr("File").isEmpty() && file.exists() && file.isFile();
            storeResult(f, attr("Varname"), exists ? QStringLiteral("True") : QStringLiteral("False"), global());
            return;
        }
        case Resolve: {
            // Code made by Resolve may hold another Resolve, and this takes no frame, so it has a
            // count of its own with the same limit.
            if (m_resolving >= int(kMaxDepth)) fail(QStringLiteral("The tag Resolve goes deeper than %1 levels.").arg(kMaxDepth));
            EngineParser parser;
            // The attribute has been evaluated once already; its result is now parsed as code and
            // run in the present frame, with the same variables and loops in reach, and its output
            // goes straight to where the tag stands.
            parser.SetCode(attr("Value"), m_tagStart, m_tagEnd);
            parser.Parse();
            if (!parser.Succeeded())
                fail(QStringLiteral("The Value of the tag Resolve is no template code: %1").arg(parser.ErrorText()));
            Elements code;
            for (qsizetype i = 1; i <= parser.ElementCount(); ++i) code << parser.Element(i);
            const EngineBlockTable table = matchBlocks(code);
            if (const auto deep = tooDeep(parser, table, code))
                fail(QStringLiteral("The Value of the tag Resolve cannot be run: %1.").arg(deep->second));
            // The code is no part of the object's own, so the debugger does not stop in it.
            ++m_nested;
            ++m_resolving;
            // The list and its table are registered by address for blocks() and must stay in place
            // until the guard has run.
            m_lists.emplace_back(&code, &table);
            const auto leave = qScopeGuard([&] {
                --m_nested;
                --m_resolving;
                m_lists.pop_back();
            });
            runRange(f, code, 0, code.size());
            return;
        }
        case ProcessXML: processXml(f, attr("XMLData"), attr("XSLData")); return;
        case RunFile: runFile(f, attr("File")); return;
        case FileTag:
            if (m_files.empty()) fail(QStringLiteral("The tag File lies outside a ForEachFile loop."));
            emitText(f, m_files.back());
            return;
        case ExitLoop:
            // A loop can be left just from the nesting it began at: an ExitLoop inside an
            // attribute value, at nesting 1, does not reach a loop of nesting 0 around the tag,
            // because the tag's value would be left half made.
            if (f.loops.empty() || f.loops.back() != m_nested) fail(QStringLiteral("The tag ExitLoop lies outside a loop."));
            throw LeaveLoop{};
        case SetObject:
        case DestroyObject: return;  // object identifiers are always nothing here
        case StringLeft:
        case StringRight: {
            const QString s = attr("String");
            const qint64 n = wholeAttribute(attrs, "Length", tag.Keyword());
            if (n < 0) fail(QStringLiteral("The tag %1 needs a length of 0 or more.").arg(tag.Keyword()));
            // Measured and cut by the same helpers, so both count alike. The length is capped at
            // the size: 10 of "abc" gives the whole text, and 2 from the right of "hello" starts
            // at 3 and gives "lo".
            const qsizetype size = EngineValues::length(s);
            emitText(f, c == StringLeft ? EngineValues::mid(s, 0, qsizetype(qMin<qint64>(n, size)))
                                        : EngineValues::mid(s, size - qsizetype(qMin<qint64>(n, size))));
            return;
        }
        case StringMid: {
            const qint64 start = wholeAttribute(attrs, "StartPosition", tag.Keyword());
            if (start < 1) fail(QStringLiteral("The tag StringMid counts its StartPosition from 1."));
            // Minus one stands for the rest of the text when Length is missing. For "hello" with
            // start 2 and length 3 the cut begins at 1 and gives "ell".
            qint64 n = -1;
            if (find(attrs, QLatin1String("Length"))) {
                n = wholeAttribute(attrs, "Length", tag.Keyword());
                if (n < 0) fail(QStringLiteral("The tag StringMid needs a length of 0 or more."));
            }
            const QString s = attr("String");
            const qsizetype size = EngineValues::length(s);
            // A start behind the end gives an empty output, not an error.
            if (start > size) return;
            emitText(f, EngineValues::mid(s, qsizetype(start - 1), n < 0 ? -1 : qsizetype(qMin<qint64>(n, size))));
            return;
        }
        case StringChr: {
            const qint64 code = wholeAttribute(attrs, "Value", tag.Keyword());
            if (code < 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                fail(QStringLiteral("The tag StringChr needs a character code from 0 to 1114111 that is no surrogate."));
            const char32_t ch = char32_t(code);
            // Characters above 65535 become two UTF-16 units here, which is why the code is handed
            // over as a 32-bit character.
            emitText(f, QString::fromUcs4(&ch, 1));
            return;
        }
        case StringFormat: {
            const auto out = EngineValues::format(attr("Expression"), attr("Format"));
            if (!out)
                fail(QStringLiteral("The Expression %1 of the tag StringFormat does not fit its Format %2.").arg(attr("Expression"), attr("Format")));
            emitText(f, *out);
            return;
        }
        case StringLength:
            storeResult(f, attr("Varname"), QString::number(EngineValues::length(attr("String"))), global());
            return;
        case StringSearch:
            storeResult(f, attr("Varname"), QString::number(EngineValues::search(attr("String"), attr("Target"))), global());
            return;
        case StringReplace: {
            QString s = attr("String");
            const QString target = attr("Target");
            // An empty Target leaves the text as it is.
            if (!target.isEmpty()) s.replace(target, attr("Replacement"), Qt::CaseSensitive);
            emitText(f, s);
            return;
        }
        case LTrim:
        case RTrim:
        case Trim: {
            const QString s = attr("String");
            qsizetype from = 0, to = s.size();
            // LTrim leaves out the second loop and RTrim the first. The ends cannot cross, so a
            // text of nothing but blanks becomes empty.
            if (c != RTrim) while (from < to && s[from].isSpace()) ++from;
            if (c != LTrim) while (to > from && s[to - 1].isSpace()) --to;
            emitText(f, s.mid(from, to - from));
            return;
        }
        case Multiply:
        case Divide: {
            const double a = numberAttribute(attrs, "Value", tag.Keyword());
            const double b = numberAttribute(attrs, "Value2", tag.Keyword());
            if (c == Divide && b == 0) fail(QStringLiteral("The tag Divide divides by zero; %1 is left as it was.").arg(attr("Varname")));
            // Whole numbers stay exact as long as they fit.
            const auto wa = EngineValues::wholeNumber(attr("Value")), wb = EngineValues::wholeNumber(attr("Value2"));
            // The product 6 by 7 gives 42 exactly, while one that overflows is calculated as a
            // floating point number. 6 by 3 gives 2 as a whole number; 7 by 2 leaves a remainder
            // and gives the floating point 3.5. Division by -1 goes the floating way too, as the
            // smallest number has no positive counterpart.
            qint64 product = 0;
            QString result;
            if (c == Multiply && wa && wb && !__builtin_mul_overflow(*wa, *wb, &product)) result = QString::number(product);
            else if (c == Divide && wa && wb && *wb != -1 && *wa % *wb == 0) result = QString::number(*wa / *wb);
            else result = EngineValues::numberText(c == Multiply ? a * b : a / b);
            storeResult(f, attr("Varname"), result, global());
            return;
        }
        case Rnd: {
            qint64 low = wholeAttribute(attrs, "From", tag.Keyword());
            qint64 high = wholeAttribute(attrs, "To", tag.Keyword());
            if (low > high) std::swap(low, high);
            // Calculated without a sign, so that even the widest range fits. From 1 to 6 the span
            // is 5, a number from 0 to 5 is drawn and 1 is added. For the full range, span + 1
            // would wrap to 0, so all 64 bits are drawn instead.
            const quint64 span = quint64(high) - quint64(low);
            auto& random = *QRandomGenerator::global();
            const qint64 n = qint64(quint64(low) + (span == std::numeric_limits<quint64>::max() ? random.generate64()
                                                                                                 : random.bounded(span + 1)));
            // With the attribute Rnd the number goes into that variable and nothing is written;
            // without it the number is written.
            if (const QString* name = find(attrs, QLatin1String("Rnd")); name && !name->isEmpty())
                storeResult(f, *name, QString::number(n), global());
            else emitText(f, QString::number(n));
            return;
        }
        default:
            // The four commands that fetch a row by its order share this case; other codes that
            // arrive here do nothing.
            if (c >= SetFirst && c <= SetLast) setVariable(f, attr("Varname"), databaseValue(f, attrs, c), global());
            return;
    }
}

void EngineRun::callComponent(Frame& f, const EngineTag& tag, const Values& attrs) {
    const QString name = tag.Keyword();
    const auto component = componentByName(name);
    if (!component) fail(QStringLiteral("There is no component called %1").arg(name));
    // Looks through the whole stack, so a call that comes back by way of other components, or of a
    // document published in between, is noticed as well.
    for (const Frame* outer : m_frames)
        if (outer->object == component)
            fail(QStringLiteral("The component %1 calls itself; the call is not run.").arg(component->name));
    if (m_frames.size() >= kMaxDepth)
        fail(QStringLiteral("The calls go deeper than %1 levels; the component %2 is not run.").arg(kMaxDepth).arg(component->name));
    Frame frame;
    frame.object = component;
    frame.doc = f.doc;
    QString outputVar, returnVar;
    bool returnGlobal = false;
    // Three names steer the call and are not handed on; the others become parameters. The values
    // were evaluated in the caller's frame, so they refer to the caller's names.
    for (const auto& [n, v] : attrs) {
        if (n.compare(QLatin1String("OutputVar"), Qt::CaseInsensitive) == 0) outputVar = v;
        else if (n.compare(QLatin1String("ReturnVar"), Qt::CaseInsensitive) == 0) returnVar = v;
        else if (n.compare(QLatin1String("ReturnVarGlobal"), Qt::CaseInsensitive) == 0) returnGlobal = isTrueText(v);
        else put(frame.params, n, v);
    }
    // Fills in what the tag left out. The warning goes to the caller's frame, where the value is
    // missing.
    for (const auto& d : component->parameters)
        if (!find(frame.params, d->Name())) {
            frame.params.emplace_back(d->Name(), d->DefaultValue());
            if (d->Optional() == 0 && d->DefaultValue().isEmpty())
                message(&f, EngineMessage::Warning,
                        QStringLiteral("The parameter %1 of component %2 has no value.").arg(d->Name(), component->name));
        }
    const auto body = [&] {
        runObject(frame);
        raise([&] { emit m_engine.CodeCompleted(0, component->id); });
    };
    // With OutputVar the component's text is taken out of the page and kept in a local variable of
    // the caller; otherwise it stays where the tag stands.
    if (!outputVar.isEmpty() && f.doc) setVariable(f, outputVar, capture(f, body), false);
    else body();
    // Stored after the output, so when both attributes name the same local variable the return
    // value remains.
    if (!returnVar.isEmpty()) setVariable(f, returnVar, frame.returnValue, returnGlobal);
    // In the component's frame, so the locations in its resource list can refer to its own
    // parameters.
    copyResources(frame, component->resources);
}

std::shared_ptr<EngineRun::ObjectCode> EngineRun::taggedTemplate(const Values& attrs, Values& params) {
    QString name;
    // Splits the attributes of a publish or link tag: one names the template, the others become
    // its parameters.
    for (const auto& [n, v] : attrs)
        if (n.compare(QLatin1String("Template"), Qt::CaseInsensitive) == 0) name = v;
        else params.emplace_back(n, v);
    const auto t = templateByName(name);
    if (!t) fail(QStringLiteral("There is no template called %1").arg(name));
    return t;
}

void EngineRun::publishTag(Frame& f, const Values& attrs) {
    Values params;
    const auto t = taggedTemplate(attrs, params);
    // The nested document is finished before the tag returns. Its text goes into a file of its
    // own, and nothing is added to the document that holds the tag.
    publishDocument(t->id, params, &f);
}

QString EngineRun::linkTag(Frame& f, const Values& attrs) {
    Values params;
    const auto t = taggedTemplate(attrs, params);
    Values full;
    // The defaults are filled in as publishDocument does, so the link leads to the file name that
    // publishing with the same values gives. Nothing is published here.
    for (const auto& d : t->parameters) {
        const QString* v = find(params, d->Name());
        full.emplace_back(d->Name(), v ? *v : d->DefaultValue());
    }
    const auto target = targetOf(*t, full);
    if (!target)
        fail(QStringLiteral("The output path of template %1 lies outside the server location; the link cannot be made.").arg(t->name));
    const bool prepare = m_project->PrepareURLs();
    const QString serverPath = EnginePaths::serverRelative(m_root, target->path, prepare);
    const QString url = EnginePaths::fullUrl(m_profile->URLPrefix(), serverPath, t->isSecure);
    QString shown;
    // -1 gives a path relative to the document's folder, 0 a path from the server's root, 1 the
    // full address; any other mode gives the file path.
    switch (m_profile->HyperlinkMode()) {
        case -1: shown = f.doc ? EnginePaths::relativeTo(f.doc->target.folder, target->path, prepare) : serverPath; break;
        case 0: shown = u'/' + serverPath; break;
        case 1: shown = url; break;
        default: shown = target->path; break;
    }
    // The log gets the full address and the file path whatever form the page shows. Codes 7 and 8
    // part the parameters inside one field, 4 the fields of the record.
    if (f.doc) {
        QStringList pairs;
        for (const auto& [n, v] : params) pairs << n + QChar(7) + v;
        f.doc->links << QStringList{t->name + target->paramExtension, pairs.join(QChar(8)), url, QString::number(t->id), target->path}
                            .join(QChar(4));
    }
    return shown;
}

void EngineRun::writeFile(const QString& path, const QByteArray& bytes) {
    // The output is written from here alone, so this test covers documents, copied files, saved
    // data and resources, also where the caller has tested the path for a message of its own.
    if (!EnginePaths::isBelow(m_root, path))
        fail(QStringLiteral("The file %1 lies outside the server location; it is not written.").arg(QFileInfo(path).fileName()));
    const EngineOutput::Result result = m_output->write(path, bytes);
    // A cancelled transfer means that the run was stopped, so it must not turn into a message and
    // go on.
    if (result.outcome == EngineOutput::Outcome::Cancelled) throw StopRun{};
    if (result.outcome == EngineOutput::Outcome::Failed) fail(result.error);
}

void EngineRun::processXml(Frame& f, const QString& xml, const QString& xsl) {
    const EngineXslt::Result result = EngineXslt::transform(xml, xsl, m_project->ProjectFolder());
    if (result.parse) {
        const EngineXslt::ParseFailure& p = *result.parse;
        const QString& text = p.inStylesheet ? xsl : xml;
        // A handler may clear this to end the whole run. Left as it is, just this tag fails and
        // the run continues.
        bool go = true;
        raise([&] {
            emit m_engine.XMLParseError(p.reason, text, p.line, p.column, 1, EngineXslt::offsetOf(text, p.line, p.column), &go);
        });
        if (!go) {
            m_stop = true;
            throw StopRun{};
        }
        fail(QStringLiteral("The %1 of the tag ProcessXML cannot be parsed: %2 (line %3, column %4)")
                 .arg(p.inStylesheet ? QStringLiteral("XSLData") : QStringLiteral("XMLData"), p.reason)
                 .arg(p.line)
                 .arg(p.column));
    }
    if (!result.output) fail(QStringLiteral("The transformation of the tag ProcessXML failed: %1").arg(result.error));
    emitText(f, *result.output);
}

void EngineRun::runFile(Frame& f, const QString& command) {
    // Splits the line into program and arguments without a shell, so pipes, redirections and
    // wildcards reach the program as plain arguments.
    QStringList args = QProcess::splitCommand(command);
    if (args.isEmpty()) fail(QStringLiteral("The tag RunFile needs a File to run."));
    QString program = args.takeFirst();
    // A path without a folder is looked up in the search path; a relative one lies in the project.
    if (program.contains(u'/') && !QDir::isAbsolutePath(program)) program = m_project->ProjectFolder() + program;
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setWorkingDirectory(m_project->ProjectFolder());
    // Nothing reads the program's output or feeds its input, so both are tied to the null device
    // and it cannot wait on them.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QEventLoop loop;
    bool failedToStart = false;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        // A program that does not start sends no finished signal, so the wait has to be ended
        // here.
        if (e == QProcess::FailedToStart) {
            failedToStart = true;
            loop.quit();
        }
    });
    process.start();
    // From here until the guard runs, stop() can reach the program and kill it.
    m_process = &process;
    const auto detach = qScopeGuard([&] { m_process = nullptr; });
    // The interface is served while the program runs; Stop ends it.
    if (!m_stop && !failedToStart && process.state() != QProcess::NotRunning) loop.exec();
    // Reached when the program has ended or was killed by stop(). One that is still running is
    // killed and given up to three seconds to go, because the process object is destroyed when
    // this function is left.
    if (m_stop) {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
        throw StopRun{};
    }
    m_sinceEvents.restart();
    // The outcomes below are warnings, so a failing program does not mark the document as faulty.
    if (failedToStart)
        message(&f, EngineMessage::Warning, QStringLiteral("The program %1 cannot be started: %2").arg(program, process.errorString()));
    else if (process.exitStatus() != QProcess::NormalExit)
        message(&f, EngineMessage::Warning, QStringLiteral("The program %1 ended abnormally.").arg(program));
    else if (process.exitCode() != 0)
        message(&f, EngineMessage::Warning, QStringLiteral("The program %1 ended with the exit status %2.").arg(program).arg(process.exitCode()));
}

QString EngineRun::sourcePath(QString path) const {
    // For files that are read: a tilde is the home folder, a relative path lies in the project
    // folder, which is expected to end with a slash. Sources need not lie below the server
    // location.
    path.replace(u'\\', u'/');
    if (path.startsWith(u'~')) path = QDir::homePath() + path.mid(1);
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : m_project->ProjectFolder() + path);
}

std::optional<QString> EngineRun::folderBelowRoot(Frame& f, QString location) {
    // A location left out means the folder of the document in progress. References are replaced
    // before the path is tested, so the test sees the path that is really used.
    if (location.isEmpty()) location = QStringLiteral("%(_ServerPath)");
    location = resolve(f, location, false);
    location.replace(u'\\', u'/');
    if (!EnginePaths::isAbsolute(location)) return EnginePaths::below(m_root, location);
    if (!EnginePaths::isBelow(m_root, location)) return std::nullopt;
    return QDir::cleanPath(location);
}

void EngineRun::saveData(Frame& f, const Values& attrs) {
    const auto attr = [&](const char* n) {
        const QString* v = find(attrs, QLatin1String(n));
        return v ? *v : QString();
    };
    QVariant value;
    if (find(attrs, QLatin1String("Database"))) {
        value = m_data.lookup(attr("Database"), attr("Table"), attr("Field"), attr("KeyField"), attr("KeyValue")).value_or(QVariant());
    } else if (find(attrs, QLatin1String("Field"))) {
        // Takes the stored value itself instead of its text, so that binary data can be written
        // byte for byte below.
        const int column = loopColumn(attr("Field"));
        value = m_loops.back().rows->values[m_loops.back().row][column];
    } else {
        fail(QStringLiteral("The tag SaveData needs a Database with its Table and Field, or the Field of a ForEachRecord loop."));
    }
    if (attr("Filename").isEmpty()) fail(QStringLiteral("The tag SaveData needs a Filename."));
    const auto folder = folderBelowRoot(f, attr("Destination"));
    // The file name may hold path parts, so the joined path is tested against the server root
    // again.
    const auto path = folder ? EnginePaths::below(*folder + u'/', attr("Filename")) : std::nullopt;
    if (!path || !EnginePaths::isBelow(m_root, *path))
        fail(QStringLiteral("The file %1 lies outside the server location; it is not written.").arg(attr("Filename")));
    writeFile(*path, value.typeId() == QMetaType::QByteArray ? value.toByteArray() : EngineContentData::text(value).toUtf8());
}

QString EngineRun::publishResource(Frame& f, int resourceId, const QString& folder) {
    const auto rs = m_project->ResourcesLookup();
    if (!seek(*rs, QStringLiteral("IndexId"), resourceId)) fail(QStringLiteral("The resource with id %1 no longer exists.").arg(resourceId));
    const QString name = text(*rs, u"Name");
    const QString type = text(*rs, u"Type");
    const QString path = QDir::cleanPath(folder + u'/' + (type.isEmpty() ? name : name + u'.' + type));
    // A resource used on many pages is written once for a path while the cache lives. Later calls
    // just return the path.
    if (!m_cache->writtenResources.contains(path)) {
        QByteArray bytes;
        const QString location = text(*rs, u"Location");
        const QString external = text(*rs, u"ExternalFilename");
        if (flag(*rs, u"IsExternal") || !location.isEmpty()) {
            // The external file is preferred when the resource is marked external and names one,
            // then the stored location; with neither, the bytes come from the project itself.
            QString source = flag(*rs, u"IsExternal") && !external.isEmpty() ? external : location;
            source.replace(u'\\', u'/');
            if (!QDir::isAbsolutePath(source)) source = m_project->ProjectFolder() + source;
            QFile file(source);
            if (!file.open(QIODevice::ReadOnly)) {
                // The path is returned all the same, so the page still gets its link. It is not
                // noted as written, so the next use tries again.
                message(&f, EngineMessage::Warning, QStringLiteral("The file of the resource %1 cannot be read.").arg(name));
                return path;
            }
            bytes = file.readAll();
        } else {
            bytes = codec::MemoTextCodec::Instance().DecodeBytes(rs->Fields(QStringLiteral("Blob")).Value().toByteArray());
        }
        writeFile(path, bytes);
        // Noted after the write, which throws on failure; a resource that could not be written is
        // tried again at its next use.
        m_cache->writtenResources.insert(path);
        if (f.doc) f.doc->files << QStringList{name, folder, name, path}.join(QChar(5));
    }
    return path;
}

QString EngineRun::resourceTag(Frame& f, int command, const QString& name) {
    const auto rs = m_project->ResourcesLookup();
    if (!seek(*rs, QStringLiteral("IndexName"), name)) fail(QStringLiteral("There is no resource called %1").arg(name));
    // Size and tooltip come straight from the row and copy nothing.
    if (command == ResourceWidth) return text(*rs, u"Width");
    if (command == ResourceHeight) return text(*rs, u"Height");
    if (command == ResourceTooltip) return text(*rs, u"Tooltip");
    const int id = rs->Fields(QStringLiteral("Id")).Value().toInt();
    QString folder = f.doc ? f.doc->target.folder : m_root;
    // A resource location in the profile replaces the document's folder, so that pages in
    // different folders share one copy.
    if (!m_profile->DefaultResourceLocation().isEmpty()) {
        const auto below = EnginePaths::below(m_root, m_profile->DefaultResourceLocation());
        if (!below) fail(QStringLiteral("The resource location of the profile lies outside the server location."));
        folder = *below + u'/';
    }
    // Read before publishResource, which moves the same cursor. Without copying, the same path is
    // put together here, so links do not depend on that setting.
    const QString type = text(*rs, u"Type");
    const QString path = m_profile->CopyResources() ? publishResource(f, id, folder)
                                                    : QDir::cleanPath(folder + u'/' + (type.isEmpty() ? name : name + u'.' + type));
    const bool prepare = m_project->PrepareURLs();
    const QString serverPath = EnginePaths::serverRelative(m_root, path, prepare);
    const QString url = EnginePaths::fullUrl(m_profile->URLPrefix(), serverPath, false);
    if (f.doc) f.doc->resources << QStringList{name, folder, url, path, QString::number(id)}.join(QChar(3));
    // The same modes as in linkTag.
    switch (m_profile->HyperlinkMode()) {
        case -1: return f.doc ? EnginePaths::relativeTo(f.doc->target.folder, path, prepare) : serverPath;
        case 0: return u'/' + serverPath;
        case 1: return url;
        default: return path;
    }
}

void EngineRun::copyResources(Frame& f, const QString& entries) {
    if (entries.trimmed().isEmpty() || m_root.isEmpty()) return;
    // Entries are parted by semicolons, an optional location follows a bar:
    // "logo|images;style.css" copies logo to the folder images below the root and style.css to the
    // document's folder.
    for (const QString& entry : entries.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype bar = entry.indexOf(u'|');
        const QString source = (bar < 0 ? entry : entry.left(bar)).trimmed();
        const QString location = bar < 0 ? QString() : entry.mid(bar + 1).trimmed();
        const std::optional<QString> folder = folderBelowRoot(f, location);
        // Errors are caught for each entry, so one that fails is reported and the rest are still
        // copied.
        try {
            if (!folder) fail(QStringLiteral("The location %1 lies outside the server location; %2 is not copied.").arg(location, source));
            const auto rs = m_project->ResourcesLookup();
            // A name is first taken for a resource of the project and, when there is none, for a
            // file, with a relative path starting at the project folder.
            if (seek(*rs, QStringLiteral("IndexName"), source)) {
                publishResource(f, rs->Fields(QStringLiteral("Id")).Value().toInt(), *folder);
                continue;
            }
            QString from = source;
            from.replace(u'\\', u'/');
            if (!QDir::isAbsolutePath(from)) from = m_project->ProjectFolder() + from;
            QFile file(from);
            if (!file.open(QIODevice::ReadOnly)) {
                message(&f, EngineMessage::Warning, QStringLiteral("The file %1 cannot be read; it is not copied.").arg(source));
                continue;
            }
            const QString to = QDir::cleanPath(*folder + u'/' + QFileInfo(from).fileName());
            writeFile(to, file.readAll());
            if (f.doc) f.doc->files << QStringList{QFileInfo(from).fileName(), *folder, from, to}.join(QChar(5));
        } catch (const ElementError& e) {
            message(&f, EngineMessage::Error, e.text);
        } catch (const platform::Error& e) {
            message(&f, EngineMessage::Error, e.description());
        }
    }
}

}  // namespace lvengine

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
#include "platform/engine/ParameterDefinition.h"
#include "platform/ui/Events.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <algorithm>
#include <functional>
#include <string>

namespace lvengine {
namespace {

// How deep component calls and nested documents may go.
constexpr std::size_t kMaxDepth = 64;
constexpr int kEventInterval = 30;
// Reading the clock costs more than running most elements: it is read every few elements.
constexpr int kElementsPerClockRead = 16;

enum Cmd {
    Set = 1, GetField = 2, SetFirst = 3, SetLast = 6, IfFirst = 7, IfLast = 16, IfEmpty = 13, IfNotEmpty = 14,
    IfTrue = 15, IfFalse = 16, Else = 17, EndIf = 18, ForEachRecord = 19, EndForEach = 20, Field = 21,
    Resource = 26, ResourceWidth = 27, ResourceHeight = 28, ResourceTooltip = 29, Print = 30, DebugTag = 31,
    Increase = 32, Return = 33, AutomationFirst = 74, AutomationLast = 82
};

// Ends the run from any depth; never a platform::Error, so no element swallows it.
struct StopRun {};

// An error of one element: becomes a message, and the run goes on.
struct ElementError {
    QString text;
};

[[noreturn]] void fail(const QString& text) { throw ElementError{text}; }

bool isIf(int c) { return c >= IfFirst && c <= IfLast; }
bool isTierOne(int c) { return (c >= 0 && c <= Field) || (c >= commands::Publish && c <= commands::ComponentCall); }

// A column name without a copy of its text.
template <qsizetype N>
QString column(const char16_t (&name)[N]) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(name), N - 1);
}
template <qsizetype N>
QString memo(dao::Recordset& rs, const char16_t (&field)[N]) {
    return codec::MemoTextCodec::Instance().Decode(rs.Fields(column(field)).Value().toString());
}
template <qsizetype N>
QString text(dao::Recordset& rs, const char16_t (&field)[N]) {
    return rs.Fields(column(field)).Value().toString();
}
template <qsizetype N>
bool flag(dao::Recordset& rs, const char16_t (&field)[N]) {
    return rs.Fields(column(field)).Value().toInt() != 0;
}

// Moves a lookup cursor of the project to the row whose key in the index equals key; false
// when there is none. The cursors are shared, so the index is set only when another one is
// in use (setting it also reads the first rows of the new order).
bool seek(dao::Recordset& rs, const QString& index, const QVariant& key) {
    if (rs.Index().compare(index, Qt::CaseInsensitive) != 0) rs.setIndex(index);
    rs.Seek(QStringLiteral("="), {key});
    return !rs.NoMatch();
}

bool isTrueText(const QString& v) {
    const QString t = v.trimmed().toLower();
    return t == u"true" || t == u"-1" || t == u"1" || t == u"yes";
}

// Names match ignoring case; names that match have the same length, which rules out most
// names before any character is compared.
template <typename Name>
const QString* findName(const std::vector<std::pair<QString, QString>>& values, Name name) {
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
    for (auto& [n, v] : values)
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    values.emplace_back(name, value);
}

QString unixLinefeeds(QString s) {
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

struct EngineObjectCode {
    bool component = false;
    int id = 0;
    QString name;
    int type = 0;
    QString code;
    QList<std::shared_ptr<EngineParseElement>> elements;
    // By element, for the run: a text element without "(" holds no reference and is written
    // as it stands; a tag keeps its attributes as written once they are read.
    struct ElementNotes {
        bool plainText = false;
        EngineRunCache::TagAttributes attributes;
    };
    std::vector<ElementNotes> notes;
    bool syntaxOk = true;
    qsizetype errorPosition = 0;
    QString errorText;
    bool visible = true;
    bool removeTabCrLf = false;
    std::vector<std::shared_ptr<ParameterDefinition>> parameters;
    QString resources;
    // Templates only.
    QString path, filename, extension;
    bool useDefaultExtension = true, addParameters = true, isSecure = false;
    EngineParameterList customProperties;
};

struct EngineRun::Target {
    QString folder;  // absolute, ends with "/"
    QString path;    // the file
    QString paramExtension;
    QString fileName;
};

struct EngineRun::Document {
    std::shared_ptr<ObjectCode> object;
    Values params;
    Target target;
    QString url;
    // The document's text so far. A plain buffer: a page is built from hundreds of short
    // pieces, and appending to it costs a third of appending to a QString.
    std::u16string out;
    QStringList links, resources, files;
    platform::richtext::RtfDocument report;
    bool hasReport = false;
    bool hadErrors = false;
};

struct EngineRun::Frame {
    std::shared_ptr<ObjectCode> object;
    Document* doc = nullptr;
    Values params;
    Values locals;
    QString returnValue;
    bool returned = false;
    std::shared_ptr<EngineParseElement> current;
    bool visible() const { return object->visible; }
};

struct EngineRun::Loop {
    std::shared_ptr<const EngineContentData::Rows> rows;
    std::size_t row = 0;
    // The columns of the field names the loop's Field tags gave, as written.
    std::vector<std::pair<QString, int>> columns;
};

EngineRun::EngineRun(EngineTemplates& engine, std::shared_ptr<EngineProject> project, std::shared_ptr<ProjectProfile> profile,
                     Call call, std::shared_ptr<EngineRunCache> cache)
    : m_engine(engine), m_project(std::move(project)), m_profile(std::move(profile)), m_call(std::move(call)),
      m_tagStart(m_project->TagStart()), m_tagEnd(m_project->TagEnd()), m_cache(std::move(cache)), m_data(m_cache->data),
      m_log(*m_project) {
    m_breakAtFirstTag = m_call.stepping;
    m_sinceEvents.start();
}

EngineRun::~EngineRun() = default;

// ---- events and messages -------------------------------------------------------------

template <typename Emit>
void EngineRun::raise(Emit&& emitter) {
    try {
        platform::ui::raiseEvent(std::forward<Emit>(emitter));
    } catch (const platform::Error& e) {
        // A failing handler becomes a run-level error, unless reporting it fails as well.
        if (m_inHandlerFailure) return;
        m_inHandlerFailure = true;
        runLevelMessage(EngineMessage::Error, e.description());
        m_inHandlerFailure = false;
    }
}

void EngineRun::runLevelMessage(int status, const QString& text) {
    auto msg = std::make_shared<EngineMessage>();
    msg->setStatus(status);
    msg->setTitle(status == EngineMessage::Error ? QStringLiteral("Error") : QStringLiteral("Publication"));
    msg->setMessage(text);
    raise([&] { emit m_engine.Message(msg); });
}

std::shared_ptr<EngineMessage> EngineRun::message(Frame* f, int status, const QString& text, const QString& title) {
    if (status == EngineMessage::Warning && m_engine.IgnoreWarnings()) return nullptr;
    auto msg = std::make_shared<EngineMessage>();
    msg->setStatus(status);
    static const QString titles[] = {QStringLiteral("Error"), QStringLiteral("Warning"), QStringLiteral("Publication"),
                                     QStringLiteral("Message")};
    msg->setTitle(title.isEmpty() ? titles[status & 3] : title);
    msg->setMessage(text);
    Document* doc = f ? f->doc : nullptr;
    if (doc) {
        msg->setTemplateName(doc->object->name);
        msg->setTemplateParameters(EngineCallStack::parametersText(doc->params));
    }
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it)
        if ((*it)->object->component) {
            msg->setComponentName((*it)->object->name);
            break;
        }
    if (!doc || status == EngineMessage::PlainText) {
        raise([&] { emit m_engine.Message(msg); });
    } else {
        if (status == EngineMessage::Error) doc->hadErrors = true;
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
        if (doc->hasReport) doc->report.append(block);
        else doc->report = block;
        doc->hasReport = true;
    }
    if (status == EngineMessage::Error) breakOnError(msg);
    return msg;
}

// ---- the debugger ---------------------------------------------------------------------

void EngineRun::serveEvents() {
    if (++m_elementsSinceClock < kElementsPerClockRead) return;
    m_elementsSinceClock = 0;
    if (m_sinceEvents.elapsed() < kEventInterval) return;
    QCoreApplication::processEvents();
    m_sinceEvents.restart();
}

void EngineRun::checkpoint(Frame& f, const std::shared_ptr<EngineParseElement>& el) {
    if (m_nested > 0) return;
    serveEvents();
    if (m_stop) throw StopRun{};
    f.current = el;
    if (!m_call.debug || !f.visible()) return;
    if (std::exchange(m_brokenAt, nullptr) == el.get()) return;  // the entry break stood here already
    const bool isTag = el->Kind() == EngineParseElement::TagElement;
    bool brk = m_pauseRequested || m_step == Resume::StepInto ||
               (m_step == Resume::StepOver && m_frames.size() <= m_stepLevel) || (m_breakAtFirstTag && isTag);
    if (brk) breakAt(f, el, nullptr);
}

void EngineRun::breakOnError(std::shared_ptr<EngineMessage> msg) {
    if (!m_call.debug || m_paused || m_syntaxError) return;
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it)
        if ((*it)->visible() && (*it)->current) {
            breakAt(**it, (*it)->current, std::move(msg));
            return;
        }
}

std::shared_ptr<EngineParameterList> EngineRun::identifiersAt(Frame& f) {
    auto list = std::make_shared<EngineParameterList>();
    const auto add = [](ParameterDictionary& d, const QString& name, const QString& value, bool password) {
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
    auto info = std::make_shared<EngineBreakInfo>();
    info->setObjectKind(f.object->component ? 1 : 0);
    info->setObjectId(f.object->id);
    info->setCode(f.object->code);
    info->setParseElement(el);
    info->setHasPosition(true);
    info->setPosition(position ? *position : (el ? el->Start() - 1 : 0));
    info->setMessage(std::move(msg));
    if (!position) {
        info->setIdentifiers(identifiersAt(f));
        if (f.doc) info->setOutputSoFar(QString::fromStdU16String(f.doc->out));
    }
    m_breakInfo = info;
    m_paused = true;
    m_pauseRequested = false;
    m_breakAtFirstTag = false;
    m_resume = Resume::None;
    raise([&] { emit m_engine.Break(); });
    if (m_resume == Resume::None && !m_stop) {
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    m_paused = false;
    m_breakInfo.reset();
    m_sinceEvents.restart();
    switch (m_resume) {
        case Resume::StepInto: m_step = Resume::StepInto; break;
        case Resume::StepOver:
            m_step = Resume::StepOver;
            m_stepLevel = m_frames.size();
            break;
        default: m_step = Resume::None;
    }
    if (m_stop) throw StopRun{};
}

bool EngineRun::resume(Resume how) {
    if (!m_paused) return false;
    if (how == Resume::Stop) m_stop = true;
    m_resume = how;
    if (m_loop) m_loop->quit();
    return true;
}

bool EngineRun::pause() {
    if (!m_call.debug) return false;
    m_pauseRequested = true;
    return true;
}

void EngineRun::stop() {
    m_stop = true;
    if (m_output) m_output->cancel();
    if (m_paused) resume(Resume::Stop);
}

// ---- objects --------------------------------------------------------------------------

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
    if (flag(*rs, u"IsExternal") && !m_profile->SuspendCacheWarnings())
        message(m_frames.empty() ? nullptr : m_frames.back(), EngineMessage::Warning,
                QStringLiteral("The external file of %1 cannot be read; the copy in the project is published.").arg(o->name));
    EngineParser parser;
    parser.SetCode(o->code, m_tagStart, m_tagEnd);
    parser.Parse();
    o->syntaxOk = parser.Succeeded();
    o->errorPosition = parser.ErrorPosition();
    o->errorText = parser.ErrorText();
    for (qsizetype i = 1; i <= parser.ElementCount(); ++i) o->elements << parser.Element(i);
    o->notes.resize(size_t(o->elements.size()));
    for (qsizetype i = 0; i < o->elements.size(); ++i)
        o->notes[size_t(i)].plainText =
            o->elements[i]->Kind() == EngineParseElement::TextElement && !o->elements[i]->Text().contains(u'(');
    return o;
}

std::shared_ptr<EngineRun::ObjectCode> EngineRun::templateById(int id) {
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
    return templateById(rs->Fields(QStringLiteral("Id")).Value().toInt());
}

std::shared_ptr<EngineRun::ObjectCode> EngineRun::componentByName(const QString& name) {
    const QString key = name.toLower();
    if (auto it = m_cache->components.find(key); it != m_cache->components.end()) return *it;
    const auto rs = m_project->ComponentsLookup();
    if (!seek(*rs, QStringLiteral("IndexName"), name)) return nullptr;
    auto o = readObject(true);
    m_cache->components.insert(key, o);
    return o;
}

std::optional<EngineRun::Target> EngineRun::targetOf(const ObjectCode& t, const Values& params) {
    Target target;
    QString base = t.filename.isEmpty() ? t.name : t.filename;
    if (t.addParameters)
        for (const auto& d : t.parameters)
            if (const QString* v = find(params, d->Name()); v && !v->isEmpty())
                target.paramExtension += m_project->ParameterSeparator() + EnginePaths::fileNamePart(*v);
    base += target.paramExtension;
    QString ext = t.useDefaultExtension ? (t.type == 2 ? m_profile->DefaultServerExtension() : m_profile->DefaultExtension())
                                        : t.extension;
    while (ext.startsWith(u'.')) ext.remove(0, 1);
    target.fileName = ext.isEmpty() ? base : base + u'.' + ext;
    if (m_root.isEmpty()) return std::nullopt;
    const auto folder = EnginePaths::below(m_root, t.path);
    if (!folder) return std::nullopt;
    target.folder = folder->endsWith(u'/') ? *folder : *folder + u'/';
    const auto file = EnginePaths::below(target.folder, target.fileName);
    if (!file || !EnginePaths::isBelow(m_root, *file)) return std::nullopt;
    target.path = *file;
    return target;
}

// ---- publishing -----------------------------------------------------------------------

bool EngineRun::publish(int id, const ParameterDictionary* values) {
    Values handed;
    if (values)
        for (const auto& p : values->Items()) handed.emplace_back(p->Name(), p->Value());
    QString location = m_profile->ServerLocation();
    for (const auto& idf : m_profile->Identifiers()->Items()) {
        location.replace(QStringLiteral("%(") + idf->Name() + u')', idf->Value(), Qt::CaseInsensitive);
        location.replace(QStringLiteral("&(") + idf->Name() + u')', idf->Value(), Qt::CaseInsensitive);
    }
    m_root = EnginePaths::serverRoot(location).value_or(QString());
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
            m_cache->output = std::make_unique<EngineLocalOutput>();
        }
        m_cache->outputRoot = m_root;
    }
    m_output = m_cache->output.get();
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

void EngineRun::publishDocument(int id, const Values& handed, Frame* caller) {
    const auto object = templateById(id);
    if (!object) {
        message(caller, EngineMessage::Error, QStringLiteral("The template with id %1 no longer exists.").arg(id));
        return;
    }
    if (m_openDocuments.contains(id)) {
        message(caller, EngineMessage::Error,
                QStringLiteral("The template %1 publishes itself; it is not published again.").arg(object->name));
        return;
    }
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
    for (const auto& d : object->parameters) {
        const QString* v = find(handed, d->Name());
        put(doc.params, d->Name(), v ? *v : d->DefaultValue());
        if (!v && d->Optional() == 0 && d->DefaultValue().isEmpty())
            message(&frame, EngineMessage::Warning,
                    QStringLiteral("The parameter %1 of template %2 has no value.").arg(d->Name(), object->name));
    }
    for (const auto& [n, v] : handed)
        if (!find(doc.params, n)) doc.params.emplace_back(n, v);
    frame.params = doc.params;
    const bool script = object->type == 1;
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
    m_openDocuments.insert(id);
    const auto closeDocument = qScopeGuard([&] { m_openDocuments.remove(id); });
    runObject(frame);
    raise([&] { emit m_engine.CodeCompleted(1, id); });
    if (!script) {
        const QByteArray bytes = m_profile->UnixLinefeeds() ? unixLinefeeds(QString::fromStdU16String(doc.out)).toUtf8()
                                                            : QStringView(doc.out).toUtf8();
        try {
            writeFile(doc.target.path, bytes);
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
    QStringList params;
    for (const auto& [n, v] : doc.params) params << n + QChar(7) + v;
    row.parameters = params.join(QChar(6));
    row.links = doc.links.join(QChar(0));
    row.resources = doc.resources.join(QChar(1));
    row.files = doc.files.join(QChar(2));
    int logId = 0;
    if (m_call.writeLogs && m_call.userLogId) {
        try {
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
            logId = 0;
            runLevelMessage(EngineMessage::Error, e.description());
        }
    }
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
    const ObjectCode& o = *frame.object;
    static const int kinds[] = {EngineCallStack::TemplateKind, EngineCallStack::ScriptKind, EngineCallStack::ServerScriptKind};
    m_callStack.push({o.id, o.component ? int(EngineCallStack::ComponentKind) : kinds[qBound(0, o.type, 2)], o.name,
                      frame.params});
    m_frames.push_back(&frame);
    const auto leave = qScopeGuard([&] {
        m_frames.pop_back();
        m_callStack.pop();
    });
    if (!o.syntaxOk) {
        // The break stands at the error in this object's code, not at the calling tag.
        m_syntaxError = true;
        const auto msg = message(&frame, EngineMessage::Error,
                                 QStringLiteral("Syntax error in %1 at character %2: %3").arg(o.name).arg(o.errorPosition + 1).arg(o.errorText));
        m_syntaxError = false;
        if (m_call.debug && o.visible && !m_paused) breakAt(frame, nullptr, msg, o.errorPosition);
        return;
    }
    if (m_call.debug && o.visible && m_engine.Breakpoints().Exists(o.component ? 1 : 0, o.id)) {
        // A breakpoint breaks on entry, before the first element, even in code without tags.
        const auto first = o.elements.isEmpty() ? nullptr : o.elements.front();
        frame.current = first;
        breakAt(frame, first, nullptr);
        m_brokenAt = first.get();
    }
    runRange(frame, o.elements, 0, o.elements.size());
}

void EngineRun::emitText(Frame& f, const QString& text) {
    if (!f.doc) return;
    const auto append = [&](QStringView piece) { f.doc->out.append(piece.utf16(), size_t(piece.size())); };
    if (f.object->removeTabCrLf && m_nested == 0) append(withoutTabCrLf(text));
    else append(text);
}

QString EngineRun::capture(Frame& f, const std::function<void()>& body) {
    std::u16string& out = f.doc->out;
    const size_t mark = out.size();
    body();
    QString taken = QStringView(out).sliced(qsizetype(mark)).toString();
    out.resize(mark);
    return taken;
}

void EngineRun::runRange(Frame& f, const Elements& els, qsizetype from, qsizetype to) {
    const ObjectCode::ElementNotes* notes = &els == &f.object->elements ? f.object->notes.data() : nullptr;
    for (qsizetype i = from; i < to && !f.returned; ++i) {
        const auto& el = els[i];
        switch (el->Kind()) {
            case EngineParseElement::CommentElement: continue;
            case EngineParseElement::TextElement:
                if (m_engine.BreakAtTextCodeElements()) checkpoint(f, el);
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
            } else if (c == ForEachRecord) {
                runBlockLoop(f, els, i, to);
            } else if (c == Else || c == EndIf || c == EndForEach) {
                fail(QStringLiteral("The tag %1 has no matching opening tag.").arg(el->Tag()->Keyword()));
            } else {
                runTag(f, els, i);
            }
        } catch (const ElementError& e) {
            message(&f, EngineMessage::Error, e.text);
        } catch (const platform::Error& e) {
            message(&f, EngineMessage::Error, e.description());
        }
    }
}

namespace {
// The index of the tag closing the block opened at `open`, and its Else (or -1).
std::pair<qsizetype, qsizetype> blockEnd(const QList<std::shared_ptr<EngineParseElement>>& els, qsizetype open,
                                         qsizetype to, bool ifBlock) {
    int depth = 0;
    qsizetype elseAt = -1;
    for (qsizetype j = open + 1; j < to; ++j) {
        if (els[j]->Kind() != EngineParseElement::TagElement) continue;
        const int c = els[j]->Tag()->Command();
        if (ifBlock ? isIf(c) : c == ForEachRecord) ++depth;
        else if (c == (ifBlock ? EndIf : EndForEach)) {
            if (depth == 0) return {j, elseAt};
            --depth;
        } else if (ifBlock && c == Else && depth == 0 && elseAt < 0) {
            elseAt = j;
        }
    }
    return {-1, -1};
}
}  // namespace

void EngineRun::runBlockIf(Frame& f, const Elements& els, qsizetype& i, qsizetype to) {
    const auto [end, elseAt] = blockEnd(els, i, to, true);
    const EngineTag& tag = *els[i]->Tag();
    if (end < 0) fail(QStringLiteral("The tag %1 has no matching EndIf.").arg(tag.Keyword()));
    const qsizetype open = i;
    i = end;
    bool yes = false;
    try {
        yes = condition(f, tag.Command(), *attributesOf(f, els, open));
    } catch (const ElementError& e) {
        message(&f, EngineMessage::Error, e.text);
    } catch (const platform::Error& e) {
        message(&f, EngineMessage::Error, e.description());
    }
    if (yes) runRange(f, els, open + 1, elseAt < 0 ? end : elseAt);
    else if (elseAt >= 0) runRange(f, els, elseAt + 1, end);
}

void EngineRun::runBlockLoop(Frame& f, const Elements& els, qsizetype& i, qsizetype to) {
    const auto [end, unused] = blockEnd(els, i, to, false);
    const EngineTag& tag = *els[i]->Tag();
    if (end < 0) fail(QStringLiteral("The tag %1 has no matching EndForEach.").arg(tag.Keyword()));
    const qsizetype open = i;
    i = end;
    const auto read = attributesOf(f, els, open);
    const Values& attrs = *read;
    const QString* database = find(attrs, QStringLiteral("Database"));
    const QString* table = find(attrs, QStringLiteral("Table"));
    if (!database || !table) fail(QStringLiteral("The tag ForEachRecord needs the attributes Database and Table."));
    const auto rows = m_data.rows(*database, *table);
    m_loops.push_back({rows, 0, {}});
    const auto leave = qScopeGuard([&] { m_loops.pop_back(); });
    for (std::size_t r = 0; r < rows->values.size() && !f.returned; ++r) {
        m_loops.back().row = r;
        runRange(f, els, open + 1, end);
    }
}

// ---- values ---------------------------------------------------------------------------

EngineRunCache::TagAttributes EngineRun::writtenAttributes(const EngineTag& tag) {
    // The attributes as written depend on the tag's text alone, so they are read once per
    // run for every tag of the same text, in whichever object or attribute value it stands.
    const QString& code = tag.NestedCode();
    auto known = m_cache->attributes.constFind(code);
    if (known == m_cache->attributes.constEnd()) {
        EngineTag copy(code, m_tagStart, m_tagEnd);
        copy.ReadAttributes(EngineParameterList(), 0, true, false, 0);
        auto read = std::make_shared<Values>();
        for (const auto& a : copy.Attributes()->Items()) read->emplace_back(a->Name(), a->Value());
        // A value without a tag and without "(" is what evaluate() returns for it.
        const bool literal = std::all_of(read->begin(), read->end(), [&](const auto& a) {
            return !a.second.contains(m_tagStart) && !a.second.contains(u'(');
        });
        known = m_cache->attributes.insert(code, {std::move(read), literal});
    }
    return *known;
}

std::shared_ptr<const EngineRun::Values> EngineRun::attributesOf(Frame& f, const Elements& els, qsizetype index) {
    // A tag of the object's own code keeps them in the object's notes, which saves finding
    // them by the text; the tags inside an attribute value are found by their text.
    const EngineTag& tag = *els[index]->Tag();
    EngineRunCache::TagAttributes* kept = &els == &f.object->elements ? &f.object->notes[size_t(index)].attributes : nullptr;
    if (kept && !kept->values) *kept = writtenAttributes(tag);
    const EngineRunCache::TagAttributes known = kept ? *kept : writtenAttributes(tag);
    if (known.literal) return known.values;
    auto out = std::make_shared<Values>();
    out->reserve(known.values->size());
    for (const auto& [name, value] : *known.values) out->emplace_back(name, evaluate(f, value));
    return out;
}

QString EngineRun::evaluate(Frame& f, const QString& raw) {
    if (!raw.contains(m_tagStart)) return resolve(f, raw, true);
    EngineParser parser;
    parser.SetCode(raw, m_tagStart, m_tagEnd);
    parser.ParseElements(EngineParameterList(), false, true);
    Elements els;
    for (qsizetype i = 1; i <= parser.ElementCount(); ++i) els << parser.Element(i);
    ++m_nested;
    const auto leave = qScopeGuard([&] { --m_nested; });
    if (!f.doc) return QString();
    return capture(f, [&] { runRange(f, els, 0, els.size()); });
}

QString EngineRun::resolve(Frame& f, const QString& text, bool warn) {
    if (!text.contains(u'(')) return text;
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype p = text.indexOf(u'(', i);
        if (p < 1) break;
        const QChar sigil = text[p - 1];
        if (sigil != u'%' && sigil != u'&') {
            out += QStringView(text).mid(i, p + 1 - i);
            i = p + 1;
            continue;
        }
        const qsizetype close = text.indexOf(u')', p + 1);
        if (close < 0) break;
        const QString name = text.mid(p + 1, close - p - 1);
        out += QStringView(text).mid(i, p - 1 - i);
        if (auto v = lookup(f, sigil, name)) {
            out += *v;
        } else {
            out += QStringView(text).mid(p - 1, close - p + 2);
            if (warn) message(&f, EngineMessage::Warning, QStringLiteral("Unknown identifier %1").arg(name));
        }
        i = close + 1;
    }
    out += QStringView(text).mid(i);
    return out;
}

std::optional<QString> EngineRun::variable(Frame& f, const QString& name) {
    if (const QString* v = find(f.locals, name)) return *v;
    if (const QString* v = find(m_globals, name)) return *v;
    return std::nullopt;
}

void EngineRun::setVariable(Frame& f, const QString& name, const QString& value, bool global) {
    if (name.isEmpty()) fail(QStringLiteral("A variable needs a name (Varname)."));
    if (global) put(m_globals, name, value);
    else put(f.locals, name, value);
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
    if (sigil == u'%') {
        if (auto v = parameter()) return v;
        if (auto v = identifier()) return v;
        if (auto v = systemValue(f, name)) return v;
        return variable(f, name);
    }
    if (name.startsWith(QLatin1String("Template."), Qt::CaseInsensitive)) return templateProperty(f, name.mid(9));
    if (auto v = variable(f, name)) return v;
    if (auto v = identifier()) return v;
    if (auto v = systemValue(f, name)) return v;
    return parameter();
}

std::optional<QString> EngineRun::templateProperty(Frame& f, const QString& name) {
    if (!f.doc) return std::nullopt;
    const ObjectCode& t = *f.doc->object;
    const QString n = name.toLower();
    if (n == u"name") return t.name;
    if (n == u"extension") return QFileInfo(f.doc->target.fileName).suffix();
    if (n == u"type") return QString::number(t.type);
    if (n == u"filename") return f.doc->target.fileName;
    if (t.customProperties.Exists(name)) return t.customProperties.Dictionary()->Item(n)->Value();
    return std::nullopt;
}

std::optional<QString> EngineRun::systemValue(Frame& f, const QString& name) {
    if (!name.startsWith(u'_')) {
        const QDateTime now = QDateTime::currentDateTime();
        if (name.compare(QLatin1String("Date"), Qt::CaseInsensitive) == 0) return now.toString(QStringLiteral("yyyy-MM-dd"));
        if (name.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0) return now.toString(QStringLiteral("HH:mm:ss"));
        if (name.compare(QLatin1String("Now"), Qt::CaseInsensitive) == 0) return now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return std::nullopt;
    }
    const QString n = name.toLower();
    const Document* d = f.doc;
    if (n == u"_serverpath") return d ? d->target.folder : m_root;
    if (n == u"_serverlocation") return m_root;
    if (n == u"_urlprefix") return m_profile->URLPrefix();
    if (n == u"_projectname") return m_project->ProjectName();
    if (n == u"_projectfolder") return m_project->ProjectFolder();
    if (n == u"_profilename") return m_profile->Name();
    if (n == u"_user") return m_call.userName;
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
    out.replace(QLatin1String("\r\n\r\n"), m_profile->DoubleLFReplacement());
    out.replace(QLatin1String("\n\n"), m_profile->DoubleLFReplacement());
    return out;
}

QString EngineRun::loopField(const QString& name) {
    if (m_loops.empty()) fail(QStringLiteral("The tag Field lies outside a ForEachRecord loop."));
    Loop& loop = m_loops.back();
    const auto known = std::find_if(loop.columns.begin(), loop.columns.end(), [&](const auto& c) { return c.first == name; });
    const int column = known != loop.columns.end() ? known->second : loop.rows->column(name);
    if (column < 0) fail(QStringLiteral("There is no field called %1").arg(name));
    if (known == loop.columns.end()) loop.columns.emplace_back(name, column);
    return loop.rows->text(loop.row, column);
}

QString EngineRun::databaseValue(Frame& f, const Values& attrs, int command) {
    const auto attr = [&](const char* n) {
        const QString* v = find(attrs, QLatin1String(n));
        return v ? *v : QString();
    };
    Q_UNUSED(f);
    std::optional<QVariant> v;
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
    if (find(attrs, QStringLiteral("Database"))) return databaseValue(f, attrs, GetField);
    if (const QString* v = find(attrs, valueName)) return *v;
    if (const QString* field = find(attrs, QStringLiteral("Field"))) return loopField(*field);
    return QString();
}

bool EngineRun::condition(Frame& f, int command, const Values& attrs) {
    const QString* value = find(attrs, QStringLiteral("Value"));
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
    bool na = false, nb = false;
    const double da = a.trimmed().toDouble(&na), db = b.trimmed().toDouble(&nb);
    const int cmp = (na && nb) ? (da < db ? -1 : da > db ? 1 : 0)
                               : a.compare(b, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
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
    if (c == 0) return;
    if (c >= AutomationFirst && c <= AutomationLast)
        fail(QStringLiteral("The command %1 needs Windows automation, which this system does not have. The tag produces no output.")
                 .arg(tag.Keyword()));
    if (!isTierOne(c))
        fail(QStringLiteral("The command %1 is not supported by this version of the engine. The tag produces no output.").arg(tag.Keyword()));
    const auto read = attributesOf(f, els, index);
    const Values& attrs = *read;
    const auto attr = [&](const char* n) {
        const QString* v = find(attrs, QLatin1String(n));
        return v ? *v : QString();
    };
    const auto global = [&] { return isTrueText(attr("Global")); };
    switch (c) {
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
            if (auto msg = message(&f, EngineMessage::Debug, attr("Message"), QStringLiteral("Debug"));
                msg && m_call.debug && f.visible() && m_nested == 0)
                breakAt(f, f.current, msg);
            return;
        case Increase: {
            const QString name = attr("Varname");
            const bool isLocal = find(f.locals, name) || !find(m_globals, name);
            setVariable(f, name, QString::number(variable(f, name).value_or(QString()).toLongLong() + 1), !isLocal);
            return;
        }
        case Return:
            f.returnValue = attr("Value");
            f.returned = true;
            return;
        case commands::ComponentCall: callComponent(f, tag, attrs); return;
        default:
            if (c >= SetFirst && c <= SetLast) setVariable(f, attr("Varname"), databaseValue(f, attrs, c), global());
            return;
    }
}

void EngineRun::callComponent(Frame& f, const EngineTag& tag, const Values& attrs) {
    const QString name = tag.Keyword();
    const auto component = componentByName(name);
    if (!component) fail(QStringLiteral("There is no component called %1").arg(name));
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
    for (const auto& [n, v] : attrs) {
        if (n.compare(QLatin1String("OutputVar"), Qt::CaseInsensitive) == 0) outputVar = v;
        else if (n.compare(QLatin1String("ReturnVar"), Qt::CaseInsensitive) == 0) returnVar = v;
        else if (n.compare(QLatin1String("ReturnVarGlobal"), Qt::CaseInsensitive) == 0) returnGlobal = isTrueText(v);
        else put(frame.params, n, v);
    }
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
    if (!outputVar.isEmpty() && f.doc) setVariable(f, outputVar, capture(f, body), false);
    else body();
    if (!returnVar.isEmpty()) setVariable(f, returnVar, frame.returnValue, returnGlobal);
    copyResources(frame, component->resources);
}

std::shared_ptr<EngineRun::ObjectCode> EngineRun::taggedTemplate(const Values& attrs, Values& params) {
    QString name;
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
    publishDocument(t->id, params, &f);
}

QString EngineRun::linkTag(Frame& f, const Values& attrs) {
    Values params;
    const auto t = taggedTemplate(attrs, params);
    Values full;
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
    switch (m_profile->HyperlinkMode()) {
        case -1: shown = f.doc ? EnginePaths::relativeTo(f.doc->target.folder, target->path, prepare) : serverPath; break;
        case 0: shown = u'/' + serverPath; break;
        case 1: shown = url; break;
        default: shown = target->path; break;
    }
    if (f.doc) {
        QStringList pairs;
        for (const auto& [n, v] : params) pairs << n + QChar(7) + v;
        f.doc->links << QStringList{t->name + target->paramExtension, pairs.join(QChar(8)), url, QString::number(t->id), target->path}
                            .join(QChar(4));
    }
    return shown;
}

void EngineRun::writeFile(const QString& path, const QByteArray& bytes) {
    if (!EnginePaths::isBelow(m_root, path))
        fail(QStringLiteral("The file %1 lies outside the server location; it is not written.").arg(QFileInfo(path).fileName()));
    const EngineOutput::Result result = m_output->write(path, bytes);
    if (result.outcome == EngineOutput::Outcome::Cancelled) throw StopRun{};
    if (result.outcome == EngineOutput::Outcome::Failed) fail(result.error);
}

QString EngineRun::publishResource(Frame& f, int resourceId, const QString& folder) {
    const auto rs = m_project->ResourcesLookup();
    if (!seek(*rs, QStringLiteral("IndexId"), resourceId)) fail(QStringLiteral("The resource with id %1 no longer exists.").arg(resourceId));
    const QString name = text(*rs, u"Name");
    const QString type = text(*rs, u"Type");
    const QString path = QDir::cleanPath(folder + u'/' + (type.isEmpty() ? name : name + u'.' + type));
    if (!m_cache->writtenResources.contains(path)) {
        QByteArray bytes;
        const QString location = text(*rs, u"Location");
        const QString external = text(*rs, u"ExternalFilename");
        if (flag(*rs, u"IsExternal") || !location.isEmpty()) {
            QString source = flag(*rs, u"IsExternal") && !external.isEmpty() ? external : location;
            source.replace(u'\\', u'/');
            if (!QDir::isAbsolutePath(source)) source = m_project->ProjectFolder() + source;
            QFile file(source);
            if (!file.open(QIODevice::ReadOnly)) {
                message(&f, EngineMessage::Warning, QStringLiteral("The file of the resource %1 cannot be read.").arg(name));
                return path;
            }
            bytes = file.readAll();
        } else {
            bytes = codec::MemoTextCodec::Instance().DecodeBytes(rs->Fields(QStringLiteral("Blob")).Value().toByteArray());
        }
        writeFile(path, bytes);
        m_cache->writtenResources.insert(path);
        if (f.doc) f.doc->files << QStringList{name, folder, name, path}.join(QChar(5));
    }
    return path;
}

QString EngineRun::resourceTag(Frame& f, int command, const QString& name) {
    const auto rs = m_project->ResourcesLookup();
    if (!seek(*rs, QStringLiteral("IndexName"), name)) fail(QStringLiteral("There is no resource called %1").arg(name));
    if (command == ResourceWidth) return text(*rs, u"Width");
    if (command == ResourceHeight) return text(*rs, u"Height");
    if (command == ResourceTooltip) return text(*rs, u"Tooltip");
    const int id = rs->Fields(QStringLiteral("Id")).Value().toInt();
    QString folder = f.doc ? f.doc->target.folder : m_root;
    if (!m_profile->DefaultResourceLocation().isEmpty()) {
        const auto below = EnginePaths::below(m_root, m_profile->DefaultResourceLocation());
        if (!below) fail(QStringLiteral("The resource location of the profile lies outside the server location."));
        folder = *below + u'/';
    }
    const QString type = text(*rs, u"Type");
    const QString path = m_profile->CopyResources() ? publishResource(f, id, folder)
                                                    : QDir::cleanPath(folder + u'/' + (type.isEmpty() ? name : name + u'.' + type));
    const bool prepare = m_project->PrepareURLs();
    const QString serverPath = EnginePaths::serverRelative(m_root, path, prepare);
    const QString url = EnginePaths::fullUrl(m_profile->URLPrefix(), serverPath, false);
    if (f.doc) f.doc->resources << QStringList{name, folder, url, path, QString::number(id)}.join(QChar(3));
    switch (m_profile->HyperlinkMode()) {
        case -1: return f.doc ? EnginePaths::relativeTo(f.doc->target.folder, path, prepare) : serverPath;
        case 0: return u'/' + serverPath;
        case 1: return url;
        default: return path;
    }
}

void EngineRun::copyResources(Frame& f, const QString& entries) {
    if (entries.trimmed().isEmpty() || m_root.isEmpty()) return;
    for (const QString& entry : entries.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype bar = entry.indexOf(u'|');
        const QString source = (bar < 0 ? entry : entry.left(bar)).trimmed();
        QString location = bar < 0 ? QString() : entry.mid(bar + 1).trimmed();
        if (location.isEmpty()) location = QStringLiteral("%(_ServerPath)");
        location = resolve(f, location, false);
        location.replace(u'\\', u'/');
        const std::optional<QString> folder =
            EnginePaths::isAbsolute(location) ? (EnginePaths::isBelow(m_root, location) ? std::optional(QDir::cleanPath(location)) : std::nullopt)
                                           : EnginePaths::below(m_root, location);
        try {
            if (!folder) fail(QStringLiteral("The location %1 lies outside the server location; %2 is not copied.").arg(location, source));
            const auto rs = m_project->ResourcesLookup();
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

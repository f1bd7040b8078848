/*
 * Runs a publishing engine for a host and passes the engine's events on as its own, writing them
 * to an optional log. Init has to succeed first: it checks the project file and builds a new
 * engine with its event connections. StartPublication then prepares the project, looks the
 * template up by name and publishes it. StopPublication works on a run still in progress and
 * leaves a flag that StartPublication reads once the engine returns, so a run is reported as
 * either cancelled or finished.
 */
#include "enginewrapper/classEngineWrapper.h"

#include "platform/dao/Recordset.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/ui/Events.h"

#include <QFile>
#include <QScopeGuard>

namespace enginewrapper {
namespace {

// The texts are indexed by the enumeration's value and must keep its order. A missing file is
// raised as 53, the rest under their own numbers, such as 3 for an unknown template.
[[noreturn]] void fail(EngineErrors e, const char* member) {
    static const char* const texts[] = {"File does not exist", "Cannot initialize while the engine is running",
                                        "Engine is not initialized", "Template cannot be found, or the name is invalid",
                                        "The engine is already running"};
    throw platform::Error(e == ewErrFileDoesNotExist ? FileDoesNotExistNumber : int(e),
                          QStringLiteral("classEngineWrapper.") + QLatin1String(member), QLatin1String(texts[e]));
}

}  // namespace

classEngineWrapper::classEngineWrapper(QObject* parent) : QObject(parent) {}

classEngineWrapper::~classEngineWrapper() = default;

bool classEngineWrapper::EngineIsRunning() const { return m_objTemplates && m_objTemplates->IsRunning(); }

void classEngineWrapper::newEngine() {
    // The previous engine is destroyed here and its connections go with it, so they are all made
    // again below.
    m_objTemplates = std::make_unique<lvengine::EngineTemplates>();
    using E = lvengine::EngineTemplates;
    auto* engine = m_objTemplates.get();
    platform::ui::connectEvent(engine, &E::TemplatePublished, this, [this](const QString& name) {
        log(QStringLiteral("Template published: ") + name);
        // The handler gets the address of this local copy, so whatever it writes there ends with
        // the event.
        QString byRef = name;
        platform::ui::raiseEvent([&] { emit TemplatePublished(&byRef); });
    });
    platform::ui::connectEvent(engine, &E::Message, this, [this](std::shared_ptr<lvengine::EngineMessage> m) { relayMessage(m); });
    platform::ui::connectEvent(engine, &E::MessageEx, this,
                               [this](std::shared_ptr<lvengine::EngineMessage> m, QString*) { relayMessage(m); });
    platform::ui::connectEvent(engine, &E::LogAdded, this, [this](std::shared_ptr<lvengine::EngineLogEntry> e) { relayLogEntry(e); });
}

void classEngineWrapper::Init(const QString& sFile) {
    if (EngineIsRunning()) fail(ewErrEngineIsRunning, "Init");
    if (m_initialized) {
        newEngine();
        // Dropped before the file is checked: when a second Init fails, StartPublication refuses
        // to run instead of using the earlier project.
        m_initialized = false;
    }
    m_projectFile.setPath(sFile);
    if (!m_projectFile.Exists()) fail(ewErrFileDoesNotExist, "Init");
    newEngine();
    // Set before the event, so that a ProjectInitialized handler can start a publication at once.
    m_initialized = true;
    log(QStringLiteral("Project initialized"));
    platform::ui::raiseEvent([&] { emit ProjectInitialized(); });
}

void classEngineWrapper::StartPublication(const QString& sTemplateName, const QString& sProfile, const QString& sPassword) {
    if (!m_initialized) fail(ewErrEngineNotInitialized, "StartPublication");
    if (m_objTemplates->IsRunning()) fail(ewErrEngineIsAlreadyRunning, "StartPublication");
    // A stop of an earlier run that then failed leaves nothing behind for this one.
    m_cancelled = false;
    m_objTemplates->PrepareProject(m_projectFile, nullptr, false, !sProfile.isEmpty(), sProfile, 0, sPassword);
    // The lookup reads the engine's project, hence after PrepareProject; an unknown name fails
    // before PublicationStarted is raised.
    const int id = GetTemplateId(sTemplateName);
    if (id == -1) fail(ewErrTemplateNotFound, "StartPublication");
    log(QStringLiteral("Publication Started"));
    platform::ui::raiseEvent([&] { emit PublicationStarted(); });
    lvengine::ParameterDictionary values;
    // Keys are in lower case while the parameter keeps its spelling: "Month" is filed under
    // "month".
    for (const ParamType& p : m_params)
        values.Add(p.sName.toLower(), std::make_shared<lvengine::EngineParameter>(p.sName, p.sValue));
    m_objTemplates->SetLogging(m_loggingActive);
    m_objTemplates->PublishTemplate(id, 0, &values, 0);
    // Reads and resets the flag in one step. A stopped run has already raised PublicationCancelled
    // and must not report a finish as well.
    if (std::exchange(m_cancelled, false)) return;
    log(QStringLiteral("Publication finished"));
    platform::ui::raiseEvent([&] { emit PublicationFinished(); });
}

// Gives -1 for no engine, no project, no match and any exception alike, so StartPublication
// reports each of them as a template not found.
int classEngineWrapper::GetTemplateId(const QString& sTemplateName) const {
    try {
        if (!m_objTemplates || !m_objTemplates->Project()) return -1;
        const auto rs = m_objTemplates->Project()->Templates();
        // Seek searches the current index, so the index has to be chosen first.
        rs->setIndex(QStringLiteral("IndexName"));
        rs->Seek(QStringLiteral("="), {sTemplateName});
        return rs->NoMatch() ? -1 : rs->Fields(QStringLiteral("Id")).Value().toInt();
    } catch (...) {
        return -1;
    }
}

void classEngineWrapper::StopPublication() {
    if (!m_initialized) fail(ewErrEngineNotInitialized, "StopPublication");
    if (!m_objTemplates->IsRunning()) return;
    // Set before the engine is told to stop, so the flag is in place however soon PublishTemplate
    // returns.
    m_cancelled = true;
    m_objTemplates->StopPublication();
    log(QStringLiteral("Publication cancelled"));
    platform::ui::raiseEvent([&] { emit PublicationCancelled(); });
}

void classEngineWrapper::relayMessage(const std::shared_ptr<lvengine::EngineMessage>& m) {
    // The host receives a copy in the wrapper's own type. The status is cast by number, so the
    // engine's values have to match enumMessage.
    auto msg = std::make_shared<classMessage>();
    msg->setComponentName(m->ComponentName());
    msg->setMessage(m->Message());
    msg->setStatus(static_cast<enumMessage>(m->Status()));
    msg->setTemplateName(m->TemplateName());
    msg->setTemplateParameters(m->TemplateParameters());
    msg->setTitle(m->Title());
    log(QStringLiteral("Message title: ") + msg->Title());
    log(QStringLiteral("Message:  ") + msg->Message());
    log(QStringLiteral("Template: ") + msg->TemplateName());
    log(QStringLiteral("Parameters: ") + msg->TemplateParameters());
    log(QStringLiteral("Component: ") + msg->ComponentName());
    platform::ui::raiseEvent([&] { emit Message(msg); });
}

void classEngineWrapper::relayLogEntry(const std::shared_ptr<lvengine::EngineLogEntry>& entry) {
    // A skipped entry raises neither event.
    if (entry->Skip()) return;
    platform::tryStep([&] {
        QString file = entry->File().FullPath();
        platform::ui::raiseEvent([&] { emit FilePublished(&file); });
    });
    platform::tryStep([&] {
        QString url = entry->URL();
        platform::ui::raiseEvent([&] { emit URLPublished(&url); });
    });
}

void classEngineWrapper::log(const QString& text) {
    if (!m_loggingActive) return;
    // The first line written removes an old log; later ones are appended.
    if (!m_logStarted) {
        if (vellumkit::VellumFileName(m_logFile).Exists()) QFile::remove(m_logFile);
        m_logStarted = true;
    }
    QFile file(m_logFile);
    // Tested from left to right: a name, then the opening, then the write. A failure throws into
    // the caller, so with an unwritable log StartPublication ends before PublicationStarted is
    // raised.
    if (m_logFile.isEmpty() || !file.open(QIODevice::Append) || file.write((text + QStringLiteral("\r\n")).toLocal8Bit()) < 0)
        throw platform::Error(platform::err::PathFileAccess, QStringLiteral("classEngineWrapper.Log"),
                              QStringLiteral("Path/File access error"));
}

}  // namespace enginewrapper

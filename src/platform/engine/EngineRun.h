#pragma once
// One publish or step call of the engine: runs the template code of a document or script
// and of every component and document it reaches, writes the files and log rows, raises the
// engine's events and holds the debugger's state (breaks, steps, pause, stop).
#include "platform/engine/EngineBreakInfo.h"
#include "platform/engine/EngineCallStack.h"
#include "platform/engine/EngineContentData.h"
#include "platform/engine/EngineOutput.h"
#include "platform/engine/EngineParameterList.h"
#include "platform/engine/EnginePublishLog.h"
#include "platform/richtext/RtfDocument.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QEventLoop;
class QProcess;

namespace lvengine {

class EngineTemplates;
class EngineProject;
class ProjectProfile;
class ParameterDefinition;

struct EngineObjectCode;
struct EngineParsedCode;
struct EngineBlockTable;

// What the items of one list publication share, from its first item to its last: the
// content connections and rows read, the objects read and the resources written.
class EngineRunCache {
public:
    explicit EngineRunCache(EngineProject& project) : data(project) {}
    EngineContentData data;
    QHash<int, std::shared_ptr<EngineObjectCode>> templates;
    QHash<QString, std::shared_ptr<EngineObjectCode>> components;
    QHash<QString, std::shared_ptr<EngineParsedCode>> parsed;  // by code text
    QSet<QString> writtenResources;
    // The attributes as written of the tags run, by the tag's text between the delimiters;
    // literal when no value holds a tag or a reference, so they are used as they stand.
    struct TagAttributes {
        std::shared_ptr<const std::vector<std::pair<QString, QString>>> values;
        bool literal = false;
    };
    QHash<QString, TagAttributes> attributes;
    // Where the files go, kept for the server location it was made for, so that the items of
    // a list publication share one connection to an FTP server.
    QString outputRoot;
    std::unique_ptr<EngineOutput> output;
};

class EngineRun {
public:
    // How a break ends.
    enum class Resume { None, StepInto, StepOver, Continue, Stop };
    struct Call {
        bool debug = false;      // run mode -1
        bool stepping = false;   // StartStepping: break before the first tag
        QString userName;
        bool writeLogs = false;  // log rows (WriteLogs and SetLogging)
        int userLogId = 0;
    };

    EngineRun(EngineTemplates& engine, std::shared_ptr<EngineProject> project, std::shared_ptr<ProjectProfile> profile,
              Call call, std::shared_ptr<EngineRunCache> cache);
    ~EngineRun();
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;

    // Publishes the template or script with the values (keyed by the lower-cased name);
    // returns false when the run was stopped, after its "Publication stopped by the user.".
    bool publish(int id, const ParameterDictionary* values);

    bool debugMode() const { return m_call.debug; }
    bool paused() const { return m_paused; }
    std::shared_ptr<EngineBreakInfo> breakInfo() const { return m_breakInfo; }
    const EngineCallStack& callStack() const { return m_callStack; }
    // While paused: how to go on. False when not paused.
    bool resume(Resume how);
    // Debug runs only: break before the next breakable element.
    bool pause();
    // Ends the run at the next element boundary, also when paused.
    void stop();
    bool stopped() const { return m_stop; }

    struct Document;
    struct Replacement;

    // How much one document may hold (characters, also the bound of one variable's value)
    // and how much one run may write (bytes). Tests make them small.
    struct OutputLimits {
        qint64 document = qint64(512) << 20;
        qint64 run = qint64(16) << 30;
    };
    static void setOutputLimits(OutputLimits limits);

private:
    using ObjectCode = EngineObjectCode;
    struct Frame;
    struct Loop;
    struct Target;
    using Elements = QList<std::shared_ptr<EngineParseElement>>;
    using Values = std::vector<std::pair<QString, QString>>;

    // Loading objects.
    std::shared_ptr<ObjectCode> templateById(int id);
    std::shared_ptr<ObjectCode> templateByName(const QString& name);
    // The template a Publish or Link tag names in its Template attribute; the other
    // attributes go to params. Fails when the project has no such template.
    std::shared_ptr<ObjectCode> taggedTemplate(const Values& attrs, Values& params);
    std::shared_ptr<ObjectCode> componentByName(const QString& name);
    std::shared_ptr<ObjectCode> readObject(bool component);
    std::optional<Target> targetOf(const ObjectCode& t, const Values& params);

    // Documents and objects.
    void publishDocument(int id, const Values& handed, Frame* caller);
    void runObject(Frame& frame);
    void runRange(Frame& f, const Elements& els, qsizetype from, qsizetype to);
    void runTag(Frame& f, const Elements& els, qsizetype index);
    void runBlockIf(Frame& f, const Elements& els, qsizetype& i, qsizetype to);
    void runBlockLoop(Frame& f, const Elements& els, qsizetype& i, qsizetype to);
    void runFor(Frame& f, const Elements& els, qsizetype& i, qsizetype to);
    void runWhile(Frame& f, const Elements& els, qsizetype& i, qsizetype to);
    void runSelect(Frame& f, const Elements& els, qsizetype& i, qsizetype to);
    // The blocks of the list: the object's own, or those of the attribute value or Resolve
    // code that runs.
    const EngineBlockTable& blocks(Frame& f, const Elements& els);
    // One pass of the loop whose tags stand at open and end; false when the loop ends
    // early (ExitLoop, Return).
    bool runPass(Frame& f, const Elements& els, qsizetype open, qsizetype end);
    // Stores a command's result: in the local variable, or the global one when the tag says
    // Global="True" or only a global variable of that name exists.
    void storeResult(Frame& f, const QString& name, const QString& value, bool global);
    void callComponent(Frame& f, const EngineTag& tag, const Values& attrs);
    void publishTag(Frame& f, const Values& attrs);
    QString linkTag(Frame& f, const Values& attrs);
    QString resourceTag(Frame& f, int command, const QString& name);
    void copyResources(Frame& f, const QString& entries);
    QString publishResource(Frame& f, int resourceId, const QString& folder);
    void writeFile(const QString& path, const QByteArray& bytes);

    // Values.
    EngineRunCache::TagAttributes writtenAttributes(const EngineTag& tag);
    // The attributes of the tag els[index], their values evaluated.
    std::shared_ptr<const Values> attributesOf(Frame& f, const Elements& els, qsizetype index);
    QString evaluate(Frame& f, const QString& raw);
    QString resolve(Frame& f, const QString& text, bool warn);
    std::optional<QString> lookup(Frame& f, QChar sigil, const QString& name);
    std::optional<QString> systemValue(Frame& f, const QString& name);
    std::optional<QString> templateProperty(Frame& f, const QString& name);
    std::optional<QString> variable(Frame& f, const QString& name);
    void setVariable(Frame& f, const QString& name, const QString& value, bool global);
    QString fieldOutput(const QString& value) const;
    bool condition(Frame& f, int command, const Values& attrs);
    QString operand(Frame& f, const Values& attrs, const QString& valueName);
    QString databaseValue(Frame& f, const Values& attrs, int command);
    int loopColumn(const QString& name);
    QString loopField(const QString& name);
    void saveData(Frame& f, const Values& attrs);
    // A folder a tag names: below the server location, or absolute inside it; "" names the
    // document's folder. Nothing when it lies outside.
    std::optional<QString> folderBelowRoot(Frame& f, QString location);
    // A file a tag reads: absolute, or relative to the project folder.
    QString sourcePath(QString path) const;
    void processXml(Frame& f, const QString& xml, const QString& xsl);
    // Runs the program of the command text, split into arguments without a shell, and waits
    // for it with the event loop served.
    void runFile(Frame& f, const QString& command);
    QString capture(Frame& f, const std::function<void()>& body);
    void emitText(Frame& f, const QString& text);

    // Messages, events and the debugger.
    // Raises the message (MessageEx inside a document) and adds it to the report; an error
    // breaks a debug run. Nothing for a warning that IgnoreWarnings drops.
    std::shared_ptr<EngineMessage> message(Frame* f, int status, const QString& text, const QString& title = QString());
    void runLevelMessage(int status, const QString& text);
    template <typename Emit>
    void raise(Emit&& emitter);
    void checkpoint(Frame& f, const std::shared_ptr<EngineParseElement>& el);
    void breakAt(Frame& f, const std::shared_ptr<EngineParseElement>& el, std::shared_ptr<EngineMessage> msg,
                 std::optional<qsizetype> position = std::nullopt);
    void breakOnError(std::shared_ptr<EngineMessage> msg);
    std::shared_ptr<EngineParameterList> identifiersAt(Frame& f);
    void serveEvents();

    EngineTemplates& m_engine;
    std::shared_ptr<EngineProject> m_project;
    std::shared_ptr<ProjectProfile> m_profile;
    Call m_call;
    QString m_tagStart, m_tagEnd;
    QString m_root;  // the server location, "" when it is unusable
    std::shared_ptr<EngineRunCache> m_cache;
    EngineContentData& m_data;
    EnginePublishLog m_log;
    EngineOutput* m_output = nullptr;  // the cache's output, for the time of publish()

    std::vector<Frame*> m_frames;
    std::vector<Loop> m_loops;
    std::vector<QString> m_files;  // the current file of each ForEachFile loop
    QSet<int> m_openDocuments;
    std::vector<std::pair<QString, QString>> m_globals;
    EngineCallStack m_callStack;
    int m_nested = 0;
    int m_levels = 0;       // the runRange calls inside each other
    qint64 m_written = 0;   // the bytes of the documents written
    std::vector<std::pair<const Elements*, const EngineBlockTable*>> m_lists;  // the lists running besides own code
    bool m_inHandlerFailure = false;
    bool m_syntaxError = false;

    bool m_stop = false;
    bool m_paused = false;
    bool m_pauseRequested = false;
    bool m_breakAtFirstTag = false;
    const EngineParseElement* m_brokenAt = nullptr;
    Resume m_step = Resume::None;
    std::size_t m_stepLevel = 0;
    Resume m_resume = Resume::None;
    QEventLoop* m_loop = nullptr;
    QProcess* m_process = nullptr;  // the program RunFile waits for
    int m_resolving = 0;            // Resolve tags inside each other
    std::shared_ptr<EngineBreakInfo> m_breakInfo;
    QElapsedTimer m_sinceEvents;
    int m_elementsSinceClock = 0;
};

}  // namespace lvengine

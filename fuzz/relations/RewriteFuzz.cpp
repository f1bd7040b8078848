// Reference rewriting over code of any shape: a name the code does not hold leaves it
// identical, byte for byte, in every kind of rewrite; a rename of a component or a template
// leaves code that parses to the same elements as before, differing only where the old name
// became the new one, or leaves the code as it was and says why.
#include "platform/engine/EngineParser.h"
#include "platform/engine/EngineProject.h"
#include "platform/engine/ParameterDefinition.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/ui/Error.h"
#include "relations/ProjectMutations.h"
#include "store/ProjectObject.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace lvengine;

namespace {

// Ends the run at a broken promise, saying which.
#define check(condition) \
    do { \
        if (!(condition)) { \
            std::fprintf(stderr, "broken: %s (line %d)\n", #condition, __LINE__); \
            std::abort(); \
        } \
    } while (false)

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A project for the lookups of the passes: the template Page takes templates and components
// by its parameters Target and Comp; the component Menu its components by Item.
struct Site {
    QTemporaryDir dir;
    Site() {
        auto& project = GlobalRoutines::objProject();
        project = std::make_shared<EngineProject>();
        project->CreateProject(vellumkit::VellumFileName(dir.filePath(QStringLiteral("Fuzz.lmd"))));
        add(project->Templates(), QStringLiteral("Page"), parameters({{"Target", 2}, {"Comp", 3}}));
        add(project->Templates(), QStringLiteral("Home"), QString());
        add(project->Components(), QStringLiteral("Menu"), parameters({{"Item", 3}}));
    }
    // The project goes before the database layer's own statics, made after it began.
    ~Site() { GlobalRoutines::objProject().reset(); }
    static QString parameters(std::initializer_list<std::pair<const char*, int>> defs) {
        QStringList dumps;
        for (const auto& [name, type] : defs) {
            ParameterDefinition d;
            d.setName(QString::fromUtf8(name));
            d.setSublistType(type);
            dumps << d.Dump();
        }
        return dumps.join(QChar(0));
    }
    static void add(const std::shared_ptr<dao::Recordset>& rs, const QString& name, const QString& params) {
        rs->AddNew();
        rs->Fields(QStringLiteral("Name")).setValue(name);
        rs->Fields(QStringLiteral("Code")).setValue(QString());
        rs->Fields(QStringLiteral("Parameters")).setValue(params);
        rs->Update();
    }
};

// The text with every spelling of either name made one mark: two texts that differ only in
// which places hold the old name and which the new one read the same.
QString marked(QString text, const QString& oldName, const QString& newName) {
    const QString mark(QChar(1));
    return text.replace(oldName, mark, Qt::CaseInsensitive).replace(newName, mark, Qt::CaseInsensitive);
}

// The elements of the renamed text are those of the text before, each of the same kind, and
// differ from them only where the old name became the new one.
bool sameElements(const QString& before, const QString& after, const QString& oldName, const QString& newName) {
    const EngineProject& project = *GlobalRoutines::objProject();
    EngineParser a, b;
    a.SetCode(before, project.TagStart(), project.TagEnd());
    b.SetCode(after, project.TagStart(), project.TagEnd());
    a.ParseElements(EngineParameterList(), false, false);
    b.ParseElements(EngineParameterList(), false, false);
    if (a.ElementCount() != b.ElementCount()) return false;
    for (qsizetype i = 1; i <= a.ElementCount(); ++i) {
        const auto ea = a.Element(i), eb = b.Element(i);
        if (ea->Kind() != eb->Kind()) return false;
        if (marked(ea->Text(), oldName, newName) != marked(eb->Text(), oldName, newName)) return false;
        if (ea->Tag() && ea->Tag()->Command() != eb->Tag()->Command() && !same(ea->Tag()->Keyword(), oldName)) return false;
    }
    // Code that parsed strictly still does.
    EngineParser strictA, strictB;
    strictA.SetCode(before, project.TagStart(), project.TagEnd());
    strictB.SetCode(after, project.TagStart(), project.TagEnd());
    strictA.Parse();
    strictB.Parse();
    return !strictA.Succeeded() || strictB.Succeeded();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Site site;
    if (size == 0) return 0;
    // The first byte picks the names; the rest is the code.
    static const char* const olds[] = {"Menu", "Home", "Page", "Item", "Target"};
    static const char* const news[] = {"Renamed", "X9", "Home", "menu"};
    const QString code = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString oldName = QString::fromLatin1(olds[data[0] % std::size(olds)]);
    const QString newName = QString::fromLatin1(news[(data[0] / std::size(olds)) % std::size(news)]);

    // A name the code does not hold leaves it as it was, in every kind.
    QString absent = QStringLiteral("Absent");
    while (code.contains(absent, Qt::CaseInsensitive)) absent += u'Q';
    for (int kind = ProjectMutations::mkComponentRenamed; kind <= ProjectMutations::mkTemplateParameterRemoved; ++kind) {
        QString error;
        check(ProjectMutations::RunPasses(code, absent, newName, kind, oldName, error) == code);
        check(error.isEmpty());
    }

    // A rename: the same elements but the renamed ones, or the code as it was with a reason.
    for (const int kind : {ProjectMutations::mkComponentRenamed, ProjectMutations::mkTemplateRenamed}) {
        QString error;
        const QString renamed = ProjectMutations::RunPasses(code, oldName, newName, kind, QString(), error);
        if (!error.isEmpty()) {
            check(renamed == code);
            continue;
        }
        if (renamed != code) check(sameElements(code, renamed, oldName, newName));
    }
    return 0;
}

// A whole publication of template code put together at random from the language's pieces
// (tags, blocks, attribute values, references, components, Resolve, nested documents), each
// byte choosing one: the run ends, by itself or by Stop, and never ends the program.
#include "platform/engine/EngineProject.h"
#include "platform/engine/EngineRun.h"
#include "platform/engine/EngineTemplates.h"
#include "platform/dao/Recordset.h"
#include "platform/engine/ProjectProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace lvengine;

namespace {

const char* const kPieces[] = {
    "{{IfTrue Value='1'}}", "{{IfEqual Value='&(v)' Value2='a'}}", "{{Else}}", "{{EndIf}}",
    "{{For Varname='i' From='1' To='3'}}", "{{EndFor}}", "{{WhileDifferent Value='&(v)' Value2='aaaa'}}",
    "{{Set Varname='v' Value='&(v)a'}}", "{{Loop}}", "{{ExitLoop}}", "{{Select Value='&(v)'}}",
    "{{Case Value='a'}}", "{{CaseElse}}", "{{EndSelect}}", "{{Print Value=\"", "\"}}", "{{Print Value='", "'}}",
    "{{Set Varname='v' Value='", "{{Resolve Value='", "&(v)", "%(p)", "&(i)", "&(Template.Name)", "{{Comp}}",
    "{{Comp OutputVar='o' ReturnVar='r'}}", "&(o)", "{{Return Value='r'}}", "{{Link Template='Other'}}",
    "{{Publish Template='Other' p='1'}}", "{{StringReplace String='&(v)' Target='a' Replacement='aa'}}",
    "{{Increase Varname='i'}}", "{{Multiply Varname='i' Value='&(i)' Value2='2'}}", "{{!", "!}}", "{{", "}}",
    "'", "\"", "=", " ", "text", "\r\n", "{{Unknown}}", "{{GetField Database='none' Table='t' Field='f'}}",
};

struct Site {
    QTemporaryDir dir;
    EngineTemplates engine;
    int page = 0;
    int other = 0;
    int component = 0;

    Site() {
        const vellumkit::VellumFileName file(dir.filePath(QStringLiteral("Fuzz.lmd")));
        EngineProject().CreateProject(file);
        engine.PrepareProject(file, nullptr, false, true, QStringLiteral("Default"), 0, QString());
        engine.RunProfile()->setServerLocation(dir.filePath(QStringLiteral("site")));
        page = add(false, QStringLiteral("Page"));
        other = add(false, QStringLiteral("Other"));
        component = add(true, QStringLiteral("Comp"));
    }
    int add(bool isComponent, const QString& name) {
        const auto rs = isComponent ? engine.Project()->Components() : engine.Project()->Templates();
        rs->AddNew();
        rs->Fields(QStringLiteral("Name")).setValue(name);
        rs->Fields(QStringLiteral("Code")).setValue(QString());
        const int id = rs->Fields(QStringLiteral("Id")).Value().toInt();
        rs->Update();
        return id;
    }
    void setCode(bool isComponent, int id, const QString& code) {
        const auto rs = isComponent ? engine.Project()->ComponentsScan() : engine.Project()->TemplatesScan();
        rs->setIndex(QStringLiteral("IndexId"));
        rs->Seek(QStringLiteral("="), {id});
        if (rs->NoMatch()) std::abort();
        rs->Edit();
        rs->Fields(QStringLiteral("Code")).setValue(code);
        rs->Update();
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    // Small bounds, so that an input's growth is met at once.
    EngineRun::setOutputLimits({1 << 20, 16 << 20});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Site site;
    // The input makes three codes, split by the byte 0xFF: the page, the other template, the component.
    QString codes[3];
    int which = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xFF) {
            if (++which == 3) break;
            continue;
        }
        codes[which] += QString::fromUtf8(kPieces[data[i] % std::size(kPieces)]);
    }
    site.setCode(false, site.page, codes[0]);
    site.setCode(false, site.other, codes[1]);
    site.setCode(true, site.component, codes[2]);
    // A run that goes on for long is stopped, as the user does.
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, [] { site.engine.StopPublication(); });
    stop.start(2000);
    site.engine.PublishTemplate(site.page, 0, nullptr);
    if (site.engine.IsRunning()) std::abort();
    return 0;
}

#pragma once
// The open project of the dialog benchmarks: a new project file in a temporary folder with
// that many templates ("Page<n>", file "page<n>", the path pathOf(n)), inserted in one
// transaction; the project is closed with the object. And the interaction that answers every
// box with Yes and closes every modal form at once.
#include "platform/dao/Constants.h"
#include "platform/dao/Database.h"
#include "platform/engine/EngineProject.h"
#include "platform/ui/Interaction.h"
#include "store/ProjectObject.h"

#include <QTemporaryDir>
#include <functional>

namespace lvbench {

class BenchProject {
public:
    BenchProject(int templates, const std::function<QString(int)>& pathOf) {
        auto& project = GlobalRoutines::objProject();
        project = std::make_shared<lvengine::EngineProject>();
        project->CreateProject(vellumkit::VellumFileName(m_dir.filePath(QStringLiteral("bench.lmd"))));
        auto db = project->Database();
        db->Execute(QStringLiteral("BEGIN"), dao::dbSQLPassThrough);
        for (int i = 0; i < templates; ++i)
            db->Execute(QStringLiteral("INSERT INTO Templates (Name, Type, Filename, Path, UseDefaultExtension, UserName, "
                                       "UserProcessId) VALUES (?, 0, ?, ?, 1, '', '')"),
                        dao::dbSQLPassThrough,
                        {QStringLiteral("Page%1").arg(i), QStringLiteral("page%1").arg(i), pathOf(i)});
        db->Execute(QStringLiteral("COMMIT"), dao::dbSQLPassThrough);
    }
    ~BenchProject() { GlobalRoutines::objProject().reset(); }
    BenchProject(const BenchProject&) = delete;
    BenchProject& operator=(const BenchProject&) = delete;

private:
    QTemporaryDir m_dir;
};

class AnswerYes : public platform::ui::IInteraction {
public:
    platform::ui::MsgResult message(const platform::ui::MessageRequest&) override { return platform::ui::Yes; }
    int runModal(platform::ui::Form&) override { return 0; }
    QAction* popup(QMenu&, QPoint) override { return nullptr; }
    std::optional<QStringList> fileDialog(const platform::ui::FileRequest&) override { return std::nullopt; }
    std::optional<QColor> colorDialog(QWidget*, QColor, int) override { return std::nullopt; }
};

}  // namespace lvbench

/*
 * Finds, loads and saves the tool bar arrangement under a file name that carries the program
 * version, so each version keeps its own. Restore swallows a failure, while Save lets it reach the
 * caller.
 */
#include "mainwindow/MenuLayoutFile.h"

#include "platform/system/Paths.h"
#include "platform/toolbars/ToolBarManager.h"
#include "platform/ui/Error.h"

#include <QDir>
#include <QFileInfo>

namespace mainwindow::MenuLayoutFile {

QString FileName() {
    return QStringLiteral("lmvmnu.") + platform::toolbars::ToolBarManager::programVersion();
}

QString ReadPath() {
    const QString user = WritePath();
    // Looked up afresh on each call, so the first save is enough to make later restores prefer the
    // user's file.
    if (QFileInfo::exists(user)) return user;
    return platform::Paths::ProgramFolder() + QLatin1Char('/') + FileName();
}

QString WritePath() { return platform::Paths::UserDataFolder() + QLatin1Char('/') + FileName(); }

void Restore(platform::toolbars::ToolBarManager& tools) {
    platform::tryStep([&] { tools.LoadLayout(ReadPath()); });
}

void Save(platform::toolbars::ToolBarManager& tools) {
    // The folder may not exist before the first save.
    QDir().mkpath(platform::Paths::UserDataFolder());
    std::vector<automation::Variant> args{WritePath()};
    tools.invoke(platform::toolbars::ToolBarManager::DispSaveLayout, automation::Invoke::Method, args);
}

}  // namespace mainwindow::MenuLayoutFile

#pragma once
// What the main window asks of find and replace: opening its recordsets again on the
// project. The search subsystem implements it.
namespace lvengine {
class EngineProject;
}

namespace mainwindow {

class ISearchReplace {
public:
    virtual ~ISearchReplace() = default;

    virtual void InitDatabases(lvengine::EngineProject& project) = 0;
};

}  // namespace mainwindow

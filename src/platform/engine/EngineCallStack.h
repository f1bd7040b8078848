#pragma once
// The objects a run is inside, outermost first, live during a run.
#include <QList>
#include <QString>
#include <utility>
#include <vector>

namespace lvengine {

class EngineCallStack {
public:
    enum Kinds { TemplateKind = 0, ScriptKind = 1, ServerScriptKind = 2, ComponentKind = 3 };
    struct Entry {
        int id = 0;
        int kind = TemplateKind;
        QString name;
        std::vector<std::pair<QString, QString>> parameters;  // names and values, in order
    };
    // Parameters as the call stack and the messages show them: name="value" joined by blanks.
    static QString parametersText(const std::vector<std::pair<QString, QString>>& parameters);

    int Count() const { return static_cast<int>(m_entries.size()); }
    // From 1 (the outermost): id, kind, name and parameters joined by TAB; 9 outside.
    QString Item(int index) const;

    void push(Entry entry) { m_entries.push_back(std::move(entry)); }
    void pop() { m_entries.pop_back(); }
    void clear() { m_entries.clear(); }

private:
    QList<Entry> m_entries;
};

}  // namespace lvengine

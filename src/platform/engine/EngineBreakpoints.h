#pragma once
// The breakpoints of one engine object: objects by kind (0 template or script, 1 component)
// and id. Never stored.
#include <set>
#include <utility>

namespace lvengine {

class EngineBreakpoints {
public:
    void Add(int kind, int id) { m_points.insert({kind, id}); }
    void Remove(int kind, int id) { m_points.erase({kind, id}); }
    bool Exists(int kind, int id) const { return m_points.count({kind, id}) != 0; }
    void Clear() { m_points.clear(); }
    int Count() const { return static_cast<int>(m_points.size()); }

private:
    std::set<std::pair<int, int>> m_points;
};

}  // namespace lvengine

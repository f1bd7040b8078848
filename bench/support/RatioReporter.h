#pragma once
// The console table of a benchmark program, then the lines its summary makes of the runs'
// real times (each figure against its peer and its goal, the goal on the last line).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lvbench {

// The real time of each run by its benchmark name; 0 for a run that did not take place.
class RunTimes {
public:
    double operator()(const std::string& name) const {
        const auto it = m_times.find(name);
        return it == m_times.end() ? 0.0 : it->second;
    }
    void set(const std::string& name, double time) { m_times[name] = time; }

private:
    std::map<std::string, double> m_times;
};

// The median of a benchmark's own timings (0 without any).
inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::function<void(const RunTimes&)> summary) : m_summary(std::move(summary)) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) m_times.set(run.benchmark_name(), run.GetAdjustedRealTime());
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        m_summary(m_times);
    }

private:
    std::function<void(const RunTimes&)> m_summary;
    RunTimes m_times;
};

}  // namespace lvbench

#pragma once
// A disk that fills up, for one scope: every file this process writes ends at the size given
// (a write across it is cut short, as on a full disk; the signal the system would send is
// ignored meanwhile).
#include <csignal>

#include <sys/resource.h>

namespace lvtest {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_set = ::getrlimit(RLIMIT_FSIZE, &m_before) == 0;
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_before;
        small.rlim_cur = bytes;
        m_set = m_set && ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        if (m_set) ::setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Whether the limit holds.
    bool set() const { return m_set; }

private:
    struct rlimit m_before {};
    void (*m_signal)(int) = SIG_DFL;
    bool m_set = false;
};

}  // namespace lvtest

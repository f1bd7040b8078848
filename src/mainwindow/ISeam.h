#pragma once
// What every interface between the main window and a hosted subsystem has in common: the
// subsystem says which of its command keys it carries out now. A subsystem that lands in
// steps lists only what it has built; the main window keeps every other key of it disabled
// and never calls its operation. The interfaces stay header-only, so a subsystem implements
// its own without linking the main window.
#include <QString>
#include <QStringList>
#include <functional>

namespace mainwindow {

class ISeam {
public:
    virtual ~ISeam() = default;

    // The keys (tools of the main window, and the few dialog buttons named below their
    // interface) this subsystem serves now; a subset of its interface's CommandKeys().
    virtual QStringList ServedKeys() const = 0;
    bool Serves(const QString& key) const { return ServedKeys().contains(key); }

    // The main window asks again which keys are served when the subsystem says so (a
    // project's engine came or went, a part of it was set): keys that became pending are
    // disabled, keys served again get back the state they were given meanwhile.
    void setServedKeysChanged(std::function<void()> notify) { m_servedKeysChanged = std::move(notify); }
    void ServedKeysChanged() const {
        if (m_servedKeysChanged) m_servedKeysChanged();
    }

private:
    std::function<void()> m_servedKeysChanged;
};

}  // namespace mainwindow

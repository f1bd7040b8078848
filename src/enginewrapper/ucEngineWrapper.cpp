/*
 * Lets a host drive a classEngineWrapper by numbers: DispIdOfName turns a member name into an id,
 * and invoke finds that id in a table whose entries convert the arguments and call m_wrapper. In
 * the other direction, the constructor forwards the wrapper's events as the control's own signals.
 */
#include "enginewrapper/ucEngineWrapper.h"

#include "platform/automation/DispatchTable.h"
#include "platform/ui/Events.h"
#include "platform/ui/Twips.h"

#include <QPainter>

namespace enginewrapper {
namespace {

using automation::Variant;
using Args = std::vector<Variant>;

// Built once, at the first call, and shared by all controls. That works because the entries
// capture nothing and receive the wrapper to act on with each call.
const automation::DispatchTable<classEngineWrapper>& table() {
    using W = classEngineWrapper;
    using T = ucEngineWrapper;
    static const auto t = [] {
        automation::DispatchTable<W> d;
        d.property(T::dispLogFile, [](W& w) { return Variant(w.LogFile()); },
                   [](W& w, const Variant& v) { w.setLogFile(automation::toString(v)); });
        d.property(T::dispLoggingActive, [](W& w) { return Variant(w.LoggingActive()); },
                   [](W& w, const Variant& v) { w.setLoggingActive(automation::toBool(v)); });
        // Given a getter only, so hosts can read this property and the next but have no way to set
        // them.
        d.property(T::dispInitialized, [](W& w) { return Variant(w.Initialized()); });
        d.property(T::dispEngineIsRunning, [](W& w) { return Variant(w.EngineIsRunning()); });
        // The two numbers are the least and the most arguments accepted; Init needs its file here,
        // although the C++ method has a default.
        d.method(T::dispInit, 1, 1, [](W& w, Args& a) {
            w.Init(automation::toString(a[0]));
            return Variant();
        });
        // Optional arguments left out become empty strings: with a name and a profile the size is
        // 2, so the password is empty. The size must be tested before a[1] or a[2] is read.
        d.method(T::dispStartPublication, 1, 3, [](W& w, Args& a) {
            w.StartPublication(automation::toString(a[0]), a.size() > 1 ? automation::toString(a[1]) : QString(),
                               a.size() > 2 ? automation::toString(a[2]) : QString());
            return Variant();
        });
        d.method(T::dispStopPublication, 0, 0, [](W& w, Args&) {
            w.StopPublication();
            return Variant();
        });
        d.method(T::dispResetParams, 0, 0, [](W& w, Args&) {
            w.ResetParams();
            return Variant();
        });
        d.method(T::dispAddParam, 2, 2, [](W& w, Args& a) {
            w.AddParam(automation::toString(a[0]), automation::toString(a[1]));
            return Variant();
        });
        return d;
    }();
    return t;
}

}  // namespace

ucEngineWrapper::ucEngineWrapper(QWidget* parent) : QWidget(parent) {
    using W = classEngineWrapper;
    // Calling the member pointer emits the control's signal. Arguments pass through unchanged, so
    // a QString pointer still leads to the wrapper's own string.
    const auto relay = [this](auto signal, auto mine) {
        platform::ui::connectEvent(&m_wrapper, signal, this, [this, mine](auto&&... args) {
            platform::ui::raiseEvent([&] { (this->*mine)(args...); });
        });
    };
    relay(&W::ProjectInitialized, &ucEngineWrapper::ProjectInitialized);
    relay(&W::PublicationFinished, &ucEngineWrapper::PublicationFinished);
    relay(&W::PublicationStarted, &ucEngineWrapper::PublicationStarted);
    relay(&W::Message, &ucEngineWrapper::Message);
    relay(&W::PublicationCancelled, &ucEngineWrapper::PublicationCancelled);
    relay(&W::FilePublished, &ucEngineWrapper::FilePublished);
    relay(&W::URLPublished, &ucEngineWrapper::URLPublished);
    platform::ui::connectEvent(&m_wrapper, &W::TemplatePublished, this, [this](QString* name) {
        // Copied before the event is raised, so hosts get a text of their own and cannot change
        // the wrapper's string.
        const QString byValue = *name;
        platform::ui::raiseEvent([&] { emit TemplatePublished(byValue); });
    });
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setFixedSize(platform::ui::Twips::toPxX(450, this), platform::ui::Twips::toPxY(480, this));
}

ucEngineWrapper::~ucEngineWrapper() = default;

// The names must stand in the order of DispIds, since the id is the index plus one: "init" matches
// index 4 and gives 5, dispInit. A new member needs its name, its enum value, a higher loop limit
// and a table entry.
std::int32_t ucEngineWrapper::DispIdOfName(const QString& name) {
    static const char* const names[] = {"LogFile", "LoggingActive", "Initialized", "EngineIsRunning", "Init",
                                        "StartPublication", "StopPublication", "ResetParams", "AddParam"};
    for (std::int32_t i = 0; i < 9; ++i)
        if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

automation::Variant ucEngineWrapper::invoke(std::int32_t id, automation::Invoke kind, std::vector<automation::Variant>& args) {
    return table().invoke(m_wrapper, id, kind, args);
}

void ucEngineWrapper::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The frame takes 5 pixels off each dimension: at 96 dpi the control is 30 x 32, the box 25 x
    // 27 and the letters 9 pixels high, with 6 as the least.
    const QRect r = rect().adjusted(2, 2, -3, -3);
    p.setPen(QColor(0x40, 0x40, 0x80));
    p.setBrush(QColor(0xE0, 0xE8, 0xFF));
    p.drawRoundedRect(r, 3, 3);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(qMax(6, r.height() / 3));
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("LV"));
}

}  // namespace enginewrapper

/*
 * Makes the editor control callable by numeric member id, converting between variants and C++
 * types on the way. One table pairs ids with small handlers: properties have a getter and a
 * setter, and methods have the range of argument counts they accept. A call enters through
 * invoke(), which checks that there is a control and then passes it to the table along with the
 * arguments. Handlers receive the argument vector by reference, and methods 19 and 29 answer by
 * overwriting its elements.
 */
#include "editorcontrol/QuilltextDispatch.h"

#include "editorcontrol/AutomationArgs.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "editorcontrol/CKeyword.h"
#include "editorcontrol/CSpan.h"
#include "platform/automation/DispatchTable.h"
#include "platform/ui/Error.h"

namespace quilltext {

namespace {

using automation::Variant;
using automation::toBool;
using automation::toInt16;
using automation::toString;
using T = CQuilltextCtrl;
using Args = std::vector<Variant>;

// Gives the empty variant that a method returns when it has no result of its own.
Variant none() { return Variant(); }

// An optional position: a 16-bit or 32-bit integer is a document offset, anything else the cursor.
std::optional<int> positionOf(const Args& a, std::size_t i) {
    // A trailing optional argument may be missing from the vector, so the index is checked before
    // the element is read. Nothing is converted afterwards: a position held as a string or a
    // floating-point number counts as absent.
    if (i >= a.size()) return std::nullopt;
    if (const auto* v = std::get_if<std::int16_t>(&a[i])) return *v;
    if (const auto* v = std::get_if<std::int32_t>(&a[i])) return *v;
    return std::nullopt;
}

// The table is built by the lambda on the first call and reused from then on. The handlers capture
// nothing and are handed the control on each call, so a single table serves every control, and the
// reference returned stays valid while the program runs.
const automation::DispatchTable<T>& table() {
    static const automation::DispatchTable<T> t = [] {
        automation::DispatchTable<T> d;
        // Negative ids are the standard ones for OLE controls, such as this one for the text; the
        // control's own members have positive ids. An id is what callers bind to, so changing one
        // breaks them.
        d.property(-517, [](T& c) -> Variant { return c.Text(); },
                   [](T& c, const Variant& v) { c.setText(toString(v)); });
        d.property(1, [](T& c) -> Variant { return c.HScrollRange(); },
                   [](T& c, const Variant& v) { c.setHScrollRange(toInt16(v)); });
        d.property(2, [](T& c) -> Variant { return c.Locked(); },
                   [](T& c, const Variant& v) { c.setLocked(toBool(v)); });
        d.property(3, [](T& c) -> Variant { return args::fromColor(c.LockColor()); },
                   [](T& c, const Variant& v) { c.setLockColor(args::toColor(v)); });
        d.property(4, [](T& c) -> Variant { return c.TabSpacing(); },
                   [](T& c, const Variant& v) { c.setTabSpacing(toInt16(v)); });
        d.property(5, [](T& c) -> Variant { return c.TabArrows(); },
                   [](T& c, const Variant& v) { c.setTabArrows(toBool(v)); });
        d.property(6, [](T& c) -> Variant { return c.FontSize(); },
                   [](T& c, const Variant& v) { c.setFontSize(toInt16(v)); });
        d.property(7, [](T& c) -> Variant { return c.SmartIndent(); },
                   [](T& c, const Variant& v) { c.setSmartIndent(toBool(v)); });
        // Offsets and lengths in the text travel as 32-bit integers, since a document can outgrow
        // the 32767 that the 16-bit properties can express.
        d.property(8, [](T& c) -> Variant { return static_cast<std::int32_t>(c.SelStart()); },
                   [](T& c, const Variant& v) { c.setSelStart(automation::toInt32(v)); });
        d.property(9, [](T& c) -> Variant { return static_cast<std::int32_t>(c.SelLength()); },
                   [](T& c, const Variant& v) { c.setSelLength(automation::toInt32(v)); });
        d.property(10, [](T& c) -> Variant { return c.SelText(); },
                   [](T& c, const Variant& v) { c.setSelText(toString(v)); });
        d.property(-501, [](T& c) -> Variant { return args::fromColor(c.BackColor()); },
                   [](T& c, const Variant& v) { c.setBackColor(args::toColor(v)); });
        d.property(-513, [](T& c) -> Variant { return args::fromColor(c.ForeColor()); },
                   [](T& c, const Variant& v) { c.setForeColor(args::toColor(v)); });
        d.property(-514, [](T& c) -> Variant { return c.isEnabled(); },
                   [](T& c, const Variant& v) { c.setEnabledProperty(toBool(v)); });

        d.method(11, 0, 0, [](T& c, Args&) { return args::object(c.GetDefaultSpan()); });
        d.method(12, 0, 0, [](T& c, Args&) {
            c.Cut();
            return none();
        });
        d.method(13, 0, 0, [](T& c, Args&) {
            c.Copy();
            return none();
        });
        d.method(14, 0, 0, [](T& c, Args&) {
            c.Paste();
            return none();
        });
        // The colour comes as a signed integer and is cast to unsigned with its bits unchanged, so
        // -2147483643 arrives as 0x80000005.
        d.method(15, 3, 3, [](T& c, Args& a) {
            c.Highlight(automation::toInt32(a[0]), automation::toInt32(a[1]),
                        static_cast<std::uint32_t>(automation::toInt32(a[2])));
            return none();
        });
        d.method(16, 0, 0, [](T& c, Args&) {
            c.RemoveHighLight();
            return none();
        });
        d.method(17, 0, 0, [](T& c, Args&) {
            c.SelectAll();
            return none();
        });
        // Both arguments are outputs: what they held on entry is ignored, and each is replaced by
        // an object variant made from the pointer that GetCursorInfo() was given to fill.
        d.method(19, 2, 2, [](T& c, Args& a) {
            std::shared_ptr<CSpan> span;
            std::shared_ptr<CKeyword> keyword;
            c.GetCursorInfo(span, keyword);
            a[0] = args::object(span);
            a[1] = args::object(keyword);
            return none();
        });
        // With a text and the integer 12 the position is offset 12; with the text alone, index 1
        // is past the end and positionOf() gives nullopt.
        d.method(20, 1, 2, [](T& c, Args& a) {
            c.InsertText(toString(a[0]), positionOf(a, 1));
            return none();
        });
        d.method(24, 0, 1, [](T& c, Args& a) {
            c.SelectSpan(positionOf(a, 0));
            return none();
        });
        // Both coordinates are narrowed to 16 bits, the same width in which method 29 reports
        // them.
        d.method(34, 2, 2, [](T& c, Args& a) {
            c.SetCursorPos(toInt16(a[0]), toInt16(a[1]));
            return none();
        });
        d.method(37, 0, 0, [](T& c, Args&) {
            c.ClickHyperlink();
            return none();
        });
        d.method(18, 0, 0, [](T& c, Args&) {
            c.ResetSpans();
            return none();
        });
        d.method(-550, 0, 0, [](T& c, Args&) {
            c.Refresh();
            return none();
        });
        d.method(21, 2, 2, [](T& c, Args& a) { return args::object(c.DefineCustomSpan(toString(a[0]), toString(a[1]))); });
        d.method(22, 1, 1, [](T& c, Args& a) { return args::object(c.DefineQuotedSpan(toString(a[0]))); });
        d.method(23, 1, 1, [](T& c, Args& a) { return args::object(c.DefineLineSpan(toString(a[0]))); });
        // An argument is accepted but not read, so calls with and without one do the same.
        d.method(25, 0, 1, [](T& c, Args&) {
            c.SelectSuperSpan();
            return none();
        });
        d.method(26, 2, 2, [](T& c, Args& a) -> Variant {
            return static_cast<std::int32_t>(c.DefineIcon(automation::toImage(a[0]), args::toColor(a[1])));
        });
        // The cast settles which integer type the variant holds, so callers get a 32-bit value
        // whatever GetLinePosition() returns.
        d.method(27, 1, 1, [](T& c, Args& a) -> Variant {
            return static_cast<std::int32_t>(c.GetLinePosition(automation::toInt32(a[0])));
        });
        d.method(28, 0, 0, [](T& c, Args&) -> Variant { return static_cast<std::int32_t>(c.GetCursorLine()); });
        // GetCursorPos() writes to 16-bit integers, which a variant cannot stand in for, so two
        // locals take the values first. Afterwards both arguments hold 16-bit integers, whatever
        // type they had on entry.
        d.method(29, 2, 2, [](T& c, Args& a) {
            std::int16_t x = 0;
            std::int16_t y = 0;
            c.GetCursorPos(x, y);
            a[0] = x;
            a[1] = y;
            return none();
        });
        d.method(30, 1, 1, [](T& c, Args& a) { return args::object(c.DefineAttrValueSpan(toString(a[0]))); });
        d.method(31, 0, 0, [](T& c, Args&) -> Variant { return c.GetNumVisibleChars(); });
        // The cast yields null instead of throwing, so an object that is not a CSpan reaches
        // SetDefaultSpan() as a null pointer.
        d.method(32, 1, 1, [](T& c, Args& a) {
            c.SetDefaultSpan(std::dynamic_pointer_cast<CSpan>(automation::toObject(a[0])));
            return none();
        });
        d.method(33, 0, 0, [](T& c, Args&) {
            c.ResetDefaultSpan();
            return none();
        });
        // The argument is the dispatch object of another editor control, which is unwrapped here
        // to reach the control itself. An object of any other class makes the cast null, and
        // UseSpansFrom() then receives nullptr.
        d.method(35, 1, 1, [](T& c, Args& a) {
            const auto other = std::dynamic_pointer_cast<QuilltextDispatch>(automation::toObject(a[0]));
            c.UseSpansFrom(other ? other->control() : nullptr);
            return none();
        });
        d.method(36, 0, 0, [](T&, Args&) { return Variant(std::shared_ptr<automation::IDispatchById>()); });
        return d;
    }();
    return t;
}

}  // namespace

QuilltextDispatch::QuilltextDispatch(CQuilltextCtrl* control) : m_control(control) {}

// The control is tested before the id is looked up, so without one even an unknown id raises the
// "object not set" error. The argument vector is not const because handlers may write their
// outputs into it.
Variant QuilltextDispatch::invoke(std::int32_t id, automation::Invoke kind, std::vector<Variant>& args) {
    if (!m_control)
        throw platform::Error(platform::err::ObjectNotSet, QStringLiteral("QuilltextCtrl.Invoke"),
                              QStringLiteral("Object variable or With block variable not set"));
    return table().invoke(*m_control, id, kind, args);
}

}  // namespace quilltext

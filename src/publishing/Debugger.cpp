/*
 * Turns a paused run into plain data for a window to draw: break marks, the marked range with its
 * colour, and list rows. A stop takes two roads from the same break info: HighlightFor gives what
 * to mark now, while FromBreak and Encode give a string that Decode and HighlightForMark turn back
 * into a range later. HighlightFor changes the break it is given, so a second call for the same
 * stop gives another result. The two row builders only read the engine's objects.
 */
#include "publishing/Debugger.h"

#include "platform/engine/EngineBreakInfo.h"
#include "platform/engine/EngineCallStack.h"
#include "platform/engine/EngineParameterList.h"
#include "store/GlobalRoutines.h"
#include "store/classApplicationSettings.h"

#include <QStringList>

namespace publishing {

namespace {

// None of the three numbers can contain this character, so the first three separators in a tag are
// the real ones whatever the code holds.
const QChar kSep(0);

// A colour setting that is not there gives 0 instead of a crash.
std::int32_t colorOf(const std::shared_ptr<classSyntaxSetting>& setting) { return setting ? setting->Color() : 0; }

// The element's range: one character before its Start, which counts from 1.
void elementRange(const lvengine::EngineBreakInfo& info, Debugger::Highlight& h) {
    // Without a parse element the range stays at 0 and 0. An element with Start 5 and Length 3
    // gives start 4 and length 3.
    if (const auto element = info.ParseElement()) {
        h.start = element->Start() - 1;
        h.length = element->Length();
    }
}

}  // namespace

// The code goes last because it is the one field that may contain the separator; Decode depends on
// this order.
QString BreakMark::Encode() const {
    return QString::number(status) + kSep + QString::number(start) + kSep + QString::number(length) + kSep + code;
}

// Missing or unreadable numbers become 0, so a tag of fewer fields still decodes, with status 0
// when the first field is no number. Only an empty tag gives no mark.
std::optional<BreakMark> BreakMark::Decode(const QString& tag) {
    if (tag.isEmpty()) return std::nullopt;
    const QStringList f = tag.split(kSep);
    BreakMark m;
    m.status = f.value(0).toInt();
    m.start = f.value(1).toLongLong();
    m.length = f.value(2).toLongLong();
    // The code may hold Chr(0) itself: everything after the third separator.
    m.code = f.size() > 3 ? f.mid(3).join(kSep) : QString();
    return m;
}

// A code position wins over message and element: the mark then runs from there to the end of the
// code. With 100 characters and position 40 the length is 60.
BreakMark BreakMark::FromBreak(const lvengine::EngineBreakInfo& info) {
    BreakMark m;
    m.code = info.Code();
    if (info.HasPosition()) {
        m.status = 0;
        m.start = info.Position();
        m.length = info.Code().size() - info.Position();
        return m;
    }
    // A break without a message gets -1, which keeps it apart from status 0, the error mark.
    m.status = info.Message() ? info.Message()->Status() : -1;
    if (const auto element = info.ParseElement()) {
        m.start = element->Start();
        m.length = element->Length();
    }
    return m;
}

// Reads the first field alone, without decoding the code. A first field that is no number counts
// as 0, so such a tag is an error mark and not this kind.
bool BreakMark::IsNonErrorMark(const QString& tag) {
    return !tag.isEmpty() && tag.section(kSep, 0, 0).toInt() != 0;
}

bool BreakMark::IsErrorMark(const QString& tag) {
    return !tag.isEmpty() && tag.section(kSep, 0, 0).toInt() == 0;
}

// The break is changed on the way: the box text is emptied once taken, so an error asked for again
// gives its range but no second box. The other handled statuses lose their message altogether, and
// a second call treats them as a plain break.
Debugger::Highlight Debugger::HighlightFor(lvengine::EngineBreakInfo& info, const classApplicationSettings& settings) {
    Highlight h;
    const auto message = info.Message();
    if (!message) {
        elementRange(info, h);
        // The element's kind picks the colour of a plain break: kind 1 takes the tag colour, other
        // kinds and a missing element the text colour.
        const bool tag = info.ParseElement() && info.ParseElement()->Kind() == 1;
        h.color = colorOf(tag ? settings.objHighlightBreakTag : settings.objHighlightBreakText);
        return h;
    }
    const int status = message->Status();
    if (status != 0 && status != 1 && status != 3) return h;  // plain text: the mark goes
    if (info.HasPosition()) {
        h.start = info.Position();
        h.length = info.Code().size() - info.Position();
    } else {
        elementRange(info, h);
    }
    // By now the status is 0, 1 or 3, so everything that is not an error takes the warning colour.
    h.color = colorOf(status == 0 ? settings.objHighlightError : settings.objHighlightWarning);
    if (!message->Message().isEmpty()) {
        h.showBox = true;
        h.boxTitle = message->Title();
        h.boxText = message->Message();
        h.boxText.remove(QLatin1Char('\t'));
        // Must come after boxText has copied the text, or the box would be empty.
        message->setMessage(QString());
    }
    if (status == 0) h.errorBreak = true;
    else info.setMessage(nullptr);
    return h;
}

Debugger::Highlight Debugger::HighlightForMark(const BreakMark& mark, const classApplicationSettings& settings) {
    Highlight h;
    h.start = mark.start - 1;
    h.length = mark.length;
    h.color = colorOf(mark.status == 0 ? settings.objHighlightError : settings.objHighlightCalledFromText);
    return h;
}

std::vector<Debugger::CallRow> Debugger::CallStackRows(const lvengine::EngineCallStack& stack) {
    static const char* const prefixes[] = {"tId=", "tId=", "tId=", "cId="};
    static const char* const images[] = {"template", "script", "templateserverscript", "component"};
    std::vector<CallRow> rows;
    QStringList keys;
    // The stack counts from 1 and its last item is the innermost call, hence the walk from Count()
    // down to 1.
    for (int i = stack.Count(); i >= 1; --i) {
        const QStringList f = stack.Item(i).split(QLatin1Char('\t'));
        bool ok = false;
        const int kind = f.value(1).toInt(&ok);
        // The kind indexes both tables above, so this check also guards their bounds. A missing
        // second field reads as empty text, fails the conversion and ends the list.
        if (!ok || kind < 0 || kind > 3) break;
        CallRow row;
        row.kind = kind;
        row.key = QString::fromLatin1(prefixes[kind]) + f.value(0);
        // A list item's key is unique: a recursive call ends the list, as a duplicate key would.
        if (keys.contains(row.key)) break;
        keys << row.key;
        row.name = f.value(2);
        row.image = QString::fromLatin1(images[kind]);
        row.parameters = f.value(3);
        rows.push_back(row);
    }
    return rows;
}

std::vector<Debugger::IdentifierRow> Debugger::IdentifierRows(const lvengine::EngineParameterList* identifiers,
                                                               bool bShowSystemIdentifiers) {
    std::vector<IdentifierRow> rows;
    if (!identifiers) return rows;
    // Both kinds of parameter sets go through this one function, so no set can show a password
    // unmasked. Object identifiers are not parameters and do not pass here.
    const auto shown = [](const lvengine::EngineParameter& p) {
        return p.IsPassword() ? GlobalRoutines::MaskText(p.Value()) : p.Value();
    };
    const auto parameters = [&](const std::shared_ptr<lvengine::ParameterDictionary>& set, const char* image,
                                bool system) {
        if (!set) return;
        for (const auto& p : set->Items()) {
            if (!p) continue;
            // The underscore filter applies to the system set alone; a user's own identifier
            // starting with "_" is still listed.
            if (system && p->Name().startsWith(QLatin1Char('_')) && !bShowSystemIdentifiers) continue;
            rows.push_back({p->Name(), shown(*p), QString::fromLatin1(image)});
        }
    };
    const auto objects = [&](const std::shared_ptr<lvengine::ObjectIdentifierDictionary>& set, const char* image) {
        if (!set) return;
        for (const QString& key : set->Keys()) {
            const auto& o = set->Item(key);
            if (!o) continue;
            rows.push_back({o->Name(), o->Object() ? o->Text() : QStringLiteral("<Nothing>"), QString::fromLatin1(image)});
        }
    };
    parameters(identifiers->Dictionary(), "identifier", false);
    parameters(identifiers->GlobalIdentifiers(), "globalidentifier", false);
    objects(identifiers->GlobalObjectIdentifiers(), "globalidentifier");
    objects(identifiers->ObjectIdentifiers(), "identifier");
    parameters(identifiers->SystemIdentifiers(), "systemidentifier", true);
    return rows;
}

}  // namespace publishing

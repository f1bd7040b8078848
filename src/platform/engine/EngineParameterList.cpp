/*
 * Keeps named values under lower-cased keys and turns them into text and back. The key ignores
 * case while the EngineParameter keeps the spelling given, so ID and id are one entry. Text
 * escapes line breaks everywhere and equals signs in names, which lets setText cut entries at a
 * raw CR LF and end a name at the first bare equals sign. ResolveText puts the values of the same
 * entries into other text.
 */
#include "platform/engine/EngineParameterList.h"

namespace lvengine {
namespace {

// A value needs no escape for = because setText splits at the first bare one only: name a=b with
// value c=d becomes a\=b=c=d.
QString escaped(const QString& text, bool isName) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '\\': out += QLatin1String("\\\\"); break;
            case '\r': out += QLatin1String("\\r"); break;
            case '\n': out += QLatin1String("\\n"); break;
            case '\t': out += QLatin1String("\\t"); break;
            case 0: out += QLatin1String("\\0"); break;
            case '=':
                out += isName ? QStringLiteral("\\=") : QStringLiteral("=");
                break;
            default: out += c;
        }
    }
    return out;
}

QChar unescaped(QChar c) {
    switch (c.unicode()) {
        case 'r': return QLatin1Char('\r');
        case 'n': return QLatin1Char('\n');
        case 't': return QLatin1Char('\t');
        case '0': return QChar(0);
        default: return c;
    }
}

}  // namespace

EngineParameterList::EngineParameterList() : m_items(std::make_shared<ParameterDictionary>()) {}

void EngineParameterList::setDictionary(std::shared_ptr<ParameterDictionary> items) {
    // Null gives a fresh empty dictionary, so the other methods can use m_items unchecked.
    m_items = items ? std::move(items) : std::make_shared<ParameterDictionary>();
}

bool EngineParameterList::Exists(const QString& name, int) const { return m_items->Exists(name.toLower()); }

void EngineParameterList::Add(const QString& name, const QString& value, int) {
    m_items->Add(name.toLower(), std::make_shared<EngineParameter>(name, value));
}

void EngineParameterList::Remove(const QString& name, int) { m_items->Remove(name.toLower()); }

QString EngineParameterList::Text() const {
    QStringList lines;
    for (const auto& p : m_items->Items()) lines << escaped(p->Name(), true) + QLatin1Char('=') + escaped(p->Value(), false);
    return lines.join(QLatin1String("\r\n"));
}

void EngineParameterList::setText(const QString& text) {
    m_items->RemoveAll();
    if (text.isEmpty()) return;
    for (const QString& line : text.split(QLatin1String("\r\n"))) {
        if (line.isEmpty()) continue;
        QString name, value;
        bool inValue = false;
        for (int i = 0; i < line.size(); ++i) {
            QChar c = line.at(i);
            // A lone backslash at the end of a line has nothing to escape and is kept as it is.
            if (c == QLatin1Char('\\') && i + 1 < line.size()) {
                c = unescaped(line.at(++i));
            } else if (c == QLatin1Char('=') && !inValue) {
                inValue = true;
                continue;
            }
            (inValue ? value : name) += c;
        }
        // The first of several equal names wins; Add would raise for the second.
        if (!m_items->Exists(name.toLower())) Add(name, value);
    }
}

QString EngineParameterList::ResolveText(const QString& text, int, int) const {
    QString out;
    int i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if ((c == QLatin1Char('%') || c == QLatin1Char('&')) && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('(')) {
            const int close = text.indexOf(QLatin1Char(')'), i + 2);
            if (close > 0) {
                const QString name = text.mid(i + 2, close - i - 2);
                if (m_items->Exists(name.toLower())) {
                    // The value is not scanned again, so a reference inside it stays as written
                    // and cannot loop.
                    out += m_items->Item(name.toLower())->Value();
                    i = close + 1;
                    continue;
                }
            }
        }
        // An unknown or unclosed reference gives up only its first character, so one inside it
        // still counts: in %(x%(b) the name x%(b is not found, then %(b) is tried.
        out += c;
        ++i;
    }
    return out;
}

}  // namespace lvengine

/*
 * Turns the readable syntax sources into binary keyword-set, span and group files. BuildFolder
 * takes the ".keywords" sources first, because buildGroup accepts a keyword set named by a span
 * only if its ".kwd" file already lies in the output folder. Both builders get their lines from
 * readLines, fill model objects and call Save on them. A line that cannot be taken goes through
 * fail, which raises SourceError with file and line; files written before that stay in the output
 * folder.
 */
#include "SyntaxSources.h"

#include "codeeditor/syntax/classKeywords.h"
#include "codeeditor/syntax/classSpan.h"
#include "codeeditor/syntax/classSpanGroup.h"
#include "platform/settings/SettingsText.h"
#include "platform/ui/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace syntaxsources {

namespace {

// The text is kept trimmed, so indented is the only record that the line began with white space;
// buildKeywordSet tells attributes from keywords by it.
struct Line {
    QString file;
    int number = 0;
    QString text;
    bool indented = false;
};

// Being noreturn lets flag() end in a call of it without a return value.
[[noreturn]] void fail(const Line& line, const QString& why) {
    throw SourceError(QStringLiteral("%1:%2: %3").arg(line.file).arg(line.number).arg(why).toStdString());
}

// The lines of a source without comments and blank lines; a line ending in CR LF is taken
// without its CR.
std::vector<Line> readLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SourceError(QStringLiteral("%1: cannot be read").arg(path).toStdString());
    const QString text = QString::fromUtf8(file.readAll());
    std::vector<Line> out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString l = lines[i];
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
        const QString trimmed = l.trimmed();
        // The trimmed text is tested, so an indented "#" line is a comment too, and no line of
        // content can start with "#".
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
        // front() needs a non-empty line, which the test above ensures. Skipped lines count in i +
        // 1, so the number is the one an editor shows.
        Line line{QFileInfo(path).fileName(), i + 1, trimmed, l.front().isSpace()};
        out.push_back(line);
    }
    return out;
}

// A name or text that the files' separators would cut.
QString checked(const Line& line, const QString& text) {
    for (const QChar c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QChar(0))
            fail(line, QStringLiteral("a name or text holds a TAB, CR or NUL"));
    return text;
}

std::pair<QString, QString> keyValue(const Line& line) {
    const int blank = static_cast<int>(line.text.indexOf(QLatin1Char(' ')));
    if (blank < 0) return {line.text.toLower(), QString()};
    return {line.text.left(blank).toLower(), checked(line, line.text.mid(blank + 1).trimmed())};
}

// Takes the spellings that toBool takes and turns its error into one that names the source line.
bool flag(const Line& line, const QString& value) {
    try {
        return platform::settings::SettingsText::toBool(value);
    } catch (const platform::Error&) {
        fail(line, QStringLiteral("\"%1\" is no flag").arg(value));
    }
}

// The whole value must be an int: an empty value, "12x" or a number out of range fails.
int number(const Line& line, const QString& value) {
    bool ok = false;
    const int n = value.toInt(&ok);
    if (!ok) fail(line, QStringLiteral("\"%1\" is no number").arg(value));
    return n;
}

// The separator is a bar with a blank on both sides, so "a|b" stays one field. An empty field in
// the middle needs two blanks between the bars: "br |  | x" gives "br", "" and "x", while "br | |
// x" gives "br" and "| x".
QStringList fields(const QString& text) {
    QStringList out = text.split(QStringLiteral(" | "));
    for (QString& f : out) f = f.trimmed();
    return out;
}

int spanType(const Line& line, const QString& value) {
    // The numbers go unchanged into classSpan::SpanType, so they must stay in step with its
    // constants, such as CustomSpan.
    static const QMap<QString, int> types{{"custom", 0}, {"line", 1}, {"attrvalue", 2},
                                          {"single", 3}, {"double", 4}, {"default", 5}};
    if (!types.contains(value.toLower())) fail(line, QStringLiteral("unknown span type \"%1\"").arg(value));
    return types.value(value.toLower());
}

// A ".keywords" source: the set's fields, then "keywords" and one keyword a line, its
// attributes indented below it.
void buildKeywordSet(const QString& path, const QString& outputFolder) {
    classKeywords set;
    const std::vector<Line> lines = readLines(path);
    // The "keywords" line switches for good from fields to keywords; below it, a line "tag" is a
    // keyword of that name and no longer a field.
    bool inKeywords = false;
    // The keyword that the indented lines below it add their attributes to.
    KeywordPtr current;
    for (const Line& line : lines) {
        if (!inKeywords) {
            const auto [key, value] = keyValue(line);
            if (key == "keywords") inKeywords = true;
            else if (key == "completion") set.bCompletion = flag(line, value);
            else if (key == "suffix") set.sSuffix = value;
            else if (key == "keykey") set.sRegKeyKeyword = value;
            else if (key == "attributekey") set.sRegKeyAttribute = value;
            else if (key == "keyformat") set.sRegKeywordDefault = value;
            else if (key == "attributeformat") set.sRegAttributeDefault = value;
            else if (key == "matchcase") set.bMatchCase = flag(line, value);
            else if (key == "imagekeyword") set.sImageKeyword = value;
            else if (key == "imageoptional") set.sImageKeywordOptional = value;
            else if (key == "imageattribute") set.sImageAttribute = value;
            else if (key == "constrained") set.bConstrained = flag(line, value);
            else if (key == "attributes") set.bHasAttributes = flag(line, value);
            else if (key == "attributecompletion") set.bAttributeCompletion = flag(line, value);
            else if (key == "attributesuffix") set.sAttributeSuffix = value;
            else if (key == "hyperlinked") set.bHyperlinked = flag(line, value);
            else if (key == "tag") set.sTag = value;
            else if (key == "force") set.eForceKeyword = number(line, value);
            else fail(line, QStringLiteral("unknown field \"%1\"").arg(key));
            continue;
        }
        // value(i) gives an empty string past the end of the list, so the fields after the name
        // may be left out.
        const QStringList f = fields(checked(line, line.text));
        if (!line.indented) {
            auto keyword = std::make_shared<classKeyword>();
            QString name = f.value(0);
            // A leading "*" marks a template and is not part of the name; only one is taken off.
            if (name.startsWith(QLatin1Char('*'))) {
                keyword->bIsTemplate = true;
                name = name.mid(1);
            }
            // A blank in the name mostly means a forgotten bar: "br Line break" is refused, "br |
            // Line break" is taken.
            if (name.isEmpty() || name.contains(QLatin1Char(' ')))
                fail(line, QStringLiteral("\"%1\" is no keyword name").arg(name));
            keyword->sKeyword = name;
            keyword->sDescription = f.value(1);
            keyword->sEndKeyword = f.value(2);
            keyword->sEndDescription = f.value(3);
            if (!set.AddKeyword(keyword)) fail(line, QStringLiteral("keyword \"%1\" given twice").arg(name));
            current = keyword;
            continue;
        }
        if (!current) fail(line, QStringLiteral("an attribute before any keyword"));
        auto attribute = std::make_shared<classAttribute>();
        QString name = f.value(0);
        attribute->bCompletion = true;
        // The marks may stand in any order: "?&href=url" sets bOptional and bIsLink and leaves
        // "href=url", which is then split into the name "href" and the values "url". The loop ends
        // because each round shortens the name and an empty one has no mark.
        for (;;) {
            if (name.startsWith(QLatin1Char('?'))) attribute->bOptional = true;
            else if (name.startsWith(QLatin1Char('&'))) attribute->bIsLink = true;
            else break;
            name = name.mid(1);
        }
        const int equals = static_cast<int>(name.indexOf(QLatin1Char('=')));
        // The values are cut off before the test for blanks, so they may hold blanks and further
        // "=" signs; the name may not.
        if (equals >= 0) {
            attribute->sValues = name.mid(equals + 1);
            name = name.left(equals);
        }
        if (name.isEmpty() || name.contains(QLatin1Char(' ')))
            fail(line, QStringLiteral("\"%1\" is no attribute name").arg(name));
        attribute->sAttribute = name;
        attribute->sDescription = f.value(1);
        // Attributes are keyed in lower case, so "Href" and "href" clash whatever "matchcase"
        // says; sAttribute keeps the spelling of the source.
        if (current->dicAttributes.Exists(name.toLower()))
            fail(line, QStringLiteral("attribute \"%1\" given twice").arg(name));
        current->dicAttributes.Add(name.toLower(), attribute);
    }
    // Only the last suffix is replaced: "a.b.keywords" becomes "a.b.kwd".
    const QString target = outputFolder + QFileInfo(path).completeBaseName() + QStringLiteral(".kwd");
    if (!set.Save(vellumkit::VellumFileName(target)))
        throw SourceError(QStringLiteral("%1: cannot be written").arg(target).toStdString());
}

// A ".group" source: the group's fields, then one "span Name" block for each span.
QStringList buildGroup(const QString& path, const QString& outputFolder) {
    classSpanGroup group;
    // spans, keySets, allowed and spanLines run in parallel: a "span" line adds one entry to each,
    // and the loop after reading uses one index for all of them.
    std::vector<std::shared_ptr<classSpan>> spans;
    std::vector<QStringList> keySets, allowed;
    std::vector<Line> spanLines;
    for (const Line& line : readLines(path)) {
        const auto [key, value] = keyValue(line);
        // Tested before the group fields, so the first span closes the group's part: a
        // "description" above it belongs to the group, one below it to the span opened last.
        if (key == "span") {
            if (value.isEmpty() || value.contains(QLatin1Char(' '))) fail(line, QStringLiteral("a span needs a name"));
            auto span = std::make_shared<classSpan>();
            span->sName = value;
            spans.push_back(span);
            keySets.emplace_back();
            allowed.emplace_back();
            spanLines.push_back(line);
            continue;
        }
        if (spans.empty()) {
            if (key == "description") group.sDescription = value;
            else if (key == "init") group.lInitSequence = number(line, value);
            else if (key == "switch") group.lSwitchGroup = number(line, value);
            else if (key == "statekey") group.sStateKey = value;
            else if (key == "state") group.bDefaultState = flag(line, value);
            else fail(line, QStringLiteral("unknown group field \"%1\"").arg(key));
            continue;
        }
        classSpan& span = *spans.back();
        if (key == "type") span.SpanType = spanType(line, value);
        else if (key == "start") span.sStartDelimiter = value;
        else if (key == "end") span.sEndDelimiter = value;
        else if (key == "keysets") keySets.back() << value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        else if (key == "allowed") allowed.back() << value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        else if (key == "inherit") span.bInheritTextColor = flag(line, value);
        else if (key == "key") span.sRegKey = value;
        else if (key == "format") span.sDefaultFormatting = value;
        else if (key == "order") span.lSpanOrder = number(line, value);
        else if (key == "description") span.sDescription = value;
        else fail(line, QStringLiteral("unknown span field \"%1\"").arg(key));
    }
    QStringList written;
    for (std::size_t i = 0; i < spans.size(); ++i) {
        classSpan& span = *spans[i];
        // One delimiter is enough for a custom span, and the other types may have none. This waits
        // until the whole block is read, as the fields may come in any order.
        if (span.SpanType == classSpan::CustomSpan && span.sStartDelimiter.isEmpty() && span.sEndDelimiter.isEmpty())
            fail(spanLines[i], QStringLiteral("custom span %1 has no delimiters").arg(span.sName));
        for (const QString& name : keySets[i]) {
            // Looks in the output folder, not among the sources, so the keyword sets must have
            // been written before.
            if (!QFileInfo::exists(outputFolder + name + QStringLiteral(".kwd")))
                fail(spanLines[i], QStringLiteral("span %1 names the unknown keyword set %2").arg(span.sName, name));
            // The set attached here carries only its name; the ".kwd" file is not loaded.
            auto set = std::make_shared<classKeywords>();
            set->sName = name;
            span.AddKeySet(set);
        }
        for (const QString& name : allowed[i]) {
            auto other = std::make_shared<classSpan>();
            other->sName = name;
            span.AddAllowedSpan(other);
        }
        // A span file is named after the span, while the group file below takes the name of the
        // source.
        const QString target = outputFolder + span.sName + QStringLiteral(".spn");
        if (!span.Save(vellumkit::VellumFileName(target)))
            throw SourceError(QStringLiteral("%1: cannot be written").arg(target).toStdString());
        written << QFileInfo(target).fileName();
        group.AddSpan(spans[i]);
    }
    const QString target = outputFolder + QFileInfo(path).completeBaseName() + QStringLiteral(".grp");
    if (!group.Save(vellumkit::VellumFileName(target)))
        throw SourceError(QStringLiteral("%1: cannot be written").arg(target).toStdString());
    // The group's file comes last in the list, after those of its spans.
    written << QFileInfo(target).fileName();
    return written;
}

}  // namespace

QStringList BuildFolder(const QString& sourceFolder, const QString& outputFolder) {
    // The builders append file names directly to this path, so the "/" at its end is needed.
    QString out = QDir(outputFolder).absolutePath() + QLatin1Char('/');
    QDir().mkpath(out);
    const QDir sources(sourceFolder);
    QStringList written;
    // Sorting by name gives the same order of building, and of the returned list, on every run.
    for (const QString& name : sources.entryList({QStringLiteral("*.keywords")}, QDir::Files, QDir::Name)) {
        buildKeywordSet(sources.filePath(name), out);
        written << QFileInfo(name).completeBaseName() + QStringLiteral(".kwd");
    }
    QStringList spanFiles;
    for (const QString& name : sources.entryList({QStringLiteral("*.group")}, QDir::Files, QDir::Name))
        spanFiles << buildGroup(sources.filePath(name), out);
    // A name allowed to open in a span must be a span of some group.
    written << spanFiles;
    return written;
}

}  // namespace syntaxsources

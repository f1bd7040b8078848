/*
 * Builds an editor control set up to colour HTML with embedded script and double-brace template
 * tags, together with a sample page for it. Everything but the size is done through dispatch ids,
 * as a host would do it. Spans are defined first, then each span is told which others may not open
 * inside it, then keyword sets are hung on the spans, and the text is put in last. The small
 * helpers wrap these calls and pass the created objects on as shared pointers.
 */
#include "HtmlDemo.h"

#include "platform/automation/IDispatchById.h"

#include <initializer_list>

namespace lvtest {

namespace {

using automation::IDispatchById;
using automation::Invoke;
using automation::Variant;
using Object = std::shared_ptr<IDispatchById>;

// Dispatch ids of the control, its spans, keyword sets and keywords.
enum ControlId { GetDefaultSpan = 11, DefineCustomSpan = 21, DefineQuotedSpan = 22, DefineLineSpan = 23,
                 // Plain enums, so that their values convert to the int that call and put expect.
                 // An id has meaning only for its own kind of object: 12 is CreateKeywordSet on a
                 // span but SetTextBold on a keyword set.
                 DefineAttrValueSpan = 30, Text = -517, FontSize = 6 };
enum SpanId { TextItalic = 5, TextColor = 7, TextBold = 8, CreateConstraintKeywordSet = 9, InhibitNesting = 10,
              CreateKeywordSet = 12 };
// The enumerators share one scope with those of the spans, so the colour and bold ids need names
// other than TextColor and TextBold.
enum KeywordSetId { SetTextColor = 10, SetTextBold = 12, AddKeyword = 13, AddKeywordPair = 16 };
enum KeywordId { CreateBoundKeywordSet = 5 };

Variant call(const Object& o, int id, std::vector<Variant> args = {}) { return o->invoke(id, Invoke::Method, args); }
void put(const Object& o, int id, Variant value) {
    std::vector<Variant> args{std::move(value)};
    o->invoke(id, Invoke::Put, args);
}
Object object(const Variant& v) { return automation::toObject(v); }
// Red goes into the lowest byte and blue into the third, so rgb(200, 80, 0) is 0x0050C8. Each part
// must lie within 0 to 255, or it spills into its neighbour.
std::int32_t rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// The define id selects the kind of span, and the delimiters must match it: two for a custom span,
// one for the others.
Object span(const Object& ctrl, int define, std::vector<Variant> delimiters, std::int32_t colour) {
    Object s = object(call(ctrl, define, std::move(delimiters)));
    put(s, TextColor, colour);
    return s;
}

// Works in one direction only: the listed spans are barred inside the first one, which says
// nothing about the reverse.
void inhibit(const Object& in, std::initializer_list<Object> spans) {
    for (const Object& s : spans) call(in, InhibitNesting, {s});
}

// The create id decides between a constraint set and an ordinary one. The set is returned so that
// more can be added to it, as is done for the table keyword.
Object words(const Object& span, int createId, std::int32_t colour, bool bold, std::initializer_list<const char*> names) {
    Object set = object(call(span, createId));
    put(set, SetTextColor, colour);
    put(set, SetTextBold, bold);
    for (const char* n : names) call(set, AddKeyword, {QString::fromLatin1(n)});
    return set;
}

// Plain ASCII with a case for each span, among them a template tag inside a title and a table
// cell, and a line comment behind code.
const char* const kPage =
    "<html>\r\n"
    "<head>\r\n"
    "\t<title>{{set title=\"Welcome\"}}</title>\r\n"
    "\t<script>\r\n"
    "\t\t// greet the visitor by name\r\n"
    "\t\tfunction greet(name) {\r\n"
    "\t\t\tvar text = 'Hello, ' + name;\r\n"
    "\t\t\treturn text;\t// the greeting\r\n"
    "\t\t}\r\n"
    "\t</script>\r\n"
    "</head>\r\n"
    "<body bgcolor=\"#FFFFFF\">\r\n"
    "<!-- the table of visitors -->\r\n"
    "<table border=\"1\" width=\"100%\">\r\n"
    "\t<tr><td>{{include file=\"row.lmvt\"}}</td></tr>\r\n"
    "</table>\r\n"
    "{{if visitor}}<p>Hello again, <b>{{visitor}}</b>!</p>{{/if}}\r\n"
    "</body>\r\n"
    "</html>";

}  // namespace

QString htmlDemoPage() { return QString::fromLatin1(kPage); }

// The caller owns the control that is returned. The span and keyword objects held here are
// released at the end.
std::unique_ptr<quilltext::CQuilltextCtrl> makeHtmlDemo(const QString& text) {
    auto ctrl = std::make_unique<quilltext::CQuilltextCtrl>();
    ctrl->resize(560, 360);
    const Object d = ctrl->dispatch();
    put(d, FontSize, std::int16_t(13));

    // The script and comment spans start with the same "<" that opens an ordinary tag.
    const Object script = span(d, DefineCustomSpan, {QStringLiteral("<script>"), QStringLiteral("</script>")}, rgb(0, 0, 0));
    const Object comment = span(d, DefineCustomSpan, {QStringLiteral("<!--"), QStringLiteral("-->")}, rgb(0, 128, 0));
    put(comment, TextItalic, true);
    const Object templ = span(d, DefineCustomSpan, {QStringLiteral("{{"), QStringLiteral("}}")}, rgb(160, 0, 160));
    const Object tag = span(d, DefineCustomSpan, {QStringLiteral("<"), QStringLiteral(">")}, rgb(0, 0, 160));
    const Object value = span(d, DefineAttrValueSpan, {QStringLiteral("\"")}, rgb(170, 0, 0));
    const Object jsComment = span(d, DefineLineSpan, {QStringLiteral("//")}, rgb(0, 128, 0));
    put(jsComment, TextItalic, true);
    const Object jsString = span(d, DefineQuotedSpan, {QStringLiteral("'")}, rgb(170, 0, 0));
    const Object plain = object(call(d, GetDefaultSpan));

    // In ordinary text, slashes, apostrophes and double quotes open nothing, so an address or an
    // "it's" keeps the plain colour.
    inhibit(plain, {jsComment, jsString, value});
    inhibit(script, {script, comment, tag, value});
    inhibit(comment, {script, comment, tag, value, jsComment, jsString});
    // The template span is barred only inside itself, so it can open within tags, values, script
    // and comments. Of the others it admits just the attribute value, as in file="row.lmvt".
    inhibit(templ, {script, comment, templ, tag, jsComment, jsString});
    inhibit(tag, {script, comment, tag, jsComment, jsString});
    inhibit(value, {script, comment, tag, value, jsComment, jsString});
    inhibit(jsComment, {script, comment, tag, value, jsComment, jsString});
    inhibit(jsString, {script, comment, tag, value, jsComment, jsString});

    const Object tags = words(tag, CreateConstraintKeywordSet, rgb(0, 0, 160), true,
                              {"html", "/html", "head", "/head", "title", "/title", "body", "/body", "tr", "/tr",
                               "td", "/td", "p", "/p", "b", "/b", "/script"});
    // The pair call returns a keyword object, and the set created from it is bound to that
    // keyword: border and width belong to table, while bgcolor below is in the tag span's own set.
    const Object table = object(call(tags, AddKeywordPair, {QStringLiteral("table"), QStringLiteral("/table")}));
    const Object tableAttributes = object(call(table, CreateBoundKeywordSet));
    put(tableAttributes, SetTextColor, rgb(200, 80, 0));
    for (const char* a : {"border", "width"}) call(tableAttributes, AddKeyword, {QString::fromLatin1(a)});
    words(tag, CreateKeywordSet, rgb(200, 80, 0), false, {"bgcolor"});
    words(script, CreateKeywordSet, rgb(0, 0, 255), true, {"function", "var", "return"});
    words(templ, CreateConstraintKeywordSet, rgb(160, 0, 160), true, {"set", "include", "if", "/if", "visitor"});
    words(templ, CreateKeywordSet, rgb(0, 110, 110), false, {"title", "file"});

    // Put in after all spans and keywords are in place, so the text meets the complete set of
    // rules.
    put(d, Text, text);
    return ctrl;
}

}  // namespace lvtest

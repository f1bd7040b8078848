/*
 * Edits the colours, styles, hyperlinks and keyword case of the syntax elements, with a live
 * preview. Everything works on a syntax manager the dialog owns, so the running editors notice
 * nothing while it is open. The catalogue drives both directions: a click in the tree goes through
 * NodeClick and ProcessNodeClick and fills the controls from the node's elements, and a change in
 * a control goes through SetFormat back to them. The Store calls stand in the OK handler alone,
 * and Settings tells its caller whether they ran. The manager is made in Form_Load, so the dialog
 * must be loaded before its handlers run.
 */
#include "codeeditor/frmSyntaxSettings.h"

#include "codeeditor/syntax/EditorObjects.h"
#include "codeeditor/syntax/classKeywords.h"
#include "codeeditor/syntax/classSpan.h"
#include "codeeditor/syntax/classSpanGroup.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "codeeditor/syntax/classSyntaxSetting.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "platform/commoncontrols/ImageList.h"
#include "platform/commoncontrols/TreeView.h"
#include "platform/commoncontrols/UpDown.h"
#include "platform/engine/ParameterDefinition.h"
#include "platform/system/Paths.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Error.h"
#include "platform/ui/Interaction.h"
#include "platform/ui/ProductTitle.h"
#include "platform/ui/Twips.h"
#include "platform/vellumkit/VellumFileName.h"
#include "platform/vellumkit/VellumUtility.h"
#include "store/modShared.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using platform::ui::Twips;

namespace codeeditor {

namespace {

using E = frmSyntaxSettings::Element;

// An element names one thing that has a format. A span has no key set, so its last part is null
// and the kind must be looked at before it is used. A key set and the attributes of its keywords
// share all three names and differ by kind alone.
E span(const char* g, const char* s) { return {E::Span, g, s, nullptr}; }
E set(const char* g, const char* s, const char* k) { return {E::KeywordSet, g, s, k}; }
E attributes(const char* g, const char* s, const char* k) { return {E::Attributes, g, s, k}; }

// The preview of each root: its groups in order and its sample file.
struct RootSample {
    // NodeClick finds the sample by this text, so it must match the caption of a root in the
    // catalogue, apart from upper and lower case. A root without a match would keep the preview of
    // the node before it.
    const char* caption;
    // A script that lives inside a page needs the page's group too, so client-side VBScript is
    // previewed together with HTML.
    std::vector<const char*> groups;
    // The bare name; GetPreview adds the folder and ".txt".
    const char* file;
};
const std::vector<RootSample>& rootSamples() {
    static const std::vector<RootSample> samples = {
        {"Lumivarde", {"lumivarde"}, "lumivardepreview"},
        {"HTML", {"HTML"}, "htmlpreview"},
        {"Active Server Pages", {"ASP"}, "asppreview"},
        {"Client-side VBScript", {"ClientScriptVB", "HTML"}, "clientvb"},
        {"Client-side JScript/JavaScript", {"ClientScriptJScript", "HTML"}, "clientjs"},
        {"Cascading Style Sheets", {"HTML", "CSS"}, "csspreview"},
        {"Java Server Pages", {"JSP"}, "jsppreview"},
        {"Lasso", {"HTML", "Lasso"}, "lassopreview"},
        {"Perl", {"Perl"}, "perlpreview"},
        {"PHP", {"PHP"}, "phppreview"},
        {"XML/XSL", {"XML"}, "xmlxslpreview"},
        {"Comments", {"ASP", "CSS", "lumivarde", "HTML"}, "commentpreview"},
        {"General text", {"lumivarde", "HTML", "ASP"}, "generalpreview"},
    };
    return samples;
}

}  // namespace

// Goes down from group to span to key set and gives null as soon as a step is missing or empty, so
// callers test the result before using it.
KeywordsPtr frmSyntaxSettings::KeywordSetOf(classSyntaxManager& m, const Element& e) {
    const GroupPtr* group = m.dicGroups.Find(QString::fromLatin1(e.group));
    if (!group || !*group) return nullptr;
    const SpanPtr* s = (*group)->dicSpans.Find(QString::fromLatin1(e.span));
    if (!s || !*s) return nullptr;
    const KeywordsPtr* k = (*s)->dicKeySets.Find(QString::fromLatin1(e.set));
    return k ? *k : nullptr;
}

QString frmSyntaxSettings::FormatOf(const classSyntaxManager& m, const Element& e) {
    const QString g = QString::fromLatin1(e.group), s = QString::fromLatin1(e.span);
    switch (e.kind) {
        case E::Span: return m.GetSpanFormatting(g, s);
        case E::KeywordSet: return m.GetKeywordSetFormatting(g, s, QString::fromLatin1(e.set));
        case E::Attributes: return m.GetAttributeSetFormatting(g, s, QString::fromLatin1(e.set));
    }
    // An empty format is taken by ProcessNodeClick as nothing to display.
    return QString();
}

namespace {

// The counterpart of FormatOf: the same three kinds, written to the manager passed in. Whoever
// adds a kind has to extend both.
void writeFormat(classSyntaxManager& m, const E& e, const QString& sFormat) {
    const QString g = QString::fromLatin1(e.group), s = QString::fromLatin1(e.span);
    switch (e.kind) {
        case E::Span: m.SetSpanFormatting(g, s, sFormat); break;
        case E::KeywordSet: m.SetKeywordSetFormatting(g, s, QString::fromLatin1(e.set), sFormat); break;
        case E::Attributes: m.SetAttributeSetFormatting(g, s, QString::fromLatin1(e.set), sFormat); break;
    }
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width, int height) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    // Twips count from the parent's corner, so the controls inside frFormat and its inner frames
    // have small coordinates of their own.
    Twips::setGeometryTwips(l, left, top, width, height);
    return l;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, int left, int top, int width) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QString::fromLatin1(name));
    Twips::setGeometryTwips(c, left, top, width, 255);
    return c;
}

QFrame* frame(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::NoFrame);
    Twips::setGeometryTwips(f, left, top, width, height);
    return f;
}

// An up-down with its buddy box, which only the up-down and the dialog change.
commoncontrols::UpDown* upDown(QWidget* parent, const char* name, const char* buddy, QLineEdit*& box, int min,
                               int max, int value, int left, int top) {
    auto* u = new commoncontrols::UpDown(parent, QString::fromLatin1(buddy));
    u->setObjectName(QString::fromLatin1(name));
    u->setMin(min);
    u->setMax(max);
    // Nothing is connected to the up-down yet, so this first value does not reach SetFormat or the
    // tab indent.
    u->setValue(value);
    Twips::setGeometryTwips(u, left, top, 735, 315);
    // The box is handed out through the reference; it is made by the up-down and not by the
    // dialog.
    box = u->Buddy();
    return u;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int left) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // In a dialog an auto-default button takes over the Enter key when it gets the focus. Switched
    // off here, Enter stays with OK, which is made the default later.
    b->setAutoDefault(false);
    Twips::setGeometryTwips(b, left, 7380, 1335, 375);
    return b;
}

// Pairs of group and span that the single node "Comments" writes together. A language with several
// comment forms has a row for each, such as the three of PHP. Comment spans not listed here keep
// their own format.
const char* const kCommentSpans[][2] = {
    {"ASP", "ASPVBScriptComment"},
    {"ClientScriptJScript", "JScriptMultiLineComment"},
    {"ClientScriptJScript", "JScriptComment"},
    {"ClientScriptVB", "VBScriptComment"},
    {"lumivarde", "LumivardeComment"},
    {"CSS", "CSSComment"},
    {"HTML", "HTMLComment"},
    {"JSP", "JSPScriptComment"},
    {"JSP", "JSPComment2"},
    {"Perl", "PerlsComment"},
    {"PHP", "PHPComment"},
    {"PHP", "PHPEOLComment2"},
    {"PHP", "PHPEOLComment"},
};

std::vector<E> commentSpans() {
    std::vector<E> out;
    for (const auto& s : kCommentSpans) out.push_back(span(s[0], s[1]));
    return out;
}

}  // namespace

// Each row holds caption, key, parent key, kind, the elements shown, the elements written and the
// key sets whose hyperlink can be edited. The first shown element supplies the format; an empty
// written list means that the shown ones are written. Kind 0 is a plain heading. Every other kind
// must be unique, as currentNode finds the row by it, and such a row needs a shown element unless
// it is the general text. A parent has to stand before its children, because FillTree adds the
// rows in order.
const std::vector<frmSyntaxSettings::NodeDef>& frmSyntaxSettings::Catalogue() {
    // Built once and kept for the whole run, so pointers to rows, as currentNode returns them,
    // stay valid.
    static const std::vector<NodeDef> nodes = [] {
        const char* L = "lumivarde";
        return std::vector<NodeDef>{
            {"Lumivarde", "lumivardemain", "", 0, {}, {}, {}},
            {"Tags", "lumivardetags", "lumivardemain", 1, {span(L, "LumivardeTags")}, {}, {}},
            {"Keywords", "lumivardetagkeywords", "lumivardetags", 2, {set(L, "LumivardeTags", "LumivardeCommands")}, {}, {}},
            {"Attributes", "lumivardetagattributes", "lumivardetags", 3,
             {attributes(L, "LumivardeTags", "LumivardeCommands")}, {}, {}},
            {"Quoted text", "lumivardequotedtext", "lumivardetags", 4, {span(L, "LumivardeAttributesDouble")},
             {span(L, "LumivardeAttributesDouble"), span(L, "LumivardeAttributesSingle")}, {}},
            {"Components", "lumivardecomponents", "lumivardemain", 5, {set(L, "LumivardeTags", "LumivardeComponents")}, {}, {}},
            {"Parameters", "lumivardecomponentsparameters", "lumivardecomponents", 6,
             {attributes(L, "LumivardeTags", "LumivardeComponents")}, {}, {}},
            {"Parameters", "lumivardeparameters", "lumivardemain", 7, {span(L, "LumivardeParameters")}, {}, {}},
            {"Declared", "lumivardeparametersdeclared", "lumivardeparameters", 8,
             {set(L, "LumivardeParameters", "LumivardeParameters")}, {}, {}},
            {"Identifiers", "lumivardeidentifiers", "lumivardemain", 9, {span(L, "lumivardeidentifiers")}, {}, {}},
            {"System identifiers", "lumivardesystemidentifiers", "lumivardemain", 10,
             {set(L, "LumivardeParameters", "lumivardesystem")},
             {set(L, "LumivardeParameters", "lumivardesystem"), set(L, "lumivardeidentifiers", "lumivardesystem")}, {}},
            {"Profile identifiers", "lumivardeprofileidentifiers", "lumivardemain", 11,
             {set(L, "LumivardeParameters", "lumivardeprofile")},
             {set(L, "LumivardeParameters", "lumivardeprofile"), set(L, "lumivardeidentifiers", "lumivardeprofile")}, {}},
            {"HTML", "htmlmain", "", 12, {span("HTML", "HTMLTags")}, {}, {}},
            {"Keywords", "htmltagkeywords", "htmlmain", 13, {set("HTML", "HTMLTags", "HTMLKeywords")}, {},
             {set("HTML", "HTMLTags", "HTMLKeywords")}},
            {"Attributes", "htmltagattributes", "htmlmain", 14, {attributes("HTML", "HTMLTags", "HTMLKeywords")}, {}, {}},
            {"Quoted text", "htmlquotedtext", "htmlmain", 15, {span("HTML", "HTMLAttributes")}, {}, {}},
            {"Active Server Pages", "aspmain", "", 16, {span("ASP", "ASP")}, {}, {}},
            {"Keywords", "aspkeywords", "aspmain", 17, {set("ASP", "ASP", "ASP")}, {}, {set("ASP", "ASP", "ASP")}},
            {"Quoted text", "aspquotedtextdouble", "aspmain", 19, {span("ASP", "ASPDoubleQuote")}, {}, {}},
            {"Client-side VBScript", "clientscriptvbmain", "", 20, {span("ClientScriptVB", "ClientScriptVBMain")}, {}, {}},
            {"VBScript keywords", "clientscriptvbscript", "clientscriptvbmain", 21,
             {set("ClientScriptVB", "ClientScriptVBMain", "VBScript")}, {},
             {set("ClientScriptVB", "ClientScriptVBMain", "VBScript")}},
            {"Quoted text", "clientscriptvbquotedtextdouble", "clientscriptvbmain", 23,
             {span("ClientScriptVB", "ClientScriptVBDoubleQuote")}, {}, {}},
            {"Client-side JScript/JavaScript", "clientscriptjsmain", "", 24,
             {span("ClientScriptJScript", "ClientScriptJSMain")}, {}, {}},
            {"JavaScript keywords", "clientscriptjscript", "clientscriptjsmain", 25,
             {set("ClientScriptJScript", "ClientScriptJSMain", "JScriptKeywords")}, {},
             {set("ClientScriptJScript", "ClientScriptJSMain", "JScriptKeywords")}},
            {"Quoted text", "clientscriptjsquotedtextsingle", "clientscriptjsmain", 26,
             {span("ClientScriptJScript", "ClientScriptJSSingleQuote")},
             {span("ClientScriptJScript", "ClientScriptJSSingleQuote"),
              span("ClientScriptJScript", "ClientScriptJSDoubleQuote")},
             {}},
            {"Cascading Style Sheets", "cssmain", "", 28, {span("CSS", "CSSMain")},
             {span("CSS", "CSSMain"), span("CSS", "CSSStyle")}, {}},
            {"Properties", "cssproperties", "cssmain", 29, {set("CSS", "CSSMain", "CSS")},
             {set("CSS", "CSSMain", "CSS"), set("CSS", "CSSStyle", "CSS")},
             {set("CSS", "CSSMain", "CSS"), set("CSS", "CSSStyle", "CSS")}},
            {"Values", "cssvalues", "cssmain", 30, {set("CSS", "CSSMain", "CSSValues")},
             {set("CSS", "CSSMain", "CSSValues"), set("CSS", "CSSStyle", "CSSValues")}, {}},
            {"Java Server Pages", "jspmain", "", 31, {span("JSP", "JSP")}, {}, {}},
            {"Keywords", "jspkeywords", "jspmain", 32, {set("JSP", "JSP", "JSP")}, {}, {set("JSP", "JSP", "JSP")}},
            {"Quoted text", "jspquotedtext", "jspmain", 33, {span("JSP", "JSPDoubleQuote")},
             {span("JSP", "JSPDoubleQuote"), span("JSP", "JSPSingleQuote")}, {}},
            {"Lasso", "lassomain", "", 34, {span("Lasso", "LassoMain")},
             {span("Lasso", "LassoMain"), span("Lasso", "LassoSub")}, {}},
            {"Keywords", "lassokeywords", "lassomain", 35, {set("Lasso", "LassoMain", "LassoMain")},
             {set("Lasso", "LassoMain", "LassoMain"), set("Lasso", "LassoSub", "LassoMain")},
             {set("Lasso", "LassoMain", "LassoMain"), set("Lasso", "LassoSub", "LassoMain")}},
            {"Attributes", "lassoattributes", "lassomain", 36, {attributes("Lasso", "LassoMain", "LassoMain")},
             {attributes("Lasso", "LassoMain", "LassoMain"), attributes("Lasso", "LassoSub", "LassoMain")}, {}},
            {"Quoted text", "lassoquotedtext", "lassomain", 37, {span("Lasso", "LassoSingleQuote")},
             {span("Lasso", "LassoAttributes"), span("Lasso", "LassoSingleQuote")}, {}},
            {"Perl", "perlmain", "", 38, {span("Perl", "PerlMain")}, {}, {}},
            {"Keywords", "perlkeywords", "perlmain", 39, {set("Perl", "PerlMain", "PerlMain")}, {},
             {set("Perl", "PerlMain", "PerlMain")}},
            {"Quoted text", "perlquotedtext", "perlmain", 40, {span("Perl", "PerlSingleQuote")},
             {span("Perl", "PerlSingleQuote"), span("Perl", "PerlDoubleQuote")}, {}},
            {"PHP", "phpmain", "", 41, {span("PHP", "PHPMain")}, {}, {}},
            {"Keywords", "phpkeywords", "phpmain", 42, {set("PHP", "PHPMain", "PHPMain")}, {},
             {set("PHP", "PHPMain", "PHPMain")}},
            // The constants have a hyperlink of their own, shown and edited like the others.
            {"Constants", "phpconstants", "phpmain", 43, {set("PHP", "PHPMain", "PHPConstants")}, {},
             {set("PHP", "PHPMain", "PHPConstants")}},
            {"Quoted text", "phpquotedtext", "phpmain", 44, {span("PHP", "PHPSingleQuote")},
             {span("PHP", "PHPSingleQuote"), span("PHP", "PHPDoubleQuote")}, {}},
            {"XML/XSL", "xmlmain", "", 0, {}, {}, {}},
            {"XML tags", "xmltags", "xmlmain", 45, {span("XML", "XML")}, {}, {}},
            {"Quoted text", "xmltagsquotedtext", "xmltags", 46, {span("XML", "XMLQuotes")}, {}, {}},
            {"Entities", "xmltagsentities", "xmltags", 47, {set("XML", "XMLQuotes", "XMLEntities")}, {}, {}},
            {"XSLT", "xmlxslt", "xmlmain", 48, {span("XML", "XSLT")}, {span("XML", "XSLT"), span("XML", "XSLTEND")}, {}},
            {"Keywords", "xmlxslkeywords", "xmlxslt", 49, {set("XML", "XSLT", "XMLXSLKeywords")},
             {set("XML", "XSLT", "XMLXSLKeywords"), set("XML", "XSLTEND", "XMLXSLEND")},
             {set("XML", "XSLT", "XMLXSLKeywords"), set("XML", "XSLTEND", "XMLXSLEND")}},
            {"Attributes", "xmlxslattributes", "xmlxslt", 50, {attributes("XML", "XSLT", "XMLXSLKeywords")}, {}, {}},
            {"Quoted text", "xmlxslquotedtext", "xmlxslt", 51, {span("XML", "XMLXSLAttributes")}, {}, {}},
            {"XML Processing", "xmlpi", "xmlmain", 52, {span("XML", "XMLPI")}, {}, {}},
            {"Keywords", "xmlpikeywords", "xmlpi", 53, {set("XML", "XMLPI", "XMLPI")}, {}, {set("XML", "XMLPI", "XMLPI")}},
            {"Attributes", "xmlpiattributes", "xmlpi", 54, {attributes("XML", "XMLPI", "XMLPI")}, {}, {}},
            {"Quoted text", "xmlpiquotedtext", "xmlpi", 55, {span("XML", "XMLPIAttributes")}, {}, {}},
            {"CDATA", "xmlcdata", "xmlmain", 56, {span("XML", "XMLCDATA")}, {}, {}},
            {"Comments", "comments", "", 57, {span(L, "LumivardeComment")}, commentSpans(), {}},
            {"General text", "generaltext", "", kGeneralTextKind, {}, {}, {}},
        };
    }();
    return nodes;
}

// Builds and connects the controls only. The picture list is borrowed and read in Form_Load, so it
// has to live until then.
frmSyntaxSettings::frmSyntaxSettings(QWidget* owner, const commoncontrols::ImageList* pictures)
    : Form(owner), m_pictures(pictures) {
    setObjectName(QStringLiteral("frmSyntaxSettings"));
    setWindowTitle(QStringLiteral("Syntax Coloring"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(Twips::toPxX(10440, this), Twips::toPxY(7905, this));

    treeOptions = new commoncontrols::TreeView(this);
    treeOptions->setObjectName(QStringLiteral("treeOptions"));
    // Some captions contain a slash, such as "XML/XSL", so the path needs another separator for
    // NodeClick to cut out the root.
    treeOptions->setPathSeparator(QStringLiteral("|"));
    Twips::setGeometryTwips(treeOptions, 60, 60, 2655, 7185);

    frFormat = frame(this, "frFormat", 2820, 60, 7560, 1575);
    picColor = label(frFormat, "picColor", QString(), 0, 0, 1110, 750);
    picColor->setAutoFillBackground(true);
    picColor->setFrameShape(QFrame::Box);
    labClickToSet = label(picColor, "labClickToSet", QStringLiteral("click to set..."), 60, 480, 990, 195);
    QFont small = labClickToSet->font();
    small.setPointSizeF(6.75);
    labClickToSet->setFont(small);
    labClickToSet->setAttribute(Qt::WA_TranslucentBackground);
    // The hint label lies on top of the colour box and takes the mouse there, so both are watched
    // and a click on either opens the colour choice.
    picColor->installEventFilter(this);
    labClickToSet->installEventFilter(this);
    chkBold = checkBox(frFormat, "chkBold", QStringLiteral("&Bold"), 1230, 0, 1215);
    chkItalic = checkBox(frFormat, "chkItalic", QStringLiteral("&Italic"), 1230, 255, 1215);
    chkUnderline = checkBox(frFormat, "chkUnderline", QStringLiteral("&Underline"), 1230, 510, 1215);
    frForceKeywords = frame(frFormat, "frForceKeywords", 2640, 0, 2775, 600);
    label(frForceKeywords, "labForceKeywords", QStringLiteral("Force keywords"), 0, 0, 2775, 195);
    cmbForceKeywords = new QComboBox(frForceKeywords);
    cmbForceKeywords->setObjectName(QStringLiteral("cmbForceKeywords"));
    cmbForceKeywords->addItems({QStringLiteral("(None)"), QStringLiteral("All upper case"), QStringLiteral("All lower case")});
    Twips::setGeometryTwips(cmbForceKeywords, 0, 240, 2175, 315);
    // The case, like the hyperlink below, is taken over when the box loses the focus, not with
    // each change.
    cmbForceKeywords->installEventFilter(this);
    frHyperlink = frame(frFormat, "frHyperlink", 0, 840, 7560, 735);
    label(frHyperlink, "labHyperlink", QStringLiteral("Keyword hyperlink"), 0, 0, 7560, 195);
    txtHyperlink = new QLineEdit(frHyperlink);
    txtHyperlink->setObjectName(QStringLiteral("txtHyperlink"));
    Twips::setGeometryTwips(txtHyperlink, 0, 225, 7560, 285);
    txtHyperlink->installEventFilter(this);
    label(frHyperlink, "labHyperlinkHint",
          QStringLiteral("Use #name# to refer to the keyword or %name% if you want to convert _ to - in keyword names."),
          0, 525, 7560, 195);
    // Stands in the same place as the frame for the keyword case. NodeClick shows it for the
    // general text alone, and ProcessNodeClick hides the other one there.
    frGeneralText = frame(frFormat, "frGeneralText", 2640, 0, 2775, 600);
    label(frGeneralText, "labFontSize", QStringLiteral("Font size"), 0, 60, 900, 195);
    UpDown1 = upDown(frGeneralText, "UpDown1", "txtFontSize", txtFontSize, 8, 17, 12, 960, 0);

    labPreview = label(this, "labPreview", QStringLiteral("Preview"), 2820, 1680, 1200, 195);
    rePreview = new quilltext::CQuilltextCtrl(this);
    rePreview->setObjectName(QStringLiteral("rePreview"));
    Twips::setGeometryTwips(rePreview, 2820, 1920, 7560, 4320);

    chkDescriptions = checkBox(this, "chkDescriptions", QStringLiteral("&Show descriptions"), 2820, 6390, 2055);
    chkShowPopups = checkBox(this, "chkShowPopups", QStringLiteral("&Code completion"), 4980, 6390, 1935);
    label(this, "labTabIndent", QStringLiteral("Tab indent"), 7080, 6420, 1000, 195);
    UpDown2 = upDown(this, "UpDown2", "txtTabIndent", txtTabIndent, 1, 10, 4, 8160, 6360);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("linSeparator"));
    line->setFrameShape(QFrame::HLine);
    Twips::setGeometryTwips(line, 60, 7260, 10320, 30);

    butFactory = button(this, "butFactory", QStringLiteral("System Defaults"), 60);
    butReset = button(this, "butReset", QStringLiteral("&Reset"), 1500);
    butOK = button(this, "butOK", QStringLiteral("OK"), 6060);
    butCancel = button(this, "butCancel", QStringLiteral("Cancel"), 7500);
    butHelp = button(this, "butHelp", QStringLiteral("&Help"), 8940);
    butOK->setDefault(true);

    imlRE = new commoncontrols::ImageList(this);
    imlRE->setObjectName(QStringLiteral("imlRE"));

    connect(treeOptions, &commoncontrols::TreeView::NodeClick, this, [this](commoncontrols::Node& n) { NodeClick(n); });
    // The three boxes share one handler because SetFormat reads all of them anyway. The flag
    // m_ignoreClicks is up while code fills the controls, so showing a format does not write it
    // back.
    for (QCheckBox* box : {chkBold, chkItalic, chkUnderline})
        connect(box, &QCheckBox::clicked, this, [this] {
            if (!m_ignoreClicks) SetFormat();
        });
    // This switch, the descriptions and the tab indent belong to no tree node, so they go straight
    // to the manager and not through SetFormat.
    connect(chkShowPopups, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_ignoreClicks) objManager->SetShowPopups(on);
    });
    connect(chkDescriptions, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_ignoreClicks) objManager->SetShowDescriptions(on);
    });
    connect(UpDown1, &commoncontrols::UpDown::Change, this, [this] {
        if (!m_ignoreClicks) SetFormat();
    });
    connect(UpDown2, &commoncontrols::UpDown::Change, this, [this](int v) {
        if (!m_ignoreClicks) objManager->SetTabIndent(v);
    });
    connect(butCancel, &QPushButton::clicked, this, [this] {
        // Settings checks this flag besides the result of the dialog.
        m_cancelled = true;
        unload(QDialog::Rejected);
    });
    connect(butOK, &QPushButton::clicked, this, [this] {
        // A hyperlink or case still being typed reaches the model first, as leaving the box would.
        if (txtHyperlink->hasFocus() || cmbForceKeywords->hasFocus()) SetFormat();
        int size = -1, indent = -1;
        QString general;
        objManager->StoreFontSize(size);
        objManager->StoreFormatting();
        objManager->StoreGeneralTextSetting(general);
        objManager->StoreShowDescriptions();
        objManager->StoreShowPopups();
        objManager->StoreTabIndent(indent);
        objManager->KeywordsDirtySave();
        // Compared with the case found at opening, so a change that was taken back before OK
        // brings no message.
        const KeywordsPtr html = KeywordSetOf(*objManager, set("HTML", "HTMLTags", "HTMLKeywords"));
        if (html && html->eForceKeyword != m_openingCase)
            platform::ui::MsgBox(QStringLiteral("You changed the case of the HTML keywords. This change will take effect "
                                                "the next time you start Lumivarde."),
                                 platform::ui::mb::Information, platform::ui::ProductTitle());
        unload(QDialog::Accepted);
    });
    // Reset takes effect without a question, while the system defaults are asked for first. Both
    // pass through refreshAfterReset, as the controls would otherwise still show the old values.
    connect(butReset, &QPushButton::clicked, this, [this] {
        objManager->ResetFormatting(false);
        refreshAfterReset();
    });
    connect(butFactory, &QPushButton::clicked, this, [this] {
        if (platform::ui::MsgBox(QStringLiteral("Are you sure want to reset to Lumivarde's original settings?"),
                                 platform::ui::mb::Question | platform::ui::mb::YesNo,
                                 platform::ui::ProductTitle()) != platform::ui::Yes)
            return;
        objManager->ResetFormatting(true);
        refreshAfterReset();
    });
    connect(butHelp, &QPushButton::clicked, this, [this] { modShared::ShowHelp(165, this); });
}

frmSyntaxSettings::~frmSyntaxSettings() = default;

// Runs the dialog to its end and gives true only after OK, which tells the caller that there are
// new formats to take over.
bool frmSyntaxSettings::Settings(QWidget* owner, const commoncontrols::ImageList* pictures) {
    // The dialog can be destroyed while its own event loop runs, for instance together with its
    // owner. The pointer then turns null, the answer is false and the delete does nothing.
    QPointer<frmSyntaxSettings> dialog = new frmSyntaxSettings(owner, pictures);
    const int result = dialog->showModal();
    QApplication::processEvents();
    // The close box counts as Cancel: nothing was stored.
    const bool stored = dialog && !dialog->m_cancelled && result == QDialog::Accepted;
    delete dialog.data();
    return stored;
}

// The order matters: the manager is made first, the pictures are copied before InitGroups receives
// them, and the sample names are added before the first node is clicked. The controls are filled
// last.
void frmSyntaxSettings::Form_Load() {
    vellumkit::VellumUtility::PrepareForm(this);
    vellumkit::VellumUtility::HourglassOn();
    // A manager of its own and not the program-wide one, so that Cancel only has to drop it.
    objManager = std::make_unique<classSyntaxManager>();
    rePreview->setLocked(false);
    rePreview->setText(QString());
    // The editor pictures, in the order of the main window's list.
    if (m_pictures)
        for (int i = 1; i <= m_pictures->Count(); ++i) {
            // The list counts from 1. The keys are kept, so a picture can be asked for by the same
            // name as in the source list.
            const QString key = m_pictures->Key(i);
            imlRE->Add(key, m_pictures->Picture(key));
        }
    objManager->InitGroups(platform::Paths::ProgramFolder() + QStringLiteral("/syntax"), IQuilltext(rePreview->dispatch()),
                           imlRE);
    objManager->ActivateAll(nullptr);
    // Starts from a known state: everything off, then the default group and the one group that the
    // first preview needs.
    objManager->DisableAllGroups(true);
    objManager->EnableGroup(QStringLiteral("Default"), true);
    objManager->EnableGroup(QStringLiteral("lumivarde"), true);
    objManager->InitLumivardeKeysets();
    // The preview needs names to colour as declared parameter, profile identifier and component,
    // since no project supplies them here. The one object serves twice: as "Param" it is declared,
    // then renamed to "Param1" it is dumped as the parameter list of the sample component.
    lvengine::ParameterDefinition param;
    param.setName(QStringLiteral("Param"));
    objManager->AddParameter(param);
    objManager->AddProfileIdentifier(QStringLiteral("Path"), QString());
    param.setName(QStringLiteral("Param1"));
    objManager->AddComponent(QStringLiteral("MyComponent"), false, param.Dump(), QStringLiteral("Description"), 0);
    // Noted before the user can change anything; the OK handler compares against it.
    if (const KeywordsPtr html = KeywordSetOf(*objManager, set("HTML", "HTMLTags", "HTMLKeywords")))
        m_openingCase = html->eForceKeyword;
    FillTree();
    // Gives the dialog a selected node, a preview text and its groups from the start.
    ClickNode(QStringLiteral("lumivardemain"));
    // Setting the boxes and the up-down from code must not be taken for a change by the user.
    m_ignoreClicks = true;
    chkShowPopups->setChecked(objManager->bShowPopups);
    chkDescriptions->setChecked(objManager->bShowDescriptions);
    UpDown2->setValue(objManager->GetTabIndent());
    m_ignoreClicks = false;
    vellumkit::VellumUtility::HourglassOff();
}

void frmSyntaxSettings::FillTree() {
    for (const NodeDef& n : Catalogue()) {
        const QString parent = QString::fromLatin1(n.parent);
        const auto node = parent.isEmpty()
                              ? treeOptions->Add(QString(), commoncontrols::tvwLast, QString::fromLatin1(n.key),
                                                 QString::fromLatin1(n.caption))
                              : treeOptions->Add(parent, commoncontrols::tvwChild, QString::fromLatin1(n.key),
                                                 QString::fromLatin1(n.caption));
        // The kind travels as text in the tag. A heading gets an empty tag, which ProcessNodeClick
        // reads back as 0.
        node->setTag(n.kind ? QString::number(n.kind) : QString());
    }
}

// Selects the node and runs the click handler itself, so the result is the same as after a click
// by the user. An unknown key does nothing.
void frmSyntaxSettings::ClickNode(const QString& sKey) {
    commoncontrols::Node* node = treeOptions->find(sKey);
    if (!node) return;
    treeOptions->setSelectedItem(node);
    NodeClick(*node);
}

// Null for a heading or while no node has been clicked, and SetFormat then writes nothing.
const frmSyntaxSettings::NodeDef* frmSyntaxSettings::currentNode() const {
    for (const NodeDef& n : Catalogue())
        if (n.kind == m_currentKind && n.kind != 0) return &n;
    return nullptr;
}

// The root decides on the preview, the node itself on the controls. For "XML/XSL|XSLT|Attributes"
// the first field is "xml/xsl", which selects the XML group and its sample; ProcessNodeClick then
// shows the format of the attributes.
void frmSyntaxSettings::NodeClick(commoncontrols::Node& node) {
    const QString root = vellumkit::VellumUtility::Field(node.FullPath(), 1, QStringLiteral("|")).toLower();
    // Hidden and enabled again on each click, so that nothing of the general text's special state
    // stays behind when another root is chosen.
    frGeneralText->hide();
    for (QCheckBox* box : {chkItalic, chkBold, chkUnderline}) box->setEnabled(true);
    for (const RootSample& sample : rootSamples()) {
        if (QString::fromLatin1(sample.caption).toLower() != root) continue;
        QStringList groups;
        for (const char* g : sample.groups) groups << QString::fromLatin1(g);
        SetSample(groups, QString::fromLatin1(sample.file));
        if (QString::fromLatin1(sample.caption) == QLatin1String("General text")) {
            frGeneralText->show();
            // The general text offers a colour and a font size, but no styles to change.
            for (QCheckBox* box : {chkItalic, chkBold, chkUnderline}) box->setEnabled(false);
        }
        break;
    }
    ProcessNodeClick(node);
}

void frmSyntaxSettings::SetSample(const QStringList& groups, const QString& sFile) {
    // All groups go off first, so those of the root before cannot colour this sample. This happens
    // even when the text stays the same.
    objManager->DisableAllGroups(true);
    for (const QString& g : groups) objManager->EnableGroup(g, true);
    SetPreviewText(GetPreview(sFile));
}

// If the file cannot be read the text stays empty, and the preview is simply blank.
QString frmSyntaxSettings::GetPreview(const QString& sName) const {
    QString text;
    platform::tryStep([&] {
        vellumkit::VellumFileName file;
        file.setPath(platform::Paths::ProgramFolder() + QStringLiteral("/syntax/") + sName + QStringLiteral(".txt"));
        text = file.ReadAll();
    });
    return text;
}

void frmSyntaxSettings::SetPreviewText(const QString& sText) {
    // Moving between nodes of one root asks for the same sample again. The editor is then left
    // alone, with whatever the user has typed or scrolled there. The comparison is with the last
    // sample set, not with the editor's present text.
    if (sText == m_currentSample) return;
    rePreview->setText(sText);
    m_currentSample = sText;
}

// Fills the controls from the clicked node. The row is found by key and not by kind, because
// several headings share kind 0.
void frmSyntaxSettings::ProcessNodeClick(commoncontrols::Node& node) {
    frFormat->show();
    frForceKeywords->hide();
    const int kind = node.Tag().toString().toInt();
    const NodeDef* def = nullptr;
    for (const NodeDef& n : Catalogue())
        if (QString::fromLatin1(n.key) == node.Key()) def = &n;
    QString format, tag;
    if (!def || def->kind == 0) {
        frFormat->hide();
    } else if (def->kind == kGeneralTextKind) {
        format = objManager->GetGeneralTextSetting();
        // SetFormat would otherwise run on the new font size while the colour shown still belongs
        // to the node before.
        m_ignoreClicks = true;
        UpDown1->setValue(objManager->GetFontSize());
        m_ignoreClicks = false;
    } else {
        // Where a node writes several elements, the first shown one speaks for all. "Quoted text"
        // under the Lumivarde tags shows the format of the double-quoted span, though SetFormat
        // writes the single-quoted one as well.
        format = FormatOf(*objManager, def->shown.front());
        if (!def->hyperlinks.empty())
            if (const KeywordsPtr k = KeywordSetOf(*objManager, def->hyperlinks.front())) tag = k->Tag();
        if (def->kind == kForcedCaseKind) {
            // The stored value is used as the row of the list: 0 none, 1 upper case, 2 lower case.
            // Anything outside is pulled to the nearest row.
            if (const KeywordsPtr k = KeywordSetOf(*objManager, def->hyperlinks.front()))
                cmbForceKeywords->setCurrentIndex(std::clamp(int(k->eForceKeyword), 0, 2));
            frForceKeywords->show();
        }
    }
    // With no format the controls keep the values of the node before.
    if (!format.isEmpty()) DisplayFormat(format);
    const bool hyperlink = def && !def->hyperlinks.empty();
    frHyperlink->setVisible(hyperlink);
    // The text is empty when the key set is missing, so a link of another node does not remain.
    if (hyperlink) txtHyperlink->setText(tag);
    // From here on SetFormat writes to this node.
    m_currentKind = kind;
}

void frmSyntaxSettings::setBoxColor(std::uint32_t color) {
    // The number is kept beside the palette because SetFormat stores it; the label's colour is for
    // display only.
    m_color = color;
    QPalette p = picColor->palette();
    p.setColor(QPalette::Window, platform::ui::oleToQColor(color));
    picColor->setPalette(p);
    QPalette lp = labClickToSet->palette();
    // Turning over all 24 colour bits keeps the hint readable on most colours: white 0xFFFFFF
    // gives black 0, and 0x000080 gives 0xFFFF7F.
    lp.setColor(QPalette::WindowText, platform::ui::oleToQColor(color ^ 0xFFFFFFu));
    labClickToSet->setPalette(lp);
}

// A format that cannot be read as a whole changes nothing. After that each part is tried alone, so
// one bad part leaves just its own control as it was.
void frmSyntaxSettings::DisplayFormat(const QString& sFormat) {
    classSyntaxSetting setting;
    if (!platform::tryStep([&] { setting.SetAll(sFormat); })) return;
    m_ignoreClicks = true;
    platform::tryStep([&] { setBoxColor(std::uint32_t(setting.Color())); });
    platform::tryStep([&] { chkBold->setChecked(setting.Bold()); });
    platform::tryStep([&] { chkItalic->setChecked(setting.Italic()); });
    platform::tryStep([&] { chkUnderline->setChecked(setting.Underline()); });
    m_ignoreClicks = false;
}

// Always writes the complete format from all controls, not just the part that changed. The
// controls must therefore show the current node's format when this runs.
void frmSyntaxSettings::SetFormat() {
    const NodeDef* def = currentNode();
    if (!def) return;
    classSyntaxSetting setting;
    setting.setBold(chkBold->isChecked());
    setting.setItalic(chkItalic->isChecked());
    setting.setUnderline(chkUnderline->isChecked());
    setting.setColor(std::int32_t(m_color));
    const QString format = setting.GetAll();
    // The general text is no element of a group. Its format and font size have calls of their own,
    // and the loops below do not apply to it.
    if (def->kind == kGeneralTextKind) {
        objManager->SetGeneralTextSetting(format);
        objManager->SetFontSize(UpDown1->value());
        return;
    }
    // One change can reach many elements: for "Comments" the format is shown from one span and
    // written to all 13 of the comment table.
    for (const Element& e : def->written.empty() ? def->shown : def->written) writeFormat(*objManager, e, format);
    // The link goes to every key set of the node. The CSS properties, for example, exist in two
    // spans and keep the same link in both.
    for (const Element& e : def->hyperlinks)
        if (const KeywordsPtr k = KeywordSetOf(*objManager, e)) k->setTag(txtHyperlink->text());
    // A list without a selection has index -1, which is stored as 0, no forced case.
    if (def->kind == kForcedCaseKind)
        if (const KeywordsPtr k = KeywordSetOf(*objManager, def->hyperlinks.front()))
            k->setForceKeyword(std::max(cmbForceKeywords->currentIndex(), 0));
}

// A cancelled choice leaves colour and formats untouched. The box is set first because SetFormat
// takes the colour from it.
void frmSyntaxSettings::ChooseColor() {
    const auto chosen = platform::ui::interaction().colorDialog(this, platform::ui::oleToQColor(m_color), 3);
    if (!chosen) return;
    setBoxColor(platform::ui::qColorToOle(*chosen));
    SetFormat();
}

void frmSyntaxSettings::refreshAfterReset() {
    m_ignoreClicks = true;
    chkShowPopups->setChecked(objManager->bShowPopups);
    chkDescriptions->setChecked(objManager->bShowDescriptions);
    UpDown2->setValue(objManager->GetTabIndent());
    m_ignoreClicks = false;
    // Clicking the selected node again reads its format, link and case anew from the reset
    // manager. The sample text is the same, so the preview is not filled again.
    if (commoncontrols::Node* node = treeOptions->SelectedItem()) NodeClick(*node);
}

// Takes the release of any mouse button over the colour box and ends the event there. A loss of
// focus is only noted and passed on, so the box still finishes its own handling. This comes before
// a click on another tree node is handled, so the typed link is still written to the node being
// left.
bool frmSyntaxSettings::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == picColor || watched == labClickToSet) && event->type() == QEvent::MouseButtonRelease) {
        ChooseColor();
        return true;
    }
    if ((watched == txtHyperlink || watched == cmbForceKeywords) && event->type() == QEvent::FocusOut) SetFormat();
    return Form::eventFilter(watched, event);
}

}  // namespace codeeditor

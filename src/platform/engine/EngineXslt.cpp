/*
 * Runs one XSL transformation per call of transform, from two texts to one result text. The
 * libxml2 and libxslt callbacks reach the state of the running call through g_call, which points
 * to a Call on transform's stack; calls therefore must not nest or overlap. File reads stay
 * refused while the two texts are parsed and are opened, below the root only, before the
 * stylesheet is compiled. Scope guards release the documents first and then put the handlers back,
 * on every return.
 */
#include "platform/engine/EngineXslt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>

#include <cstdarg>
#include <cstdio>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

namespace lvengine::EngineXslt {
namespace {

// What one transformation collects; libxml2 reports through process-wide handlers, which are
// set for the time of a call (everything runs on the interface thread).
struct Call {
    QString readRoot;      // canonical, without the trailing "/"; reads refused while empty
    bool allowReads = false;
    QString firstError;
    int line = 0, column = 0;
    // Serves twice: entityLoader passes allowed files on to it, and transform reinstalls it at the
    // end.
    xmlExternalEntityLoader defaultLoader = nullptr;
};
Call* g_call = nullptr;

// Keeps the first error and its position until transform clears it; later reports are ignored.
// Trimming removes the line end that libxml2 puts after its messages.
void noteError(const QString& text, int line, int column) {
    if (!g_call || !g_call->firstError.isEmpty()) return;
    g_call->firstError = text.trimmed();
    g_call->line = line;
    g_call->column = column;
}

// Warnings are dropped, since a text that only draws warnings still parses. For parser errors int2
// holds the column.
void structuredError(void*, xmlErrorPtr e) {
    if (e && e->level >= XML_ERR_ERROR) noteError(QString::fromUtf8(e->message), e->line, e->int2);
}

// Takes printf-style reports, which carry no position, hence line and column 0. vsnprintf cuts a
// report that does not fit the buffer.
void genericError(void*, const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    noteError(QString::fromUtf8(buffer), 0, 0);
}

// The local file a URL or path names, when reading it is allowed; "" otherwise.
QString allowedFile(const char* value) {
    if (!g_call || !g_call->allowReads || !value) return {};
    QString target = QString::fromUtf8(value);
    if (target.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) target = QUrl(target).toLocalFile();
    else if (target.contains(QLatin1String("://"))) return {};
    // The canonical path has symbolic links and ".." resolved and is empty for a file that does
    // not exist. The added "/" keeps out sibling folders: the root "/p/site" does not admit
    // "/p/site2/a.xsl".
    const QString real = QFileInfo(target).canonicalFilePath();
    if (real.isEmpty() || !real.startsWith(g_call->readRoot + u'/')) return {};
    return real;
}

// Loads of included, imported and document() files pass through here. A null return makes the load
// fail, and the default loader gets the canonical path that was checked, not the name as written.
xmlParserInputPtr entityLoader(const char* url, const char* id, xmlParserCtxtPtr context) {
    const QString file = allowedFile(url);
    if (file.isEmpty()) {
        noteError(QStringLiteral("The file %1 may not be read.").arg(QString::fromUtf8(url ? url : "")), 0, 0);
        return nullptr;
    }
    return g_call->defaultLoader(QFile::encodeName(file).constData(), id, context);
}

// libxslt expects 1 to allow the read and 0 to refuse it.
int readCheck(xsltSecurityPrefsPtr, xsltTransformContextPtr, const char* value) { return allowedFile(value).isEmpty() ? 0 : 1; }

// Built once and shared by all calls. Only file reading goes through a callback, as its answer
// depends on the running call; the other kinds of access are forbidden outright.
xsltSecurityPrefsPtr securityPrefs() {
    static const xsltSecurityPrefsPtr prefs = [] {
        const xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(p, XSLT_SECPREF_READ_FILE, readCheck);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        return p;
    }();
    return prefs;
}

// Parses a text without network access and without loading external entities or DTDs.
xmlDocPtr parse(const QByteArray& bytes, const QByteArray& baseUrl) {
    // The given encoding overrides one declared in the text, which matters because the callers
    // pass toUtf8 bytes whatever the declaration says.
    return xmlReadMemory(bytes.constData(), int(bytes.size()), baseUrl.constData(), "UTF-8", XML_PARSE_NONET);
}

}  // namespace

int offsetOf(const QString& text, int line, int column) {
    qsizetype at = 0;
    for (int l = 1; l < line; ++l) {
        const qsizetype next = text.indexOf(u'\n', at);
        if (next < 0) break;
        at = next + 1;
    }
    return int(qBound<qsizetype>(0, at + qMax(column, 1) - 1, qMax<qsizetype>(text.size() - 1, 0)));
}

Result transform(const QString& xml, const QString& xsl, const QString& readRoot) {
    Call call;
    // Empty when the folder does not exist, which leaves allowReads false below.
    call.readRoot = QFileInfo(readRoot).canonicalFilePath();
    call.defaultLoader = xmlGetExternalEntityLoader();
    g_call = &call;
    xmlSetStructuredErrorFunc(nullptr, structuredError);
    xmlSetGenericErrorFunc(nullptr, genericError);
    xsltSetGenericErrorFunc(nullptr, genericError);
    xmlSetExternalEntityLoader(entityLoader);
    // Covers the compiling of the stylesheet, when there is no transformation context yet to carry
    // the preferences.
    xsltSetDefaultSecurityPrefs(securityPrefs());
    // Declared before the guards that free the documents, so it runs after them, while call is
    // still alive.
    const auto restore = qScopeGuard([&] {
        xmlSetExternalEntityLoader(call.defaultLoader);
        xsltSetGenericErrorFunc(nullptr, nullptr);
        xmlSetGenericErrorFunc(nullptr, nullptr);
        xmlSetStructuredErrorFunc(nullptr, nullptr);
        g_call = nullptr;
    });
    // Relative names in the texts are read against the project folder.
    const QByteArray base = QUrl::fromLocalFile(QDir(readRoot).filePath(QStringLiteral("data.xml"))).toEncoded();
    Result result;
    const auto failedParse = [&](bool inStylesheet) {
        result.parse = ParseFailure{inStylesheet, call.firstError.isEmpty() ? QStringLiteral("The text is not well-formed XML.") : call.firstError,
                                    call.line, call.column};
        return result;
    };
    const xmlDocPtr doc = parse(xml.toUtf8(), base);
    if (!doc) return failedParse(false);
    const auto freeDoc = qScopeGuard([&] { xmlFreeDoc(doc); });
    // The XML may have parsed despite a reported error; that must not be shown as the
    // stylesheet's.
    call.firstError.clear();
    const xmlDocPtr styleDoc = parse(xsl.toUtf8(), base);
    if (!styleDoc) return failedParse(true);
    call.allowReads = !call.readRoot.isEmpty();
    const xsltStylesheetPtr style = xsltParseStylesheetDoc(styleDoc);
    if (!style) {
        // A failed compile leaves styleDoc to the caller. After success the stylesheet owns it and
        // xsltFreeStylesheet frees it too, so a separate free would be a double one.
        xmlFreeDoc(styleDoc);
        result.error = call.firstError.isEmpty() ? QStringLiteral("The XSL text is no stylesheet.") : call.firstError;
        return result;
    }
    const auto freeStyle = qScopeGuard([&] { xsltFreeStylesheet(style); });
    const xsltTransformContextPtr context = xsltNewTransformContext(style, doc);
    if (!context) {
        result.error = QStringLiteral("The transformation cannot be prepared.");
        return result;
    }
    const auto freeContext = qScopeGuard([&] { xsltFreeTransformContext(context); });
    xsltSetCtxtSecurityPrefs(securityPrefs(), context);
    const xmlDocPtr out = xsltApplyStylesheetUser(style, doc, nullptr, nullptr, nullptr, context);
    const auto freeOut = qScopeGuard([&] {
        if (out) xmlFreeDoc(out);
    });
    // A tree can exist although the run failed or was ended by xsl:message with terminate="yes",
    // so the state is checked as well.
    if (!out || context->state == XSLT_STATE_ERROR || context->state == XSLT_STATE_STOPPED) {
        result.error = call.firstError.isEmpty() ? QStringLiteral("The transformation failed.") : call.firstError;
        return result;
    }
    xmlChar* text = nullptr;
    int size = 0;
    // Writes by the stylesheet's xsl:output settings. An empty result leaves text null and size 0,
    // and output is then set to an empty text rather than an error.
    if (xsltSaveResultToString(&text, &size, out, style) != 0) {
        result.error = QStringLiteral("The result of the transformation cannot be written.");
        return result;
    }
    result.output = QString::fromUtf8(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    return result;
}

}  // namespace lvengine::EngineXslt

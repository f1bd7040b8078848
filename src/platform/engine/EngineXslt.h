#pragma once
// The XSL transformations of the ProcessXML tag, through libxslt: the XML and the XSL come
// as texts; no network access, no external entity or DTD loaded for them, no file written or
// folder made by the stylesheet, and the files a stylesheet reads (document(), xsl:include,
// xsl:import) only below the project folder.
#include <QString>
#include <optional>

namespace lvengine::EngineXslt {

struct ParseFailure {
    bool inStylesheet = false;  // the XSL text failed, else the XML text
    QString reason;
    int line = 0;    // from 1, as libxml2 reports it
    int column = 0;  // from 1
};

struct Result {
    std::optional<QString> output;       // the transformation's result
    std::optional<ParseFailure> parse;   // a text that cannot be parsed
    QString error;                       // any other failure
};

// readRoot: the folder (ending with "/") below which the stylesheet may read files.
Result transform(const QString& xml, const QString& xsl, const QString& readRoot);

// The 0-based character offset in text of a 1-based line and column.
int offsetOf(const QString& text, int line, int column);

}  // namespace lvengine::EngineXslt

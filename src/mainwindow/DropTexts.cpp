/*
 * Turns the key of a clicked entry into fields of DropTexts. Each entry sets only the fields it
 * needs and leaves the others as they were; an unknown key changes nothing. The code and comment
 * entries read sDropNodeKey, so it must be filled before Apply is called.
 */
#include "mainwindow/DropTexts.h"

namespace mainwindow::DropKeys {

namespace {
// Marks the spot still to be filled in; Apply sets bDropTextHasPlaceholder with each text that
// contains it.
const QString kPlaceholder = QStringLiteral("~!@#@!~");
const QString Q = QStringLiteral("\"");

// The last quote closes the HTML attribute that the caller opened before the tag, not the quote
// around the name.
QString resourceTag(const Context& c, const QString& tag) {
    return c.tagStart + tag + QStringLiteral(" Name=") + Q + kPlaceholder + Q + c.tagEnd + Q;
}

QString imageTag(const Context& c) {
    return c.H(QStringLiteral("<IMG SRC=") + Q) + resourceTag(c, QStringLiteral("Resource")) + QStringLiteral(" ") +
           c.H(QStringLiteral("HEIGHT=") + Q) + resourceTag(c, QStringLiteral("ResourceHeight")) + QStringLiteral(" ") +
           c.H(QStringLiteral("WIDTH=") + Q) + resourceTag(c, QStringLiteral("ResourceWidth")) + QStringLiteral(" ") +
           c.H(QStringLiteral("BORDER=") + Q + QStringLiteral("0") + Q) + QStringLiteral(" ") +
           c.H(QStringLiteral("ALT=") + Q) + resourceTag(c, QStringLiteral("ResourceTooltip")) + QStringLiteral(">");
}

// The component id of a dragged node key "cId=<id>"; -1 when the key names no component.
std::int32_t componentId(const QString& key) {
    // The prefix has four characters, so "cId=12" gives 12 and "cId=x" gives -1.
    if (!key.startsWith(QStringLiteral("cId="))) return -1;
    bool ok = false;
    const int id = key.mid(4).toInt(&ok);
    return ok ? id : -1;
}
}  // namespace

const QStringList& Keys() { return ISyntaxModule::DropKeys(); }

bool Apply(const QString& key, const QString& caption, const Context& c, DropTexts& t) {
    const auto resource = [&](const char* tag) {
        // Stops right after the opening quote of the name. There is no placeholder, so the flag
        // left by an earlier image entry has to be cleared.
        t.sDropResourceText = c.tagStart + QString::fromLatin1(tag) + QStringLiteral(" Name=") + Q;
        t.bDropTextHasPlaceholder = false;
    };
    // The position is 0 when the text ends where the name belongs. mnuLink3 has text after it and
    // counts from 1: 9 characters open the anchor and 15 follow the delimiter, so a two-character
    // tagStart puts 26 before the name and gives 27.
    const auto link = [&](const QString& text, int pos) {
        t.sDropLinkText = text;
        t.lDropLinkNamePos = pos;
    };
    if (key == QLatin1String("mnuResource1")) resource("Resource");
    else if (key == QLatin1String("mnuResource2")) resource("ResourceHeight");
    else if (key == QLatin1String("mnuResource3")) resource("ResourceWidth");
    else if (key == QLatin1String("mnuResource4")) resource("ResourceTooltip");
    else if (key == QLatin1String("mnuResource5")) {
        t.sDropResourceText = imageTag(c);
        t.bDropTextHasPlaceholder = true;
    } else if (key == QLatin1String("mnuInsertComponentRef")) {
        t.sDropComponentText = c.tagStart + kPlaceholder;
        t.bDropTextHasPlaceholder = true;
        t.bDropShowParameters = true;
    } else if (key == QLatin1String("mnuInsertCode") || key == QLatin1String("mnuInsertComment")) {
        const bool comment = key == QLatin1String("mnuInsertComment");
        // Emptied first, so that a key without a component, a missing function or a vanished row
        // leaves no text from an earlier drop.
        t.sDropComponentText.clear();
        const std::int32_t id = componentId(t.sDropNodeKey);
        bool found = false;
        if (id >= 0) {
            const QString text = comment ? (c.componentComment ? c.componentComment(id, found) : QString())
                                         : (c.componentCode ? c.componentCode(id, found) : QString());
            if (found) t.sDropComponentText = text;
        }
        t.bDropShowParameters = false;
    } else if (key == QLatin1String("mnuLink1")) link(c.tagStart + QStringLiteral("Link Template=") + Q, 0);
    else if (key == QLatin1String("mnuLink2")) link(c.tagStart + QStringLiteral("Publish Template=") + Q, 0);
    else if (key == QLatin1String("mnuLink3"))
        link(c.H(QStringLiteral("<A HREF=") + Q) + c.tagStart + QStringLiteral("Link Template=") + Q + Q + Q +
                 QStringLiteral(">") + c.H(QStringLiteral("</A>")),
             static_cast<int>(c.tagStart.size()) + 25);
    else if (key == QLatin1String("mnuTable1")) t.sDropTableText = caption;
    else if (key == QLatin1String("mnuTable2")) t.sDropTableText = QStringLiteral("fer");
    else if (key == QLatin1String("mnuTable3")) t.sDropTableText = QStringLiteral("wiz");
    else return false;
    return true;
}

}  // namespace mainwindow::DropKeys

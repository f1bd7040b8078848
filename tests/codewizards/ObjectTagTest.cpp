// The object browser's tags: the form chosen by the options and the member, the attributes in
// their order, the project's delimiters, and the tag wrapped for the code box.
#include "codewizards/ObjectTag.h"

#include <gtest/gtest.h>

using codewizards::BuildObjectTag;
using codewizards::MemberDefinition;
using codewizards::ObjectTagChoices;

namespace {

// Fills only the three fields the tag depends on here: the kind (0 comes out as CallMethod, 1 as a
// property tag), the name and the return type. An empty return type stands for a member that
// returns nothing.
MemberDefinition member(int kind, const char* name, const char* returnType) {
    MemberDefinition m;
    m.lKind = kind;
    m.sName = QString::fromLatin1(name);
    m.sReturnType = QString::fromLatin1(returnType);
    return m;
}

// Each row pairs a member with a change to the shared base choices and the exact tag expected, so
// a swapped attribute or a stray blank fails the row too.
TEST(ObjectTag, FormsAndAttributes) {
    ObjectTagChoices base;
    base.objectName = "objDoc";
    base.libraryName = "Docs";
    base.typeName = "Document";
    const struct {
        const char* what;
        MemberDefinition m;
        std::function<void(ObjectTagChoices&)> choose;
        const char* tag;
    } cases[] = {
        {"the worked example", member(0, "Open", "Boolean"),
         [](ObjectTagChoices& c) {
             c.objectGlobal = true;
             c.returnVarname = "bOk";
             // A ticked parameter becomes an attribute under its own name with an empty value,
             // after the underscored ones.
             c.checkedParameters = {"Path"};
         },
         "{{CallMethod _Method=\"Open\" _Object=\"objDoc\" _ObjectGlobal=\"True\" _Varname=\"bOk\" Path=\"\"}}"},
        {"a class", member(0, "", ""),
         [](ObjectTagChoices& c) {
             c.createObject = true;
             // The same flag is written as Global in a CreateObject tag and as _ObjectGlobal in a
             // CallMethod tag.
             c.objectGlobal = true;
             c.checkedParameters = {"Ignored"};
         },
         "{{CreateObject Name=\"objDoc\" Global=\"True\" Class=\"Docs.Document\"}}"},
        {"a method returning nothing", member(0, "Close", ""), [](ObjectTagChoices& c) { c.returnVarname = "x"; },
         "{{CallMethod _Method=\"Close\" _Object=\"objDoc\"}}"},
        {"a property read", member(1, "Name", "String"),
         [](ObjectTagChoices& c) {
             c.returnVarname = "sName";
             c.returnGlobal = true;
         },
         "{{GetProperty _Object=\"objDoc\" _Property=\"Name\" _Varname=\"sName\" _VarnameGlobal=\"True\"}}"},
        {"a property written", member(1, "Name", "String"),
         [](ObjectTagChoices& c) {
             c.setProperty = true;
             c.propertyValue = "&(sTitle)";
             // A variable name is dropped when writing, although the member has a return type.
             c.returnVarname = "unused";
         },
         "{{SetProperty _Object=\"objDoc\" _Property=\"Name\" _Value=\"&(sTitle)\"}}"},
        // SetProperty chosen has no say over a method.
        {"a method with SetProperty chosen", member(0, "Close", ""), [](ObjectTagChoices& c) { c.setProperty = true; },
         "{{CallMethod _Method=\"Close\" _Object=\"objDoc\"}}"},
        {"the project's delimiters and no object name", member(0, "Close", ""),
         [](ObjectTagChoices& c) {
             c.tagStart = "[[";
             c.tagEnd = "]]";
             // Clearing the name empties the _Object attribute but does not remove it.
             c.objectName.clear();
         },
         "[[CallMethod _Method=\"Close\" _Object=\"\"]]"},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row keeps one row's choices, such as the changed delimiters, out
        // of the next.
        ObjectTagChoices choices = base;
        c.choose(choices);
        EXPECT_EQ(BuildObjectTag(c.m, choices), QString::fromLatin1(c.tag)) << c.what;
    }
}

TEST(ObjectTag, TheCodeBoxWrapsAtBlanksAndEndsTheLine) {
    const QString tag = "{{CallMethod _Method=\"Open\" _Object=\"objDoc\" _Varname=\"bOk\" Path=\"\"}}";
    // The tag has 69 characters, so lines of at most 22 need at least four of them.
    const QString wrapped = codewizards::FormatCode(tag, 24);
    EXPECT_TRUE(wrapped.endsWith("\r\n"));
    // The closing line break makes the last item of the split an empty string, which counts
    // towards the size checked below.
    const QStringList lines = wrapped.split("\r\n");
    EXPECT_GT(lines.size(), 3);
    for (const QString& line : lines) EXPECT_LE(line.size(), 22) << line.toStdString();
    // Taking out the breaks must give back the very same tag, so the blank at which a line is
    // wrapped has to stay in the text.
    EXPECT_EQ(QString(wrapped).remove("\r\n"), tag);
    EXPECT_EQ(codewizards::FormatCode("short", 40), "short\r\n");
}

}  // namespace

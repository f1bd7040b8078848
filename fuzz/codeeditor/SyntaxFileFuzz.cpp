// The keyword-set, span and group file readers on arbitrary bytes: every input reads what it
// holds, never crashes, hangs or allocates more than the file holds.
#include "codeeditor/syntax/classKeywords.h"
#include "codeeditor/syntax/classSpan.h"
#include "codeeditor/syntax/classSpanGroup.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "lv_codeeditor_syntaxfile_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const char* file : {"/f.kwd", "/f.spn", "/f.grp"}) {
        QFile out(dir.path() + file);
        if (!out.open(QIODevice::WriteOnly)) return 0;
        out.write(bytes);
    }
    classKeywords set;
    set.Read(vellumkit::VellumFileName(dir.path() + "/f.kwd"), false);
    classSpan span;
    span.Read(vellumkit::VellumFileName(dir.path() + "/f.spn"), true);
    classSpanGroup group;
    group.Read(vellumkit::VellumFileName(dir.path() + "/f.grp"), true);
    return 0;
}

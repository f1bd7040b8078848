// The shipped syntax folder in a new editor: loading it (InitGroups, ActivateAll,
// SetGroupStates) and colouring 2,000 lines of mixed HTML, script and template code, against
// colouring the same lines with the Default group alone; then the same with keyword sets ten
// times larger, where loading may grow with the keywords but colouring must not. The ratios
// are printed at the end.
#include "codeeditor/syntax/SyntaxFolders.h"
#include "codeeditor/syntax/classSyntaxManager.h"
#include "editorcontrol/CQuilltextCtrl.h"
#include "editorcontrol/TextBuffer.h"
#include "platform/system/Paths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The block has 13 lines, so 154 copies give 2,002 lines and the last two are taken off again: the
// page ends at the template comment of its last block, without the closing body and html tags.
QString mixedPage() {
    const QStringList block = {
        "<html><head><title>{{Print Value=\"%(Title)\"}}</title>",
        "<style type=\"text/css\">body { color: navy; font-family: sans-serif; } /* page */</style>",
        "<script type=\"text/javascript\">function greet(name) { var s = 'Hello ' + name; return s; }</script>",
        "</head><body bgcolor=\"#ffffff\">",
        "<!-- the list of products -->",
        "{{ForEachRecord Database=\"Shop\" Table=\"Products\"}}",
        "  <table border=\"0\" width=\"100%\"><tr><td align=\"left\">{{Field Name=\"Title\"}}</td>",
        "  <td><a href=\"{{Link Template=\"Product\"}}\">&(Name)</a></td></tr></table>",
        "  {{IfNotEmpty Value=\"&(Price)\"}}<b>{{GetField Database=\"Shop\" Table=\"Prices\" Field=\"Amount\" KeyValue=\"1\"}}</b>{{EndIf}}",
        "{{EndForEach}}",
        "{{! a template comment !}}",
        "<p style=\"font-weight: bold\">Plain text of the page with words that are no keywords at all.</p>",
        "</body></html>",
    };
    QStringList lines;
    while (lines.size() < 2000) lines << block;
    while (lines.size() > 2000) lines.removeLast();
    return lines.join("\r\n");
}

// Members are destroyed in reverse order, so the manager goes before the control whose interface
// load() gave it. Swapping the two declarations would turn that round.
struct Loaded {
    std::unique_ptr<quilltext::CQuilltextCtrl> control;
    std::unique_ptr<classSyntaxManager> manager;
};

Loaded load(const QString& folder) {
    Loaded l{std::make_unique<quilltext::CQuilltextCtrl>(), std::make_unique<classSyntaxManager>()};
    l.manager->InitGroups(folder, codeeditor::IQuilltext(l.control->dispatch()), nullptr);
    l.manager->ActivateAll(nullptr);
    l.manager->SetGroupStates();
    return l;
}

// The median of five runs of f, in milliseconds.
template <typename F>
double median(F f) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[2];
}

// Putting the text in is part of each timed run, so the figure covers setText as well as the
// lexing. The last line gets its own Lex call after its entry state has been worked out.
double colour(quilltext::CQuilltextCtrl& control, const QString& page) {
    return median([&] {
        control.setText(page);
        control.buffer().EnsureEntryState(control.buffer().last());
        control.buffer().last()->Lex();
    });
}

// A copy of the folder whose keyword sets hold ten times their keywords (the added ones are
// words that never occur in the page).
void multiplyKeywords(const QString& from, const QString& to, int factor) {
    // File names are appended directly to both paths, so each must end with a slash.
    QDir().mkpath(to);
    // The whole folder is copied first, so the groups find their other files beside the enlarged
    // sets. QFile::copy does not overwrite, so the target should start out empty.
    for (const QString& name : QDir(from).entryList(QDir::Files)) QFile::copy(from + name, to + name);
    for (const QString& name : QDir(to).entryList({"*.kwd"}, QDir::Files)) {
        classKeywords set;
        set.Read(vellumkit::VellumFileName(to + name), false);
        // The count is taken before the loop adds to the set, which keeps the bound fixed. With
        // factor 10, a set of 200 keywords gets 1,800 more and ends at 2,000. A set of 3 counts as
        // 10 and gets 90, so that small and empty sets grow noticeably too.
        const int n = std::max(set.dicKeywords.Count(), 10);
        for (int i = 0; i < n * (factor - 1); ++i) {
            auto k = std::make_shared<classKeyword>();
            // The running number keeps the added words of one set distinct: a set named HTML gets
            // zqHTMLx0, zqHTMLx1 and so on.
            k->sKeyword = QStringLiteral("zq%1x%2").arg(set.sName.left(4)).arg(i);
            set.AddKeyword(k);
        }
        set.Save(vellumkit::VellumFileName(to + name));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Qt reads the platform name while QApplication is constructed, so it must be set before that.
    // A value already in the environment is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir home;
    platform::Paths::SetHomeForTests(home.path());
    platform::Paths::SetProgramFolderForTests(QStringLiteral(LV_PROGRAM_DIR));
    const QString shipped = SyntaxFolders::Shipped();
    const QString page = mixedPage();

    // The loaded pair is dropped inside the lambda, so the time includes destroying the control
    // and the manager.
    const double loadMs = median([&] { load(shipped); });
    // This further load is not timed; it is kept because the colouring needs a control with its
    // syntax in place.
    Loaded full = load(shipped);
    const double fullMs = colour(*full.control, page);

    const QString plain = home.path() + "/plain/";
    QDir().mkpath(plain);
    QFile::copy(shipped + "Default.grp", plain + "Default.grp");
    QFile::copy(shipped + "Default.spn", plain + "Default.spn");
    // This folder holds just the two Default files, which makes it the baseline for colouring
    // without the other groups.
    Loaded alone = load(plain);
    const double plainMs = colour(*alone.control, page);

    const QString large = home.path() + "/large/";
    multiplyKeywords(shipped, large, 10);
    const double loadLargeMs = median([&] { load(large); });
    Loaded big = load(large);
    const double bigMs = colour(*big.control, page);

    std::printf("load the shipped folder:               %8.2f ms\n", loadMs);
    std::printf("load with keyword sets 10 times larger: %8.2f ms (ratio %.2f)\n", loadLargeMs, loadLargeMs / loadMs);
    std::printf("colour 2,000 lines, shipped folder:     %8.2f ms\n", fullMs);
    std::printf("colour 2,000 lines, Default group only: %8.2f ms (shipped / Default = %.2f)\n", plainMs, fullMs / plainMs);
    std::printf("colour 2,000 lines, 10 times keywords:  %8.2f ms\n", bigMs);
    // This is the one ratio with a goal. Colouring in 12 ms against 10 ms gives 1.20, just within
    // it; the exit code stays 0 either way.
    std::printf("colouring with keyword sets 10 times larger / shipped = %.2f (goal at most 1.2)\n", bigMs / fullMs);
    return 0;
}

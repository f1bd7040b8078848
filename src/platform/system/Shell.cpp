/*
 * Checks the scheme of a URL against a fixed list before passing it on. The test opener is asked
 * only after that check, so a refused URL does not reach it either.
 */
#include "platform/system/Shell.h"

#include <QDesktopServices>

namespace platform {

namespace {
Shell::Opener& opener() {
    static Shell::Opener current;
    return current;
}
}  // namespace

bool Shell::IsOpenable(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp") ||
           scheme == QLatin1String("mailto") || scheme == QLatin1String("file");
}

bool Shell::Open(const QUrl& url) {
    if (!IsOpenable(url)) return false;
    // An empty std::function tests false, which selects the desktop.
    if (opener()) return opener()(url);
    return QDesktopServices::openUrl(url);
}

void Shell::SetOpenerForTests(Opener o) { opener() = std::move(o); }

}  // namespace platform

#pragma once
// The one way to the desktop: addresses and files open in the user's applications, never
// through a command line. Only http, https, ftp, mailto and file addresses pass.
#include <QUrl>
#include <functional>

namespace platform {

class Shell {
public:
    using Opener = std::function<bool(const QUrl&)>;

    // True when the desktop took the address.
    static bool Open(const QUrl& url);
    static bool IsOpenable(const QUrl& url);
    // Tests record what would open; an empty opener restores the desktop's.
    static void SetOpenerForTests(Opener opener);
};

}  // namespace platform

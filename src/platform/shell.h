#pragma once

#include <QUrl>

#include <functional>

namespace zerv {

// The desktop shell: opens documents, web addresses and mail links with the user's programs.
class Shell
{
public:
    // True when the desktop accepted the address.
    static bool openUrl(const QUrl &url);

    // Tests: every address goes to the opener instead of the desktop; an empty one restores the desktop.
    using Opener = std::function<bool(const QUrl &)>;
    static void setOpener(Opener opener);
};

} // namespace zerv

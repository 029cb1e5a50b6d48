/*
 * Hands an address to the desktop through Qt, unless an opener has been installed in the
 * function-local static, which then takes every address instead.
 */
#include "platform/shell.h"

#include <QDesktopServices>

namespace zerv {

namespace {
Shell::Opener &installedOpener()
{
    static Shell::Opener opener;
    return opener;
}
} // namespace

bool Shell::openUrl(const QUrl &url)
{
    if (installedOpener())
        return installedOpener()(url);
    return QDesktopServices::openUrl(url);
}

void Shell::setOpener(Opener opener)
{
    installedOpener() = std::move(opener);
}

} // namespace zerv

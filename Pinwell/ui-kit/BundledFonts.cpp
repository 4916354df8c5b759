#include "BundledFonts.h"

#include <QFontDatabase>
#include <mutex>

namespace pinwell {

namespace {
bool registered = false;
}

void registerBundledFonts()
{
    static std::once_flag once;
    std::call_once(once, [] {
        bool all = true;
        for (const char* file : {":/Fonts/Inter-Regular.otf", ":/Fonts/Inter-Medium.otf"})
            all = QFontDatabase::addApplicationFont(QString::fromLatin1(file)) >= 0 && all;
        registered = all;
    });
}

bool bundledFontsRegistered()
{
    return registered;
}

} // namespace pinwell

#include "BundledFonts.h"

#include "Pinwell/ui-kit/ProgramResource.h"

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
        for (const char* name : {"Inter-Regular", "Inter-Medium"}) {
            const std::optional<QString> file = programResource(
                QStringLiteral("Fonts"), QString::fromLatin1(name), QStringLiteral("otf"));
            all = file && QFontDatabase::addApplicationFont(*file) >= 0 && all;
        }
        registered = all;
    });
}

bool bundledFontsRegistered()
{
    return registered;
}

} // namespace pinwell

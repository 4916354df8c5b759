// Starting an application's desktop entry with an address: the Exec line comes from any
// installed entry, the address from a web page. The first line of the input is the Exec line,
// the rest the address; the input read whole is also a desktop file.
#include "FuzzSupport.h"
#include "Platform/DesktopApplications.h"
#include "Platform/linux/DesktopFile.h"

#include <QUrl>

using namespace pinwell;
using namespace pinwell::platform;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    const qsizetype lineEnd = text.indexOf(u'\n');
    DesktopApplication application;
    application.id = "org.example.Viewer.desktop";
    application.filePath = "/usr/share/applications/org.example.Viewer.desktop";
    application.icon = "viewer";
    application.localizedName = "Viewer";
    application.exec = lineEnd < 0 ? text : text.left(lineEnd);
    const QUrl address(lineEnd < 0 ? QStringLiteral("https://example.com/$(touch$IFS$HOME/pwned)")
                                   : text.mid(lineEnd + 1));
    const auto command = commandLineFor(application, {address});
    if (execQuotesFieldCode(application.exec))
        require(!command, "an entry that quotes a field code is not started");
    if (command)
        require(!command->isEmpty() && !command->first().isEmpty(), "a command names a program");
    if (const auto file = DesktopFile::parse(fuzz::bytesOf(data, size)))
        (void)file->localizedValue("Desktop Entry", "Name", "sr_RS@latin");
    return 0;
}

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace pinwell::platform {

// One installed application, as its desktop entry describes it.
struct DesktopApplication {
    QString id;            // the desktop-file id, e.g. "firefox-esr.desktop"
    QString filePath;      // where the entry was read from
    QString name;          // Name, untranslated
    QString localizedName; // Name in the user's language, else Name
    QString icon;
    QString exec; // the Exec line as written (string escapes already undone)
    QString workingDirectory;
    bool terminal = false;
    bool noDisplay = false;
    QStringList mimeTypes;

    // The identifier the program compares applications by: the known identifier of a browser or
    // file manager, else the desktop-file id without ".desktop".
    QString applicationId() const;
    // True when `identifier` is this application id or its desktop-file id
    // without ".desktop", compared without case.
    bool isIdentifiedBy(const QString& identifier) const;
    bool operator==(const DesktopApplication&) const = default;
};

// The words of an Exec line as GLib splits it for starting the program (the shell's quoting
// rules, with nothing of a shell run), its field codes left as they are; none when it cannot be
// split or is empty.
std::optional<QStringList> execWords(const QString& exec);

// The argument vector that starts `application` with `urls`: the Exec line split as above, its
// field codes expanded after the split (%u %U %f %F with the given addresses, each one argument;
// %i %c %k; %% as "%"; the deprecated ones dropped), so that an address is never read as part of
// the line. None when the line cannot be split, is empty, asks for a terminal, names its program
// by a field code, or puts a field code inside quotes (see below). Nothing here passes through a
// shell.
std::optional<QStringList> commandLineFor(const DesktopApplication& application,
                                          const QList<QUrl>& urls);

// True when the Exec line puts a field code inside a quoted argument, which the desktop entry
// format forbids: the address would land inside text the program reads as a whole, often a
// shell's script (sh -c "open %u"), where its "$(...)" would run. Such an entry is never started
// with an address.
bool execQuotesFieldCode(const QString& exec);

// The applications installed for this user (XDG desktop entries, the user's own first).
class DesktopApplications {
public:
    virtual ~DesktopApplications() = default;

    // Every visible application entry (hidden entries and entries of other types left out), each
    // id once.
    virtual QList<DesktopApplication> applications() const = 0;
    // The first entry identified by `applicationId` (see `isIdentifiedBy`).
    virtual std::optional<DesktopApplication> application(const QString& applicationId) const = 0;
    // The application that opens files of `mimeType` by default.
    virtual std::optional<DesktopApplication> defaultApplication(const QString& mimeType) const = 0;
    // The installed application the program knows by `identifier`, looked for more widely than
    // `application` does: also by window class, the last part of a reverse-DNS id or the program
    // name, and, for the identifier of a known role (a browser, the file manager), the first
    // installed application that plays it.
    virtual std::optional<DesktopApplication> findApplication(const QString& identifier) const = 0;
    // The application that the desktop entry file at `filePath` describes, wherever it lies (one
    // the person picked); none unless it is an application entry that is not hidden.
    virtual std::optional<DesktopApplication> applicationInEntry(const QString& filePath) const = 0;
};

} // namespace pinwell::platform

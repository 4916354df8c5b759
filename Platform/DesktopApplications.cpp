#include "Platform/DesktopApplications.h"

#include "Platform/KnownApplications.h"

#include <glib.h>

namespace pinwell::platform {

namespace {

// Stands for a field code while the line is split: no character of the shell's quoting, and
// refused where the line itself holds it.
constexpr QChar codeMark(0x01);

// The line with each field code ("%" and a letter) as the mark and its letter, and "%%" as "%".
QString markFieldCodes(const QString& exec)
{
    QString marked;
    marked.reserve(exec.size());
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
            marked += '%';
            ++i;
        } else if (c == '%' && i + 1 < exec.size() && exec[i + 1].isLetter()) {
            marked += codeMark;
        } else {
            marked += c;
        }
    }
    return marked;
}

std::optional<QStringList> split(const QString& line)
{
    gint count = 0;
    gchar** words = nullptr;
    if (!g_shell_parse_argv(line.toUtf8().constData(), &count, &words, nullptr))
        return std::nullopt;
    QStringList list;
    for (gint i = 0; i < count; ++i)
        list.append(QString::fromUtf8(words[i]));
    g_strfreev(words);
    return list;
}

QString urlArgument(const QUrl& url, bool localFile)
{
    return localFile ? url.toLocalFile() : url.toString(QUrl::FullyEncoded);
}

// Expands the field codes inside one word that is not a list code on its own.
QString expandInline(const QString& word, const DesktopApplication& app, const QList<QUrl>& urls,
                     bool& usedUrls)
{
    QString out;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] != codeMark || i + 1 >= word.size()) {
            out += word[i];
            continue;
        }
        const QChar code = word[++i];
        if ((code == 'u' || code == 'U' || code == 'f' || code == 'F') && !urls.isEmpty()) {
            out += urlArgument(urls.first(), code == 'f' || code == 'F');
            usedUrls = true;
        } else if (code == 'i') {
            out += app.icon;
        } else if (code == 'c') {
            out += app.localizedName;
        } else if (code == 'k') {
            out += app.filePath;
        }
        // Any other code (the deprecated %d %D %n %N %v %m included) expands to nothing.
    }
    return out;
}

} // namespace

QString DesktopApplication::applicationId() const
{
    const QString stem = id.endsWith(".desktop") ? id.chopped(8) : id;
    return knownApplicationIdentifier(stem).value_or(stem);
}

bool DesktopApplication::isIdentifiedBy(const QString& identifier) const
{
    const QString stem = id.endsWith(".desktop") ? id.chopped(8) : id;
    return identifier.compare(applicationId(), Qt::CaseInsensitive) == 0 ||
           identifier.compare(stem, Qt::CaseInsensitive) == 0;
}

std::optional<QStringList> execWords(const QString& exec)
{
    if (exec.contains(codeMark))
        return std::nullopt;
    return split(exec);
}

bool execQuotesFieldCode(const QString& exec)
{
    // Quoted as GLib splits the line: double quotes with backslash escapes inside, single quotes
    // without, and a backslash outside quotes escaping the character after it.
    QChar quote;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quote.isNull()) {
            if (c == '\\')
                ++i;
            else if (c == '"' || c == '\'')
                quote = c;
            else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%')
                ++i;
            continue;
        }
        if (c == quote)
            quote = QChar();
        else if (c == '\\' && quote == '"')
            ++i;
        else if (c == '%' && i + 1 < exec.size() && exec[i + 1].isLetter())
            return true;
        else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%')
            ++i;
    }
    return false;
}

std::optional<QStringList> commandLineFor(const DesktopApplication& application,
                                          const QList<QUrl>& urls)
{
    if (application.terminal || application.exec.contains(codeMark) ||
        execQuotesFieldCode(application.exec))
        return std::nullopt;
    const auto words = split(markFieldCodes(application.exec));
    // The program is named by the entry itself, never by an address or a file it is handed.
    if (!words || words->isEmpty() || words->first().isEmpty() || words->first().contains(codeMark))
        return std::nullopt;
    const bool allLocal =
        std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
    QStringList arguments;
    bool usedUrls = false;
    for (const QString& word : *words) {
        const bool listCode = word.size() == 2 && word[0] == codeMark;
        if (listCode && QStringView(u"uUfF").contains(word[1])) {
            const bool files = word[1] == 'f' || word[1] == 'F';
            if (files && !allLocal)
                return std::nullopt; // the application takes only local files
            const bool many = word[1] == 'U' || word[1] == 'F';
            for (qsizetype i = 0; i < urls.size() && (many || i == 0); ++i)
                arguments.append(urlArgument(urls[i], files));
            usedUrls = true;
        } else if (listCode && word[1] == 'i') {
            if (!application.icon.isEmpty())
                arguments << "--icon" << application.icon;
        } else if (listCode && !QStringView(u"ck").contains(word[1])) {
            // A deprecated or unknown code on its own is removed with its word.
        } else {
            arguments.append(expandInline(word, application, urls, usedUrls));
        }
    }
    if (!urls.isEmpty() && !usedUrls)
        return std::nullopt; // the application takes no addresses
    return arguments;
}

} // namespace pinwell::platform

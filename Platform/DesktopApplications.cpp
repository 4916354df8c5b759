#include "Platform/DesktopApplications.h"

#include "Platform/KnownApplications.h"

namespace pinwell::platform {

namespace {

struct Word {
    QString text;
    bool quoted = false;
    bool fieldCodeInQuotes = false; // a "%" and a letter inside the quotes
};

// Splits an Exec line into words: blanks separate words, a double-quoted part may hold blanks,
// and inside quotes a backslash escapes '"', '`', '$' and '\'. An unterminated quote fails.
std::optional<QList<Word>> splitExec(const QString& line)
{
    QList<Word> words;
    std::optional<Word> current;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            if (c == '"') {
                inQuotes = false;
            } else if (c == '\\' && i + 1 < line.size() &&
                       QStringView(u"\"`$\\").contains(line[i + 1])) {
                current->text += line[++i];
            } else if (c == '%' && i + 1 < line.size() && line[i + 1] == '%') {
                current->text += QStringLiteral("%%");
                ++i;
            } else {
                current->fieldCodeInQuotes |=
                    c == '%' && i + 1 < line.size() && line[i + 1].isLetter();
                current->text += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n') {
            if (current)
                words.append(*std::exchange(current, std::nullopt));
            continue;
        }
        if (!current)
            current = Word{};
        if (c == '"') {
            inQuotes = true;
            current->quoted = true;
        } else {
            current->text += c;
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (current)
        words.append(*current);
    return words;
}

// Whether a word holds a field code, known or not ("%%" is a literal "%", not a code).
bool hasFieldCode(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        if (text[i + 1] != '%')
            return true;
        ++i;
    }
    return false;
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
        if (word[i] != '%' || i + 1 >= word.size()) {
            out += word[i];
            continue;
        }
        const QChar code = word[++i];
        if (code == '%')
            out += '%';
        else if ((code == 'u' || code == 'U' || code == 'f' || code == 'F') && !urls.isEmpty()) {
            out += urlArgument(urls.first(), code == 'f' || code == 'F');
            usedUrls = true;
        } else if (code == 'i')
            out += app.icon;
        else if (code == 'c')
            out += app.localizedName;
        else if (code == 'k')
            out += app.filePath;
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

bool execQuotesFieldCode(const QString& exec)
{
    const auto words = splitExec(exec);
    return words && std::any_of(words->begin(), words->end(),
                                [](const Word& word) { return word.fieldCodeInQuotes; });
}

std::optional<QStringList> commandLineFor(const DesktopApplication& application,
                                          const QList<QUrl>& urls)
{
    if (application.terminal)
        return std::nullopt;
    const auto words = splitExec(application.exec);
    // The program is named by the entry itself, never by an address or a file it is handed.
    if (!words || words->isEmpty() || words->first().text.isEmpty() ||
        hasFieldCode(words->first().text))
        return std::nullopt;
    if (std::any_of(words->begin(), words->end(),
                    [](const Word& word) { return word.fieldCodeInQuotes; }))
        return std::nullopt;
    const bool allLocal =
        std::all_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
    QStringList arguments;
    bool usedUrls = false;
    for (const Word& word : *words) {
        const QString& text = word.text;
        const bool listCode = !word.quoted && text.size() == 2 && text[0] == '%';
        if (listCode && QStringView(u"uUfF").contains(text[1])) {
            const bool files = text[1] == 'f' || text[1] == 'F';
            if (files && !allLocal)
                return std::nullopt; // the application takes only local files
            const bool many = text[1] == 'U' || text[1] == 'F';
            for (qsizetype i = 0; i < urls.size() && (many || i == 0); ++i)
                arguments.append(urlArgument(urls[i], files));
            usedUrls = true;
        } else if (listCode && text[1] == 'i') {
            if (!application.icon.isEmpty())
                arguments << "--icon" << application.icon;
        } else if (listCode && text[1] != '%' && !QStringView(u"ck").contains(text[1])) {
            // A deprecated or unknown code on its own is removed with its word.
        } else {
            arguments.append(expandInline(text, application, urls, usedUrls));
        }
    }
    if (!urls.isEmpty() && !usedUrls)
        return std::nullopt; // the application takes no addresses
    return arguments;
}

} // namespace pinwell::platform

#include "CueBackupArchive.h"

#include "Pinwell/model/ContextKeys.h"
#include "Pinwell/model/CueText.h"
#include "Pinwell/model/JsonText.h"
#include "Pinwell/model/JsonTree.h"
#include "Pinwell/storage/CueBackupCheck.h"
#include "Pinwell/storage/StorageFiles.h"
#include "Platform/AtomicFile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <cerrno>
#include <sys/stat.h>

namespace pinwell {

using platform::fail;
using platform::ok;

namespace {

const JsonOptions archiveJson{JsonDateForm::secondsSinceReferenceDate};

bool isBidiControl(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}

bool isIsolateStart(char16_t u)
{
    return u >= 0x2066 && u <= 0x2068;
}

// One line of the person's text with a bidi control in it, set in an isolate (U+2068 ... U+2069):
// the controls then order that text as they did where it was written, and cannot reach the
// Markdown around it on the line ("- [ ] ", "## ") or turn the line's direction. Isolating keeps
// the person's characters, where escaping would show them as codes. A U+2069 that closes nothing
// of the line's own is left out: it would close the isolate early, and by itself it does nothing.
QString isolatedLine(QStringView line)
{
    if (std::none_of(line.begin(), line.end(), isBidiControl))
        return line.toString();
    QString out;
    out.reserve(line.size() + 2);
    out += QChar(0x2068);
    int open = 0;
    for (const QChar c : line) {
        if (isIsolateStart(c.unicode())) {
            ++open;
        } else if (c.unicode() == 0x2069) {
            if (open == 0)
                continue;
            --open;
        }
        out += c;
    }
    out += QString(open + 1, QChar(0x2069));
    return out;
}

// The person's text for the export, each line (up to a line feed, carriage return or paragraph
// separator: where the reading direction starts again) isolated where it needs it.
QString exportedText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != u'\r' && text[i] != QChar(0x2029))
            continue;
        out += isolatedLine(QStringView(text).sliced(start, i - start));
        if (i < text.size())
            out += text[i];
        start = i + 1;
    }
    return out;
}

// A file's name is the file system's own and may hold any character but '/' and NUL. On its list
// line it stays one line, without the control characters a terminal reading the export would
// act on; the cue keeps the name as the file system gives it.
QString exportedName(const QString& name)
{
    QString line = cue_text::cleaned(name);
    for (const QChar breaking :
         {QChar(u'\n'), QChar(u'\r'), QChar(u'\t'), QChar(0x2028), QChar(0x2029)})
        line.replace(breaking, u' ');
    return exportedText(line);
}

QString markdownSection(const Continuation& cue)
{
    QString kind;
    QString body;
    if (const auto* note = cue.payload.as<ContinuationPayload::Note>()) {
        kind = "Note";
        body = exportedText(note->text);
    } else if (const auto* link = cue.payload.as<ContinuationPayload::Link>()) {
        kind = "Link";
        // A control character would reach a terminal reading the export as it is.
        body = exportedText(cue_text::cleanedAddress(link->url));
        if (const auto message = cue.trimmedLinkMessage())
            body += "\n\n" + exportedText(*message);
    } else if (const auto* checklist = cue.payload.as<ContinuationPayload::Checklist>()) {
        kind = "Checklist";
        QStringList lines;
        for (const ChecklistItem& item : checklist->items) {
            const QString box = item.skipped.value_or(false) ? "- [-] "
                                : item.isComplete            ? "- [x] "
                                                             : "- [ ] ";
            lines.append(box + exportedText(item.text));
        }
        body = lines.join('\n');
    } else {
        kind = "File";
        QStringList lines;
        for (const FileAttachment& attachment : cue.fileAttachments())
            lines.append("- " + exportedName(attachment.displayName));
        body = lines.join('\n');
        if (cue.fileMessage)
            body += "\n\n" + exportedText(*cue.fileMessage);
    }
    return "## " + kind + "\n\n" + body;
}

} // namespace

const QString CueBackupArchive::formatIdentifier = QStringLiteral("com.pinwell.cues-backup");

QString message(CueBackupError error)
{
    switch (error) {
    case CueBackupError::invalidArchive:
        return QStringLiteral("This backup could not be read safely. Your cues have not changed.");
    case CueBackupError::unsupportedVersion:
        return QStringLiteral("This backup uses an unsupported format or version.");
    case CueBackupError::tooLarge:
        return QStringLiteral(
            "This backup or export exceeds the safety limit. Your cues have not changed.");
    case CueBackupError::unsafeFile:
        break;
    }
    return QStringLiteral("Choose a regular local file, not a symbolic link.");
}

QString CueBackupFileError::message() const
{
    if (const auto* error = std::get_if<CueBackupError>(&value))
        return pinwell::message(*error);
    return std::get<FileError>(value).message();
}

platform::Status<CueBackupError> CueBackupArchive::sanitizedCues(const QList<Continuation>& cues)
{
    return backupcheck::checkCues(cues);
}

namespace {

// The program's own cues as a backup or an export writes them: a control character that a
// place's name or an earlier version let in never makes the program refuse its own cues.
QList<Continuation> ownCues(const QList<Continuation>& cues)
{
    QList<Continuation> clean;
    clean.reserve(cues.size());
    for (const Continuation& cue : cues)
        clean.append(cue_text::withCleanTexts(cue));
    return clean;
}

} // namespace

platform::Result<QByteArray, CueBackupError>
CueBackupArchive::encodedData(const QList<Continuation>& given, const QDateTime& createdAt)
{
    const QList<Continuation> cues = ownCues(given);
    if (auto checked = sanitizedCues(cues); !checked)
        return fail(checked.error());
    QJsonObject archive;
    archive.insert("format", formatIdentifier);
    archive.insert("schemaVersion", currentSchemaVersion);
    archive.insert("createdAt", toJson(createdAt, archiveJson));
    archive.insert("cues", json::listToJson(cues, archiveJson));
    QByteArray bytes = jsonDocumentText(QJsonDocument(archive), QJsonDocument::Indented);
    if (bytes.size() > maxBytes)
        return fail(CueBackupError::tooLarge);
    return ok(std::move(bytes));
}

platform::Result<QList<Continuation>, CueBackupError>
CueBackupArchive::decode(const QByteArray& bytes)
{
    if (bytes.size() > maxBytes)
        return fail(CueBackupError::tooLarge);
    // Qt keeps the last of a key given twice in one object; such a file is not read at all.
    const std::optional<JsonTree> tree = JsonTree::parse(bytes);
    if (!tree || tree->hasAmbiguousKeys())
        return fail(CueBackupError::invalidArchive);
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return fail(CueBackupError::invalidArchive);
    // Another format or version is named as such even when the rest has another form.
    const QJsonValue format = document.object().value("format");
    const QJsonValue version = document.object().value("schemaVersion");
    if ((format.isString() && format.toString() != formatIdentifier) ||
        (version.isDouble() && version.toDouble() != currentSchemaVersion))
        return fail(CueBackupError::unsupportedVersion);

    JsonReader reader(document.object(), archiveJson);
    CueBackupArchive archive;
    reader.required("format", archive.format);
    reader.required("schemaVersion", archive.schemaVersion);
    reader.required("createdAt", archive.createdAt);
    reader.requiredList("cues", archive.cues);
    if (reader.failed())
        return fail(CueBackupError::invalidArchive);
    if (archive.format != formatIdentifier || archive.schemaVersion != currentSchemaVersion)
        return fail(CueBackupError::unsupportedVersion);
    if (!isStorableDate(archive.createdAt))
        return fail(CueBackupError::invalidArchive);
    if (auto checked = sanitizedCues(archive.cues); !checked)
        return fail(checked.error());
    // Keys written by earlier versions take the form keys are computed in now, and a control
    // character a hand-edited file holds goes as it would when the cue is written again.
    for (Continuation& cue : archive.cues) {
        cue = cue_text::withCleanTexts(std::move(cue));
        if (cue.contextKey)
            cue.contextKey = canonicalContextKey(*cue.contextKey);
    }
    // The canonical form of a page key may be longer than the key as written.
    if (auto checked = sanitizedCues(archive.cues); !checked)
        return fail(checked.error());
    return ok(std::move(archive.cues));
}

platform::Status<CueBackupFileError> CueBackupArchive::writeFile(const QByteArray& bytes,
                                                                 const QUrl& url)
{
    if (!url.isLocalFile() || url.toLocalFile().isEmpty())
        return fail(CueBackupFileError(CueBackupError::unsafeFile));
    const QString path = url.toLocalFile();
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return fail(CueBackupFileError(CueBackupError::unsafeFile));
    if (auto written = storage::writeFile(path, bytes); !written)
        return fail(CueBackupFileError(written.error()));
    return ok();
}

platform::Result<QByteArray, CueBackupFileError> CueBackupArchive::readFile(const QUrl& url)
{
    if (!url.isLocalFile() || url.toLocalFile().isEmpty())
        return fail(CueBackupFileError(CueBackupError::unsafeFile));
    const QString path = url.toLocalFile();
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return fail(CueBackupFileError(FileError::of(
            errno == ENOENT ? FileError::Code::noSuchFile : FileError::Code::readFailed, path)));
    if (!S_ISREG(st.st_mode))
        return fail(CueBackupFileError(CueBackupError::unsafeFile));
    if (st.st_size > maxBytes)
        return fail(CueBackupFileError(CueBackupError::tooLarge));
    // An empty file holds no backup; it is not too large.
    if (st.st_size == 0)
        return fail(CueBackupFileError(CueBackupError::invalidArchive));
    auto bytes = platform::readFileLimited(path, maxBytes);
    if (!bytes) {
        switch (bytes.error()) {
        case platform::FileReadError::tooLarge:
            return fail(CueBackupFileError(CueBackupError::tooLarge));
        case platform::FileReadError::symbolicLink:
        case platform::FileReadError::notAFile:
            return fail(CueBackupFileError(CueBackupError::unsafeFile));
        case platform::FileReadError::missing:
            return fail(CueBackupFileError(FileError::of(FileError::Code::noSuchFile, path)));
        case platform::FileReadError::notPermitted:
            return fail(CueBackupFileError(FileError::of(FileError::Code::readNoPermission, path)));
        case platform::FileReadError::unreadable:
            break;
        }
        return fail(CueBackupFileError(FileError::of(FileError::Code::readFailed, path)));
    }
    if (bytes.value().isEmpty())
        return fail(CueBackupFileError(CueBackupError::invalidArchive));
    return ok(std::move(bytes).value());
}

platform::Result<CueBackupRestorePreview, CueBackupError>
CueBackupArchive::restorePreview(const QList<Continuation>& cues, const QSet<QUuid>& currentIDs,
                                 const QSet<QUuid>& deletedIDs, const QDateTime& now)
{
    if (auto checked = sanitizedCues(cues); !checked)
        return fail(checked.error());
    CueBackupRestorePreview preview;
    for (Continuation cue : cues) {
        if (currentIDs.contains(cue.id) || deletedIDs.contains(cue.id))
            continue;
        cue.noteReminderAt.reset();
        cue.reminderTimeZoneID.reset();
        cue.snoozedUntil.reset();
        cue.returnedAt = now;
        cue = cue_text::withCleanWriting(std::move(cue));
        if (cue.payload.as<ContinuationPayload::File>())
            ++preview.fileCueCount;
        preview.candidates.append(std::move(cue));
    }
    preview.skippedCount = int(cues.size() - preview.candidates.size());
    return ok(std::move(preview));
}

platform::Result<QByteArray, CueBackupError>
CueBackupArchive::markdownExport(const QList<Continuation>& given)
{
    const QList<Continuation> cues = ownCues(given);
    if (auto checked = sanitizedCues(cues); !checked)
        return fail(checked.error());
    QStringList sections;
    for (const Continuation& cue : cues)
        sections.append(markdownSection(cue));
    const QString document = "# Pinwell\n\n" + sections.join("\n\n---\n\n") + "\n";
    QByteArray bytes = document.toUtf8();
    if (bytes.size() > maxExportBytes)
        return fail(CueBackupError::tooLarge);
    return ok(std::move(bytes));
}

} // namespace pinwell

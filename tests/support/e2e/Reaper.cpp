#include "support/e2e/Reaper.h"

#include <unistd.h>

namespace pinwell::e2e {

namespace {

// Reads "+group" and "-group" lines until its input closes, then stops what is left: a polite
// SIGTERM first, so that X servers remove their lock files, SIGKILL for what ignores it.
const char* script = R"(
groups=" "
while read -r line; do
  case "$line" in
    +*) groups="$groups${line#+} " ;;
    -*) groups=$(printf '%s' "$groups" | sed "s/ ${line#-} / /") ;;
  esac
done
alive=""
for g in $groups; do kill -TERM -- "-$g" 2>/dev/null && alive=1; done
if [ -n "$alive" ]; then
  sleep 0.5
  for g in $groups; do kill -KILL -- "-$g" 2>/dev/null; done
fi
rm -rf -- "$1"
)";

} // namespace

Reaper::Reaper(const QString& folder)
{
    m_process.setChildProcessModifier([] { setsid(); });
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(script),
                                                QStringLiteral("reaper"), folder});
    m_process.waitForStarted();
}

Reaper::~Reaper()
{
    if (!isRunning())
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
}

void Reaper::watchGroup(qint64 group)
{
    m_process.write("+" + QByteArray::number(group) + "\n");
    m_process.waitForBytesWritten(1000);
}

void Reaper::forgetGroup(qint64 group)
{
    m_process.write("-" + QByteArray::number(group) + "\n");
    m_process.waitForBytesWritten(1000);
}

} // namespace pinwell::e2e

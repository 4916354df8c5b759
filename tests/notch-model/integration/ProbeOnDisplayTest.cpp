// The notch controller as a person meets it: a note left at one window wakes when they come back
// to that window after working elsewhere for a while.
#include "support/TestSupport.h"
#include "support/desktop/X11Desktop.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using pinwell::test::spinUntil;

namespace {

constexpr auto patience = std::chrono::seconds(20);

// A process that stands in for an application: its windows name its process identifier.
class StandInProcess {
public:
    StandInProcess()
    {
        m_process.start(QStringLiteral("sleep"), {QStringLiteral("600")});
        m_process.waitForStarted();
    }
    ~StandInProcess()
    {
        m_process.kill();
        m_process.waitForFinished();
    }
    qint32 pid() const { return qint32(m_process.processId()); }

private:
    QProcess m_process;
};

// The probe, with the states it printed.
class Probe {
public:
    explicit Probe(const QString& data)
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { read(); });
        m_process.start(QStringLiteral(NOTCH_MODEL_PROBE), {QStringLiteral("--data"), data});
        m_process.waitForStarted();
    }
    ~Probe()
    {
        m_process.write("quit\n");
        if (!m_process.waitForFinished(5000))
            m_process.kill();
    }
    void send(const QByteArray& command) { m_process.write(command + '\n'); }
    // Whether a printed state has every given field.
    bool hasShown(const QJsonObject& fields) const
    {
        for (const QJsonObject& state : states) {
            bool all = true;
            for (auto it = fields.begin(); it != fields.end(); ++it)
                all = all && state.value(it.key()) == it.value();
            if (all)
                return true;
        }
        return false;
    }
    bool shows(const QJsonObject& fields)
    {
        return spinUntil([&] { return hasShown(fields); }, patience);
    }
    void forget() { states.clear(); }
    QString printed() const
    {
        QStringList lines;
        for (const QJsonObject& state : states)
            lines << QString::fromUtf8(QJsonDocument(state).toJson(QJsonDocument::Compact));
        return lines.join('\n');
    }

    QList<QJsonObject> states;

private:
    void read()
    {
        while (m_process.canReadLine())
            states.append(QJsonDocument::fromJson(m_process.readLine()).object());
    }
    QProcess m_process;
};

TEST(NotchModelProbe, ANoteLeftAtAWindowWakesWhenTheUserComesBackToIt)
{
    X11Desktop desktop;
    ASSERT_TRUE(desktop.isConnected()) << "needs the harness's X display";
    desktop.resetRoot();
    desktop.setCurrentDesktop(0);
    StandInProcess editorProcess, terminalProcess;
    const xcb_window_t editor =
        desktop.createWindow(editorProcess.pid(), "gnome-text-editor", "Gnome-text-editor",
                             "report.txt", "org.gnome.TextEditor");
    // A window class no installed desktop entry claims (xterm's is Debian's own entry).
    const xcb_window_t terminal =
        desktop.createWindow(terminalProcess.pid(), "example-terminal", "Example-terminal", "shell",
                             "org.example.Terminal");
    desktop.setActiveWindow(terminal);

    QTemporaryDir data;
    Probe probe(data.path());
    desktop.setActiveWindow(editor);
    ASSERT_TRUE(probe.shows({{"place", "org.gnome.TextEditor"}})) << probe.printed().toStdString();

    probe.send("leave Finish the summary");
    ASSERT_TRUE(probe.shows({{"cues", 1}})) << probe.printed().toStdString();
    QFile file(data.path() + "/continuations-v1.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("Finish the summary"));
    probe.send("dismiss");

    // Away from the window for longer than a glance, then back.
    desktop.setActiveWindow(terminal);
    ASSERT_TRUE(probe.shows({{"place", "org.example.Terminal"}})) << probe.printed().toStdString();
    probe.forget();
    QTest::qWait(2000); // the program's own clock decides what counts as being away
    EXPECT_FALSE(probe.hasShown({{"display", "peeking"}})) << "nothing wakes away from the window";
    desktop.setActiveWindow(editor);
    EXPECT_TRUE(probe.shows({{"place", "org.gnome.TextEditor"},
                             {"display", "peeking"},
                             {"state", "reminder"},
                             {"reminder", "Finish the summary"},
                             {"title", "You left something here."}}))
        << probe.printed().toStdString();
}

} // namespace

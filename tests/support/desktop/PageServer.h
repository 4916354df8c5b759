#pragma once

#include <QString>
#include <QTcpServer>

namespace pinwell::test {

// Serves one small page titled `title` on 127.0.0.1, at "/probe.html" (any path gets it). A
// `script` given runs in the page: a single-page site changes its address with it.
// The keys of a single-page site, as a mail client or a video site has them: each changes the
// page's address without loading a page. "j" shows the next view at "/second.html" and "k" the
// first at "/first.html" (history.pushState); "m" goes to the page's section "#more".
inline const QByteArray singlePageSiteScript =
    "document.addEventListener('keydown', (e) => {"
    "  if (e.key === 'j') history.pushState({}, '', '/second.html');"
    "  if (e.key === 'k') history.pushState({}, '', '/first.html');"
    "  if (e.key === 'm') location.hash = 'more';"
    "});";

class PageServer {
public:
    explicit PageServer(QString title, QByteArray script = {});
    quint16 port() const { return m_server.serverPort(); }
    QString address() const;
    // The page's address on `host` ("127.0.0.1", "localhost") at `path`.
    QString address(const QString& host, const QString& path) const;

private:
    QString m_title;
    QByteArray m_script;
    QTcpServer m_server;
};

} // namespace pinwell::test

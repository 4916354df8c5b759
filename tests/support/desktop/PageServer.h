#pragma once

#include <QString>
#include <QTcpServer>

namespace pinwell::test {

// Serves one small page titled `title` on 127.0.0.1, at "/probe.html" (any path gets it).
class PageServer {
public:
    explicit PageServer(QString title);
    quint16 port() const { return m_server.serverPort(); }
    QString address() const;
    // The page's address on `host` ("127.0.0.1", "localhost") at `path`.
    QString address(const QString& host, const QString& path) const;

private:
    QString m_title;
    QTcpServer m_server;
};

} // namespace pinwell::test

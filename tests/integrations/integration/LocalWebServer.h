#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTcpServer>
#include <QUrl>

namespace pinwell::test {

// A plain-HTTP server on 127.0.0.1 that answers each path with a canned response and counts the
// requests it receives. Lives on the test's thread; the fetcher runs on worker threads.
class LocalWebServer : public QObject {
public:
    LocalWebServer();

    // The whole response: status line, headers and body.
    void route(const QByteArray& path, const QByteArray& response);
    static QByteArray ok(const QByteArray& contentType, const QByteArray& body,
                         bool announceLength = true);
    static QByteArray redirect(const QByteArray& location);

    QUrl url(const QByteArray& path) const;
    int requestCount() const { return m_requests; }
    QList<QByteArray> paths() const { return m_paths; }
    // The request heads, as received.
    QList<QByteArray> requests() const { return m_heads; }

private:
    void serve(QTcpSocket* socket);

    QTcpServer m_server;
    QHash<QByteArray, QByteArray> m_routes;
    int m_requests = 0;
    QList<QByteArray> m_paths;
    QList<QByteArray> m_heads;
};

} // namespace pinwell::test

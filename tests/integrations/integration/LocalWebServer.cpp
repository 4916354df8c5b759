/*
 * Serves canned HTTP responses from a loopback socket: route() stores a complete response under a
 * path, and a new connection is wired to serve(), which gathers the request, logs it and writes
 * the stored bytes. Qt signals drive all of it, so the owning thread must run its event loop.
 */
#include "LocalWebServer.h"

#include <QTcpSocket>

namespace pinwell::test {

LocalWebServer::LocalWebServer()
{
    // With no port given the system picks a free one, which url() reads back.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void LocalWebServer::route(const QByteArray& path, const QByteArray& response)
{
    m_routes.insert(path, response);
}

QByteArray LocalWebServer::ok(const QByteArray& contentType, const QByteArray& body,
                              bool announceLength)
{
    QByteArray response = "HTTP/1.1 200 OK\r\nContent-Type: " + contentType + "\r\n";
    if (announceLength)
        response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return response + "Connection: close\r\n\r\n" + body;
}

QByteArray LocalWebServer::redirect(const QByteArray& location)
{
    return "HTTP/1.1 302 Found\r\nLocation: " + location +
           "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

QUrl LocalWebServer::url(const QByteArray& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2")
                    .arg(m_server.serverPort())
                    .arg(QString::fromLatin1(path)));
}

void LocalWebServer::serve(QTcpSocket* socket)
{
    // A request head can arrive over several readyRead signals, so the bytes received so far wait
    // in a socket property until the blank line that ends the head.
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n"))
        return;
    ++m_requests;
    // "GET /a HTTP/1.1" gives "/a".
    const QByteArray path = request.split(' ').value(1);
    m_paths.append(path);
    m_heads.append(request);
    socket->write(m_routes.value(path, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n"
                                       "Connection: close\r\n\r\n"));
    socket->disconnectFromHost();
}

} // namespace pinwell::test

#include "support/desktop/PageServer.h"

#include <QTcpSocket>

namespace pinwell::test {

PageServer::PageServer(QString title, QByteArray script)
    : m_title(std::move(title)), m_script(std::move(script))
{
    m_server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QByteArray body = "<!doctype html><html><head><title>" + m_title.toUtf8() +
                              "</title></head><body><h1>Probe</h1>"
                              "<p><a href=\"#more\">more</a></p>";
            if (!m_script.isEmpty())
                body += "<script>" + m_script + "</script>";
            body += "</body></html>";
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, body] {
                if (!socket->readAll().contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                              "Connection: close\r\nContent-Length: " +
                              QByteArray::number(body.size()) + "\r\n\r\n" + body);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString PageServer::address() const
{
    return address(QStringLiteral("127.0.0.1"), QStringLiteral("/probe.html"));
}

QString PageServer::address(const QString& host, const QString& path) const
{
    return QStringLiteral("http://%1:%2%3").arg(host).arg(port()).arg(path);
}

} // namespace pinwell::test

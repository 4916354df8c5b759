#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QWidget>

namespace {

class Source : public QWidget {
public:
    explicit Source(QList<QUrl> urls) : m_urls(std::move(urls))
    {
        setWindowTitle(QStringLiteral("Drag source"));
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(40, 90, 160)); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || m_dragging)
            return;
        m_dragging = true;
        auto* drag = new QDrag(this);
        // Offered as a file manager offers files: the URLs, KDE's list of them and their paths as
        // text. With more than three types the drag names them all on its window (XdndTypeList),
        // as file managers' drags always do.
        auto* data = new QMimeData;
        data->setUrls(m_urls);
        QStringList paths;
        QByteArray list;
        for (const QUrl& url : m_urls) {
            paths << url.toLocalFile();
            list += url.toEncoded() + "\r\n";
        }
        data->setData(QStringLiteral("application/x-kde4-urilist"), list);
        data->setText(paths.join(QLatin1Char('\n')));
        drag->setMimeData(data);
        drag->exec(Qt::CopyAction);
        m_dragging = false;
    }

private:
    QList<QUrl> m_urls;
    bool m_dragging = false;
};

class Target : public QWidget {
public:
    explicit Target(QString out) : m_out(std::move(out))
    {
        setWindowTitle(QStringLiteral("Drop target"));
        setAcceptDrops(true);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(60, 140, 70)); }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (!event->mimeData()->hasUrls())
            return;
        event->acceptProposedAction();
        // Beside the drop's file, so a test knows the drag has arrived before it lets go.
        QFile entered(m_out + QStringLiteral(".entered"));
        entered.open(QIODevice::WriteOnly);
    }
    void dropEvent(QDropEvent* event) override
    {
        QByteArray lines;
        for (const QUrl& url : event->mimeData()->urls())
            lines += url.toString().toUtf8() + '\n';

        QSaveFile file(m_out);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(lines);
            file.commit();
        }
        event->acceptProposedAction();
    }

private:
    QString m_out;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3)
        return 2;
    std::unique_ptr<QWidget> window;
    if (arguments[1] == QLatin1String("source")) {
        QList<QUrl> urls;
        for (const QString& path : arguments.mid(2))
            urls.append(QUrl::fromLocalFile(path));
        window = std::make_unique<Source>(urls);
    } else {
        window = std::make_unique<Target>(arguments[2]);
    }
    window->setGeometry(QRect(QPoint(120, 400), QSize(240, 160)));
    if (arguments[1] != QLatin1String("source"))
        window->move(1200, 400);
    window->show();
    return app.exec();
}
